#pragma once
// Byte streams over files and memory. Sizes and positions are 64-bit. ReadBuffer and
// WriteBuffer raise zv::Exception when fewer bytes move than asked; Read and Write answer
// the count that moved. TSafeFileStream replaces a whole file atomically: nothing is
// visible at the path until Commit, and a stream destroyed without Commit leaves the old
// file untouched.

#include <cstdint>
#include <memory>

#include "platform/export.h"
#include "platform/types.h"

namespace zv::platform {

enum class SeekOrigin { kBeginning, kCurrent, kEnd };

inline constexpr uint16_t fmCreate = 0xFF00;
inline constexpr uint16_t fmOpenRead = 0;
inline constexpr uint16_t fmOpenWrite = 1;
inline constexpr uint16_t fmOpenReadWrite = 2;

class ZV_EXPORT TStream {
 public:
  virtual ~TStream();

  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  // Answers the new position. Seeking before the start raises; past the end is allowed.
  virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;
  virtual int64_t Size();
  virtual void SetSize(int64_t new_size) = 0;

  int64_t Position() { return Seek(0, SeekOrigin::kCurrent); }
  void SetPosition(int64_t pos) { Seek(pos, SeekOrigin::kBeginning); }

  // Throws "Stream read error" when fewer than count bytes could be read.
  void ReadBuffer(void* buffer, int64_t count);
  // Throws "Stream write error" when fewer than count bytes could be written.
  void WriteBuffer(const void* buffer, int64_t count);
  // Copies count bytes from source's position; count 0 copies all of source from its
  // start. Answers the bytes copied; a short source raises "Stream read error".
  int64_t CopyFrom(TStream& source, int64_t count);
};

// Where a whole-file writer puts the bytes meant for path: the final target of a symbolic
// link (chains followed, relative links taken from the link's folder; a dangling link names
// the file to create), otherwise path itself. Raises "Cannot create file \"path\". reason"
// when that target exists but is not a regular file (a folder, FIFO, device or socket), so
// a writer neither blocks on it nor replaces it with a file. Opens nothing.
ZV_EXPORT UnicodeString WholeFileTarget(const UnicodeString& path);

// A stream over an open file descriptor. Mode: fmCreate (create or truncate, read and
// write) or fmOpenRead / fmOpenWrite / fmOpenReadWrite in the low bits (share bits are
// ignored). Failure to open raises "Cannot open file \"path\". reason" (or "Cannot create
// file ..." for fmCreate). Opening never waits: a FIFO without a reader refuses a writer.
class ZV_EXPORT TFileStream : public TStream {
 public:
  TFileStream(const UnicodeString& path, uint16_t mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  void SetSize(int64_t new_size) override;

  const UnicodeString& FileName() const { return path_; }
  int Handle() const { return fd_; }
  // Flushes written data to the device; raises "Stream write error" on failure.
  void Sync();
  // Raises "Cannot open file \"path\". Not a regular file" unless the open file is one
  // (a FIFO, device or socket is not): for readers and writers of whole files, which would
  // wait on a FIFO for ever.
  void RequireRegular() const;

 protected:
  TFileStream(const UnicodeString& path, int fd);

 private:
  UnicodeString path_;
  int fd_ = -1;
};

// The process's standard input as a read-only stream over a duplicate of descriptor 0
// (closed with the stream); its FileName() is "-". Raises "Cannot open file "-". reason"
// when the descriptor cannot be duplicated.
ZV_EXPORT std::unique_ptr<TFileStream> OpenStandardInput();

// A growable block of memory. Growth is geometric, so n single-byte writes cost O(n).
class ZV_EXPORT TMemoryStream : public TStream {
 public:
  TMemoryStream();
  ~TMemoryStream() override;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() override { return size_; }
  void SetSize(int64_t new_size) override;

  // The bytes [0, Size()); valid until the next write or resize.
  void* Memory() { return data_.get(); }
  const void* Memory() const { return data_.get(); }
  void Clear();
  void LoadFromStream(TStream& source);
  void LoadFromFile(const UnicodeString& path);
  void SaveToStream(TStream& dest);
  void SaveToFile(const UnicodeString& path);

 private:
  void Reserve(int64_t capacity);

  std::unique_ptr<unsigned char[]> data_;
  int64_t size_ = 0;
  int64_t capacity_ = 0;
  int64_t position_ = 0;
};

// The one way a whole file is written: to a temporary file in the target's folder (the
// target being WholeFileTarget(path), so a symbolic link keeps pointing at the file it names
// and that file gets the bytes), with the target's permissions (or the umask's for a new
// file). Commit flushes it to disk and renames it over the target; without Commit the
// destructor removes the temporary and the target keeps its old content. The constructor
// raises for a target that is not a regular file; Commit raises on failure (the target stays
// untouched).
class ZV_EXPORT TSafeFileStream : public TFileStream {
 public:
  explicit TSafeFileStream(const UnicodeString& path);
  ~TSafeFileStream() override;

  void Commit();
  // The file Commit replaces: WholeFileTarget of the path given.
  const UnicodeString& TargetName() const { return target_; }

 private:
  TSafeFileStream(const UnicodeString& target, int);
  TSafeFileStream(const UnicodeString& target, std::pair<UnicodeString, int> temp);

  UnicodeString target_;
  bool committed_ = false;
};

}  // namespace zv::platform

#pragma once
// Stream adapters that batch the small reads and writes of element records, so that loading
// or saving a million records costs a few system calls rather than one per record. Internal.

#include <cstdint>
#include <memory>

#include "platform/streams.h"

namespace zv::detail {

// Reads ahead from `source` in blocks. Finish (or the destructor) moves source back to the
// position just after the bytes actually consumed, so callers see an ordinary stream.
class ReadAheadStream : public platform::TStream {
 public:
  explicit ReadAheadStream(platform::TStream& source);
  ~ReadAheadStream() override;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, platform::SeekOrigin origin) override;
  int64_t Size() override;
  void SetSize(int64_t new_size) override;
  // Bytes left in the source after the logical position.
  int64_t Remaining();
  void Finish();

 private:
  platform::TStream& source_;
  std::unique_ptr<unsigned char[]> buffer_;
  int64_t block_start_;  // source position of buffer_[0]
  int64_t filled_ = 0;
  int64_t pos_ = 0;
  bool finished_ = false;
};

// Collects writes and hands them to `target` in blocks. Once the target accepts fewer bytes
// than offered, every later Write answers 0 and Failed() is true.
class WriteBehindStream : public platform::TStream {
 public:
  explicit WriteBehindStream(platform::TStream& target);
  ~WriteBehindStream() override;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, platform::SeekOrigin origin) override;
  void SetSize(int64_t new_size) override;
  // Flushes; answers false when any part of the data did not reach the target.
  bool Finish();
  bool Failed() const { return failed_; }

 private:
  bool Flush();

  platform::TStream& target_;
  std::unique_ptr<unsigned char[]> buffer_;
  int64_t used_ = 0;
  bool failed_ = false;
  bool finished_ = false;
};

}  // namespace zv::detail

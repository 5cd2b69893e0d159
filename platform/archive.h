#pragma once
// ZipArchive: a read-only view of a zip archive (libzip): its comment, its entries in archive
// order with name, date, size and attributes, and extraction of one entry to memory.
// Entry names are UTF-8 when flagged so or when they are well-formed UTF-8, else code page
// 437. Dates are the entries' DOS stamps read as local time; a stamp that is no real date
// (0 is common) reads as 1 Jan 1970. Attributes come from the DOS byte for archives made on
// DOS or Windows, else from the Unix mode.
// Nothing in the archive is trusted: a damaged entry or one larger than the caller's cap
// raises instead of allocating what the archive declares. WriteZipArchive makes a small
// archive (for tests and tools). Indexes count from 0. Not thread-safe per object.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/export.h"
#include "platform/types.h"

namespace zv::platform {

struct ArchiveEntry {
  UnicodeString name;        // as stored, "/" between folders
  double date = 0;           // TDateTime, local time of the entry's stamp (25569 = 1 Jan 1970
                             // for an invalid stamp)
  int64_t size = 0;          // uncompressed size as declared
  int64_t compressed_size = 0;
  int32_t attr = 0;          // faDirectory for a folder entry, else faArchive (+ faReadOnly)
};

class ZV_EXPORT ZipArchive {
 public:
  static constexpr uint64_t kDefaultExtractCap = uint64_t{256} << 20;

  // Raises zv::Exception "Cannot open archive <path>: <reason>" when the file is missing, not
  // a regular file or not a zip archive.
  explicit ZipArchive(const UnicodeString& path);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  const UnicodeString& Path() const { return path_; }
  const AnsiString& Comment() const { return comment_; }  // raw 8-bit bytes
  int Count() const { return static_cast<int>(entries_.size()); }
  const ArchiveEntry& Entry(int index) const;
  // The index of the first entry stored under exactly this name, else -1.
  int FindEntry(const UnicodeString& name) const;
  // The entry's bytes. Raises when the index is out of range, the entry is damaged or
  // encrypted, or it holds more than max_bytes (reading stops at the cap).
  std::string Extract(int index, uint64_t max_bytes = kDefaultExtractCap) const;
  // At most the first max_bytes of the entry (a sample, never an error for a longer entry).
  // Raises when the index is out of range or the entry is damaged or encrypted.
  std::string ExtractHead(int index, size_t max_bytes) const;

 private:
  struct Handle;
  UnicodeString path_;
  std::unique_ptr<Handle> handle_;
  AnsiString comment_;
  std::vector<ArchiveEntry> entries_;
};

// Writes a deflated archive holding `entries` (name, bytes) and the comment, through a
// temporary file renamed into place. Raises zv::Exception on failure.
ZV_EXPORT void WriteZipArchive(const UnicodeString& path,
                               const std::vector<std::pair<UnicodeString, std::string>>& entries,
                               std::string_view comment);

}  // namespace zv::platform

#pragma once
// A regular file mapped read-only into memory, for reading large files from start to end
// without copying them into the process: the bytes are the kernel's page cache. Pages read
// and no longer needed can be given back (Release), so what the process holds stays
// bounded whatever the file size. One owner; the bytes stay valid until the object goes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/types.h"

namespace zv::platform {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps the whole of a regular, non-empty file; false (nothing mapped) when it is not
  // one, cannot be opened or cannot be mapped.
  bool Open(const UnicodeString& path);
  std::string_view Bytes() const {
    return {static_cast<const char*>(data_), size_};
  }
  // Tells the kernel that the bytes from the last release (or the start) up to `upto` will
  // not be read again soon: their pages leave the process (they stay in the page cache, and
  // reading them again still works).
  void Release(size_t upto);

 private:
  void* data_ = nullptr;
  size_t size_ = 0;
  size_t released_ = 0;
};

}  // namespace zv::platform

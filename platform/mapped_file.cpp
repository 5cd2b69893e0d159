#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/utf16.h"

namespace zv::platform {

MappedFile::~MappedFile() {
  if (data_ != nullptr) munmap(data_, size_);
}

bool MappedFile::Open(const UnicodeString& path) {
  if (data_ != nullptr) {
    munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
    released_ = 0;
  }
  const std::string name = Utf16ToUtf8(path);
  // O_NONBLOCK: opening never waits on a FIFO that took the file's place.
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
  if (ok) {
    void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ok = p != MAP_FAILED;
    if (ok) {
      data_ = p;
      size_ = static_cast<size_t>(st.st_size);
      madvise(data_, size_, MADV_SEQUENTIAL);
    }
  }
  close(fd);
  return ok;
}

void MappedFile::Release(size_t upto) {
  if (data_ == nullptr) return;
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  upto = std::min(upto, size_) / page * page;
  // In large steps: each call costs a system call and a walk over the page tables.
  if (upto <= released_ || (upto - released_ < (size_t{8} << 20) && upto < size_ / page * page)) return;
  madvise(static_cast<char*>(data_) + released_, upto - released_, MADV_DONTNEED);
  released_ = upto;
}

}  // namespace zv::platform

#include "platform/temp_files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/exception.h"
#include "platform/folder_listing.h"
#include "platform/utf16.h"

namespace zv::platform {

namespace {

[[noreturn]] void Fail(const std::string& folder, int code) {
  throw Exception("Cannot write a temporary file in " + folder + ": " + SystemErrorText(code));
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Renames without replacing: the kernel's no-replace rename, else a hard link (which fails
// on an existing name) and the removal of the old name.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

UnicodeString WriteNewPrivateFile(const UnicodeString& folder, std::u16string_view prefix,
                                  std::u16string_view suffix, std::string_view bytes) {
  const std::string dir = Utf16ToUtf8(folder);
  const std::string head = dir + Utf16ToUtf8(UnicodeString(prefix));
  const std::string tail = Utf16ToUtf8(UnicodeString(suffix));
  static constexpr char kPartSuffix[] = ".part";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp = head + "XXXXXX" + kPartSuffix;
    const int fd = ::mkstemps(temp.data(), static_cast<int>(sizeof kPartSuffix - 1));
    if (fd < 0) Fail(dir, errno);
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int write_error = errno;
    ::close(fd);
    if (!written) {
      ::unlink(temp.c_str());
      Fail(dir, write_error);
    }
    const std::string random = temp.substr(head.size(), 6);
    const std::string final_name = head + random + tail;
    const int code = RenameNoReplace(temp, final_name);
    if (code == 0) return Utf8ToUtf16(final_name);
    ::unlink(temp.c_str());
    if (code != EEXIST) Fail(dir, code);
  }
  Fail(dir, EEXIST);
}

}  // namespace zv::platform

/*
 * Creates files in a folder without exposing partial content or reusable names.
 * WriteNewPrivateFile writes into an mkstemps temporary, flushes it and links it under a fresh
 * random name. ScratchFile keeps an unnamed descriptor that Append extends at its end and Read
 * reads by offset. Both raise through Fail or FailReading, which put the folder and the system's
 * error text into the message. ScratchFile's size_ counts only the bytes of Append calls that
 * finished, and Read refuses any range beyond it.
 */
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

[[noreturn]] void FailReading(const std::string& folder, int code) {
  throw Exception("Cannot read a temporary file in " + folder + ": " + SystemErrorText(code));
}

// Loops because write may take fewer bytes than asked; an interrupted call is retried, and any
// other error answers false with errno left for the caller.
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
  // EINVAL or ENOSYS mean the no-replace rename itself is unavailable, so only those fall back to
  // linking; any other error, EEXIST included, goes back to the caller.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

UnicodeString WriteNewPrivateFile(const UnicodeString& folder, std::u16string_view prefix,
                                  std::u16string_view suffix, std::string_view bytes) {
  const std::string dir = FileNameBytes(folder);
  const std::string head = dir + Utf16ToUtf8(UnicodeString(prefix));
  const std::string tail = Utf16ToUtf8(UnicodeString(suffix));
  static constexpr char kPartSuffix[] = ".part";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp = head + "XXXXXX" + kPartSuffix;
    // The 5 is the length of ".part", so mkstemps replaces the six X before it and creates the
    // file with owner-only access.
    const int fd = ::mkstemps(temp.data(), static_cast<int>(sizeof kPartSuffix - 1));
    if (fd < 0) Fail(dir, errno);
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // errno is taken before close, which could overwrite it.
    const int write_error = errno;
    ::close(fd);
    if (!written) {
      ::unlink(temp.c_str());
      Fail(dir, write_error);
    }
    // The six characters mkstemps chose sit right after head, so the final name reuses them with
    // the suffix in place of ".part".
    const std::string random = temp.substr(head.size(), 6);
    const std::string final_name = head + random + tail;
    const int code = RenameNoReplace(temp, final_name);
    if (code == 0) return FileNameFromBytes(final_name);
    ::unlink(temp.c_str());
    if (code != EEXIST) Fail(dir, code);
  }
  // After 100 collisions in a row the call gives up, reporting the name clash.
  Fail(dir, EEXIST);
}

ScratchFile::ScratchFile(const UnicodeString& folder) : folder_(FileNameBytes(folder)) {
  // O_TMPFILE opens an unnamed file inside the folder given as the path, so folder_ itself is
  // opened.
  fd_ = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ >= 0) return;
  // File systems without unnamed files: a private file whose name goes at once.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) Fail(folder_, errno);
  std::string name = folder_ + "zv-scratch-XXXXXX";
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) Fail(folder_, errno);
  ::unlink(name.c_str());
}

ScratchFile::~ScratchFile() {
  if (fd_ >= 0) ::close(fd_);
}

void ScratchFile::Append(std::string_view bytes) {
  const size_t length = bytes.size();
  while (!bytes.empty()) {
    // Each write goes to size_ plus the bytes already written in this call, so the descriptor's
    // own offset never matters and Read's pread calls do not disturb it.
    const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(size_ + (length - bytes.size())));
    if (n < 0 && errno == EINTR) continue;
    // A write that makes no progress on a regular file means the disk is full.
    if (n <= 0) Fail(folder_, n < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  // size_ grows only after the whole slice is written; after a failure partway, the stray bytes
  // beyond size_ cannot be read and the next Append writes over them.
  size_ += length;
}

void ScratchFile::Read(uint64_t offset, char* out, size_t size) const {
  // Written as two tests so that offset + size cannot overflow: with size_ 100, offset 90 and size
  // 20, 20 > 10 raises.
  if (offset > size_ || size > size_ - offset) FailReading(folder_, EINVAL);
  while (size > 0) {
    const ssize_t n = ::pread(fd_, out, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    // A zero read before size bytes arrive means the file is shorter than size_ says, and it is
    // reported as EIO.
    if (n <= 0) FailReading(folder_, n < 0 ? errno : EIO);
    out += n;
    offset += static_cast<uint64_t>(n);
    size -= static_cast<size_t>(n);
  }
}

}  // namespace zv::platform

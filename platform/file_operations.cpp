/*
 * Answers file-system questions through POSIX calls on the UTF-8 form of each UTF-16 path. stat
 * and lstat give kinds and times, utimensat sets modification times, an exclusive create probes
 * for writing, std::filesystem and realpath shape paths, and statfs type numbers pick out network
 * file systems. Every function reports failure through its return value (false, kMissing or an
 * empty string) rather than by throwing.
 */
#include "platform/file_operations.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/utf16.h"

namespace zv::platform {

namespace {

std::string U8(const UnicodeString& s) { return Utf16ToUtf8(s); }

int64_t Nanoseconds(const struct timespec& t) {
  // Seconds and nanoseconds joined into one count; for example tv_sec 2 and tv_nsec 5 give
  // 2000000005.
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

FileKind KindOf(const UnicodeString& path) {
  struct stat st;
  if (::stat(U8(path).c_str(), &st) != 0) return FileKind::kMissing;
  if (S_ISREG(st.st_mode)) return FileKind::kRegular;
  if (S_ISDIR(st.st_mode)) return FileKind::kDirectory;
  if (S_ISFIFO(st.st_mode)) return FileKind::kFifo;
  return FileKind::kOther;
}

bool IsSymbolicLink(const UnicodeString& path) {
  struct stat st;
  return ::lstat(U8(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool SameFile(const UnicodeString& a, const UnicodeString& b) {
  struct stat sa, sb;
  return ::stat(U8(a).c_str(), &sa) == 0 && ::stat(U8(b).c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool GetFileTimes(const UnicodeString& path, FileTimes& out) {
  struct stat st;
  if (::stat(U8(path).c_str(), &st) != 0) return false;
  out.access_ns = Nanoseconds(st.st_atim);
  out.modification_ns = Nanoseconds(st.st_mtim);
  return true;
}

bool CopyModificationTime(const UnicodeString& from, const UnicodeString& to) {
  struct stat st;
  if (::stat(U8(from).c_str(), &st) != 0) return false;
  struct timespec times[2];
  // UTIME_OMIT in the access slot makes utimensat leave the access time as it is; tv_sec is then
  // not used.
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1] = st.st_mtim;
  return ::utimensat(AT_FDCWD, U8(to).c_str(), times, 0) == 0;
}

bool SetModificationTimeLocal(const UnicodeString& path, int year, int month, int day, int hour,
                              int minute, int second) {
  struct tm lt = {};
  lt.tm_year = year - 1900;
  lt.tm_mon = month - 1;
  lt.tm_mday = day;
  lt.tm_hour = hour;
  lt.tm_min = minute;
  lt.tm_sec = second;
  lt.tm_isdst = -1;  // whatever daylight saving time the zone had on that day
  errno = 0;
  const time_t t = ::mktime(&lt);
  // mktime returns -1 also for the valid time one second before the epoch, so errno is cleared
  // beforehand and -1 counts as failure only when errno was set.
  if (t == static_cast<time_t>(-1) && errno != 0) return false;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = t;
  times[1].tv_nsec = 0;
  return ::utimensat(AT_FDCWD, U8(path).c_str(), times, 0) == 0;
}

bool ProbeNewFile(const UnicodeString& path) {
  const std::string p = U8(path);
  // O_CREAT with O_EXCL fails on any existing entry, including a dangling symbolic link, so the
  // probe never opens or unlinks a file that was already there.
  const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(p.c_str());
  return true;
}

UnicodeString ExpandFileName(const UnicodeString& path) {
  if (path.empty()) return path;
  std::error_code ec;
  const std::filesystem::path p(U8(path));
  std::filesystem::path full = std::filesystem::absolute(p, ec);
  // When the working folder cannot be read, the path is normalised as given.
  if (ec) full = p;
  std::string out = full.lexically_normal().string();
  // lexically_normal keeps a trailing "/" as an empty last component; say it once.
  const bool trailing = path.back() == u'/';
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  if (trailing && out != "/") out += '/';
  return Utf8ToUtf16(out);
}

UnicodeString RealPath(const UnicodeString& path) {
  if (path.empty()) return path;
  char* resolved = ::realpath(U8(path).c_str(), nullptr);
  // Any realpath failure gives an empty string, not only a missing path; the buffer realpath
  // allocates is released with free.
  if (resolved == nullptr) return UnicodeString();
  UnicodeString out = Utf8ToUtf16(resolved);
  ::free(resolved);
  return out;
}

bool IsOnNetworkFileSystem(const UnicodeString& path) {
  struct statfs sf;
  if (::statfs(U8(path).c_str(), &sf) != 0) return false;
  // f_type is compared as an unsigned 32-bit value, so the constants with the high bit set match
  // whatever signedness f_type has on the platform.
  switch (static_cast<uint32_t>(sf.f_type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x5346414F:  // AFS
    case 0x6B414653:  // kAFS
    case 0x73757245:  // Coda
    case 0x00C36400:  // Ceph
    case 0x01021997:  // 9P
    case 0x564C:      // NCP
    case 0x47504653:  // GPFS
    case 0x0BD00BD0:  // Lustre
      return true;
    default:
      return false;
  }
}

}  // namespace zv::platform

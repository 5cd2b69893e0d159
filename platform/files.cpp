/*
 * Implements folder search, attributes, times and file and folder handling on POSIX, turning
 * UTF-16 names into bytes through FileNameBytes. FindFirst reads a whole folder at once and keeps
 * each name that matches the mask case-insensitively, with its stat data, in a FindState shared
 * through the TSearchRec. Advance then hands the entries out one at a time; FindNext repeats it
 * and FindClose drops the state. Attributes come from stat, the name and write access, and times
 * become TDateTime day counts in local time. The remaining routines read, copy, rename and delete
 * files, create folders, and report the user name, environment and temporary folder.
 */
#include "platform/files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>
#include <unicode/uchar.h>

#include <string>
#include <vector>

#include "platform/exception.h"
#include "platform/streams.h"
#include "platform/utf16.h"

namespace zv::platform {

namespace detail {
// One matched folder entry; its size, attributes and local modification time are gathered while
// FindFirst runs, not when the entry is handed out.
struct FindEntry {
  UnicodeString name;
  int64_t size;
  int32_t attr;
  TDateTime time;
};
// All matches of one search, the index of the next to hand out, and the attributes the caller
// asked for.
struct FindState {
  std::vector<FindEntry> entries;
  size_t next = 0;
  int32_t attr = 0;
};
}  // namespace detail

namespace {

std::string U8(const UnicodeString& s) { return FileNameBytes(s); }

// An entry that has any of these attributes is returned only when the caller's attr also has it;
// read-only and archive never hide an entry.
constexpr int32_t kNeedsAsking = faHidden | faSysFile | faVolumeID | faDirectory;

// A directory gets faDirectory and any other non-regular file gets faSysFile; a leading dot adds
// faHidden. faReadOnly is set when the effective user cannot write. For example, a writable
// regular ".profile" gives faHidden | faArchive.
int32_t AttrOf(const std::string& path, std::string_view name, const struct stat& st) {
  int32_t a = 0;
  if (S_ISDIR(st.st_mode)) a |= faDirectory;
  else if (!S_ISREG(st.st_mode)) a |= faSysFile;
  if (!name.empty() && name[0] == '.') a |= faHidden;
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) a |= faReadOnly;
  if (S_ISREG(st.st_mode)) a |= faArchive;
  return a;
}

std::string_view BaseName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// ASCII is lowered directly. Lone surrogates are kept because they cannot be folded alone, and a
// fold that leaves the BMP keeps the original unit.
char16_t Fold(char16_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? static_cast<char16_t>(c + 32) : c;
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  const UChar32 f = u_foldCase(c, U_FOLD_CASE_DEFAULT);
  return f <= 0xFFFF ? static_cast<char16_t>(f) : c;
}

bool FillFromStat(const std::string& path8, std::string_view name, detail::FindEntry& e) {
  struct stat st;
  // stat follows links; when the target is missing, lstat describes the link itself, so a dangling
  // link is still listed, as a system file.
  if (stat(path8.c_str(), &st) != 0 && lstat(path8.c_str(), &st) != 0) return false;
  e.size = S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
  e.attr = AttrOf(path8, name, st);
  e.time = UnixTimeToDateTime(st.st_mtim.tv_sec, static_cast<int32_t>(st.st_mtim.tv_nsec));
  return true;
}

int Advance(TSearchRec& rec) {
  auto& st = *rec.state_;
  while (st.next < st.entries.size()) {
    const auto& e = st.entries[st.next++];
    // For example, a directory entry with a requested attr of 0 leaves faDirectory set after
    // masking and is skipped.
    if ((e.attr & kNeedsAsking & ~st.attr) != 0) continue;
    rec.Name = e.name;
    rec.Size = e.size;
    rec.Attr = e.attr;
    rec.Time = e.time;
    return 0;
  }
  // 18 is also what FindNext answers once a search has run out.
  return 18;  // no more files
}

}  // namespace

TDateTime UnixTimeToDateTime(int64_t seconds, int32_t nanoseconds) {
  const time_t t = static_cast<time_t>(seconds);
  struct tm lt;
  long offset = 0;
  if (localtime_r(&t, &lt) != nullptr) offset = lt.tm_gmtoff;
  // The UTC offset in force at that instant turns UTC seconds into local seconds.
  const int64_t local = seconds + offset;
  // Floor division so that times before 1970 land on the right day.
  int64_t days = local / 86400;
  int64_t secs = local % 86400;
  if (secs < 0) {
    secs += 86400;
    --days;
  }
  // The day count is shifted from 1970 to the TDateTime epoch. For example, local -1 gives days -1
  // and secs 86399, so the result is 25568 + 86399/86400.
  return static_cast<double>(days + 25569) +
         (static_cast<double>(secs) + nanoseconds / 1e9) / 86400.0;
}

bool MatchesMaskCI(std::u16string_view name, std::u16string_view mask) {
  if (mask == u"*.*" || mask == u"*") return true;
  size_t n = 0, m = 0;
  // Wildcard matching that backtracks to the last '*': star holds its mask position and resume the
  // name position it last absorbed up to. For example, "a*c" against "abbc" fails on the first two
  // 'b's, lets the star take them, and then matches 'c'.
  size_t star = std::u16string_view::npos, resume = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == u'*') {
      star = m++;
      resume = n;
    } else if (m < mask.size() && (mask[m] == u'?' || Fold(mask[m]) == Fold(name[n]))) {
      ++m;
      ++n;
    } else if (star != std::u16string_view::npos) {
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == u'*') ++m;
  return m == mask.size();
}

int FindFirst(const UnicodeString& path_and_mask, int32_t attr, TSearchRec& rec) {
  // Any earlier search held by rec is dropped first, so a TSearchRec can be reused without
  // FindClose.
  FindClose(rec);
  const size_t slash = path_and_mask.rfind(u'/');
  UnicodeString folder, mask;
  // A mask with no folder searches the working folder; a slash at index 0 means the root folder.
  if (slash == UnicodeString::npos) {
    folder = u".";
    mask = path_and_mask;
  } else {
    folder = slash == 0 ? u"/" : path_and_mask.substr(0, slash);
    mask = path_and_mask.substr(slash + 1);
  }
  const std::string folder8 = U8(folder);
  DIR* dir = opendir(folder8.c_str());
  // 3 when the folder cannot be opened, before any entry is looked at.
  if (dir == nullptr) return 3;
  auto state = std::make_shared<detail::FindState>();
  state->attr = attr;
  const bool literal = mask.find_first_of(u"*?") == UnicodeString::npos;
  while (dirent* d = readdir(dir)) {
    const std::string_view name8 = d->d_name;
    if (name8 == "." || name8 == "..") continue;
    UnicodeString name = FileNameFromBytes(name8);
    if (!MatchesMaskCI(name, mask)) continue;
    detail::FindEntry e;
    e.name = std::move(name);
    std::string full;
    full.reserve(folder8.size() + 1 + name8.size());
    // For the root folder the entry name is joined with one slash, not "//name".
    if (folder8 != "/") full.append(folder8);
    full.push_back('/');
    full.append(name8);
    // An entry that cannot be stat'ed (for example, one removed after readdir) is left out.
    if (!FillFromStat(full, name8, e)) continue;
    state->entries.push_back(std::move(e));
  }
  closedir(dir);
  // A literal name that is also found case-insensitively under other spellings: the exact
  // spelling comes first, as a caller asking for one file expects.
  if (literal && state->entries.size() > 1) {
    for (size_t i = 0; i < state->entries.size(); ++i) {
      if (state->entries[i].name == mask) {
        std::swap(state->entries[0], state->entries[i]);
        break;
      }
    }
  }
  rec.state_ = std::move(state);
  const int r = Advance(rec);
  // No entry survived the mask and attribute filters: the state is dropped and 2 is returned,
  // unlike the 18 that FindNext gives.
  if (r != 0) {
    FindClose(rec);
    return 2;
  }
  return 0;
}

int FindNext(TSearchRec& rec) {
  if (!rec.state_) return 18;
  return Advance(rec);
}

void FindClose(TSearchRec& rec) { rec.state_.reset(); }

bool FileExists(const UnicodeString& path) {
  struct stat st;
  // True for any entry that is not a directory, FIFOs and devices included.
  return stat(U8(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const UnicodeString& path) {
  struct stat st;
  return stat(U8(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const UnicodeString& path) {
  struct stat st;
  return stat(U8(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int32_t FileGetAttr(const UnicodeString& path) {
  const std::string p = U8(path);
  struct stat st;
  if (stat(p.c_str(), &st) != 0) return -1;
  // -1 when stat fails; the hidden flag comes from the final component of the byte path.
  return AttrOf(p, BaseName(p), st);
}

TDateTime FileAge(const UnicodeString& path) {
  struct stat st;
  // -1 as a TDateTime marks failure.
  if (stat(U8(path).c_str(), &st) != 0) return -1;
  return UnixTimeToDateTime(st.st_mtim.tv_sec, static_cast<int32_t>(st.st_mtim.tv_nsec));
}

int64_t FileSizeOf(const UnicodeString& path) {
  struct stat st;
  if (stat(U8(path).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool ReadRegularFile(const UnicodeString& path, uint64_t max_bytes, std::string& out) {
  out.clear();
  // O_NONBLOCK keeps open() from waiting for a FIFO's writer; fstat then refuses it.
  const int fd = ::open(U8(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = err;
    return false;
  }
  // A file already larger than max_bytes is refused with EFBIG before any byte is read.
  if (static_cast<uint64_t>(st.st_size) > max_bytes) {
    ::close(fd);
    errno = EFBIG;
    return false;
  }
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      // errno is saved because close may overwrite it before the caller reads it.
      const int err = errno;
      ::close(fd);
      out.clear();
      errno = err;
      return false;
    }
    if (n == 0) break;
    // The file may have grown since fstat; the cap still holds.
    if (out.size() + static_cast<size_t>(n) > max_bytes) {
      ::close(fd);
      out.clear();
      errno = EFBIG;
      return false;
    }
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

bool DeleteFile(const UnicodeString& path) {
  const std::string p = U8(path);
  struct stat st;
  // lstat makes a symbolic link be removed itself, never its target; directories are refused.
  if (lstat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(p.c_str()) == 0;
}

bool RenameFile(const UnicodeString& old_path, const UnicodeString& new_path) {
  const std::string from = U8(old_path), to = U8(new_path);
  // RENAME_NOREPLACE refuses an existing target in the same call. EINVAL or ENOSYS means the file
  // system or kernel does not offer it, and only then does the lstat check below run before a
  // plain rename.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system cannot refuse replacement itself; check first.
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool CopyFile(const UnicodeString& from, const UnicodeString& to, bool fail_if_exists) {
  try {
    // The source must be a regular file, and with fail_if_exists any entry at the target, file or
    // folder, ends the copy before anything is written.
    if (!IsRegularFile(from)) return false;
    if (fail_if_exists && (FileExists(to) || DirectoryExists(to))) return false;
    TFileStream src(from, fmOpenRead);
    TSafeFileStream dst(to);
    char buf[1 << 16];
    for (;;) {
      const int64_t n = src.Read(buf, sizeof buf);
      if (n <= 0) break;
      dst.WriteBuffer(buf, n);
    }
    struct stat st;
    // The source's permission bits, setuid, setgid and sticky included, go to the target; an
    // fchmod failure is ignored. Commit runs only after this, so an exception from either stream
    // returns false without reaching it.
    if (fstat(src.Handle(), &st) == 0) (void)fchmod(dst.Handle(), st.st_mode & 07777);
    dst.Commit();
    return true;
  } catch (const zv::Exception&) {
    return false;
  }
}

bool CreateDir(const UnicodeString& path) { return ::mkdir(U8(path).c_str(), 0777) == 0; }

bool ForceDirectories(const UnicodeString& path) {
  if (path.empty()) return false;
  std::string p = U8(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  struct stat st;
  // An existing entry that is not a directory answers false.
  if (stat(p.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const size_t slash = p.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    // Parents are created first by recursion; a slash at index 0 means the parent is the root,
    // which is not created.
    if (!ForceDirectories(FileNameFromBytes(p.substr(0, slash)))) return false;
  }
  // EEXIST is accepted, for a folder that appeared between the stat above and this mkdir.
  return ::mkdir(p.c_str(), 0777) == 0 || errno == EEXIST;
}

bool RemoveDir(const UnicodeString& path) { return ::rmdir(U8(path).c_str()) == 0; }

int64_t DiskFree(const UnicodeString& path) {
  struct statvfs sv;
  if (statvfs(U8(path).c_str(), &sv) != 0) return -1;
  // Blocks free to unprivileged users times the fragment size, in bytes.
  return static_cast<int64_t>(sv.f_bavail) * static_cast<int64_t>(sv.f_frsize);
}

UnicodeString EffectiveUserName() {
  const uid_t uid = geteuid();
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf may give no hint; 16384 bytes is the first guess then.
  if (size <= 0) size = 16384;
  std::vector<char> buf(static_cast<size_t>(size));
  struct passwd pw;
  struct passwd* result = nullptr;
  int err;
  // ERANGE doubles the buffer; growing stops once it reaches 1 MiB.
  while ((err = getpwuid_r(uid, &pw, buf.data(), buf.size(), &result)) == ERANGE &&
         buf.size() < (1u << 20)) {
    buf.resize(buf.size() * 2);
  }
  // No password entry, or an empty name, throws with the user id in the message and, when the
  // lookup failed, the system's error text.
  if (err != 0 || result == nullptr || result->pw_name == nullptr || result->pw_name[0] == '\0') {
    std::string msg = "No user name for user id " + std::to_string(uid);
    if (err != 0) {
      msg += ". ";
      msg += strerror(err);
    }
    throw zv::Exception(msg);
  }
  return Utf8ToUtf16(result->pw_name);
}

UnicodeString GetEnvironment(std::u16string_view name) {
  const char* v = getenv(Utf16ToUtf8(name).c_str());
  return v ? Utf8ToUtf16(v) : UnicodeString();
}

UnicodeString TempDirectory() {
  const char* t = getenv("TMPDIR");
  // An unset or empty TMPDIR gives /tmp, and the result always ends in '/'.
  std::string dir = (t && *t) ? t : "/tmp";
  if (dir.back() != '/') dir += '/';
  return FileNameFromBytes(dir);
}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace zv::platform

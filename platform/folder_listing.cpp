/*
 * Implements ListFolder and StatPath on POSIX calls: opendir and readdir supply names and recorded
 * kinds, while stat and faccessat supply attributes, size, modification time and identity. Paths
 * are handed to the system as UTF-8, and an empty folder name means the current folder.
 */
#include "platform/folder_listing.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/files.h"
#include "platform/utf16.h"

namespace zv::platform {

namespace {

// DT_UNKNOWN comes from file systems that do not fill d_type, so the kind must then come from
// StatPath.
EntryKind KindOf(unsigned char d_type) {
  switch (d_type) {
    case DT_REG: return EntryKind::kFile;
    case DT_DIR: return EntryKind::kFolder;
    case DT_LNK: return EntryKind::kLink;
    case DT_UNKNOWN: return EntryKind::kUnknown;
    default: return EntryKind::kOther;
  }
}

}  // namespace

int ListFolder(const UnicodeString& folder, std::vector<FolderEntry>& out) {
  out.clear();
  const std::string path = folder.empty() ? std::string(".") : Utf16ToUtf8(folder);
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return errno;
  // readdir answers null both at the end and on error; only errno, cleared here, tells the two
  // apart.
  errno = 0;
  while (dirent* d = ::readdir(dir)) {
    const char* n = d->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    out.push_back(FolderEntry{Utf8ToUtf16(n), KindOf(d->d_type)});
  }
  // Taken before closedir, which may change errno.
  const int failure = errno;
  ::closedir(dir);
  if (failure != 0) {
    out.clear();
    return failure;
  }
  std::sort(out.begin(), out.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return 0;
}

int StatPath(const UnicodeString& path, PathFacts& facts) {
  facts = PathFacts{};
  const std::string p = Utf16ToUtf8(path);
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return errno;
  const size_t slash = p.rfind('/');
  // First character of the last component; for a path ending in "/" this reads the terminating
  // NUL, so such a path is not hidden.
  const char first = p[slash == std::string::npos ? 0 : slash + 1];
  facts.folder = S_ISDIR(st.st_mode);
  facts.regular = S_ISREG(st.st_mode);
  int32_t a = 0;
  if (facts.folder) a |= faDirectory;
  else if (!facts.regular) a |= faSysFile;
  if (first == '.') a |= faHidden;
  // AT_EACCESS tests the effective user, as files.h defines read-only.
  if (::faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) != 0) a |= faReadOnly;
  if (facts.regular) a |= faArchive;
  facts.attr = a;
  facts.size = facts.regular ? static_cast<int64_t>(st.st_size) : 0;
  facts.time = UnixTimeToDateTime(st.st_mtim.tv_sec, static_cast<int32_t>(st.st_mtim.tv_nsec));
  facts.device = static_cast<uint64_t>(st.st_dev);
  facts.inode = static_cast<uint64_t>(st.st_ino);
  return 0;
}

std::string SystemErrorText(int code) {
  char buf[256];
  // The GNU strerror_r answers a pointer that may or may not be buf.
  const char* text = ::strerror_r(code, buf, sizeof buf);
  return text != nullptr ? std::string(text) : "error " + std::to_string(code);
}

}  // namespace zv::platform

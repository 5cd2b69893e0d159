#pragma once
// File-system questions and changes beyond finding and reading files: what a name is without
// following a final symbolic link, whether two names are one file, access and modification
// times, expanded and real paths, probing a folder for writing, and whether a file lies on a
// network file system. Paths are UTF-16 with "/" as the delimiter. Answers, not exceptions,
// report failure; errno tells why.

#include <cstdint>

#include "platform/types.h"

namespace zv::platform {

enum class FileKind : uint8_t { kMissing, kRegular, kDirectory, kFifo, kOther };

// What `path` names, following symbolic links; kMissing also for a dangling link.
FileKind KindOf(const UnicodeString& path);
// True when `path` itself is a symbolic link (whatever it points at).
bool IsSymbolicLink(const UnicodeString& path);
// True when both names exist and reach the same file (device and inode, links followed).
bool SameFile(const UnicodeString& a, const UnicodeString& b);

// Times in nanoseconds since 1 Jan 1970 UTC, links followed.
struct FileTimes {
  int64_t access_ns = 0;
  int64_t modification_ns = 0;
};
bool GetFileTimes(const UnicodeString& path, FileTimes& out);
// Gives `to` the modification time of `from` (to the nanosecond); the access time of `to`
// is left alone.
bool CopyModificationTime(const UnicodeString& from, const UnicodeString& to);
// Sets the modification time of `path` to the given local wall-clock time.
bool SetModificationTimeLocal(const UnicodeString& path, int year, int month, int day, int hour,
                              int minute, int second);

// Creates `path` as a new file (failing when any entry of that name exists) and removes it
// again at once: whether a file can be made there.
bool ProbeNewFile(const UnicodeString& path);

// `path` made absolute against the working folder, with "." and ".." components resolved
// by name (links are not read); a trailing "/" is kept.
UnicodeString ExpandFileName(const UnicodeString& path);
// The path with every link resolved; empty when it does not exist.
UnicodeString RealPath(const UnicodeString& path);

// True when the file system holding `path` is a network one (NFS, SMB/CIFS, AFS, Ceph,
// 9P and the like); false for local ones and when it cannot be told.
bool IsOnNetworkFileSystem(const UnicodeString& path);

}  // namespace zv::platform

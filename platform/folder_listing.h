#pragma once
// One folder's entries and the facts of one path, for the folder walk: ListFolder reads a
// folder once and answers its names sorted by code unit (directory order is arbitrary), with
// the kind the directory itself records; StatPath follows symbolic links and gives the
// Windows-style attributes of files.h, size, date and the (device, inode) pair that tells a
// folder met twice through a link. Failures answer the errno value, never raise;
// SystemErrorText turns it into the system's wording ("No such file or directory").

#include <cstdint>
#include <string>
#include <vector>

#include "platform/export.h"
#include "platform/types.h"

namespace zv::platform {

enum class EntryKind : uint8_t { kUnknown, kFile, kFolder, kLink, kOther };

struct FolderEntry {
  UnicodeString name;  // without the folder
  EntryKind kind = EntryKind::kUnknown;  // as recorded in the folder; a link is not followed
};

// The entries of folder ("." and ".." left out), sorted by name. Answers 0, or errno when
// the folder cannot be read (out is then empty).
ZV_EXPORT int ListFolder(const UnicodeString& folder, std::vector<FolderEntry>& out);

struct PathFacts {
  int32_t attr = 0;        // faDirectory, faSysFile (neither file nor folder), faHidden,
                           // faReadOnly, faArchive (regular files), as FileGetAttr
  int64_t size = 0;        // bytes of a regular file, else 0
  double time = 0;         // last modification as TDateTime, local time
  uint64_t device = 0;
  uint64_t inode = 0;
  bool folder = false;
  bool regular = false;
};

// Facts of path after following symbolic links. Answers 0 or errno.
ZV_EXPORT int StatPath(const UnicodeString& path, PathFacts& facts);

// The system's text for an errno value.
ZV_EXPORT std::string SystemErrorText(int code);

}  // namespace zv::platform

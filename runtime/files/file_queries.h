#pragma once
// Questions about files and folders by name: existence, read-only attributes, whether a
// folder takes new files or is empty, sizes, and removing an empty folder. None raises; a
// name that cannot be read answers false (or -1 for a size). Masks ("*", "?") in a name are
// matched as by FindFirst, ignoring case.

#include <cstdint>

#include "platform/export.h"
#include "platform/types.h"

namespace zv {

// `name` exists and is a folder (links followed).
ZV_EXPORT bool DriveAndFolderExist(const UnicodeString& name);
// `name` exists and is not a folder (links followed).
ZV_EXPORT bool DriveAndFileExist(const UnicodeString& name);
// The read-only attribute of the first entry `name` finds; false when none is found.
ZV_EXPORT bool ReadOnlyFileW(const UnicodeString& name);
// The same for a folder: false when the entry found is not a folder.
ZV_EXPORT bool ReadOnlyFolderW(const UnicodeString& name);
// Whether a new file "chk.tmp" can be created in `folder` (it must not exist yet); the file
// is removed again at once.
ZV_EXPORT bool IsDirectoryWriteable(const UnicodeString& folder);
// The size in bytes of the first entry `name` finds; -1 when none is found.
ZV_EXPORT int64_t FileSize(const UnicodeString& name);
// No entry of the folder has a name that does not begin with "."; a folder that cannot be
// read counts as empty.
ZV_EXPORT bool FolderIsEmpty(const UnicodeString& folder);
// Removes `folder` when it exists and is empty as FolderIsEmpty sees it. False only when
// such a folder could not be removed (it may still hold entries beginning with ".", which
// are never deleted); true otherwise.
ZV_EXPORT bool RemovedEmptyFolder(const UnicodeString& folder);
// Both names non-empty, and their folder parts equal once made absolute.
ZV_EXPORT bool FolderProposedIsOriginalFolder(const UnicodeString& a, const UnicodeString& b);

}  // namespace zv

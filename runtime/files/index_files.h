#pragma once
// The files of a corpus index: one base name with seven extensions, backed up or deleted
// together before a tool rebuilds or throws away the index. Both routines are best-effort:
// missing members are skipped, failures are not reported, nothing is raised. While the log
// is kept each step writes a line.

#include <cstdint>

#include "platform/export.h"
#include "platform/types.h"

namespace zv {

// What a tool does with an existing index.
enum TIndexFileOpeningMode : uint8_t { ifom_create = 0, ifom_read_and_add = 1, ifom_read_only = 2 };
// The user's answer for an existing index: delete it, back it up, or go on with it.
enum TIndexChoices : uint8_t { index_delete = 0, index_backup = 1, index_proceed = 2 };

// The members in the order they are handled, and their backup extensions.
inline constexpr int kIndexFileMemberCount = 7;
ZV_EXPORT extern const char16_t* const index_file_extensions[kIndexFileMemberCount];
ZV_EXPORT extern const char16_t* const index_file_backup_extensions[kIndexFileMemberCount];

// Copies each member of the family of `name` that is a regular file (or a link to one) to
// its backup name ("novels.types" to "novels.types_bak"), replacing an older backup through
// a temporary file, so a failed copy keeps the old backup. `name` is any name of the family:
// its extension (from the last "." of its name part; none without a dot) is replaced by each
// member's. A name whose name part is empty names no family and changes nothing. Logs
// "Trying to backup index files for %s" and, per copy, "Trying to copy %s to %s".
ZV_EXPORT void TryToBackupIndexFiles(const UnicodeString& name);
// Deletes each member that is a regular file; a symbolic link is removed as a link, its
// target left alone. Folders and FIFOs are skipped. Logs "Trying to delete %s" per member.
ZV_EXPORT void TryToDeleteIndexFiles(const UnicodeString& name);

}  // namespace zv

/*
 * Handles the seven members of an index family. Each member is named by swapping the given name's
 * extension for one from index_file_extensions, and its backup name uses the same position in
 * index_file_backup_extensions. Every step is best-effort, and the results of copies and deletions
 * are ignored.
 */
#include "runtime/files/index_files.h"

#include "platform/file_operations.h"
#include "platform/files.h"
#include "runtime/core/logging.h"
#include "runtime/files/path_parts_internal.h"

namespace zv {

const char16_t* const index_file_extensions[kIndexFileMemberCount] = {
    u".markup", u".types", u".tokens", u".base_pairs", u".base_index", u".base_index_bv", u".stats"};
const char16_t* const index_file_backup_extensions[kIndexFileMemberCount] = {
    u".markup_bak",     u".types_bak",         u".tokens_bak", u".base_pairs_bak",
    u".base_index_bak", u".base_index_bv_bak", u".stats_bak"};

namespace {

void Log(const UnicodeString& line) {
  if (keeping_log) AddToLogFile(line);
}

// A name such as "/data/", whose name part is empty, names no family, so nothing is touched.
bool NamesAFamily(const UnicodeString& name) { return !detail::NamePart(name).empty(); }

// A member is handled only when it is a regular file, reached directly or through links.
bool IsMember(const UnicodeString& path) {
  return platform::KindOf(path) == platform::FileKind::kRegular;
}

}  // namespace

void TryToBackupIndexFiles(const UnicodeString& name) {
  Log(u"Trying to backup index files for " + name);
  if (!NamesAFamily(name)) return;
  for (int i = 0; i < kIndexFileMemberCount; ++i) {
    const UnicodeString member = detail::WithExtension(name, index_file_extensions[i]);
    if (!IsMember(member)) continue;
    const UnicodeString backup = detail::WithExtension(name, index_file_backup_extensions[i]);
    Log(u"Trying to copy " + member + u" to " + backup);
    // When member and backup are one file, as when one links to the other, the copy would be onto
    // itself, so it is skipped.
    if (platform::SameFile(member, backup)) continue;
    (void)platform::CopyFile(member, backup, false);
  }
}

void TryToDeleteIndexFiles(const UnicodeString& name) {
  if (!NamesAFamily(name)) return;
  for (int i = 0; i < kIndexFileMemberCount; ++i) {
    const UnicodeString member = detail::WithExtension(name, index_file_extensions[i]);
    if (!IsMember(member)) continue;
    Log(u"Trying to delete " + member);
    (void)platform::DeleteFile(member);  // a link goes, not what it points at
  }
}

}  // namespace zv

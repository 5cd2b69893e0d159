/*
 * Answers questions about files and folders by name through the platform's search, existence and
 * directory calls. The attribute and size questions share FindFirstEntry, which searches once and
 * closes the search at once, so only the first match counts. RemovedEmptyFolder relies on
 * FolderIsEmpty, whose idea of empty ignores names beginning with '.', before it removes anything.
 */
#include "runtime/files/file_queries.h"

#include "platform/file_operations.h"
#include "platform/files.h"
#include "runtime/files/path_parts_internal.h"

namespace zv {

namespace {

// The first entry found for `name` (a trailing "/" is no part of the name searched).
bool FindFirstEntry(const UnicodeString& name, platform::TSearchRec& rec) {
  const UnicodeString search = detail::WithoutTrailingDelimiter(name);
  // An empty name after stripping answers not found without a search.
  if (search.empty()) return false;
  const bool found = platform::FindFirst(search, platform::faAnyFile, rec) == 0;
  // The search is closed even when nothing was found; on success rec keeps the first entry's
  // fields for the caller.
  platform::FindClose(rec);
  return found;
}

}  // namespace

bool DriveAndFolderExist(const UnicodeString& name) { return platform::DirectoryExists(name); }

bool DriveAndFileExist(const UnicodeString& name) { return platform::FileExists(name); }

bool ReadOnlyFileW(const UnicodeString& name) {
  platform::TSearchRec rec;
  return FindFirstEntry(name, rec) && (rec.Attr & platform::faReadOnly) != 0;
}

bool ReadOnlyFolderW(const UnicodeString& name) {
  platform::TSearchRec rec;
  return FindFirstEntry(name, rec) && (rec.Attr & platform::faDirectory) != 0 &&
         (rec.Attr & platform::faReadOnly) != 0;
}

bool IsDirectoryWriteable(const UnicodeString& folder) {
  return platform::ProbeNewFile(detail::WithTrailingDelimiter(folder) + u"chk.tmp");
}

int64_t FileSize(const UnicodeString& name) {
  platform::TSearchRec rec;
  return FindFirstEntry(name, rec) ? rec.Size : -1;
}

bool FolderIsEmpty(const UnicodeString& folder) {
  platform::TSearchRec rec;
  int found = platform::FindFirst(detail::WithTrailingDelimiter(folder) + u"*.*",
                                  platform::faAnyFile, rec);
  bool empty = true;
  for (; found == 0; found = platform::FindNext(rec)) {
    // The first entry whose name does not begin with '.' settles the answer, so the scan stops
    // there.
    if (!rec.Name.empty() && rec.Name[0] != u'.') {
      empty = false;
      break;
    }
  }
  platform::FindClose(rec);
  return empty;
}

bool RemovedEmptyFolder(const UnicodeString& folder) {
  // A missing or non-empty folder is not a failure here and answers true without any removal.
  if (!platform::DirectoryExists(folder) || !FolderIsEmpty(folder)) return true;
  return platform::RemoveDir(folder);
}

bool FolderProposedIsOriginalFolder(const UnicodeString& a, const UnicodeString& b) {
  if (a.empty() || b.empty()) return false;
  // ExpandFileName makes relative names absolute first, so "a.txt" and "./b.txt" give equal folder
  // parts.
  return detail::FolderPart(platform::ExpandFileName(a)) ==
         detail::FolderPart(platform::ExpandFileName(b));
}

}  // namespace zv

/*
 * Asks before deleting one file, and gathers every file of one kind across a folder tree, asks
 * once, then deletes or moves them. DeleteAllFilesOn first refuses risky folders and patterns. It
 * then lists folders in post-order through AddSubFoldersPostOrder and collects matching files. It
 * builds its question with Filled from the message table and changes nothing until the answer is
 * OK. The same post-order list is reused afterwards to remove emptied folders, deepest first.
 * MyYieldProcess gets a turn while folders are listed and for each file.
 */
#include "runtime/files/guarded_deletion.h"

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/exception.h"
#include "platform/file_operations.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/utf16.h"
#include "runtime/core/message_table.h"
#include "runtime/core/yield_hook.h"
#include "runtime/files/path_parts_internal.h"

ZV_REGISTER_MESSAGES(deletion_messages,
                     {"_ZVFileAlreadyExists", u"File(s) already found there."},
                     {"_ZVDeleteThe1XFileInY", u"Delete the one %s file in %s?"},
                     {"_ZVDeleteAllXFilesInY", u"Delete all %d %s files in %s?"},
                     {"_ZVSureQ", u"Sure?"},
                     {"_ZVDeleteXOK", u"Delete %s?"});

namespace zv {

namespace {

// The message `id` with its "%s" and "%d" fields filled from `values` in order.
UnicodeString Filled(std::string_view id, std::initializer_list<UnicodeString> values) {
  // Each "%" and the character after it (two characters in all) are replaced by the next value,
  // and scanning resumes after the inserted value, so a "%" inside a value is never replaced. With
  // {"a.txt"}, "Delete %s?" becomes "Delete a.txt?". Running out of "%", or a "%" as the last
  // character, stops the filling and leaves the rest as it is.
  UnicodeString text = ZVMessage(id);
  size_t from = 0;
  for (const UnicodeString& value : values) {
    const size_t at = text.find(u'%', from);
    if (at == UnicodeString::npos || at + 1 >= text.size()) break;
    text.replace(at, 2, value);
    from = at + value.size();
  }
  return text;
}

// True when some "/"-separated component is exactly "..": "a/../b" gives true, "..a/b" gives
// false. The bound includes path.size(), so the last component is checked too, even the empty one
// after a trailing "/"; start then passes the size and the loop ends.
bool HasParentComponent(std::u16string_view path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(u'/', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (path.substr(start, end - start) == u"..") return true;
    start = end + 1;
  }
  return false;
}

// Every folder below `folder` (ending in "/"), children before their parent. Links to
// folders and folders whose name begins with "." are not entered.
void AddSubFoldersPostOrder(const UnicodeString& folder, std::vector<UnicodeString>& out) {
  // Children are collected and the search is closed before recursing, so no more than one search
  // is open at a time. Each child is appended only after its own sub-folders, which lets
  // empty-folder removal work deepest first.
  std::vector<UnicodeString> children;
  platform::TSearchRec rec;
  for (int r = platform::FindFirst(folder + u"*", platform::faDirectory, rec);
       r == 0; r = platform::FindNext(rec)) {
    MyYieldProcess();
    if ((rec.Attr & platform::faDirectory) == 0 || rec.Name.empty() || rec.Name[0] == u'.') continue;
    const UnicodeString path = folder + rec.Name;
    if (platform::IsSymbolicLink(path)) continue;
    children.push_back(path + u'/');
  }
  platform::FindClose(rec);
  for (const UnicodeString& child : children) {
    AddSubFoldersPostOrder(child, out);
    out.push_back(child);
  }
}

// Whether `folder` holds an entry that counts as a file (not a folder, not beginning with
// ".").
bool HoldsAFile(const UnicodeString& folder) {
  platform::TSearchRec rec;
  bool holds = false;
  for (int r = platform::FindFirst(folder + u"*", platform::faAnyFile, rec); r == 0;
       r = platform::FindNext(rec)) {
    if ((rec.Attr & platform::faDirectory) == 0 && !rec.Name.empty() && rec.Name[0] != u'.') {
      holds = true;
      break;
    }
  }
  platform::FindClose(rec);
  return holds;
}

[[noreturn]] void ThrowDeleteError(const UnicodeString& name, int err) {
  throw zv::Exception("Cannot delete file \"" + Utf16ToUtf8(name) + "\". " + std::strerror(err));
}

}  // namespace

bool OKToDeleteFile(const UnicodeString& name) {
  // A missing file needs no question and counts as deletable.
  if (!platform::FileExists(name)) return true;
  if (platform::ShowMessageBox(Filled("_ZVDeleteXOK", {name}), ZVMessage("_ZVConfirmation"),
                               platform::MB_OKCANCEL | platform::MB_ICONQUESTION) !=
      platform::IDOK) {
    return false;
  }
  (void)platform::DeleteFile(name);
  return true;
}

int32_t DeleteAllFilesOn(const UnicodeString& folder, const UnicodeString& ext,
                         const UnicodeString& dest, bool move, bool include_subfolders,
                         bool remove_empty_folders) {
  // The kind: one leading "." dropped; a leading "/" makes it a path pattern.
  const UnicodeString kind = !ext.empty() && ext[0] == u'.' ? ext.substr(1) : ext;
  const bool path_mode = !kind.empty() && kind[0] == u'/';

  // Refused cases: very short folders such as "/tm" (3 characters), any ".." in folder or kind,
  // and a folder whose real path is the root. For an absolute folder the message names "/" rather
  // than the folder.
  if (folder.size() <= 3 || HasParentComponent(folder) || HasParentComponent(kind) ||
      platform::RealPath(folder) == u"/") {
    const UnicodeString root = detail::HasDrive(folder) ? UnicodeString(u"/") : folder;
    platform::ShowMessageBox(u"Won't delete all files on " + root, u"No Way!",
                             platform::MB_OK | platform::MB_ICONWARNING);
    return 0;
  }
  // This check comes after the refusals, so a move without dest returns 0 silently, with no
  // message.
  if (move && dest.empty()) return 0;

  const UnicodeString top = detail::WithTrailingDelimiter(folder);
  std::vector<UnicodeString> folders{top};
  // folders[0] is the top folder; its sub-folders follow in post-order.
  if (include_subfolders) AddSubFoldersPostOrder(top, folders);

  std::vector<UnicodeString> files;
  for (const UnicodeString& f : folders) {
    const UnicodeString pattern = path_mode ? f + kind.substr(1) : f + u"*." + kind;
    const UnicodeString found_in = detail::FolderPart(pattern);
    platform::TSearchRec rec;
    // Attribute 0: folders, hidden entries and anything not a regular file stay out.
    for (int r = platform::FindFirst(pattern, 0, rec); r == 0; r = platform::FindNext(rec)) {
      if (rec.Name.empty() || rec.Name[0] == u'.') continue;
      files.push_back(found_in + rec.Name);
      MyYieldProcess();
    }
    platform::FindClose(rec);
  }
  // When nothing matches, no question is asked and no folder is removed either.
  if (files.empty()) return 0;

  // One file and several files use different messages; for several, the count is turned into
  // decimal text to fill "%d".
  UnicodeString question = ZVMessage("_ZVFileAlreadyExists") + u"\r";
  const UnicodeString dotted = u"." + kind;
  question += files.size() == 1
                  ? Filled("_ZVDeleteThe1XFileInY", {dotted, folder})
                  : Filled("_ZVDeleteAllXFilesInY",
                           {Utf8ToUtf16(std::to_string(files.size())), dotted, folder});
  if (platform::ShowMessageBox(question, ZVMessage("_ZVSureQ"),
                               platform::MB_OKCANCEL | platform::MB_ICONQUESTION) !=
      platform::IDOK) {
    return 0;
  }

  int32_t count = 0;
  // dest gets a trailing "/" so that "/out" and a name join as "/out/a.txt".
  const UnicodeString into = detail::WithTrailingDelimiter(dest);
  // Files no move may replace, by their real paths: every source of this run (one of them
  // may already sit where another is headed, or be its own destination) and every file this
  // run moved in.
  std::set<UnicodeString> taken;
  if (move) {
    for (const UnicodeString& file : files) taken.insert(platform::RealPath(file));
  }
  for (const UnicodeString& file : files) {
    MyYieldProcess();
    if (move) {
      const UnicodeString target = into + detail::NamePart(file);
      const UnicodeString real_target = platform::RealPath(target);
      // A target whose real path is taken is skipped. When RealPath gives empty text the check is
      // passed over and the copy goes ahead.
      if (!real_target.empty() && taken.count(real_target) != 0) continue;
      // The copy may replace an older file already at target. A failed copy leaves the source
      // where it was, and it is not counted.
      if (!platform::CopyFile(file, target, false)) continue;
      // The target is recorded as soon as it is copied, so a later source with the same name
      // cannot overwrite it. If the source's deletion then fails, the source stays and is not
      // counted, though its copy remains.
      taken.insert(platform::RealPath(target));
      if (platform::DeleteFile(file)) ++count;
    } else {
      // Deleting stops at the first failure by raising. Files deleted before it stay deleted, and
      // no folders are removed.
      if (!platform::DeleteFile(file)) ThrowDeleteError(file, errno);
      ++count;
    }
  }

  if (remove_empty_folders) {
    // Index 0, the top folder, is kept. Because the list is post-order, children go before
    // parents, so a parent emptied of its sub-folders can go too. A failed RemoveDir on a folder
    // that still holds hidden entries or sub-folders is ignored.
    for (size_t i = 1; i < folders.size(); ++i) {
      if (!HoldsAFile(folders[i])) (void)platform::RemoveDir(folders[i]);
    }
  }
  return count;
}

int32_t DeleteAllFilesOn(const UnicodeString& folder, const UnicodeString& ext) {
  return DeleteAllFilesOn(folder, ext, UnicodeString(), false, true, true);
}

}  // namespace zv

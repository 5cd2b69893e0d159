#pragma once
// Deleting one file after asking, and deleting (or moving) every file of one kind in a folder
// and its sub-folders after one question. The questions are modal message boxes answered by
// the host's hook (SetRuntimeMessageBoxHook); without a hook they answer Cancel and nothing
// is deleted. The walk never follows a symbolic link to a folder and never enters folders
// whose name begins with "."; a link to a file is removed as a link. Each step gives the
// yield hook a turn; a caller must not start a second delete-all from inside it.

#include <cstdint>

#include "platform/export.h"
#include "platform/types.h"

namespace zv {

// When the file exists, asks "Delete %s?" (OK/Cancel); OK deletes it and answers true,
// Cancel answers false. True without a question when there is no such file.
ZV_EXPORT bool OKToDeleteFile(const UnicodeString& name);

// Deletes, or with `move` moves into `dest`, every file of the kind `ext` in `folder` (and
// with `include_subfolders` in every folder below it), after asking once. `ext` ("txt" or
// ".txt") gives the pattern "*.txt"; an `ext` beginning with "/" (after one leading ".")
// is a path pattern appended to each folder ("/sub/*.txt"). Names that are empty or begin
// with ".", folders and anything but regular files and links to them are left alone.
//
// Refused with "Won't delete all files on " + root (caption "No Way!") and 0: a folder of 3
// characters or fewer, one that resolves to "/", and a folder or pattern with a ".."
// component. A move without `dest` moves nothing.
//
// Moving copies each file to `dest` + its name (replacing a file that was there before)
// and then deletes the source; a file counts when both steps succeed, a failure leaves it
// where it was. A move never replaces a file of the run itself, a source or one it moved
// there (of two sources with one name the second stays where it is), so a file that already
// is its own destination stays too. Deleting counts each
// file deleted; a deletion that fails raises zv::Exception ("Cannot delete file "name".
// reason").
//
// With `remove_empty_folders`, after a confirmed run every folder but `folder` itself that
// holds no file (entries beginning with "." and folders do not count) is removed, children
// before their parents; a removal that fails (something is left inside) is ignored.
// Answers the number of files deleted or moved.
ZV_EXPORT int32_t DeleteAllFilesOn(const UnicodeString& folder, const UnicodeString& ext,
                                   const UnicodeString& dest, bool move, bool include_subfolders,
                                   bool remove_empty_folders);
// Deleting, sub-folders included, empty folders removed.
ZV_EXPORT int32_t DeleteAllFilesOn(const UnicodeString& folder, const UnicodeString& ext);

}  // namespace zv

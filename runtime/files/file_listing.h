#pragma once
// The files of a folder as lists of full names, and sorting such a list by name or date.
// Listing skips names that are empty or begin with ".", folders and anything that is not a
// regular file (FIFOs, devices, sockets); names come in code-unit order, since the order of
// a folder's entries on disk means nothing. Lists answered are new and owned by the caller.
// Each accepted file gives the yield hook a turn.

#include "platform/export.h"
#include "platform/string_list.h"
#include "platform/types.h"

namespace zv {

// The full names ("folder/name") of the files in `folder`.
ZV_EXPORT platform::TStringList* ListOfAllFilesIn(const UnicodeString& folder);
// The files found by `name` given the extension `ext` (".*" finds every file of the same
// base name), each as the folder part of `name` plus the name found. With `all` false, the
// file spelt exactly as `name` is left out.
ZV_EXPORT platform::TStringList* ListOfAllFilesMatchingExt(const UnicodeString& name,
                                                           const UnicodeString& ext, bool all);
// Sorts a list of full file names in place, objects staying with their names. By name: the
// name parts compared ignoring the case of A-Z (other characters by code unit), then the
// full names the same way. By date: the files' last-access times (each read once; a file
// that cannot be read counts as oldest). `ascending` false reverses the order.
ZV_EXPORT void SortListOfFiles(platform::TStringList& list, bool by_date, bool ascending);

}  // namespace zv

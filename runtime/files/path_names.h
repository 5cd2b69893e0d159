#pragma once
// Texts made from file names and paths: delimiter counts and prefixes, a sub-folder relative
// to a base, names cleaned of characters a name must not hold, the mask inside a file-dialog
// filter, a name quoted as a program argument, and the spelling the file system stores.
// "/" is the path delimiter. Positions count from 1; every routine answers a new text.

#include <cstdint>

#include "platform/export.h"
#include "platform/types.h"

namespace zv {

// The number of "/" in s.
ZV_EXPORT int32_t PathDelimiterCount(const UnicodeString& s);
// The text before the n-th "/" (n from 1); empty when s has fewer than n or n < 1.
// ("/a/b/c.txt", 3) gives "/a/b".
ZV_EXPORT UnicodeString NameUpToXPathDelimiters(const UnicodeString& s, int32_t n);
// The folder part of `path` (with its trailing "/") after as many characters as `base` has
// with a trailing "/"; a result of one character becomes empty. `path` is not checked to lie
// under `base`: ("/corpus/a/b/x.txt", "/corpus") gives "a/b/".
ZV_EXPORT UnicodeString NewSubFolderFrom(const UnicodeString& path, const UnicodeString& base);
// `name` with every "." removed, the extension's too.
ZV_EXPORT UnicodeString RemoveDotsFromFilename(const UnicodeString& name);
// The name part of `path` (without its folder) with every character of \/:|<>^+=?[]"* and
// every control character (below 32) removed.
ZV_EXPORT UnicodeString CleanedUpFilename(const UnicodeString& path);
// The text inside the first "(" when that comes before the first ")", else the whole text;
// trimmed; "*.*" when nothing is left. 'Text files (*.txt)' gives '*.txt'.
ZV_EXPORT UnicodeString FileFilterWithinFilterText(const UnicodeString& text);
// `name` in double quotes when it is non-empty and names an existing file, else unchanged.
ZV_EXPORT UnicodeString FormattedFNAsParameter(const UnicodeString& name);
// `name` made absolute, each existing component spelt as the folder stores it (found
// ignoring case); from the first component that is not found (or holds "*" or "?") on,
// the rest is kept as given.
ZV_EXPORT UnicodeString GetLongPathNameW(const UnicodeString& name);

}  // namespace zv

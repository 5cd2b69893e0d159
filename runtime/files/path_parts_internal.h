#pragma once
// The pieces of a file name that the file utilities split and join: the folder part (up to
// and including the last "/"), the name part after it, the extension (from the last "." of
// the name part), and the trailing delimiter of a folder. Linux has no drives: the "drive"
// of an absolute name is empty, and a relative name has none at all, so that the two never
// count as on one drive.

#include <cstddef>
#include <string_view>

#include "platform/types.h"

namespace zv::detail {

inline size_t NamePartStart(std::u16string_view name) {
  const size_t slash = name.rfind(u'/');
  return slash == std::u16string_view::npos ? 0 : slash + 1;
}

inline UnicodeString FolderPart(std::u16string_view name) {
  return UnicodeString(name.substr(0, NamePartStart(name)));
}

inline UnicodeString NamePart(std::u16string_view name) {
  return UnicodeString(name.substr(NamePartStart(name)));
}

// `name` with its extension (none when the name part has no ".") replaced by `ext`.
inline UnicodeString WithExtension(std::u16string_view name, std::u16string_view ext) {
  const size_t start = NamePartStart(name);
  const size_t dot = name.rfind(u'.');
  const size_t end = dot != std::u16string_view::npos && dot >= start ? dot : name.size();
  UnicodeString out(name.substr(0, end));
  out += ext;
  return out;
}

inline UnicodeString WithTrailingDelimiter(std::u16string_view folder) {
  UnicodeString out(folder);
  if (out.empty() || out.back() != u'/') out += u'/';
  return out;
}

inline UnicodeString WithoutTrailingDelimiter(std::u16string_view folder) {
  UnicodeString out(folder);
  while (out.size() > 1 && out.back() == u'/') out.pop_back();
  return out;
}

// Whether a name has a drive: only an absolute name does, and its drive is the empty text.
// Two names are on one drive when both have one.
inline bool HasDrive(std::u16string_view name) { return !name.empty() && name[0] == u'/'; }

}  // namespace zv::detail

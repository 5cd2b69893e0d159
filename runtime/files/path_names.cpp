/*
 * Text helpers over "/"-separated paths; only FormattedFNAsParameter and GetLongPathNameW look at
 * the file system. GetLongPathNameW rebuilds an absolute path one component at a time, asking a
 * folder search for the stored spelling of each component.
 */
#include "runtime/files/path_names.h"

#include <algorithm>
#include <string_view>

#include "platform/file_operations.h"
#include "platform/files.h"
#include "runtime/files/path_parts_internal.h"

namespace zv {

int32_t PathDelimiterCount(const UnicodeString& s) {
  return static_cast<int32_t>(std::count(s.begin(), s.end(), u'/'));
}

UnicodeString NameUpToXPathDelimiters(const UnicodeString& s, int32_t n) {
  if (n < 1) return UnicodeString();
  size_t at = UnicodeString::npos;
  for (int32_t i = 0; i < n; ++i) {
    // Each search starts one past the previous "/". For ("/a/b/c.txt", 3) the "/" are found at 0,
    // 2 and 4, giving "/a/b".
    at = s.find(u'/', at == UnicodeString::npos ? 0 : at + 1);
    if (at == UnicodeString::npos) return UnicodeString();
  }
  return s.substr(0, at);
}

UnicodeString NewSubFolderFrom(const UnicodeString& path, const UnicodeString& base) {
  const UnicodeString folder = detail::FolderPart(path);
  const size_t skip = detail::WithTrailingDelimiter(base).size();
  // A path whose folder part is no longer than base plus "/" has no sub-folder: ("/corpus/x.txt",
  // "/corpus") gives empty text.
  if (skip >= folder.size()) return UnicodeString();
  UnicodeString out = folder.substr(skip);
  if (out.size() == 1) out.clear();
  return out;
}

UnicodeString RemoveDotsFromFilename(const UnicodeString& name) {
  UnicodeString out;
  out.reserve(name.size());
  for (const char16_t c : name) {
    if (c != u'.') out += c;
  }
  return out;
}

UnicodeString CleanedUpFilename(const UnicodeString& path) {
  static constexpr std::u16string_view kRemoved = u"\\/:|<>^+=?[]\"*";
  UnicodeString out;
  // Only the name part is scanned, so the folder's "/" never reach the result; "/in/a:b?.txt"
  // gives "ab.txt".
  for (const char16_t c : std::u16string_view(path).substr(detail::NamePartStart(path))) {
    if (c >= 32 && kRemoved.find(c) == std::u16string_view::npos) out += c;
  }
  return out;
}

UnicodeString FileFilterWithinFilterText(const UnicodeString& text) {
  std::u16string_view inside(text);
  const size_t open = inside.find(u'(');
  const size_t close = inside.find(u')');
  // The parentheses are used only when "(" comes before ")": "a) b (c" keeps the whole text.
  if (open != std::u16string_view::npos && close != std::u16string_view::npos && open < close) {
    inside = inside.substr(open + 1, close - open - 1);
  }
  // Trimmed of spaces and control characters at both ends.
  while (!inside.empty() && inside.front() <= u' ') inside.remove_prefix(1);
  while (!inside.empty() && inside.back() <= u' ') inside.remove_suffix(1);
  return inside.empty() ? UnicodeString(u"*.*") : UnicodeString(inside);
}

UnicodeString FormattedFNAsParameter(const UnicodeString& name) {
  if (name.empty() || !platform::FileExists(name)) return name;
  return u"\"" + name + u"\"";
}

UnicodeString GetLongPathNameW(const UnicodeString& name) {
  if (name.empty()) return name;
  const UnicodeString full = platform::ExpandFileName(name);
  std::u16string_view rest(full);
  UnicodeString answer;
  if (!rest.empty() && rest[0] == u'/') {
    answer = u"/";
    rest.remove_prefix(1);
  }
  while (!rest.empty()) {
    const size_t slash = rest.find(u'/');
    const std::u16string_view component = rest.substr(0, slash);
    platform::TSearchRec rec;
    // Components with wildcards are not searched, since FindFirst would read them as patterns and
    // could match another name. An empty component, as from "//", also ends the lookup.
    const bool found = !component.empty() &&
                       component.find_first_of(u"*?") == std::u16string_view::npos &&
                       platform::FindFirst(answer + UnicodeString(component), platform::faAnyFile,
                                           rec) == 0;
    platform::FindClose(rec);
    if (!found) {
      // From the first component that is not found, the whole rest, later delimiters included, is
      // appended unchanged.
      answer += rest;
      break;
    }
    // rec.Name gives the stored spelling. A "/" is appended only when more components follow, so
    // no trailing "/" is added.
    answer += rec.Name;
    if (slash == std::u16string_view::npos) break;
    answer += u'/';
    rest.remove_prefix(slash + 1);
  }
  return answer;
}

}  // namespace zv

/*
 * Parses and rebuilds the flag characters around a search word, turns markup wildcards into
 * internal marks, and converts search words to and from fixed 81-unit arrays.
 */
#include "runtime/core/search_words.h"

#include <algorithm>
#include <string_view>

namespace zv {

TMySearchFlags FlagsFromSW(UnicodeString& s) {
  // Bounded on both sides unless a star says otherwise; case-insensitive and not avoided by
  // default.
  TMySearchFlags flags{myLeftBounded, myRightBounded};
  if (s.empty()) return flags;
  switch (s.front()) {
    case u'*':
      s.erase(0, 1);
      flags.Exclude(myLeftBounded);
      break;
    case u'=':
      // The two pairs must not share characters: "==" or "===" alone is a literal.
      if (s.size() >= 4 && s.starts_with(u"==") && s.ends_with(u"==")) {
        s = s.substr(2, s.size() - 4);
        flags.Include(myCaseIsSensitive);
      }
      break;
    case u'~':
      s.erase(0, 1);
      flags.Include(mySW_To_Avoid);
      break;
    default:
      break;
  }
  // Checked after the leading mark, so "*ing*" yields "ing", unbounded on both sides.
  if (!s.empty() && s.back() == u'*') {
    s.pop_back();
    flags.Exclude(myRightBounded);
  }
  return flags;
}

UnicodeString SWStringPlusFlags(const UnicodeString& s, TMySearchFlags flags) {
  UnicodeString r = s;
  if (!flags.Contains(myLeftBounded)) r.insert(r.begin(), u'*');
  if (!flags.Contains(myRightBounded)) r.push_back(u'*');
  // The stars go inside the "==" pair, so "ab", left-unbounded and case-sensitive, shows as
  // "==*ab==".
  if (flags.Contains(myCaseIsSensitive)) r = u"==" + r + u"==";
  return r;
}

UnicodeString TagWildcardConverted(const UnicodeString& s) {
  UnicodeString r = s;
  for (const auto& row : tag_wildcards_converters) {
    const char16_t wildcard = row[original_char];
    const char16_t quoted[3] = {u'"', wildcard, u'"'};
    const size_t q = r.find(std::u16string_view(quoted, 3));
    // Only the first occurrence per wildcard changes; when its quoted form is found, bare
    // occurrences of that wildcard stay as typed.
    if (q != UnicodeString::npos) {
      r.replace(q, 3, 1, wildcard);
      continue;
    }
    const size_t p = r.find(wildcard);
    if (p != UnicodeString::npos) r[p] = row[replacement_char];
  }
  return r;
}

search_word_type32 StringToSearch_word_type32(const UnicodeString& s) {
  search_word_type32 units{};
  // At most 80 units are copied, so the last array unit always stays zero.
  std::copy_n(s.begin(), std::min<size_t>(s.size(), 80), units.begin());
  return units;
}

UnicodeString Search_word_type32ToString(const char16_t* units) {
  if (units == nullptr) return UnicodeString();
  size_t n = 0;
  while (n < 81 && units[n] != 0) ++n;
  return UnicodeString(units, n);
}

}  // namespace zv

#pragma once
// What the sentences and words modules share but callers do not see: character tests
// through the category table, trimming, and the guard on 1-based positions.

#include <cstdint>
#include <string_view>

#include "platform/char_category.h"

namespace zv::detail {

using platform::CharCategory;

// The category table, fetched once per routine so that hot loops index it directly.
class Categories {
 public:
  Categories() : table_(platform::GeneralCategoryTable()) {}
  CharCategory operator()(char16_t c) const { return table_[c]; }
  bool LetterOrDigit(char16_t c) const {
    const CharCategory k = table_[c];
    return platform::IsLetterCategory(k) || k == CharCategory::kNd;
  }
  bool Lower(char16_t c) const { return table_[c] == CharCategory::kLl; }
  bool Upper(char16_t c) const { return table_[c] == CharCategory::kLu; }

 private:
  const CharCategory* table_;
};

// True when pos names a character of text (1-based).
inline bool InText(std::u16string_view text, int32_t pos) {
  return pos >= 1 && static_cast<uint64_t>(pos) <= text.size();
}

// Without the characters up to U+0020 at both ends.
inline std::u16string_view TrimSpaces(std::u16string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && s[a] <= u' ') ++a;
  while (b > a && s[b - 1] <= u' ') --b;
  return s.substr(a, b - a);
}

}  // namespace zv::detail

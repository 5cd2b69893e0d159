/*
 * Classifies UTF-16 code units by ICU general category through one table per process. Table()
 * builds it on the first call and never frees it, so the pointer GeneralCategoryTable returns
 * stays valid. Only supplementary code points go to ICU on every call.
 */
#include "platform/char_category.h"

#include <unicode/uchar.h>

namespace zv::platform {
namespace {

struct CategoryTable {
  CharCategory category[65536];
  // Bit 0: letter or decimal digit.
  uint8_t flags[65536];
  CategoryTable() {
    // Each entry is cast straight from u_charType, so the enum has to follow ICU's numbering; this
    // checks its last value.
    static_assert(U_FINAL_PUNCTUATION == static_cast<int>(CharCategory::kPf));
    for (uint32_t c = 0; c < 65536; ++c) {
      const auto k = static_cast<CharCategory>(u_charType(static_cast<UChar32>(c)));
      category[c] = k;
      flags[c] = IsLetterCategory(k) || k == CharCategory::kNd ? 1 : 0;
    }
  }
};

const CategoryTable& Table() {
  static const CategoryTable* table = new CategoryTable();
  return *table;
}

}  // namespace

CharCategory GeneralCategory(char16_t c) { return Table().category[c]; }

const CharCategory* GeneralCategoryTable() { return Table().category; }

CharCategory GeneralCategoryOfCodePoint(char32_t c) {
  if (c < 0x10000) return Table().category[c];
  if (c > 0x10FFFF) return CharCategory::kCn;
  return static_cast<CharCategory>(u_charType(static_cast<UChar32>(c)));
}

bool IsLetterOrDigit(char16_t c) { return Table().flags[c] != 0; }

}  // namespace zv::platform

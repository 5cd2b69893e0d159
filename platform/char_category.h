#pragma once
// The Unicode general category of a UTF-16 code unit, from ICU, through a 65,536-entry
// table built once on first use (thread-safe). A surrogate code unit is kCs.

#include <cstdint>

namespace zv::platform {

// The numbering is ICU's (and that of most Unicode libraries).
enum class CharCategory : uint8_t {
  kCn = 0,  // unassigned
  kLu, kLl, kLt, kLm, kLo,
  kMn, kMe, kMc,
  kNd, kNl, kNo,
  kZs, kZl, kZp,
  kCc, kCf, kCo, kCs,
  kPd, kPs, kPe, kPc, kPo,
  kSm, kSc, kSk, kSo,
  kPi, kPf,
};

CharCategory GeneralCategory(char16_t c);
// 65,536 entries indexed by code unit, valid for the life of the process (for hot loops).
const CharCategory* GeneralCategoryTable();

// The category of a whole code point (a supplementary one included); kCn beyond U+10FFFF.
CharCategory GeneralCategoryOfCodePoint(char32_t c);

// Letter (L*) or decimal digit (Nd).
bool IsLetterOrDigit(char16_t c);

inline bool IsLetterCategory(CharCategory k) {
  return k >= CharCategory::kLu && k <= CharCategory::kLo;
}
inline bool IsMarkCategory(CharCategory k) {
  return k >= CharCategory::kMn && k <= CharCategory::kMc;
}
inline bool IsNumberCategory(CharCategory k) {
  return k >= CharCategory::kNd && k <= CharCategory::kNo;
}
inline bool IsPunctuationCategory(CharCategory k) {
  return (k >= CharCategory::kPd && k <= CharCategory::kPo) || k == CharCategory::kPi ||
         k == CharCategory::kPf;
}

}  // namespace zv::platform

#pragma once
// Locale-aware and ordinal comparison of UTF-16 text. Locale comparison uses an ICU
// collator per (locale, strength), opened once and shared by all threads; lcid 0 (or
// the default placeholders) means the user's default LCID. Results are -1, 0 or 1.

#include <cstdint>
#include <string>
#include <string_view>

namespace zv::platform {

// Case-sensitive (tertiary strength) or, with ignore_case, secondary strength: case is
// ignored but accents still count.
int CompareLocale(std::u16string_view a, std::u16string_view b, uint32_t lcid, bool ignore_case);

// A byte string whose unsigned byte order (std::string comparison, memcmp) equals the
// CompareLocale order of the texts. Compute it once per string when sorting many.
std::string SortKey(std::u16string_view s, uint32_t lcid, bool ignore_case);

// Code-unit order.
int CompareOrdinal(std::u16string_view a, std::u16string_view b);
// Code-unit order after locale-independent simple upper-casing of each unit.
int CompareOrdinalIgnoreCase(std::u16string_view a, std::u16string_view b);

}  // namespace zv::platform

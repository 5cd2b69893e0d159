#pragma once
// The text types every module shares: UTF-16 strings and 8-bit strings in a code page.
// String routines count positions from 1, buffer routines from 0.

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

using UnicodeString = std::u16string;  // UTF-16 text
using AnsiString = std::string;        // bytes in a named code page
using WideStringView = std::u16string_view;

static_assert(std::endian::native == std::endian::little,
              "stored records and streams are little-endian and read raw");

// Delphi-style truth value of the flat interfaces: -1 true, 0 false.
inline constexpr int16_t kTrue16 = -1;
inline constexpr int16_t kFalse16 = 0;

}  // namespace zv

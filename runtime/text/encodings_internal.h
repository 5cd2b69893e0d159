#pragma once
// What the encodings and sentences modules share but callers do not see: the yield step
// of long scans and the ASCII fast path.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zv::detail {

// Long scans let the host's user interface breathe once per this many bytes.
inline constexpr size_t kYieldStride = size_t{64} << 10;

// Lets the host process pending messages between steps of a long scan.
void TextYield();

// Offset of the first byte above 0x7F in [p, p + n), or n. Sixteen bytes a step.
inline size_t FirstNonAscii(const uint8_t* p, size_t n) {
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  size_t i = 0;
  while (n - i >= 16) {
    uint64_t a, b;
    std::memcpy(&a, p + i, 8);
    std::memcpy(&b, p + i + 8, 8);
    if (((a | b) & kHigh) != 0) {
      uint64_t m = a & kHigh;
      if (m != 0) return i + static_cast<size_t>(std::countr_zero(m)) / 8;
      return i + 8 + static_cast<size_t>(std::countr_zero(b & kHigh)) / 8;
    }
    i += 16;
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

}  // namespace zv::detail

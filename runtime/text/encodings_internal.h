#pragma once
// What the encodings and sentences modules share but callers do not see: the yield step
// of long scans and the ASCII fast path.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zv::detail {

// Long scans let the host's user interface breathe once per this many bytes.
inline constexpr size_t kYieldStride = size_t{64} << 10;

// Lets the host process pending messages between steps of a long scan.
void TextYield();

// Offset of the first byte above 0x7F in [p, p + n), or n. Sixteen bytes a step.
inline size_t FirstNonAscii(const uint8_t* p, size_t n) {
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  size_t i = 0;
#if defined(__SSE2__)
  // 64 bytes at a time while they are all ASCII; the loop below finds the first that is not.
  while (n - i >= 64) {
    const auto* v = reinterpret_cast<const __m128i*>(p + i);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(v), _mm_loadu_si128(v + 1)),
                                     _mm_or_si128(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3)));
    if (_mm_movemask_epi8(any) != 0) break;
    i += 64;
  }
#endif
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

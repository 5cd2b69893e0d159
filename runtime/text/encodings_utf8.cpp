#include "runtime/text/encodings.h"

#include <algorithm>

#include "runtime/core/yield_hook.h"
#include "runtime/text/encodings_internal.h"

namespace zv {

const uint8_t UTF8_signature[3] = {0xEF, 0xBB, 0xBF};

namespace {
inline bool IsTrail(uint8_t b) { return (b & 0xC0) == 0x80; }

// Length of the strict well-formed sequence at p[0] (p[0] >= 0x80), 0 when ill-formed or
// cut off before `end`.
inline size_t StrictSequenceLength(const uint8_t* p, const uint8_t* end) {
  const uint8_t lead = p[0];
  const size_t left = static_cast<size_t>(end - p);
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return left >= 2 && IsTrail(p[1]) ? 2 : 0;
  if (lead < 0xF0) {
    if (left < 3) return 0;
    const uint8_t b1 = p[1];
    const uint8_t lo = lead == 0xE0 ? 0xA0 : 0x80;
    const uint8_t hi = lead == 0xED ? 0x9F : 0xBF;
    return b1 >= lo && b1 <= hi && IsTrail(p[2]) ? 3 : 0;
  }
  if (lead > 0xF4 || left < 4) return 0;
  const uint8_t b1 = p[1];
  const uint8_t lo = lead == 0xF0 ? 0x90 : 0x80;
  const uint8_t hi = lead == 0xF4 ? 0x8F : 0xBF;
  return b1 >= lo && b1 <= hi && IsTrail(p[2]) && IsTrail(p[3]) ? 4 : 0;
}

// The lenient test of CheckedUTF: `n` bytes starting at lead byte p[0], all present.
bool WellFormedForCheck(const uint8_t* p, size_t n) {
  const uint8_t lead = p[0];
  if (n < 1 || n > 4) return false;
  if (n == 4 && !IsTrail(p[3])) return false;
  if (n >= 3 && !IsTrail(p[2])) return false;
  if (n >= 2) {
    const uint8_t b = p[1];
    if (b > 0xBF || b < 0x80) return false;
    if (lead == 0xE0 && b < 0xA0) return false;
    if (lead == 0xF0 && b < 0x90) return false;
    if (lead == 0xF4 && b > 0x8F) return false;
  }
  if (lead < 0x80) return true;
  if (lead <= 0xC1) return false;
  return lead <= 0xF4;
}
}  // namespace

const uint8_t UTF8_trail_count[256] = {
#define ZV_ROW(v) v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v
    ZV_ROW(0), ZV_ROW(0), ZV_ROW(0), ZV_ROW(0), ZV_ROW(0), ZV_ROW(0), ZV_ROW(0), ZV_ROW(0),
    ZV_ROW(0), ZV_ROW(0), ZV_ROW(0), ZV_ROW(0), ZV_ROW(1), ZV_ROW(1), ZV_ROW(2),
    3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5
#undef ZV_ROW
};

namespace detail {
void TextYield() { MyYieldProcess(); }
}  // namespace detail

bool IsUTF8Signature(uint8_t b0, uint8_t b1, uint8_t b2) {
  return b0 == 0xEF && b1 == 0xBB && b2 == 0xBF;
}

bool IsUTF8SignatureA(const void* bytes) {
  if (bytes == nullptr) return false;
  const auto* p = static_cast<const uint8_t*>(bytes);
  // Stops at the first difference, so a NUL ends the comparison before any overread.
  return p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF;
}

bool IsUTF8SignatureW(const char16_t* text) {
  if (text == nullptr || text[0] == 0 || text[1] == 0) return false;
  return text[0] == 0xBBEF && (text[1] & 0xFF) == 0xBF;
}

AnsiString UTF8SignatureAsUTF8String() { return AnsiString("\xEF\xBB\xBF", 3); }

size_t UTF8LengthInChars(std::string_view bytes) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  size_t count = 0;
  while (i < n) {
    const size_t ascii = detail::FirstNonAscii(p + i, n - i);
    count += ascii;
    i += ascii;
    if (i == n) break;
    const uint8_t b = p[i];
    if (b < 0xC0 || b >= 0xFE) return n;
    const size_t step = size_t{1} + UTF8_trail_count[b];
    if (step > n - i) return n;
    i += step;
    ++count;
  }
  return count;
}

bool CheckedUTF(std::string_view bytes, bool& all_ascii) {
  all_ascii = true;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    const size_t chunk = std::min(n - i, detail::kYieldStride);
    const size_t off = detail::FirstNonAscii(p + i, chunk);
    i += off;
    if (off < chunk) break;
    detail::TextYield();
  }
  if (i >= n) return true;
  const size_t t = UTF8_trail_count[p[i]];
  if (t > n - i - 1) return false;
  if (!WellFormedForCheck(p + i, t + 1)) return false;
  if (t > 0) all_ascii = false;
  return true;
}

Utf8Scan ScanUtf8(std::string_view bytes) {
  Utf8Scan r;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto* end = p + bytes.size();
  const auto* q = p;
  while (q < end) {
    q += detail::FirstNonAscii(q, static_cast<size_t>(end - q));
    // A run of non-ASCII text usually goes on for a while; stay in the scalar loop until
    // the next ASCII byte instead of re-entering the block loop per sequence.
    while (q < end && *q >= 0x80) {
      // The two commonest shapes first: a two-byte sequence (Latin, Greek, Cyrillic,
      // Hebrew, Arabic) and a three-byte one without the E0/ED boundary cases (the rest
      // of the Basic Multilingual Plane).
      const uint8_t lead = *q;
      const size_t left = static_cast<size_t>(end - q);
      if (lead >= 0xC2 && lead <= 0xDF && left >= 2 && IsTrail(q[1])) {
        q += 2;
        ++r.multibyte_count;
        continue;
      }
      if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED && left >= 3 && IsTrail(q[1]) &&
          IsTrail(q[2])) {
        q += 3;
        ++r.multibyte_count;
        continue;
      }
      const size_t len = StrictSequenceLength(q, end);
      if (len == 0) {
        r.valid = false;
        r.error_offset = static_cast<size_t>(q - p);
        return r;
      }
      q += len;
      ++r.multibyte_count;
    }
  }
  r.error_offset = bytes.size();
  return r;
}

bool IsWellFormedUtf8(std::string_view bytes) { return ScanUtf8(bytes).valid; }

}  // namespace zv

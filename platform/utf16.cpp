/*
 * Converts between UTF-8 and UTF-16 without rejecting input. AppendUtf8AsUtf16 validates each
 * sequence and emits U+FFFD for bad ones, and Utf16ToUtf8 pairs surrogates and replaces lone ones.
 * Utf16LengthOfUtf8 counts UTF-16 units from the bytes alone, with an SSE2 path for 16-byte
 * blocks. The C helpers treat null as an empty text, and Exception keeps its message in both
 * encodings.
 */
#include "platform/utf16.h"

#include "platform/exception.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

extern "C" size_t zv_u16len(const char16_t* s) {
  if (s == nullptr) return 0;
  size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

extern "C" size_t zv_u16lcpy(char16_t* dst, const char16_t* src, size_t n) {
  if (dst == nullptr || n == 0) return 0;
  size_t i = 0;
  if (src != nullptr) {
    // The i + 1 < n test leaves room for the NUL: with n 4 and src "hello", "hel" is copied and 3
    // answered.
    for (; i + 1 < n && src[i] != 0; ++i) dst[i] = src[i];
  }
  // dst is still terminated, as an empty text, when src is null.
  dst[i] = 0;
  return i;
}

namespace zv {

namespace {
constexpr char16_t kReplacement = 0xFFFD;

void AppendCodePoint(UnicodeString& out, uint32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    // U+1F600 leaves 0xF600 after the subtraction, giving high 0xD83D and low 0xDE00.
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}
}  // namespace

UnicodeString Utf8ToUtf16(std::string_view in) {
  UnicodeString out;
  out.reserve(in.size());
  AppendUtf8AsUtf16(in, out);
  return out;
}

void AppendUtf8AsUtf16(std::string_view in, UnicodeString& out) {
  size_t i = 0;
  const size_t n = in.size();
  while (i < n) {
    const uint8_t b = static_cast<uint8_t>(in[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int trail;
    uint32_t cp, min;
    // C0 and C1 are left out because they could only start overlong forms of ASCII, and F5 and up
    // would exceed U+10FFFF.
    if (b >= 0xC2 && b <= 0xDF) { trail = 1; cp = b & 0x1F; min = 0x80; }
    else if (b >= 0xE0 && b <= 0xEF) { trail = 2; cp = b & 0x0F; min = 0x800; }
    else if (b >= 0xF0 && b <= 0xF4) { trail = 3; cp = b & 0x07; min = 0x10000; }
    else { out.push_back(kReplacement); ++i; continue; }
    size_t j = 1;
    bool ok = true;
    for (; j <= static_cast<size_t>(trail); ++j) {
      // A sequence cut short by the end of the input fails here rather than reading past n.
      if (i + j >= n) { ok = false; break; }
      const uint8_t t = static_cast<uint8_t>(in[i + j]);
      if ((t & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (t & 0x3F);
    }
    // min rejects overlong forms, such as E0 80 80 for U+0000; the upper bound rejects F4 90 and
    // above; and surrogate code points are not valid scalar values.
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      // j is where the scan stopped, so the lead and its good trail bytes are skipped and the bad
      // byte is read again: E2 82 41 gives U+FFFD then 'A'. A sequence that decoded but failed the
      // range test is skipped whole as one U+FFFD.
      i += (j > 1 ? j : 1);
      continue;
    }
    AppendCodePoint(out, cp);
    i += trail + 1;
  }
}

std::string Utf16ToUtf8(std::u16string_view in) {
  std::string out;
  // One byte per unit is a lower bound; the string grows for wider characters.
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    uint32_t cp = in[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 &&
        in[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // A lone surrogate becomes U+FFFD, written as EF BF BD.
      cp = kReplacement;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

Exception::Exception(UnicodeString message)
    : message_(std::move(message)), utf8_(Utf16ToUtf8(message_)) {}
// A null message is treated as empty for both copies.
Exception::Exception(const char* utf8_message)
    : message_(Utf8ToUtf16(utf8_message ? utf8_message : "")),
      utf8_(utf8_message ? utf8_message : "") {}
Exception::Exception(const std::string& utf8_message)
    : message_(Utf8ToUtf16(utf8_message)), utf8_(utf8_message) {}

}  // namespace zv

namespace zv {

size_t Utf16LengthOfUtf8(std::string_view utf8) {
  const auto* b = reinterpret_cast<const uint8_t*>(utf8.data());
  const size_t n = utf8.size();
  size_t units = 0;
  size_t i = 0;
#if defined(__SSE2__)
  // Per byte lane: -1 for a byte that starts a sequence, -1 more for a four-byte lead;
  // summed in bytes for up to 127 blocks, then into the total.
  const __m128i last_trail = _mm_set1_epi8(static_cast<char>(0xBF));
  const __m128i below_f0 = _mm_set1_epi8(static_cast<char>(0xEF));
  const __m128i zero = _mm_setzero_si128();
  while (i + 16 <= n) {
    __m128i sums = zero;
    // Each block adds at most 2 to a byte lane, so 127 blocks reach at most 254 and the lane sums
    // cannot wrap before they are added into the total.
    for (int k = 0; k < 127 && i + 16 <= n; ++k, i += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
      // signed: ASCII and leads from 0xC0 are above 0xBF (-65); four-byte leads above 0xEF
      // (-17) and below 0.
      const __m128i starts = _mm_cmpgt_epi8(x, last_trail);
      const __m128i four = _mm_and_si128(_mm_cmpgt_epi8(x, below_f0), _mm_cmplt_epi8(x, zero));
      sums = _mm_sub_epi8(sums, _mm_add_epi8(starts, four));
    }
    // _mm_sad_epu8 against zero adds each half's eight byte lanes into a 64-bit lane, and the two
    // halves are then summed.
    const __m128i wide = _mm_sad_epu8(sums, zero);
    units += static_cast<size_t>(_mm_cvtsi128_si32(wide)) +
             static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(wide, 8)));
  }
#endif
  // The tail, and the whole text without SSE2, counts the same way: C3 A9 counts 1 and F0 9F 98 80
  // counts 2.
  for (; i < n; ++i) units += (b[i] & 0xC0) != 0x80 ? (b[i] >= 0xF0 ? 2 : 1) : 0;
  return units;
}

}  // namespace zv

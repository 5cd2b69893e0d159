/*
 * Low-level scans and in-place rewrites of 8-bit and UTF-16 buffers given by a pointer and a
 * signed length. The searches cover exact and two-case substring search and single-unit scans.
 * Other routines compare buffers, compute additive checksums, test byte-order marks, replace units
 * and compact buffers. The substring searches share FindCandidates, which filters start positions
 * by their first and last units, 16 at a time with SSE2, and confirms each one with an ExactMatch
 * or EitherFormMatch policy. Null buffers return early, and most routines treat a length below 1
 * as nothing to do.
 */
#include "runtime/text/buffer_primitives.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
// Defined only when the compiler targets SSE2; each vector loop below is followed by a scalar loop
// that handles what remains.
#define ZV_HAVE_SSE2 1
#endif

namespace zv {

namespace {

constexpr char16_t kCr = 0x0D;
constexpr char16_t kLf = 0x0A;
constexpr char16_t kSpace = 0x20;

inline size_t Len(const char* s) { return std::strlen(s); }
// Counts units up to the first zero, so search strings passed to the searches must be
// zero-terminated.
inline size_t Len(const char16_t* s) {
  const char16_t* p = s;
  while (*p != 0) ++p;
  return static_cast<size_t>(p - s);
}

// The builtin is undefined for 0, and every caller passes a nonzero mask.
inline unsigned CountTrailingZeros(unsigned mask) {
  return static_cast<unsigned>(__builtin_ctz(mask));
}

// Unit-by-unit matchers used to confirm a candidate found by the filters below.
struct ExactMatch {
  // When m is 1 or 2 the first and last units are the whole match, so nothing is left to compare.
  template <typename Unit>
  static bool Rest(const Unit* t, const Unit* s, const Unit* /*unused*/, size_t m) {
    // First and last units are already known to match.
    return m <= 2 || std::memcmp(t + 1, s + 1, (m - 2) * sizeof(Unit)) == 0;
  }
};
// Each middle unit may equal the unit at the same index in either form, so "HeLLo" matches lo
// "hello" with up "HELLO".
struct EitherFormMatch {
  template <typename Unit>
  static bool Rest(const Unit* t, const Unit* lo, const Unit* up, size_t m) {
    for (size_t k = 1; k + 1 < m; ++k) {
      if (t[k] != lo[k] && t[k] != up[k]) return false;
    }
    return true;
  }
};

#ifdef ZV_HAVE_SSE2
// Unaligned loads, because text positions carry no alignment.
inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

// 16 candidate starts at a time: bit j of the mask is set when text[j] may begin a match, i.e.
// its first unit and the unit m - 1 further both agree with the search text. The loads read
// text[0, 16 + m - 1) in unit terms.
inline unsigned CandidateMask(const char* t, size_t m, __m128i f_lo, __m128i f_up,
                              __m128i l_lo, __m128i l_up) {
  __m128i a = Load(t);
  // Offset by m-1 so that lane j of b holds the unit where a match starting at j would end.
  __m128i b = Load(t + m - 1);
  __m128i first = _mm_or_si128(_mm_cmpeq_epi8(a, f_lo), _mm_cmpeq_epi8(a, f_up));
  __m128i last = _mm_or_si128(_mm_cmpeq_epi8(b, l_lo), _mm_cmpeq_epi8(b, l_up));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(first, last)));
}
inline unsigned CandidateMask(const char16_t* t, size_t m, __m128i f_lo, __m128i f_up,
                              __m128i l_lo, __m128i l_up) {
  // Two loads cover 16 units of 16 bits: a0 and a1 hold starts 0-7 and 8-15, and b0 and b1 hold
  // the units m-1 further on.
  __m128i a0 = Load(t), a1 = Load(t + 8);
  __m128i b0 = Load(t + m - 1), b1 = Load(t + m - 1 + 8);
  __m128i e0 = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi16(a0, f_lo), _mm_cmpeq_epi16(a0, f_up)),
                             _mm_or_si128(_mm_cmpeq_epi16(b0, l_lo), _mm_cmpeq_epi16(b0, l_up)));
  __m128i e1 = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi16(a1, f_lo), _mm_cmpeq_epi16(a1, f_up)),
                             _mm_or_si128(_mm_cmpeq_epi16(b1, l_lo), _mm_cmpeq_epi16(b1, l_up)));
  // Each comparison lane is 0 or -1, so packing keeps one byte per unit.
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(e0, e1)));
}
inline __m128i Splat(char c) { return _mm_set1_epi8(c); }
inline __m128i Splat(char16_t c) { return _mm_set1_epi16(static_cast<int16_t>(c)); }
#endif

// Leftmost start p in [0, starts) where text[p, p + m) matches. `up` may equal `lo` for the
// exact search. Reads text[0, starts + m - 1) only.
template <typename Match, typename Unit>
const Unit* FindCandidates(const Unit* text, size_t starts, const Unit* lo, const Unit* up,
                           size_t m) {
  // The first and last units of both forms; in the exact search lo and up are the same pointer, so
  // each pair is equal.
  const Unit flo = lo[0], fup = up[0], llo = lo[m - 1], lup = up[m - 1];
  size_t i = 0;
#ifdef ZV_HAVE_SSE2
  const __m128i vf_lo = Splat(flo), vf_up = Splat(fup), vl_lo = Splat(llo), vl_up = Splat(lup);
  // Runs while at least 16 starts remain; the farthest load then ends at text[i+15+m-1], inside
  // the range the caller promised.
  for (; starts - i >= 16; i += 16) {
    unsigned mask = CandidateMask(text + i, m, vf_lo, vf_up, vl_lo, vl_up);
    while (mask != 0) {
      // The lowest set bit is the leftmost candidate in the block, so returning on the first
      // confirmed bit keeps the result leftmost.
      size_t p = i + CountTrailingZeros(mask);
      if (Match::Rest(text + p, lo, up, m)) return text + p;
      // Clears the lowest set bit to move on to the next candidate.
      mask &= mask - 1;
    }
  }
#endif
  // Scalar tail for the starts left over, or for all of them without SSE2, using the same
  // first/last filter before the full check.
  for (; i < starts; ++i) {
    Unit a = text[i], b = text[i + m - 1];
    if ((a == flo || a == fup) && (b == llo || b == lup) && Match::Rest(text + i, lo, up, m))
      return text + i;
  }
  return nullptr;
}

template <typename Unit>
const Unit* ExactSearch(const Unit* text, const Unit* search, int32_t length) {
  if (text == nullptr || search == nullptr || length <= 0) return nullptr;
  const size_t n = static_cast<size_t>(length);
  const size_t m = Len(search);
  if (m == 0 || m > n) return nullptr;
  // n - m + 1 starts: with n=10 and m=3 the last start is 7, which reads units 7 to 9.
  return FindCandidates<ExactMatch>(text, n - m + 1, search, search, m);
}

template <typename Unit>
const Unit* EitherFormSearch(const Unit* text, const Unit* lo, const Unit* up, int32_t length) {
  if (text == nullptr || lo == nullptr || up == nullptr || length <= 0) return nullptr;
  const size_t n = static_cast<size_t>(length);
  const size_t m = Len(lo);
  // Both forms must have the same length, because the per-position comparison reads them in step.
  if (m == 0 || Len(up) != m || m >= n) return nullptr;
  // One candidate fewer than the exact search: a match never ends on the last unit.
  return FindCandidates<EitherFormMatch>(text, n - m, lo, up, m);
}

// The same first-match scan as FindCandidates with no end unit; each 16-unit block is packed to
// one mask byte per unit.
const char16_t* ScanW(const char16_t* buffer, char16_t c, size_t n) {
  size_t i = 0;
#ifdef ZV_HAVE_SSE2
  const __m128i v = Splat(c);
  for (; n - i >= 16; i += 16) {
    __m128i e0 = _mm_cmpeq_epi16(Load(buffer + i), v);
    __m128i e1 = _mm_cmpeq_epi16(Load(buffer + i + 8), v);
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(e0, e1)));
    if (mask != 0) return buffer + i + CountTrailingZeros(mask);
  }
#endif
  for (; i < n; ++i) {
    if (buffer[i] == c) return buffer + i;
  }
  return nullptr;
}

// Index of the first differing byte of a and b in [0, n), or n when they are equal.
size_t FirstDifference(const unsigned char* a, const unsigned char* b, size_t n) {
  size_t i = 0;
#ifdef ZV_HAVE_SSE2
  for (; n - i >= 16; i += 16) {
    unsigned eq = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(Load(a + i), Load(b + i))));
    // eq has a 1 bit for each equal byte, so the lowest 0 bit is the first difference.
    if (eq != 0xFFFF) return i + CountTrailingZeros(~eq & 0xFFFF);
  }
#else
  // Eight bytes at a time only shows that a block differs; the break leaves i at that block, and
  // the byte loop below finds the exact place.
  for (; n - i >= 8; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) break;
  }
#endif
  for (; i < n; ++i) {
    if (a[i] != b[i]) return i;
  }
  return n;
}

// Counts of the routines come as signed 32-bit values; anything below 1 means "nothing".
inline size_t Count(int32_t length) { return length > 0 ? static_cast<size_t>(length) : 0; }

template <typename Unit>
void ReplaceUnit(Unit* buffer, Unit from, Unit to, int32_t length) {
  if (buffer == nullptr) return;
  const size_t n = Count(length);
  for (size_t i = 0; i < n; ++i) buffer[i] = buffer[i] == from ? to : buffer[i];
}

template <typename Unit>
void ReplaceBelowSpace(Unit* buffer, int32_t length) {
  if (buffer == nullptr) return;
  const size_t n = Count(length);
  for (size_t i = 0; i < n; ++i) {
    Unit u = buffer[i];
    // The unsigned cast keeps bytes at 0x80 and above, which are negative as signed char, from
    // counting as below 0x20.
    buffer[i] = static_cast<std::make_unsigned_t<Unit>>(u) < 0x20
                    ? static_cast<Unit>(kSpace)
                    : u;
  }
}

template <typename Unit>
void ReplaceCarriageReturns(Unit* buffer, int32_t length) {
  if (buffer == nullptr) return;
  const size_t n = Count(length);
  for (size_t i = 0; i < n; ++i) {
    if (buffer[i] != static_cast<Unit>(kCr)) continue;
    buffer[i] = static_cast<Unit>(kSpace);
    // A CR followed by an LF blanks both units and skips the LF; a lone LF is left unchanged.
    if (i + 1 < n && buffer[i + 1] == static_cast<Unit>(kLf)) {
      buffer[i + 1] = static_cast<Unit>(kSpace);
      ++i;
    }
  }
}

// 256-entry membership of a letter set's first `count` bytes.
struct ByteSet {
  bool has[256] = {};
  ByteSet(const ANSILower_or_upperStr_type& set, size_t count) {
    // substr caps count at the set's own length, so asking for kMaxLength takes the whole set.
    std::string_view v = set.View().substr(0, count);
    for (char c : v) has[static_cast<unsigned char>(c)] = true;
  }
};

}  // namespace

// ---- ANSILower_or_upperStr_type -----------------------------------------------------------

ANSILower_or_upperStr_type ANSILower_or_upperStr_type::From(std::string_view letters) {
  ANSILower_or_upperStr_type s;
  // Letters beyond kMaxLength are dropped.
  const size_t n = std::min<size_t>(letters.size(), kMaxLength);
  s.length = static_cast<uint8_t>(n);
  std::memcpy(s.text, letters.data(), n);
  return s;
}

std::string_view ANSILower_or_upperStr_type::View() const {
  // Clamps again so that a record whose length field exceeds kMaxLength still gives a view inside
  // text.
  return std::string_view(text, std::min<size_t>(length, kMaxLength));
}

// ---- Search -------------------------------------------------------------------------------

const char* FastStrPos(const char* text, const char* search, int32_t length) {
  // Returns the leftmost match in text[0, length), or null when search is empty, longer than
  // length, or not found.
  return ExactSearch(text, search, length);
}

const char16_t* FastStrPosW(const char16_t* text, const char16_t* search, int32_t length) {
  return ExactSearch(text, search, length);
}

const char* FastStrIPos(const char* text, const char* search_lower, const char* search_upper,
                        int32_t length) {
  // The caller prepares the two case forms of the same text; each position may match either form.
  return EitherFormSearch(text, search_lower, search_upper, length);
}

const char16_t* FastStrIPosW(const char16_t* text, const char16_t* search_lower,
                             const char16_t* search_upper, int32_t length) {
  return EitherFormSearch(text, search_lower, search_upper, length);
}

const char* FastStrScan(const char* buffer, char c, int32_t length) {
  if (buffer == nullptr || length <= 0) return nullptr;
  return static_cast<const char*>(std::memchr(buffer, static_cast<unsigned char>(c),
                                              static_cast<size_t>(length)));
}

const char16_t* FastStrScanW(const char16_t* buffer, char16_t c, int32_t length) {
  if (buffer == nullptr || length <= 0) return nullptr;
  return ScanW(buffer, c, static_cast<size_t>(length));
}

// ---- Comparison and checksums -------------------------------------------------------------

bool EqualContentsA(const char* a, const char* b, int32_t length) {
  // A length of 0 or less compares nothing and counts as equal even for null pointers; otherwise a
  // null pointer equals only another null pointer.
  if (length <= 0) return true;
  if (a == nullptr || b == nullptr) return a == b;
  return std::memcmp(a, b, static_cast<size_t>(length)) == 0;
}

bool EqualContentsW(const char16_t* a, const char16_t* b, int32_t length) {
  if (length <= 0) return true;
  if (a == nullptr || b == nullptr) return a == b;
  return std::memcmp(a, b, static_cast<size_t>(length) * sizeof(char16_t)) == 0;
}

int32_t HowFarEqualContentsA(const char* a, const char* b, int32_t length) {
  // Returns 0 for a length below 1, null or identical pointers, and equal contents. Otherwise it
  // returns n - d - 1, the number of units after the first difference: n=10 differing at index 3
  // gives 6.
  if (length <= 0 || a == nullptr || b == nullptr || a == b) return 0;
  const size_t n = static_cast<size_t>(length);
  const size_t d = FirstDifference(reinterpret_cast<const unsigned char*>(a),
                                   reinterpret_cast<const unsigned char*>(b), n);
  return d == n ? 0 : static_cast<int32_t>(n - d - 1);
}

int32_t HowFarEqualContentsW(const char16_t* a, const char16_t* b, int32_t length) {
  if (length <= 0 || a == nullptr || b == nullptr || a == b) return 0;
  const size_t n = static_cast<size_t>(length);
  // The byte index of the first difference is divided by 2 to give the 16-bit unit it falls in.
  const size_t d = FirstDifference(reinterpret_cast<const unsigned char*>(a),
                                   reinterpret_cast<const unsigned char*>(b),
                                   n * sizeof(char16_t)) /
                   sizeof(char16_t);
  return d == n ? 0 : static_cast<int32_t>(n - d - 1);
}

// Sums 16-bit units read in native byte order, modulo 65536; unit_count counts units, not bytes.
uint16_t My2Checksum(const void* buffer, int32_t unit_count) {
  if (buffer == nullptr || unit_count <= 0) return 0;
  const unsigned char* p = static_cast<const unsigned char*>(buffer);
  const size_t n = static_cast<size_t>(unit_count);
  size_t i = 0;
  uint16_t sum = 0;
#ifdef ZV_HAVE_SSE2
  // 16-bit lanes wrap modulo 65536 on their own, and so does the sum of the lanes.
  __m128i acc = _mm_setzero_si128();
  // Each step takes 8 units (16 bytes), so each lane collects every eighth unit.
  for (; n - i >= 8; i += 8) acc = _mm_add_epi16(acc, Load(p + 2 * i));
  alignas(16) uint16_t lanes[8];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), acc);
  for (uint16_t lane : lanes) sum = static_cast<uint16_t>(sum + lane);
#endif
  for (; i < n; ++i) {
    uint16_t u;
    std::memcpy(&u, p + 2 * i, 2);
    sum = static_cast<uint16_t>(sum + u);
  }
  return sum;
}

uint32_t My4Checksum(const void* buffer, int32_t size) {
  // size is in bytes; trailing bytes after the last whole 4-byte word are ignored, so a size of 7
  // sums one word.
  if (buffer == nullptr || size < 4) return 0;
  const unsigned char* p = static_cast<const unsigned char*>(buffer);
  const size_t words = static_cast<size_t>(size) / 4;
  size_t i = 0;
  uint32_t sum = 0;
#ifdef ZV_HAVE_SSE2
  __m128i acc = _mm_setzero_si128();
  for (; words - i >= 4; i += 4) acc = _mm_add_epi32(acc, Load(p + 4 * i));
  alignas(16) uint32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), acc);
  // uint32_t addition wraps modulo 2^32, the same as the lane additions.
  for (uint32_t lane : lanes) sum += lane;
#endif
  for (; i < words; ++i) {
    uint32_t w;
    std::memcpy(&w, p + 4 * i, 4);
    sum += w;
  }
  return sum;
}

// ---- Byte-order marks ---------------------------------------------------------------------

bool UnicodeSigned(const void* buffer) {
  // Reads two bytes with no length check, so the buffer must hold at least two; FF FE and FE FF
  // both count.
  if (buffer == nullptr) return false;
  const unsigned char* p = static_cast<const unsigned char*>(buffer);
  return (p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF);
}

bool UnicodeByteReversed(const void* buffer) {
  if (buffer == nullptr) return false;
  const unsigned char* p = static_cast<const unsigned char*>(buffer);
  // Only the FE FF order counts as reversed.
  return p[0] == 0xFE && p[1] == 0xFF;
}

// ---- Replacement in place -----------------------------------------------------------------

void ReplaceCharacterBySpace(char* buffer, char c, int32_t length) {
  ReplaceUnit(buffer, c, ' ', length);
}

void ReplaceCharacterBySpaceW(char16_t* buffer, char16_t c, int32_t length) {
  ReplaceUnit(buffer, c, kSpace, length);
}

void ReplaceControlCharsBySpaceA(char* buffer, int32_t length) {
  ReplaceBelowSpace(buffer, length);
}

void ReplaceControlCharsBySpaceW(char16_t* buffer, int32_t length) {
  ReplaceBelowSpace(buffer, length);
}

void ReplaceTabsBySpace(char* buffer, int32_t length) { ReplaceUnit(buffer, '\t', ' ', length); }

void ReplaceCarriageReturnsBySpaceA(char* buffer, int32_t length) {
  ReplaceCarriageReturns(buffer, length);
}

void ReplaceCarriageReturnsBySpaceW(char16_t* buffer, int32_t length) {
  ReplaceCarriageReturns(buffer, length);
}

void BlankOutSomeBytesA(char* buffer, int32_t count) {
  // count is in bytes here and in 16-bit units in the W version below.
  if (buffer != nullptr && count > 0) std::memset(buffer, ' ', static_cast<size_t>(count));
}

void BlankOutSomeBytesW(char16_t* buffer, int32_t count) {
  if (buffer != nullptr && count > 0) std::fill_n(buffer, count, kSpace);
}

void ZeroSomeBytesW(char16_t* buffer, int32_t count) {
  if (buffer != nullptr && count > 0)
    std::memset(buffer, 0, static_cast<size_t>(count) * sizeof(char16_t));
}

// types runs parallel to text; each U+200D gets type 0x0200 and other entries are left unchanged.
void SetZeroWidthJoinersToDefined(const char16_t* text, uint16_t* types, int32_t length) {
  if (text == nullptr || types == nullptr) return;
  const size_t n = Count(length);
  for (size_t i = 0; i < n; ++i) {
    if (text[i] == 0x200D) types[i] = 0x0200;
  }
}

void SetZeroWidthNonJoinersToDefinedAlpha(const char16_t* text, uint16_t* types,
                                          int32_t length) {
  if (text == nullptr || types == nullptr) return;
  const size_t n = Count(length);
  for (size_t i = 0; i < n; ++i) {
    // Same pass as above for U+200C, setting type 0x0300.
    if (text[i] == 0x200C) types[i] = 0x0300;
  }
}

// ---- Case work on 8-bit buffers -----------------------------------------------------------

void CapitaliseABuffer(char* buffer, const ANSILower_or_upperStr_type& lower,
                       const ANSILower_or_upperStr_type& upper, int32_t length) {
  if (buffer == nullptr || length <= 0) return;
  unsigned char map[256];
  // Starts as the identity map, then a-z map to A-Z.
  for (int b = 0; b < 256; ++b) map[b] = static_cast<unsigned char>(b);
  for (int b = 'a'; b <= 'z'; ++b) map[b] = static_cast<unsigned char>(b - 0x20);
  const std::string_view lo = lower.View(), up = upper.View();
  const size_t p = std::min(lo.size(), up.size());
  // Walk backwards so that the first place of a letter in the lower-case set wins.
  for (size_t k = p; k-- > 0;) {
    unsigned char c = static_cast<unsigned char>(lo[k]);
    // Only bytes above 'z' from the lower set are remapped, so ASCII letters keep the a-z rule;
    // the target is the upper-set letter at the same index.
    if (c > 'z') map[c] = static_cast<unsigned char>(up[k]);
  }
  unsigned char* b = reinterpret_cast<unsigned char*>(buffer);
  const size_t n = static_cast<size_t>(length);
  // The map covers all 256 byte values, so every byte has an entry.
  for (size_t i = 0; i < n; ++i) b[i] = map[b[i]];
}

void CutLowercaseWords(char* buffer, const ANSILower_or_upperStr_type& lower,
                       const ANSILower_or_upperStr_type& upper, int32_t length) {
  if (buffer == nullptr || length <= 0) return;
  const ByteSet in_lower(lower, ANSILower_or_upperStr_type::kMaxLength);
  const ByteSet in_upper(upper, ANSILower_or_upperStr_type::kMaxLength);
  unsigned char* b = reinterpret_cast<unsigned char*>(buffer);
  const size_t n = static_cast<size_t>(length);
  // True once the current word has shown a capital; any byte up to 0x20 resets it.
  bool upper_seen = false;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = b[i];
    if (c <= 0x20) {
      upper_seen = false;
    } else if (c <= 0x40) {
      // digits and punctuation stay and leave the word's state alone
    } else if (c <= 'Z') {
      upper_seen = true;
    } else if (upper_seen || c < 'a') {
      // the rest of a word after a capital stays, and so do 0x5B to 0x60
    } else if (c <= 'z') {
      // A lower-case ASCII letter in a word with no capital before it is blanked, so "the Cat"
      // becomes "    Cat".
      b[i] = ' ';
    } else if (in_lower.has[c]) {
      b[i] = ' ';
    } else if (in_upper.has[c]) {
      upper_seen = true;
    }
  }
}

// ---- Compaction in place ------------------------------------------------------------------

namespace {

// Shared by ClearBetweenChars and CleanBetweenChars: `window` bounds how far the closing
// character is looked for (counted from the opening one); `blank` keeps a found span as spaces.
void CompactBetween(char* buffer, char open, char close, size_t n, size_t window, bool blank) {
  // r reads and w writes, and w never passes r, so copying leftward never overwrites unread bytes.
  size_t r = 0, w = 0;
  while (r < n) {
    const char* hit = static_cast<const char*>(
        std::memchr(buffer + r, static_cast<unsigned char>(open), n - r));
    const size_t at = hit ? static_cast<size_t>(hit - buffer) : n;
    // Moves the run before the next opening character down to w; memmove is used because the two
    // ranges may overlap.
    if (w != r) std::memmove(buffer + w, buffer + r, at - r);
    w += at - r;
    r = at;
    if (r == n) break;
    // The search for the close starts at the opening character itself and looks at most window
    // bytes, so the span includes both ends.
    const size_t limit = std::min(n - r, window);
    const char* end = static_cast<const char*>(
        std::memchr(buffer + r, static_cast<unsigned char>(close), limit));
    if (end == nullptr) {
      // w is not advanced here, so the next copy overwrites the lone opening character.
      ++r;  // an opening character without its closing one goes alone
      continue;
    }
    // An opening character at r=4 with its close at 7 gives a span of 4.
    const size_t span = static_cast<size_t>(end - buffer) - r + 1;
    if (blank) {
      std::memset(buffer + w, ' ', span);
      w += span;
    }
    r += span;
  }
  // Zero-terminates the text at its compacted length w.
  buffer[w] = 0;
}

}  // namespace

void ClearBetweenChars(char* buffer, char open, char close, int32_t length) {
  if (buffer == nullptr || length < 0) return;
  const size_t n = static_cast<size_t>(length);
  // The rest of the buffer is the window, and found spans are removed entirely.
  CompactBetween(buffer, open, close, n, n, false);
}

void CleanBetweenChars(char* buffer, char open, char close, int32_t length, int32_t longest_span,
                       bool remove) {
  if (buffer == nullptr || length < 0) return;
  // A longest_span of 0 or less gives an empty window, so no close is ever found and each opening
  // character is dropped alone. When remove is false, spans become spaces of the same length.
  CompactBetween(buffer, open, close, static_cast<size_t>(length), Count(longest_span), !remove);
}

void CutDoubleCRLFsW(char16_t* buffer, int32_t length) {
  if (buffer == nullptr || length < 4) return;
  const size_t n = static_cast<size_t>(length);
  size_t r = 0, w = 0;
  while (r < n) {
    // A CRLF directly followed by another is dropped, so CR LF CR LF CR LF becomes CR LF.
    if (buffer[r] == kCr && n - r >= 4 && buffer[r + 1] == kLf && buffer[r + 2] == kCr &&
        buffer[r + 3] == kLf) {
      r += 2;  // the pair is followed by another: leave this one out
      continue;
    }
    buffer[w++] = buffer[r++];
  }
  // The terminator is written only when the text shrank.
  if (w < n) buffer[w] = 0;
}

int32_t RemoveRedundantSpaceW(char16_t* buffer, int32_t length) {
  if (buffer == nullptr || length < 0) return 0;
  const size_t n = static_cast<size_t>(length);
  size_t w = 0;
  bool after_space = false;
  for (size_t r = 0; r < n; ++r) {
    const char16_t c = buffer[r];
    // Only U+0020 counts as a space; each run of spaces keeps its first one, and the new length is
    // returned.
    if (c == kSpace) {
      if (after_space) continue;
      after_space = true;
    } else {
      after_space = false;
    }
    buffer[w++] = c;
  }
  buffer[w] = 0;
  return static_cast<int32_t>(w);
}

int32_t LengthConvertedToUnix(char* buffer, int32_t length) {
  if (buffer == nullptr || length <= 0) return 0;
  const size_t n = static_cast<size_t>(length);
  size_t r = 0, w = 0;
  while (r < n) {
    // Each LF byte is removed and the rest shifted left; the buffer is not re-terminated, and only
    // the new length is returned.
    const char* hit = static_cast<const char*>(std::memchr(buffer + r, '\n', n - r));
    const size_t at = hit ? static_cast<size_t>(hit - buffer) : n;
    if (w != r) std::memmove(buffer + w, buffer + r, at - r);
    w += at - r;
    r = at + 1;
  }
  return static_cast<int32_t>(w);
}

void Swap2Strings(char16_t* buffer, int32_t first_length, int32_t second_length) {
  if (buffer == nullptr || first_length <= 0 || second_length <= 0) return;
  // A buffer whose first unit is zero is left unchanged.
  if (buffer[0] == 0) return;
  const size_t first = static_cast<size_t>(first_length);
  // Moves the second string in front of the first: "ab" followed by "cde" becomes "cdeab".
  std::rotate(buffer, buffer + first, buffer + first + static_cast<size_t>(second_length));
}

int32_t SearchAndReplaceFastW(char16_t* buffer, const char16_t* find,
                              const char16_t* replacement, int32_t buffer_length,
                              int32_t find_length) {
  if (buffer == nullptr || find == nullptr || replacement == nullptr || find_length <= 0 ||
      buffer_length < find_length)
    return 0;
  const size_t m = static_cast<size_t>(find_length);
  // The first find_length units of the replacement must all be nonzero; a zero among them cancels
  // the call with 0 replaced.
  for (size_t k = 0; k < m; ++k) {
    if (replacement[k] == 0) return 0;
  }
  const size_t n = static_cast<size_t>(buffer_length);
  int32_t replaced = 0;
  size_t from = 0;
  // Stops once fewer than m units remain; n - from - m + 1 is the number of starts left.
  while (n - from >= m) {
    const char16_t* hit =
        FindCandidates<ExactMatch>(buffer + from, n - from - m + 1, find, find, m);
    if (hit == nullptr) break;
    const size_t at = static_cast<size_t>(hit - buffer);
    // The replacement has the same length as find, so the buffer never grows or shifts.
    std::memcpy(buffer + at, replacement, m * sizeof(char16_t));
    ++replaced;
    // Searching resumes after the replaced text, so matches never overlap: "aaaa" with find "aa"
    // gives 2 replacements.
    from = at + m;
  }
  return replaced;
}

}  // namespace zv

/*
 * Maps the case of UTF-16 and 8-bit text without changing its length. For UTF-16, four tables
 * built on first use (upper or lower, with or without the Turkic i rules) give the simple mapping
 * of each BMP unit, and supplementary characters go through ICU. 8-bit text is mapped by its code
 * page's kind: single-byte pages through a 256-entry byte map derived from the UTF-16 table and
 * cached per page and direction, UTF-8 and multibyte pages character by character. The 8-bit
 * functions answer false for an unknown or UTF-16 page, or when a mapping would change the byte
 * length.
 */
#include "platform/case_mapping.h"

#include <unicode/ucnv.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/code_pages_internal.h"
#include "platform/locale.h"

namespace zv::platform {
namespace {

// One direction of the simple mapping for every BMP unit; surrogate units map to
// themselves so that the hot loop needs no test before the lookup.
struct CaseTable {
  // A unit whose simple mapping lies outside the BMP maps to itself, since one unit cannot hold
  // it.
  char16_t map[65536];
  bool upper;
  bool turkic;
};

std::unique_ptr<CaseTable> BuildTable(bool upper, bool turkic) {
  auto table = std::make_unique<CaseTable>();
  table->upper = upper;
  table->turkic = turkic;
  for (uint32_t c = 0; c < 65536; ++c) {
    UChar32 m = c;
    if (!U16_IS_SURROGATE(c)) m = upper ? u_toupper(static_cast<UChar32>(c)) : u_tolower(static_cast<UChar32>(c));
    table->map[c] = m > 0xFFFF ? static_cast<char16_t>(c) : static_cast<char16_t>(m);
  }
  // Only these two entries differ for Turkic tables: upper-casing 'i' gives U+0130 and
  // lower-casing 'I' gives U+0131.
  if (turkic) {
    if (upper) table->map[u'i'] = u'\u0130';
    else table->map[u'I'] = u'\u0131';
  }
  return table;
}

bool IsTurkic(uint32_t lcid) {
  // kNoLcid never selects the Turkic tables; any other id is resolved and tested by its primary
  // language, 0x1F or 0x2C.
  if (lcid == kNoLcid) return false;
  const uint16_t lang = PrimaryLanguage(ResolveLcid(lcid));
  return lang == 0x1F || lang == 0x2C;
}

const CaseTable& TableFor(bool upper, uint32_t lcid) {
  if (IsTurkic(lcid)) {
    if (upper) {
      // Each table is a function-local static, so it is built once on first use, under the
      // language's rules for static initialisation, and kept for the life of the process.
      static const auto table = BuildTable(true, true);
      return *table;
    }
    static const auto table = BuildTable(false, true);
    return *table;
  }
  if (upper) {
    static const auto table = BuildTable(true, false);
    return *table;
  }
  static const auto table = BuildTable(false, false);
  return *table;
}

UChar32 MapCodePoint(UChar32 c, const CaseTable& table) {
  if (c <= 0xFFFF) return table.map[c];
  // Outside the BMP, ICU's simple mapping is used directly; the Turkic entries concern only BMP
  // letters.
  return table.upper ? u_toupper(c) : u_tolower(c);
}

// Maps src[0, n) into dst (which may be src). Supplementary characters go through ICU and
// are written only when their mapping is also supplementary, so the length holds.
void MapUnits(const char16_t* src, char16_t* dst, size_t n, const CaseTable& table) {
  const char16_t* map = table.map;
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = src[i];
    // For a surrogate unit the table gives the unit itself, so an unpaired surrogate passes
    // through unchanged.
    dst[i] = map[c];
    if (!U16_IS_SURROGATE(c)) [[likely]] continue;
    // A valid pair is mapped as one code point; when its mapping falls in the BMP, the pair is
    // kept as it was so the length holds.
    if (U16_IS_LEAD(c) && i + 1 < n && U16_IS_TRAIL(src[i + 1])) {
      const UChar32 cp = U16_GET_SUPPLEMENTARY(c, src[i + 1]);
      const UChar32 m = table.upper ? u_toupper(cp) : u_tolower(cp);
      if (m > 0xFFFF) {
        dst[i] = U16_LEAD(m);
        dst[i + 1] = U16_TRAIL(m);
      } else {
        dst[i + 1] = src[i + 1];
      }
      ++i;
    }
  }
}

// --- 8-bit text ---

using ByteMap = std::array<uint8_t, 256>;

std::unique_ptr<ByteMap> BuildByteMap(const detail::CodePage& page, const CaseTable& table) {
  auto map = std::make_unique<ByteMap>();
  for (int b = 0; b < 256; ++b) {
    // Each byte is taken to Unicode, mapped, and taken back; a 0 from the reverse table means the
    // page has no byte for the result, and the byte stays.
    const char16_t m = table.map[page.to_unicode[b]];
    const uint16_t back = page.from_unicode[m];
    (*map)[b] = back != 0 ? static_cast<uint8_t>(back) : static_cast<uint8_t>(b);
  }
  return map;
}

const ByteMap& ByteMapFor(const detail::CodePage& page, const CaseTable& table) {
  // The key packs the page number with two flag bits: page 100 upper-casing without Turkic rules
  // gives 100 << 2 | 2 = 402.
  const uint64_t key = uint64_t{page.number} << 2 | (table.upper ? 2 : 0) | (table.turkic ? 1 : 0);
  thread_local uint64_t last_key = ~uint64_t{0};
  thread_local const ByteMap* last_map = nullptr;
  // A thread that repeats the same page and direction skips the lock; the pointer stays valid
  // because maps are never removed or freed.
  if (key == last_key) return *last_map;
  static std::mutex mutex;
  static auto* maps = new std::unordered_map<uint64_t, std::unique_ptr<ByteMap>>();
  const ByteMap* map;
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = maps->find(key);
    if (it == maps->end()) it = maps->emplace(key, BuildByteMap(page, table)).first;
    map = it->second.get();
  }
  last_key = key;
  last_map = map;
  return *map;
}

bool MapUtf8(char* s, size_t n, const CaseTable& table) {
  // Work is done on a copy, so a failure leaves s unchanged.
  std::string work(s, n);
  const auto* in = reinterpret_cast<const uint8_t*>(s);
  int32_t i = 0;
  const int32_t length = static_cast<int32_t>(n);
  while (i < length) {
    const int32_t start = i;
    UChar32 c;
    U8_NEXT(in, i, length, c);
    if (c < 0) continue;  // not valid UTF-8: the bytes stay
    const UChar32 m = MapCodePoint(c, table);
    if (m == c) continue;
    // A mapping of another byte length fails the whole string: upper-casing U+0131 (two bytes)
    // gives 'I' (one byte), so false is returned.
    if (U8_LENGTH(m) != i - start) return false;
    int32_t o = start;
    UBool error = false;
    U8_APPEND(reinterpret_cast<uint8_t*>(work.data()), o, length, m, error);
    if (error) return false;
  }
  std::memcpy(s, work.data(), n);
  return true;
}

bool MapMultiByte(char* s, size_t n, const detail::CodePage& page, const CaseTable& table) {
  // The callbacks are set to stop so that bytes the page cannot convert are reported rather than
  // replaced; both are set back to substitution before the function returns.
  UConverter* cnv = detail::ThreadConverter(page);
  if (cnv == nullptr) return false;
  UErrorCode err = U_ZERO_ERROR;
  ucnv_reset(cnv);
  ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  std::string work(s, n);
  const char* p = s;
  const char* const limit = s + n;
  bool ok = true;
  while (p < limit) {
    const char* start = p;
    err = U_ZERO_ERROR;
    const UChar32 c = ucnv_getNextUChar(cnv, &p, limit, &err);
    // At least one byte is consumed each time, so the loop always advances.
    if (p <= start) p = start + 1;
    if (U_FAILURE(err)) {
      // After an error the to-Unicode state is cleared so the next character decodes from a clean
      // start.
      ucnv_resetToUnicode(cnv);
      continue;  // not a character of the page: the bytes stay
    }
    const UChar32 m = MapCodePoint(c, table);
    if (m == c) continue;
    UChar units[2];
    int32_t count = 0;
    U16_APPEND_UNSAFE(units, count, m);
    char bytes[16];
    err = U_ZERO_ERROR;
    // The mapped character is encoded afresh; one the page cannot hold leaves the original bytes
    // in place.
    ucnv_resetFromUnicode(cnv);
    const int32_t len = ucnv_fromUChars(cnv, bytes, sizeof(bytes), units, count, &err);
    if (U_FAILURE(err) || len <= 0) continue;  // the page cannot hold the mapping
    // A different encoded length stops the whole string with false, leaving s unchanged.
    if (len != p - start) {
      ok = false;
      break;
    }
    std::memcpy(work.data() + (start - s), bytes, static_cast<size_t>(len));
  }
  ucnv_reset(cnv);
  ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &err);
  ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &err);
  if (!ok) return false;
  std::memcpy(s, work.data(), n);
  return true;
}

bool MapAnsi(char* s, size_t n, uint32_t code_page, const CaseTable& table) {
  const detail::CodePage* page = detail::LookupCodePage(detail::ResolveCodePage(code_page));
  if (page == nullptr) return false;
  // Once the page is known, an empty text needs no work and succeeds.
  if (n == 0) return true;
  switch (page->kind) {
    case detail::CodePage::Kind::kSingleByte: {
      const uint8_t* map = ByteMapFor(*page, table).data();
      auto* p = reinterpret_cast<uint8_t*>(s);
      // A single-byte page maps one byte at a time and always succeeds.
      for (size_t i = 0; i < n; ++i) p[i] = map[p[i]];
      return true;
    }
    case detail::CodePage::Kind::kUtf8: return MapUtf8(s, n, table);
    case detail::CodePage::Kind::kMultiByte: return MapMultiByte(s, n, *page, table);
    case detail::CodePage::Kind::kUtf16LE:
    // UTF-16 pages are not 8-bit text, so they are refused.
    case detail::CodePage::Kind::kUtf16BE: return false;
  }
  return false;
}

}  // namespace

void UpperCaseInPlace(char16_t* s, size_t n, uint32_t lcid) {
  // Zero-length text is skipped.
  if (n != 0) MapUnits(s, s, n, TableFor(true, lcid));
}

void LowerCaseInPlace(char16_t* s, size_t n, uint32_t lcid) {
  if (n != 0) MapUnits(s, s, n, TableFor(false, lcid));
}

UnicodeString UpperCase(std::u16string_view s, uint32_t lcid) {
  // The output has the same number of units as s, since every mapping keeps the length.
  UnicodeString out(s.size(), u'\0');
  if (!s.empty()) MapUnits(s.data(), out.data(), s.size(), TableFor(true, lcid));
  return out;
}

UnicodeString LowerCase(std::u16string_view s, uint32_t lcid) {
  UnicodeString out(s.size(), u'\0');
  if (!s.empty()) MapUnits(s.data(), out.data(), s.size(), TableFor(false, lcid));
  return out;
}

const char16_t* CaseFoldTable() {
  // The table is made on first use and never freed; characters whose folding lies outside the BMP
  // map to themselves.
  static const char16_t* table = [] {
    auto* map = new char16_t[65536];
    for (uint32_t c = 0; c < 65536; ++c) {
      UChar32 m = static_cast<UChar32>(c);
      if (!U16_IS_SURROGATE(c)) m = u_foldCase(m, U_FOLD_CASE_DEFAULT);
      map[c] = m > 0xFFFF ? static_cast<char16_t>(c) : static_cast<char16_t>(m);
    }
    return map;
  }();
  return table;
}

char32_t FoldCodePoint(char32_t c) {
  // Values above 0x10FFFF are not code points and are returned unchanged.
  if (c > 0x10FFFF) return c;
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

// A single unit is looked up directly, so a surrogate unit comes back unchanged.
char16_t UpperChar(char16_t c, uint32_t lcid) { return TableFor(true, lcid).map[c]; }

char16_t LowerChar(char16_t c, uint32_t lcid) { return TableFor(false, lcid).map[c]; }

bool UpperCaseAnsiInPlace(char* s, size_t n, uint32_t code_page, uint32_t lcid) {
  // The lcid chooses the Turkic or plain table, which is also part of the byte-map cache key for
  // single-byte pages.
  return MapAnsi(s, n, code_page, TableFor(true, lcid));
}

bool LowerCaseAnsiInPlace(char* s, size_t n, uint32_t code_page, uint32_t lcid) {
  return MapAnsi(s, n, code_page, TableFor(false, lcid));
}

}  // namespace zv::platform

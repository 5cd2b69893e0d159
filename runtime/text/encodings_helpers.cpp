/*
 * Makes NUL-terminated copies of char and char16_t strings behind a hidden size header, searches
 * and expands UTF-16 text, turns "{CHR(n)}" and "#n" codes into characters, and measures text
 * through a replaceable extent function. Strings from the New* and StrNew* functions must be
 * released with the matching Delete* function. AllocatedStrSize reads the header, so it only works
 * on such strings. GetTextExtentW goes through the global hook MyGetTextExtentExPointW, which
 * starts out as the fixed-width measurer and may be replaced.
 */
#include "runtime/text/encodings.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace zv {

namespace {

// Strings of the allocation helpers carry their allocated size (in bytes, terminator
// included) in a header just before the first character.
struct alignas(std::max_align_t) StrHeader {
  // Holds (chars + 1) * sizeof(Char). The max_align_t alignment keeps the characters that follow
  // the header aligned.
  size_t bytes;
};

template <typename Char>
Char* AllocStr(size_t chars) {
  // Refuses any count for which sizeof(StrHeader) + (chars + 1) * sizeof(Char) would not fit in
  // size_t, so the size computed below cannot wrap.
  if (chars > (std::numeric_limits<size_t>::max() - sizeof(StrHeader)) / sizeof(Char) - 1)
    throw std::bad_alloc();
  const size_t bytes = (chars + 1) * sizeof(Char);
  void* raw = ::operator new(sizeof(StrHeader) + bytes);
  static_cast<StrHeader*>(raw)->bytes = bytes;
  // The caller gets the address just past the header. FreeStr and AllocatedStrSize step back one
  // header to find it.
  return reinterpret_cast<Char*>(static_cast<StrHeader*>(raw) + 1);
}

template <typename Char>
void FreeStr(Char* s) {
  // Passing null does nothing.
  if (s == nullptr) return;
  ::operator delete(reinterpret_cast<StrHeader*>(s) - 1);
}

template <typename Char>
size_t LengthUpTo(const Char* s, size_t max_len) {
  // Stops at the first NUL or at max_len, whichever comes first.
  size_t n = 0;
  while (n < max_len && s[n] != 0) ++n;
  return n;
}

template <typename Char>
Char* CopyOf(const Char* s, size_t count) {
  // Copies exactly count characters, even NULs inside that range, then adds a terminator, so s
  // must have count readable characters.
  if (s == nullptr) return nullptr;
  Char* out = AllocStr<Char>(count);
  std::memcpy(out, s, count * sizeof(Char));
  out[count] = 0;
  return out;
}

constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();

}  // namespace

// Copies up to the first NUL. A null source gives null.
char* NewPAnsichar(const char* s) { return s ? CopyOf(s, LengthUpTo(s, kNoLimit)) : nullptr; }
char16_t* NewPWideChar(const char16_t* s) {
  return s ? CopyOf(s, LengthUpTo(s, kNoLimit)) : nullptr;
}
char* NewLenPAnsichar(const char* s, size_t count) { return CopyOf(s, count); }
char16_t* NewLenPWidechar(const char16_t* s, size_t count) { return CopyOf(s, count); }
// Copies at most max_len characters and stops earlier at a NUL: ("abcdef", 3) gives "abc" and
// ("ab", 5) gives "ab".
char* StrNewLen(const char* s, size_t max_len) {
  return s ? CopyOf(s, LengthUpTo(s, max_len)) : nullptr;
}
char16_t* StrNewWLen(const char16_t* s, size_t max_len) {
  return s ? CopyOf(s, LengthUpTo(s, max_len)) : nullptr;
}
void DeletePAnsichar(char* s) { FreeStr(s); }
void DeletePWideChar(char16_t* s) { FreeStr(s); }
// Gives the byte size including the terminator: 4 for "abc" as char and 8 for u"abc". Null gives
// 0.
size_t AllocatedStrSize(const void* s) {
  return s ? (static_cast<const StrHeader*>(s) - 1)->bytes : 0;
}

// Writes size_bytes / 2 characters, so an odd last byte is left untouched: 5 bytes get two
// characters and byte 4 keeps its value.
void FillWChar(void* buffer, size_t size_bytes, char16_t ch) {
  auto* p = static_cast<unsigned char*>(buffer);
  // The buffer need not be aligned for char16_t.
  for (size_t i = 0; i < size_bytes / 2; ++i) std::memcpy(p + 2 * i, &ch, 2);
}

// Positions are 1-based and 0 means not found or start outside [1, size]. For "abcb", 'b' and
// start 3 the search begins at index 2 and returns 4.
int32_t StrScanIndex(std::u16string_view s, char16_t ch, int32_t start) {
  if (start < 1 || static_cast<size_t>(start) > s.size()) return 0;
  const size_t at = s.find(ch, static_cast<size_t>(start - 1));
  return at == std::u16string_view::npos ? 0 : static_cast<int32_t>(at + 1);
}

// Each tab becomes exactly width spaces, with no alignment to tab stops, and a width of 0 or less
// removes tabs: ("a\tb", 4) gives "a    b".
UnicodeString ExpandTabbedWideString(std::u16string_view s, int32_t width) {
  const size_t w = width > 0 ? static_cast<size_t>(width) : 0;
  UnicodeString out;
  out.reserve(s.size());
  for (char16_t c : s) {
    if (c == u'\t') {
      out.append(w, u' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool IsHashOrBrace(char16_t ch) { return ch == u'#' || ch == u'{'; }
bool IsHashSymbol(char16_t ch) { return ch == 0x001B; }

namespace {

// Folds only ASCII a-z, and FindCaseless folds only the searched text, so the pattern must already
// be upper case.
char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? c - 32 : c; }

size_t FindCaseless(std::u16string_view text, std::u16string_view what, size_t from) {
  if (what.size() > text.size()) return std::u16string_view::npos;
  for (size_t i = from; i + what.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < what.size() && AsciiUpper(text[i + k]) == what[k]) ++k;
    if (k == what.size()) return i;
  }
  return std::u16string_view::npos;
}

// Reads a decimal code (leading spaces and a "+" allowed); false for anything else, a
// negative value, or a value above U+10FFFF.
bool ReadCode(std::u16string_view t, int32_t& code) {
  // " +65" gives 65. Empty text, spaces only, "+" alone, "-5" and trailing spaces all fail. The
  // check after each digit keeps v small enough that it never overflows.
  size_t i = 0;
  while (i < t.size() && t[i] == u' ') ++i;
  if (i < t.size() && t[i] == u'+') ++i;
  if (i == t.size()) return false;
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < u'0' || t[i] > u'9') return false;
    v = v * 10 + (t[i] - u'0');
    if (v > 0x10FFFF) return false;
  }
  code = static_cast<int32_t>(v);
  return true;
}

// Codes up to 0xFFFF become one unit. Larger codes become a surrogate pair: 0x1F600 gives v =
// 0xF600, hence 0xD83D and 0xDE00.
UnicodeString CodeToText(int32_t code) {
  if (code <= 0xFFFF) return UnicodeString(1, static_cast<char16_t>(code));
  const int32_t v = code - 0x10000;
  return UnicodeString{static_cast<char16_t>(0xD800 + (v >> 10)),
                       static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
}

}  // namespace

// Runs two passes over s: first "{CHR(n)}", matched in any letter case, then "#" followed by
// digits. The second pass starts again at 0, so "{CHR(35)}65" becomes "#65" and then "A". Returns
// the last code replaced, or -1 if nothing was replaced.
int32_t MyFormatValidNumberStr(UnicodeString& s) {
  int32_t result = -1;
  size_t from = 0;
  for (;;) {
    const size_t open = FindCaseless(s, u"{CHR(", from);
    if (open == UnicodeString::npos) break;
    // When no ")}" follows, the whole first pass ends, even if later "{CHR(" markers exist.
    const size_t close = s.find(u")}", open + 5);
    if (close == UnicodeString::npos) break;
    int32_t code = 0;
    if (ReadCode(std::u16string_view(s).substr(open + 5, close - open - 5), code)) {
      const UnicodeString ch = CodeToText(code);
      s.replace(open, close + 2 - open, ch);
      result = code;
      // Resumes after the inserted character so that it is not scanned again.
      from = open + ch.size();
    } else {
      // An unreadable code is left as it is and the scan moves past its ")}".
      from = close + 2;
    }
  }
  size_t start = 0;
  for (;;) {
    const size_t hash = s.find(u'#', start);
    if (hash == UnicodeString::npos) break;
    size_t end = hash + 1;
    while (end < s.size() && s[end] >= u'0' && s[end] <= u'9') ++end;
    int32_t code = 0;
    if (end > hash + 1 && ReadCode(std::u16string_view(s).substr(hash + 1, end - hash - 1), code)) {
      const UnicodeString ch = CodeToText(code);
      s.replace(hash, end - hash, ch);
      result = code;
      start = hash + ch.size();
    } else {
      start = hash + 1;
    }
  }
  return result;
}

// ---- measuring ----

namespace {
// Each code unit adds kFixedCharWidth, except a low surrogate right after a high surrogate, so a
// pair counts once. partial[i] receives the running width, which gives both units of a pair the
// same value. fit is the number of leading units whose width is at most max_extent: "abc" with
// max_extent 2 * kFixedCharWidth gives 2.
bool FixedMetricsExtent(void* /*ctx*/, void* /*dc*/, const char16_t* text, int32_t count, int32_t max_extent,
                        int32_t* fit, int32_t* partial, TTextExtent* size) {
  if (count < 0 || (text == nullptr && count > 0)) return false;
  int32_t width = 0;
  int32_t fitted = 0;
  for (int32_t i = 0; i < count; ++i) {
    const char16_t c = text[i];
    const bool second_of_pair =
        c >= 0xDC00 && c <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF;
    if (!second_of_pair) width += kFixedCharWidth;
    if (partial != nullptr) partial[i] = width;
    if (width <= max_extent) fitted = i + 1;
  }
  if (fit != nullptr) *fit = fitted;
  if (size != nullptr) *size = TTextExtent{width, kFixedLineHeight};
  return true;
}
}  // namespace

TGetTextExtentExPointWFunc DefaultGetTextExtentExPointW() {
  TGetTextExtentExPointWFunc f;
  f.code = &FixedMetricsExtent;
  return f;
}

TGetTextExtentExPointWFunc MyGetTextExtentExPointW = DefaultGetTextExtentExPointW();

TTextExtent GetTextExtentW(void* dc, const char16_t* text, int32_t count) {
  // Returns an empty extent for a non-positive count, null text, an unset hook, or a failing hook.
  // The maximum int32 limit makes the fit count irrelevant.
  if (count <= 0 || text == nullptr || !MyGetTextExtentExPointW) return {};
  TTextExtent size;
  if (!MyGetTextExtentExPointW(dc, text, count, std::numeric_limits<int32_t>::max(), nullptr,
                               nullptr, &size))
    return {};
  return size;
}

}  // namespace zv

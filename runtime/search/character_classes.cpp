/*
 * Fills and adjusts the array of per-character class entries that the search engine reads beside a
 * buffer. FillBufferDetailsW passes wide text to the word-unit rules. FillBufferDetailsA
 * classifies 8-bit text either through a per-code-page byte table built and cached by ByteClasses,
 * or by converting each one- or two-byte character of a double-byte page. HandleMiddleChars and
 * HandleMiddleCharsInNumbers read the filled entries and rewrite those of joining characters, so
 * they must run after a fill. The templates on Unit let one body serve both 8-bit and 16-bit
 * buffers.
 */
#include "runtime/search/character_classes.h"

#include <array>
#include <map>
#include <memory>
#include <string_view>

#include "platform/char_types.h"
#include "platform/code_pages.h"
#include "platform/types.h"
#include "runtime/text/word_units.h"

namespace zv {

namespace {

// Classes of each byte of a single-byte page, and which bytes are combining marks (code page
// 1258 has them), built once per page. Process-wide and unguarded, like the rest of the
// search module's state: one calling thread.
struct ByteClassTable {
  std::array<uint16_t, 256> cls{};
  std::array<bool, 256> mark{};
  bool any_mark = false;
};

// The first look-up of a page inserts an empty slot, and the table is built into it. Map nodes
// never move and no table is erased, so the returned reference stays valid for the rest of the
// process.
const ByteClassTable& ByteClasses(uint32_t code_page) {
  static std::map<uint32_t, std::unique_ptr<ByteClassTable>> tables;
  auto& slot = tables[code_page];
  if (!slot) {
    slot = std::make_unique<ByteClassTable>();
    const uint16_t* type1 = platform::CharType1Table();
    const uint8_t* part = platform::WordPartTable();
    for (int b = 0; b < 256; ++b) {
      char byte = static_cast<char>(b);
      UnicodeString wide = platform::AnsiToUnicode(std::string_view(&byte, 1), code_page);
      // A byte the page cannot convert gives an empty text, which yields class 0 and no mark.
      // Otherwise the class comes from the first UTF-16 unit.
      slot->cls[b] = wide.empty() ? 0 : type1[wide[0]];
      slot->mark[b] = !wide.empty() && (part[wide[0]] & platform::kWordMark) != 0;
      slot->any_mark = slot->any_mark || slot->mark[b];
    }
  }
  return *slot;
}

template <typename Unit>
inline char16_t UnitAt(const void* buffer, int32_t i) {
  return static_cast<char16_t>(static_cast<const Unit*>(buffer)[i]);
}

inline bool HasLetterOrDigit(uint16_t e) {
  return (e & bd_marker) == 0 && (e & bd_letter_or_digit) != 0;
}

// The class an allowable at i takes, or 0 when its neighbours do not allow it.
uint16_t JoinedClass(const uint16_t* details, int32_t i, int32_t length, bool allow_at_right,
                     bool allow_at_left) {
  // With both allow flags set, the answer is bd_joins_word without any test. A digit on either
  // side turns it into bd_joins_number: "a'b" gives bd_joins_word, while "3-4" gives
  // bd_joins_number.
  uint16_t cls = bd_joins_word;
  if (!allow_at_left) {
    int32_t k = i - 1;
    while (k >= 0 && (details[k] & bd_in_markup) != 0) --k;
    // If only markup stands before i, or nothing does, there is no left neighbour, so the
    // character is not joined.
    if (k < 0 || !HasLetterOrDigit(details[k])) return 0;
    cls = (details[k] & bd_digit) != 0 ? bd_joins_number : bd_joins_word;
  }
  if (!allow_at_right) {
    int32_t k = i + 1;
    while (k < length && (details[k] & bd_in_markup) != 0) ++k;
    if (k >= length || !HasLetterOrDigit(details[k])) return 0;
    if ((details[k] & bd_digit) != 0) cls = bd_joins_number;
  }
  return cls;
}

template <typename Unit>
void MiddleChars(const void* buffer, uint16_t* details, const char16_t* allowables,
                 int32_t allowable_count, int32_t length, bool allow_at_right,
                 bool allow_at_left) {
  for (int32_t a = 0; a < allowable_count; ++a) {
    const char16_t allowable = allowables[a];
    // An 8-bit buffer cannot hold a unit above 0xFF, so such an allowable can never match there.
    if (sizeof(Unit) == 1 && allowable > 0xFF) continue;
    for (int32_t i = 0; i + 1 < length; ++i) {
      if (UnitAt<Unit>(buffer, i) != allowable) continue;
      // Characters in markup and markers keep their entries.
      if ((details[i] & (bd_in_markup | bd_marker)) != 0) continue;
      uint16_t cls = JoinedClass(details, i, length, allow_at_right, allow_at_left);
      if (cls != 0) details[i] = cls;
    }
  }
}

// The marker bit is tested too, because a marker's low bits are a code and could look like the
// digit bit.
inline bool IsDigitEntry(uint16_t e) { return (e & (bd_marker | bd_digit)) == bd_digit; }

template <typename Unit>
void MiddleCharsInNumbers(bool spaces_allowed, const void* buffer, uint16_t* details,
                          int32_t length) {
  for (int32_t i = 0; i + 2 < length; ++i) {
    if (!IsDigitEntry(details[i]) || IsDigitEntry(details[i + 1]) ||
        !IsDigitEntry(details[i + 2]))
      continue;
    // A marker between two digits is never a separator.
    if ((details[i + 1] & bd_marker) != 0) continue;
    const char16_t c = UnitAt<Unit>(buffer, i + 1);
    // A space joins only when spaces_allowed is set, its unit is below U+00B7, and its entry has
    // bd_space. With that, "1 000" becomes one digit run.
    const bool joins = c == 0x00B7 || c == u'.' || c == u',' ||
                       (spaces_allowed && c < 0x00B7 && (details[i + 1] & bd_space) != 0);
    if (joins) details[i + 1] = bd_joins_number;
  }
}

template <typename Unit>
int32_t RemoveUnits(Unit* buffer, Unit ch, int32_t length) {
  // A null buffer or a length of zero or less answers 0 and writes nothing.
  if (buffer == nullptr || length <= 0) return 0;
  int32_t kept = 0;
  for (int32_t i = 0; i < length; ++i)
    if (buffer[i] != ch) buffer[kept++] = buffer[i];
  // kept < length here, so the 0 lands inside the buffer. For example, "a-b" (length 3) with '-'
  // becomes "ab", buffer[2] = 0, and the answer is 2.
  if (kept < length) buffer[kept] = 0;
  return kept;
}

}  // namespace

void FillBufferDetailsW(const char16_t* text, int32_t length, uint16_t* details) {
  if (text == nullptr || details == nullptr) return;
  FillWordClassesW(text, 0, length, length, details);
}

void FillBufferDetailsA(const char* text, int32_t length, uint32_t code_page,
                        uint16_t* details) {
  if (text == nullptr || details == nullptr || length <= 0) return;
  // The system page replaces kCpAcp before the table look-up, so tables are keyed by the real
  // page.
  if (code_page == platform::kCpAcp) code_page = platform::SystemAnsiCodePage();
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  // An invalid page also takes this byte-by-byte table path.
  if (platform::IsSingleByteCodePage(code_page) || !platform::IsValidCodePage(code_page)) {
    const ByteClassTable& table = ByteClasses(code_page);
    for (int32_t i = 0; i < length; ++i) details[i] = table.cls[bytes[i]];
    if (table.any_mark) {
      // A combining mark continues the word of the letter or digit before it.
      for (int32_t i = 1; i < length; ++i) {
        // The loop runs forward and reads the already updated entry before it, so each mark in a
        // run of marks takes the bits of the letter before the run.
        const uint16_t before = details[i - 1];
        if (table.mark[bytes[i]] && (before & bd_marker) == 0)
          details[i] |= static_cast<uint16_t>(before & bd_letter_or_digit);
      }
    }
    return;
  }
  const uint16_t* type1 = platform::CharType1Table();
  for (int32_t i = 0; i < length;) {
    // A lead byte in the last position has no trail byte, so it is taken as one byte.
    const int32_t width =
        (i + 1 < length && platform::IsDbcsLeadByte(code_page, bytes[i])) ? 2 : 1;
    UnicodeString wide = platform::AnsiToUnicode(std::string_view(text + i, width), code_page);
    const uint16_t cls = wide.empty() ? 0 : type1[wide[0]];
    for (int32_t k = 0; k < width; ++k) details[i + k] = cls;
    i += width;
  }
}

void HandleMiddleChars(const void* buffer, uint16_t* details, const char16_t* allowables,
                       int32_t allowable_count, int32_t length, bool is_unicode,
                       bool allow_at_right, bool allow_at_left) {
  if (buffer == nullptr || details == nullptr || allowables == nullptr ||
      allowable_count <= 0 || length <= 0)
    return;
  if (is_unicode)
    MiddleChars<char16_t>(buffer, details, allowables, allowable_count, length, allow_at_right,
                          allow_at_left);
  else
    MiddleChars<uint8_t>(buffer, details, allowables, allowable_count, length, allow_at_right,
                         allow_at_left);
}

void HandleMiddleCharsInNumbers(bool is_unicode, bool spaces_allowed, const void* buffer,
                                uint16_t* details, int32_t length) {
  // A separator needs a digit on each side, so fewer than three entries cannot hold one.
  if (buffer == nullptr || details == nullptr || length < 3) return;
  if (is_unicode)
    MiddleCharsInNumbers<char16_t>(spaces_allowed, buffer, details, length);
  else
    MiddleCharsInNumbers<uint8_t>(spaces_allowed, buffer, details, length);
}

// For example, value 7 in {4, 7} gives 2, value 9 in {4, 7} gives 9, and a null array gives value.
int32_t ScanForInt(int32_t value, const int32_t* array, int32_t count) {
  if (array == nullptr) return value;
  for (int32_t i = 0; i < count; ++i)
    if (array[i] == value) return i + 1;
  return value;
}

int32_t RemoveCharA(char* buffer, char ch, int32_t length) {
  return RemoveUnits(buffer, ch, length);
}

int32_t RemoveCharW(char16_t* buffer, char16_t ch, int32_t length) {
  return RemoveUnits(buffer, ch, length);
}

void ReplaceChar1ByChar2W(char16_t* buffer, char16_t c1, char16_t c2, int32_t length) {
  if (buffer == nullptr) return;
  for (int32_t i = 0; i < length; ++i)
    if (buffer[i] == c1) buffer[i] = c2;
}

}  // namespace zv

/*
 * Implements the word routines over UTF-16 text with positions counted from 1, turning each
 * checked position into a 0-based index with Idx. The whole-word tests and searches go through
 * IsWordUnitAt, WordStartsAt and WordEndsBefore, so combining marks, joiners, surrogate pairs and
 * dictionary runs follow the word-unit rules, while BasicWordCount walks NextWordSpan. The
 * capitalisation, spacing and punctuation helpers instead judge each UTF-16 unit by its own
 * category. Case mapping goes to the platform's routines, and the nearer-of-two routines use plain
 * substring search.
 */
#include "runtime/text/words.h"

#include <cstring>

#include "platform/case_mapping.h"
#include "platform/char_types.h"
#include "platform/code_pages.h"
#include "platform/utf16.h"
#include "runtime/text/case_and_conversions.h"
#include "runtime/text/sentences_internal.h"
#include "runtime/text/word_units.h"

namespace zv {

namespace zp = zv::platform;
using detail::Categories;
using detail::CharCategory;
using detail::InText;

namespace {

// Spaces and controls as the spacing routines pass over them.
bool IsSpaceLike(char16_t c) {
  // Units up to U+0020 cover the space and the C0 controls; the platform's C1_SPACE bit adds white
  // space above that.
  return c <= u' ' || (zp::CharType1(c) & zp::C1_SPACE) != 0;
}

// Position 1 gives index 0; every caller checks the position first, since 0 would wrap to the
// largest size_t.
size_t Idx(int32_t pos) { return static_cast<size_t>(pos) - 1; }

}  // namespace

int32_t BasicWordCount(std::u16string_view text) {
  int32_t count = 0;
  // Each call resumes at the end of the previous word, so no word is counted twice: with "ab, cd"
  // the spans are [0, 2) and [4, 6), then none, giving 2.
  size_t start = 0, end = 0;
  while (NextWordSpan(text, end, start, end)) ++count;
  return count;
}

bool ContainsAlphanumCharacter(std::u16string_view text) {
  // Each UTF-16 unit is tested alone, so the halves of a surrogate pair are not judged by their
  // code point here.
  const Categories cat;
  for (const char16_t c : text)
    if (cat.LetterOrDigit(c)) return true;
  return false;
}

bool BoundedAtLeft(std::u16string_view text, int32_t position, int32_t /*unused*/) {
  // An out-of-text position answers false before Idx is used; the third argument is ignored.
  if (!InText(text, position)) return false;
  const size_t i = Idx(position);
  // text[i] itself need not belong to a word. In "a-b", position 3 is bounded because '-' precedes
  // it, but position 2 is not: 'a' precedes it and no word starts at '-'.
  return position == 1 || !IsWordUnitAt(text, i - 1) || WordStartsAt(text, i);
}

bool BoundedAtRight(std::u16string_view text, int32_t /*unused*/, int32_t position) {
  if (!InText(text, position)) return false;
  // position names the last character, so the test looks at the unit after it; at the last
  // position that index equals the size and counts as an end.
  return WordEndsBefore(text, Idx(position) + 1);
}

bool BoundedWholeWord(std::u16string_view text, int32_t first, int32_t last) {
  // last is inclusive here, unlike the after argument of IsWholeWord.
  return BoundedAtLeft(text, first) && BoundedAtRight(text, 0, last);
}

bool IsBoundedOnLeft(std::u16string_view text, int32_t position) {
  return BoundedAtLeft(text, position);
}

bool IsBoundedOnRight(std::u16string_view text, int32_t position) {
  if (position < 1) return false;
  // A position just past the text, or further, is bounded without reading anything.
  if (static_cast<size_t>(position) > text.size()) return true;
  // Idx(position) is the unit after the candidate word, the one WordEndsBefore inspects.
  return WordEndsBefore(text, Idx(position));
}

bool IsWholeWord(std::u16string_view text, int32_t first, int32_t after) {
  // For "cat dog", first 1 and after 4 give true: position 1 starts the text and unit 3 is a
  // space.
  return IsBoundedOnLeft(text, first) && IsBoundedOnRight(text, after);
}

int32_t WholeWordPositionOfXinUpcaseText(int32_t start, std::u16string_view word,
                                         std::u16string_view text) {
  if (word.empty() || !InText(text, start)) return 0;
  // find compares units exactly, hence the same-case requirement, and a failed candidate retries
  // one unit later. For word "AB" in "XAB AB", index 1 fails at the left because 'X' precedes it;
  // index 4 passes, and 5 is answered.
  size_t at = text.find(word, Idx(start));
  while (at != std::u16string_view::npos) {
    const auto pos = static_cast<int32_t>(at + 1);
    if (IsWholeWord(text, pos, pos + static_cast<int32_t>(word.size()))) return pos;
    at = text.find(word, at + 1);
  }
  return 0;
}

namespace {

// Calls found(position) for each accepted occurrence until it answers false.
template <typename Found>
void EachWordPosition(std::u16string_view word, std::u16string_view text,
                      TMySearchFlags flags, Found found) {
  // With nothing to search the callback never runs, so the list stays empty and PosWordFoundIn
  // keeps -1.
  if (word.empty() || text.empty()) return;
  const bool left = flags.Contains(myLeftBounded);
  const bool right = flags.Contains(myRightBounded);
  const auto len = static_cast<int32_t>(word.size());
  // Advancing by one unit from each hit includes overlapping occurrences; each bound is tested
  // only when its flag asks for it.
  for (size_t at = text.find(word); at != std::u16string_view::npos;
       at = text.find(word, at + 1)) {
    const auto pos = static_cast<int32_t>(at + 1);
    if (left && !IsBoundedOnLeft(text, pos)) continue;
    if (right && !IsBoundedOnRight(text, pos + len)) continue;
    if (!found(pos)) return;
  }
}

}  // namespace

std::unique_ptr<TZVLongintList> PositionsWordFoundIn(std::u16string_view word,
                                                     std::u16string_view text,
                                                     TMySearchFlags flags) {
  auto list = std::make_unique<TZVLongintList>();
  // The callback always answers true, so every accepted position is collected.
  EachWordPosition(word, text, flags, [&](int32_t pos) {
    list->AddOne(pos);
    return true;
  });
  return list;
}

int32_t PosWordFoundIn(std::u16string_view word, std::u16string_view text,
                       TMySearchFlags flags) {
  int32_t first = -1;
  EachWordPosition(word, text, flags, [&](int32_t pos) {
    first = pos;
    // Answering false stops the walk at the first accepted position.
    return false;
  });
  return first;
}

bool FirstLetterIsCapitalised(std::u16string_view text) {
  // Only the first unit is tested, even when it is not a letter.
  return !text.empty() && Categories().Upper(text[0]);
}

bool NextWordCapitalised(std::u16string_view text, int32_t position) {
  if (!InText(text, position)) return false;
  const Categories cat;
  // The scan stops at the last unit at the latest, so text[p] is always in range. From position 1
  // in "  Ab" it stops at 'A' and answers true; text with no letter or digit is judged by its last
  // unit.
  size_t p = Idx(position);
  while (p + 1 < text.size() && !cat.LetterOrDigit(text[p])) ++p;
  return cat.Upper(text[p]);
}

char16_t FirstCharIsLowerCase(std::u16string_view text) {
  const Categories cat;
  for (const char16_t c : text) {
    // Marks, spaces, punctuation and other letters (Lo, Lm) are passed over; only the listed
    // categories stop the scan with 0.
    const CharCategory k = cat(c);
    if (k == CharCategory::kLl) return c;
    if (k == CharCategory::kLt || k == CharCategory::kLu || zp::IsNumberCategory(k) ||
        k == CharCategory::kSc)
      return 0;
  }
  return 0;
}

bool LastCharIsNotPunctuation(std::u16string_view text) {
  const Categories cat;
  // Spaces, symbols other than Sc and uncased letters are passed over: "1) x" answers true at 'x',
  // and "end.)  " false at ')'.
  for (size_t i = text.size(); i-- > 0;) {
    const CharCategory k = cat(text[i]);
    if (k == CharCategory::kLl || k == CharCategory::kLt || k == CharCategory::kLu ||
        zp::IsNumberCategory(k) || k == CharCategory::kSc)
      return true;
    if (zp::IsPunctuationCategory(k)) return false;
  }
  return false;
}

int32_t FirstCharPosAboveSpace(std::u16string_view text) {
  // Only the unit's value is compared, so white space above U+0020 counts as a character here,
  // unlike in IsSpaceLike.
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] > u' ') return static_cast<int32_t>(i + 1);
  return -1;
}

int32_t NextOrLastNonSpaceCharPos(int32_t position, std::u16string_view text,
                                  bool backwards) {
  if (!InText(text, position)) return -1;
  if (backwards) {
    // The unit at position itself is excluded in both directions: backwards starts at index
    // Idx(position) - 1, forwards at Idx(position) + 1. In "a  b" from position 1 forwards the
    // answer is 4.
    for (size_t i = Idx(position); i-- > 0;)
      if (!IsSpaceLike(text[i])) return static_cast<int32_t>(i + 1);
    return -1;
  }
  for (size_t i = Idx(position) + 1; i < text.size(); ++i)
    if (!IsSpaceLike(text[i])) return static_cast<int32_t>(i + 1);
  return -1;
}

char16_t NextOrLastNonSpaceChar(int32_t position, std::u16string_view text, bool backwards) {
  const int32_t p = NextOrLastNonSpaceCharPos(position, text, backwards);
  // A found position is at least 1, so Idx cannot wrap here.
  return p < 0 ? char16_t{0} : text[Idx(p)];
}

bool NextValidCharIsPunctuation(int32_t position, std::u16string_view text) {
  if (!InText(text, position)) return false;
  const Categories cat;
  // Unlike NextOrLastNonSpaceCharPos, this scan includes the unit at position.
  for (size_t i = Idx(position); i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsSpaceLike(c)) continue;
    if (cat.LetterOrDigit(c)) return false;
    return zp::IsPunctuationCategory(cat(c));
  }
  return false;
}

UnicodeString StrippedSpacesBeforePunctuation(std::u16string_view text) {
  const Categories cat;
  // Walks from the end, knowing whether the next character other than U+0020 is
  // punctuation, so a long run of spaces is not looked through once per space.
  UnicodeString out(text.size(), u'\0');
  // Output is written back to front into a buffer of the text's size, and the filled suffix from o
  // is returned.
  size_t o = text.size();
  // Starts false, so trailing spaces are kept.
  bool punct_follows = false;
  for (size_t i = text.size(); i-- > 0;) {
    const char16_t c = text[i];
    if (c == u' ') {
      if (!punct_follows) out[--o] = c;
      continue;
    }
    // Any unit other than U+0020 resets the flag, so a tab between spaces and a comma keeps those
    // spaces, while "a  ," becomes "a,".
    punct_follows = zp::IsPunctuationCategory(cat(c));
    out[--o] = c;
  }
  return out.substr(o);
}

UnicodeString InterspersedWithSpaces(std::u16string_view text) {
  UnicodeString out;
  // Two units per input unit, the last unit followed by a space too; empty text gives empty
  // output.
  out.reserve(text.size() * 2);
  for (const char16_t c : text) {
    out.push_back(c);
    out.push_back(u' ');
  }
  return out;
}

UnicodeString TitleCase(std::u16string_view text, bool every_word) {
  // The whole text is lowered first, so with every_word only the first letter after a separator is
  // upper-cased and the rest stays lower.
  UnicodeString out = zp::LowerCase(text);
  if (out.empty()) return out;
  out[0] = zp::UpperChar(out[0]);
  if (!every_word) return out;
  for (size_t i = 1; i < out.size(); ++i) {
    const char16_t prev = out[i - 1];
    // Only ASCII separators qualify (space, controls, punctuation below '0', ':' to '@', '[' to
    // '`'): "hello-world o'neil" becomes "Hello-World O'Neil".
    if (prev < u'0' || (prev >= u':' && prev <= u'@') || (prev >= u'[' && prev <= u'`'))
      out[i] = zp::UpperChar(out[i]);
  }
  return out;
}

namespace {

size_t AnsiLength(const char* s) { return std::strlen(s); }

// The length is taken up to the NUL before mapping. Wide buffers are mapped as UTF-16 for the
// language; 8-bit buffers are mapped in the code page that LCIDToCodePage gives for it.
void MapBuffer(uint32_t lcid, void* buffer, bool wide, bool upper) {
  if (wide) {
    auto* s = static_cast<char16_t*>(buffer);
    const size_t n = zv_u16len(s);
    if (upper) {
      zp::UpperCaseInPlace(s, n, lcid);
    } else {
      zp::LowerCaseInPlace(s, n, lcid);
    }
    return;
  }
  auto* s = static_cast<char*>(buffer);
  const size_t n = AnsiLength(s);
  const auto code_page = static_cast<uint32_t>(LCIDToCodePage(lcid));
  if (upper) {
    zp::UpperCaseAnsiInPlace(s, n, code_page, lcid);
  } else {
    zp::LowerCaseAnsiInPlace(s, n, code_page, lcid);
  }
}

}  // namespace

void* WinLowerCased(uint32_t lcid, void* buffer, bool wide) {
  // A null buffer is returned untouched; otherwise the same pointer comes back after mapping.
  if (buffer != nullptr) MapBuffer(lcid, buffer, wide, false);
  return buffer;
}

void* WinUpperCased(uint32_t lcid, void* buffer, bool wide) {
  if (buffer != nullptr) MapBuffer(lcid, buffer, wide, true);
  return buffer;
}

int32_t Capitalise(uint32_t lcid, void* buffer, bool wide) {
  // Null answers 0. The whole buffer is upper-cased, not just its first letter, and the length is
  // counted after the mapping.
  if (buffer == nullptr) return 0;
  MapBuffer(lcid, buffer, wide, true);
  return static_cast<int32_t>(wide ? zv_u16len(static_cast<char16_t*>(buffer))
                                   : AnsiLength(static_cast<char*>(buffer)));
}

int32_t CaseInsensitiveUpperedPos(std::u16string_view uppered_word, std::u16string_view text) {
  // An empty word answers 0 before any mapping; the text is upper-cased anew on each call, and the
  // word is compared exactly as given.
  if (uppered_word.empty()) return 0;
  const UnicodeString upper_text = zp::UpperCase(text);
  const size_t at = upper_text.find(uppered_word);
  return at == UnicodeString::npos ? 0 : static_cast<int32_t>(at + 1);
}

int32_t CaseInsensitivePos(std::u16string_view word, std::u16string_view text) {
  return CaseInsensitiveUpperedPos(zp::UpperCase(word), text);
}

int32_t NearerOfTwo(int32_t a, int32_t b) {
  // 0 means absent: (3, 7) gives 3, (5, 0) gives 5, (0, 0) gives 0.
  if (a > 0 && b > 0) return a < b ? a : b;
  if (a == 0) return b;
  if (b == 0) return a;
  return 0;
}

namespace {
int32_t PosFrom(std::u16string_view text, std::u16string_view word, int32_t from) {
  // from counts from 1 like the other positions; the answer is 1-based, or 0 when absent.
  if (word.empty() || !InText(text, from)) return 0;
  const size_t at = text.find(word, Idx(from));
  return at == std::u16string_view::npos ? 0 : static_cast<int32_t>(at + 1);
}

template <typename Char>
const Char* Nearer(const Char* a, const Char* b) {
  // Null means not found. Both pointers lead into the same text, so the lower address is the
  // earlier occurrence; on a tie b is returned.
  if (a == nullptr) return b;
  if (b == nullptr) return a;
  return a < b ? a : b;
}
}  // namespace

int32_t PosExNearer(std::u16string_view text, std::u16string_view word1,
                    std::u16string_view word2, int32_t from) {
  return NearerOfTwo(PosFrom(text, word1, from), PosFrom(text, word2, from));
}

const char* StrPosNearerA(const char* text, const char* word1, const char* word2) {
  if (text == nullptr) return nullptr;
  const auto find = [text](const char* w) -> const char* {
    // An empty word is excluded because strstr would answer the start of the text for it.
    return w == nullptr || *w == 0 ? nullptr : std::strstr(text, w);
  };
  return Nearer(find(word1), find(word2));
}

const char16_t* StrPosNearerW(const char16_t* text, const char16_t* word1,
                              const char16_t* word2) {
  if (text == nullptr) return nullptr;
  const std::u16string_view t = U16View(text);
  const auto find = [text, t](const char16_t* w) -> const char16_t* {
    const std::u16string_view v = U16View(w);
    if (v.empty()) return nullptr;
    const size_t at = t.find(v);
    // The unit index is turned back into a pointer into text.
    return at == std::u16string_view::npos ? nullptr : text + at;
  };
  return Nearer(find(word1), find(word2));
}

}  // namespace zv

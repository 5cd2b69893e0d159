/*
 * Tests the string-editing helpers: stripping and trimming, replacing with counts, splitting and
 * cutting, quote-aware scanning, line lookup, and copying with replacements at given hit
 * positions. The first test computes its results while the table is built, then compares them as
 * UTF-8 so that a failure prints readable text. The cut cases check that surrogate pairs are kept
 * whole. The last test builds hit lists from 1-based positions and checks that bad hits are passed
 * over.
 */
#include "runtime/text/string_edits.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/utf16.h"

namespace zv {
namespace {

// Holds one computed result and the text it should equal.
struct Edit {
  UnicodeString got;
  const char16_t* expected;
};

TEST(StringEdits, StrippingTable) {
  // Starts with two spaces and holds CR, LF and a tab between the letters.
  const char16_t raw[] = u"  a \r\n\tb  c";
  // Runs of spaces, tabs and line ends become one space, and with a length of 4 only "  a " is
  // read, giving " a ". Single ampersands are removed and a double one becomes one. Line-start
  // spaces go only after CRLF, not after a lone LF. Line-end runs shrink to one CRLF by default,
  // to at most the given count, or vanish with -1; the stray CR in "c\r\r\nd" is dropped, and with
  // 2 the "\n\n" stays.
  const Edit cases[] = {
      {StrippedOfChar(u"a-b-c", u'-'), u"abc"},
      {StrippedOfCommas(u"1,234,5"), u"12345"},
      {StrippedOfChars(u"a1b2c3", u"123"), u"abc"},
      {StrippedOfSingleAmpersands(u"&File && Exit"), u"File & Exit"},
      {StrippedOfSingleAmpersands(u"&x&"), u"x"},
      {StrippedDoubleSpaces(u"a   b  c "), u"a b c "},
      {StripWhiteSpaceAndCRLFW(raw, 100), u" a b c"},
      {StripWhiteSpaceAndCRLFW(raw, 4), u" a "},
      {StripWhiteSpaceAndCRLFW(raw, 0), u""},
      {StripWhiteSpaceAndCRLFW(nullptr, 5), u""},
      {WideTrimSpaceOnly(u"\u00A0\u2003 x y\u3000\n"), u"x y"},
      {RemovedInitialChar(u"#tag", u'#'), u"tag"},
      {RemovedInitialChar(u"tag#", u'#'), u"tag#"},
      {DoubleQuotesAdded(u"  a b "), u"\"a b\""},
      {DoubleQuotesRemoved(u" \"a\" \"b\" "), u"a b"},
      {BackwardsStr(u"ab\U0001F600c"), u"c\U0001F600ba"},
      {StrippedSpacesAtLineStarts(u"a\r\n   b\r\n c \n d"), u"a\r\nb\r\nc \n d"},
      {StrippedMultipleLineEnds(u"a\r\n\r\n\r\nb\rc\r\r\nd"), u"a\r\nb\rc\r\nd"},
      {StrippedMultipleLineEnds(u"a\r\n\r\n\r\nb\n\nc", 2), u"a\r\n\r\nb\n\nc"},
      {StrippedMultipleLineEnds(u"a\r\n\r\nb", -1), u"ab"},
  };
  // Compared as UTF-8 so that a failing case prints readable text.
  for (const Edit& c : cases) EXPECT_EQ(Utf16ToUtf8(c.got), Utf16ToUtf8(c.expected));
}

TEST(StringEdits, ReplacingContinuesAfterTheInsertedText) {
  UnicodeString text = u"aXa";
  // Searching resumes after each inserted "aa", giving 2 replacements.
  EXPECT_EQ(Replace1With2In(u"a", u"aa", text), 2);  // never replaces inside what it inserted
  EXPECT_EQ(text, u"aaXaa");
  // An empty pattern changes nothing and counts 0.
  EXPECT_EQ(Replace1With2In(u"", u"z", text), 0);
  EXPECT_EQ(text, u"aaXaa");
  AnsiString bytes = "one two one";
  EXPECT_EQ(Replace1With2In(std::string_view("one"), std::string_view("1"), bytes), 2);
  EXPECT_EQ(bytes, "1 two 1");
  text = u"ab ab";
  // The two a's become b, then the four b's become c: 2 + 4 = 6.
  EXPECT_EQ(Replace2With4In(u"a", u"b", u"b", u"c", text), 6);  // the b made from a counts again
  EXPECT_EQ(text, u"cc cc");
  text = u"a-b_c";
  EXPECT_EQ(ReplaceAnyOfTheseWithChar(u"-_", text, u' '), 2);
  EXPECT_EQ(text, u"a b c");
  // Without rfReplaceAll only the first match changes; rfIgnoreCase lets "ABC" match both "Abc"
  // and "abc".
  EXPECT_EQ(AnsiStringReplace("Abc abc", "ABC", "x", rfIgnoreCase), "x abc");
  EXPECT_EQ(AnsiStringReplace("Abc abc", "ABC", "x", rfIgnoreCase | rfReplaceAll), "x x");
  EXPECT_EQ(AnsiStringReplace("Abc abc", "abc", "x", rfReplaceAll), "Abc x");
  // An empty pattern leaves the text as it was.
  EXPECT_EQ(AnsiStringReplace("aaa", "", "x", rfReplaceAll), "aaa");
  // Separators become vertical tabs; the list form also splits at CRLF, with one item per line.
  EXPECT_EQ(FromColumnedWidestringToVerticalTabbed(u"a\tb\tc", u'\t'), u"a\vb\vc");
  EXPECT_EQ(FromColumnedWidestringListToVerticalTabbed(u"a,b\r\nc", u',')->Get(0), u"a\vb");
}

TEST(StringEdits, SplitsAndCutsKeepWholeCharacters) {
  // The text is split at the mark; with no mark or an empty mark, the whole text is the first half
  // and the second half is empty.
  EXPECT_EQ(StringHalvesSplitAtMark(u"=", u"key=value"), std::make_pair(UnicodeString(u"key"), UnicodeString(u"value")));
  EXPECT_EQ(StringHalvesSplitAtMark(u"=", u"novalue"), std::make_pair(UnicodeString(u"novalue"), UnicodeString()));
  EXPECT_EQ(StringHalvesSplitAtMark(u"", u"a=b"), std::make_pair(UnicodeString(u"a=b"), UnicodeString()));

  const struct {
    const char16_t* text;
    int32_t n;
    bool ellipsis;
    const char16_t* expected;
  } cuts[] = {
      {u"abcdef", 3, true, u"abc\u2026"},
      {u"abcdef", 3, false, u"abc"},
      {u"abc", 3, true, u"abc"},
      {u"ab\U0001F600cd", 3, false, u"ab"},  // not half of the pair
      {u"ab\U0001F600cd", 4, false, u"ab\U0001F600"},
      {u"abc", -2, true, u"\u2026"},
      {u"", 0, true, u""},
  };
  // n counts UTF-16 units. The ellipsis is added only when something was cut, a negative n with
  // the ellipsis leaves just the ellipsis, and a cut that would split a surrogate pair stops
  // before the pair.
  for (const auto& c : cuts) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(FirstXCharactersOfString(c.text, c.n, c.ellipsis), c.expected);
  }

  // The comma at 16 is the first one outside quotes: the commas at 4 and 10 sit inside double and
  // single quotes, and the backslash-escaped quote does not end the single-quoted part.
  const char* text = R"(a "x,y" 'z,\'w' , b)";
  EXPECT_EQ(FirstCharInBufferNotInQuotes(text, ','), text + 16);
  // An unclosed quote or a null buffer gives nullptr.
  EXPECT_EQ(FirstCharInBufferNotInQuotes("\"open, no close", ','), nullptr);
  EXPECT_EQ(FirstCharInBufferNotInQuotes(nullptr, ','), nullptr);

  // In "ab\r\ncd" the CR and LF sit at 1-based 3 and 4. A position after them gives 4, position 3
  // gives 3, 99 is clamped and gives 4, and with no break at or before the position the result is
  // -1.
  EXPECT_EQ(BeginningOfSameLine(u"ab\r\ncd", 6), 4);
  EXPECT_EQ(BeginningOfSameLine(u"ab\r\ncd", 3), 3);
  EXPECT_EQ(BeginningOfSameLine(u"ab\r\ncd", 99), 4);  // clamped to the text
  EXPECT_EQ(BeginningOfSameLine(u"abcd", 2), -1);
  EXPECT_EQ(BeginningOfSameLine(u"ab\ncd", 0), -1);
}

TEST(StringEdits, CopyStringsReplacingAtHits) {
  // Builds a hit list from positions, setting only the third field of each record.
  auto hits = [](std::initializer_list<int32_t> places) {
    TInsertedTextPositionList list;
    for (const int32_t p : places) list.Add(TInsertedTextRec{0, 0, p, 0});
    return list;
  };
  UnicodeString result;
  // Only matches at listed hits change. "one" starts at 1 and 9, so leaving 9 out keeps the second
  // "one".
  CopyStringsReplacing(u"one two one", u"one", u"1", result, false, hits({1, 9}));
  EXPECT_EQ(result, u"1 two 1");
  CopyStringsReplacing(u"one two one", u"one", u"1", result, false, hits({1}));
  EXPECT_EQ(result, u"1 two one");
  // With the flag true, the hits 4 and 12 lie just past each match, and both matches still change.
  CopyStringsReplacing(u"one two one", u"one", u"uno", result, true, hits({4, 12}));
  EXPECT_EQ(result, u"uno two uno");
  // Hits outside the text, backwards or overlapping are passed over.
  CopyStringsReplacing(u"one two one", u"one", u"1", result, false, hits({9, 1, 10, 40, -3}));
  EXPECT_EQ(result, u"one two 1");
  const TInsertedTextPositionList list = hits({5});
  // An index out of range, high or negative, gives zeros.
  EXPECT_EQ(list.GetAHitStart(0), 5);
  EXPECT_EQ(list.GetAHitStart(3), 0);
  EXPECT_EQ(list.GetOne(-1).hit_place_in_chars, 0);
}

}  // namespace
}  // namespace zv

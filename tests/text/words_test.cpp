/*
 * Exercises the word helpers through tables: word counting, whole-word bounds and searches,
 * capital and punctuation tests, spacing, title casing, in-place casing in wide and 8-bit buffers,
 * case-insensitive positions, and choosing the nearer of two matches. Most search helpers return
 * 1-based positions with 0 for not found. PosWordFoundIn, FirstCharPosAboveSpace and
 * NextOrLastNonSpaceCharPos use -1 for none instead. Two tests compare BasicWordCount and the
 * search helpers against simple counts made on random text from a fixed seed, so any failure
 * repeats.
 */
#include "runtime/text/words.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/utf16.h"

namespace zv {
namespace {

TEST(BasicWordCount, Table) {
  // A word is a maximal run of letters and digits, whatever the script. An apostrophe ends a run,
  // so "don't" counts as 2.
  const std::pair<std::u16string, int32_t> kCases[] = {
      {u"one, two  3", 3},
      {u"", 0},
      {u"   ", 0},
      {u"word", 1},
      {u"don't", 2},
      {u"\u00E9t\u00E9 na\u00EFve", 2},
      {u"\u0645\u0631\u062D\u0628\u0627 \u0639\u0627\u0644\u0645", 2},
      {u"\u0663\u0664 x", 2},  // Arabic-Indic digits are decimal digits
      {u"a\u0301b", 1},        // a combining mark stays in the word of the letter before it
  };
  for (const auto& [text, want] : kCases) EXPECT_EQ(BasicWordCount(text), want) << Utf16ToUtf8(text);
  // One digit or letter anywhere is enough.
  EXPECT_TRUE(ContainsAlphanumCharacter(u"..7.."));
  EXPECT_FALSE(ContainsAlphanumCharacter(u"...!"));
}

// Counts runs the obvious way, with a word character set of its own, on random text from a
// small alphabet; the two must agree.
TEST(BasicWordCount, AgreesWithNaiveCountOnGeneratedText) {
  // ASCII letters and digits, accented Latin and Cyrillic mix with punctuation, hyphen and CR LF,
  // so runs start and stop often.
  const std::u16string alphabet = u"ab Z9., \u00E9\u0436-\r\n";
  const auto is_word = [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == 0x00E9 || c == 0x0436;
  };
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    std::u16string s;
    const int len = static_cast<int>(rng() % 40);
    for (int i = 0; i < len; ++i) s.push_back(alphabet[rng() % alphabet.size()]);
    int32_t naive = 0;
    for (size_t i = 0; i < s.size(); ++i)
      if (is_word(s[i]) && (i == 0 || !is_word(s[i - 1]))) ++naive;
    ASSERT_EQ(BasicWordCount(s), naive) << Utf16ToUtf8(s);
  }
}

TEST(WholeWord, BoundsAndSearch) {
  // The arguments are the 1-based first position of the word and the position just after it. "S"
  // at 4 is a letter, so the word is not whole.
  EXPECT_FALSE(IsWholeWord(u"CATS", 1, 4));
  EXPECT_TRUE(IsWholeWord(u"CAT", 1, 4));  // after lies beyond the text
  EXPECT_TRUE(IsWholeWord(u"A CAT.", 3, 6));
  EXPECT_FALSE(IsWholeWord(u"ACAT", 2, 5));
  // A start of 0 is never a whole word. In "ACAT" the word starting at 2 fails because "A" at 1 is
  // a letter.
  EXPECT_FALSE(IsWholeWord(u"CAT", 0, 4));
  // BoundedWholeWord takes first and last positions: 3 to 5 is "cat", followed by a space in one
  // text and by "s" in the other.
  EXPECT_TRUE(BoundedWholeWord(u"a cat b", 3, 5));
  EXPECT_FALSE(BoundedWholeWord(u"a cats", 3, 5));
  EXPECT_TRUE(BoundedAtRight(u"cat", 0, 3));
  EXPECT_FALSE(BoundedAtRight(u"cat", 0, 4));
  EXPECT_FALSE(BoundedAtLeft(u"cat", 4));
  // A position past the end counts as bounded for IsBoundedOnRight, while BoundedAtRight rejects
  // an end of 4 in a three-letter text.
  EXPECT_TRUE(IsBoundedOnRight(u"cat", 9));
  EXPECT_FALSE(IsBoundedOnRight(u"cat", 0));

  // The first argument picks the n-th whole-word match. "CATS" is skipped and the 6 is the second
  // word. "SCAT CATS" has none, so the result is 0.
  EXPECT_EQ(WholeWordPositionOfXinUpcaseText(1, u"CAT", u"CATS CAT"), 6);
  EXPECT_EQ(WholeWordPositionOfXinUpcaseText(1, u"CAT", u"SCAT CATS"), 0);
  EXPECT_EQ(WholeWordPositionOfXinUpcaseText(2, u"CAT", u"CAT CAT"), 5);
  // An empty word, an n beyond the matches and an n of 0 all give 0.
  EXPECT_EQ(WholeWordPositionOfXinUpcaseText(1, u"", u"CAT"), 0);
  EXPECT_EQ(WholeWordPositionOfXinUpcaseText(9, u"CAT", u"CAT"), 0);
  EXPECT_EQ(WholeWordPositionOfXinUpcaseText(0, u"CAT", u"CAT"), 0);
}

TEST(PositionsWordFoundIn, OverlapsAndBounds) {
  struct Case {
    std::u16string word, text;
    TMySearchFlags flags;
    std::vector<int32_t> want;
  };
  const Case kCases[] = {
      {u"aa", u"aaa", {}, {1, 2}},
      {u"cat", u"cat cats scat", {}, {1, 5, 11}},
      {u"cat", u"cat cats scat", {myLeftBounded}, {1, 5}},
      {u"cat", u"cat cats scat", {myRightBounded}, {1, 11}},
      {u"cat", u"cat cats scat", {myLeftBounded, myRightBounded}, {1}},
      {u"", u"abc", {}, {}},
      {u"abc", u"", {}, {}},
      {u"abcd", u"abc", {}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.word + u" in " + c.text));
    auto list = PositionsWordFoundIn(c.word, c.text, c.flags);
    std::vector<int32_t> got;
    for (int32_t i = 0; i < list->Count(); ++i) got.push_back(list->GetAValue(i));
    EXPECT_EQ(got, c.want);
    // PosWordFoundIn gives the first position PositionsWordFoundIn lists, or -1 when it lists
    // none.
    EXPECT_EQ(PosWordFoundIn(c.word, c.text, c.flags), c.want.empty() ? -1 : c.want[0]);
  }
}

TEST(Capitals, FirstAndNext) {
  EXPECT_TRUE(FirstLetterIsCapitalised(u"\u00C9t\u00E9"));
  // The first character itself must be the capital: a leading space gives false.
  EXPECT_FALSE(FirstLetterIsCapitalised(u" Hello"));
  EXPECT_FALSE(FirstLetterIsCapitalised(u""));
  // From the period at 4 the space and the quote are passed over to reach "T". Text with no
  // following word, or a start past the end, gives false.
  EXPECT_TRUE(NextWordCapitalised(u"end. \"The", 4));
  EXPECT_FALSE(NextWordCapitalised(u"end. the", 4));
  EXPECT_FALSE(NextWordCapitalised(u"end...", 4));
  EXPECT_FALSE(NextWordCapitalised(u"end", 7));

  // Returns the first lower-case letter itself, or 0. Spaces, "(" and a caseless letter are passed
  // over, but "$5" before "off" ends the search with 0, as does a capital.
  EXPECT_EQ(FirstCharIsLowerCase(u"  (\u00E9t\u00E9"), u'\u00E9');
  EXPECT_EQ(FirstCharIsLowerCase(u"  The"), 0);
  EXPECT_EQ(FirstCharIsLowerCase(u"$5 off"), 0);
  EXPECT_EQ(FirstCharIsLowerCase(u"\u4E00abc"), u'a');  // a caseless letter is passed over
  EXPECT_EQ(FirstCharIsLowerCase(u"..."), 0);

  // Trailing spaces are passed over, and empty text gives false.
  EXPECT_TRUE(LastCharIsNotPunctuation(u"word  "));
  EXPECT_TRUE(LastCharIsNotPunctuation(u"costs 5$ \u0301"));
  EXPECT_FALSE(LastCharIsNotPunctuation(u"word.  "));
  EXPECT_FALSE(LastCharIsNotPunctuation(u"word)"));
  EXPECT_FALSE(LastCharIsNotPunctuation(u"+ +"));
  EXPECT_FALSE(LastCharIsNotPunctuation(u""));
}

TEST(Spacing, NonSpacePositionsAndPunctuation) {
  // 1-based: tab and spaces are skipped to "x" at 4. All-space text gives -1.
  EXPECT_EQ(FirstCharPosAboveSpace(u" \t x"), 4);
  EXPECT_EQ(FirstCharPosAboveSpace(u"  "), -1);
  // The flag chooses the direction: forward from 1 finds "b", backward from 4 passes a no-break
  // space and a space to reach "a". Position 0 gives char 0, and running off either end gives -1.
  EXPECT_EQ(NextOrLastNonSpaceChar(1, u"a b", false), u'b');
  EXPECT_EQ(NextOrLastNonSpaceChar(4, u"a \u00A0b", true), u'a');  // no-break space skipped
  EXPECT_EQ(NextOrLastNonSpaceCharPos(3, u"a b", false), -1);
  EXPECT_EQ(NextOrLastNonSpaceCharPos(1, u"a b", true), -1);
  EXPECT_EQ(NextOrLastNonSpaceCharPos(7, u"a b", false), -1);
  EXPECT_EQ(NextOrLastNonSpaceChar(0, u"a b", false), 0);

  // Spaces from position 2 are skipped and only the next visible character is tested. A text that
  // ends in spaces gives false.
  EXPECT_TRUE(NextValidCharIsPunctuation(2, u"a  , b"));
  EXPECT_FALSE(NextValidCharIsPunctuation(2, u"a   b"));
  EXPECT_FALSE(NextValidCharIsPunctuation(2, u"a  + b"));  // a symbol, not punctuation
  EXPECT_FALSE(NextValidCharIsPunctuation(2, u"a   "));
  EXPECT_FALSE(NextValidCharIsPunctuation(9, u"a"));

  const std::pair<std::u16string, std::u16string> kStrip[] = {
      {u"word .", u"word."},
      {u"a   , b ;c", u"a, b;c"},
      {u"a - b", u"a- b"},
      {u"a + b", u"a + b"},
      {u"  ", u"  "},
      {u"", u""},
  };
  for (const auto& [in, want] : kStrip) EXPECT_EQ(StrippedSpacesBeforePunctuation(in), want);

  // A space follows every character, the last one included.
  EXPECT_EQ(InterspersedWithSpaces(u"ab"), u"a b ");
  EXPECT_EQ(InterspersedWithSpaces(u""), u"");
}

TEST(TitleCase, Table) {
  struct Case {
    std::u16string in;
    bool every;
    std::u16string want;
  };
  const Case kCases[] = {
      {u"hello world-wide", true, u"Hello World-Wide"},
      {u"hello world-wide", false, u"Hello world-wide"},
      {u"HELLO", false, u"Hello"},
      {u"don't stop", true, u"Don'T Stop"},
      {u"x1y [z] a_b", true, u"X1y [Z] A_B"},
      {u"\u00E9t\u00E9 \u00E0", true, u"\u00C9t\u00E9 \u00C0"},
      {u"", true, u""},
  };
  for (const auto& c : kCases) EXPECT_EQ(TitleCase(c.in, c.every), c.want) << Utf16ToUtf8(c.in);
}

TEST(CaseInPlace, WideAndEightBitBuffers) {
  char16_t wide[] = u"istanbul \u00E9";
  // The buffer is changed in place and returned. Under 0x041F "i" becomes the dotted capital I.
  EXPECT_EQ(WinUpperCased(0x041F, wide, true), wide);
  EXPECT_EQ(std::u16string(wide), u"\u0130STANBUL \u00C9");  // Turkish dotted capital I
  // Returns 10, the length of the buffer. Lowering under 0x0409 then turns the dotted capital back
  // into plain "i".
  EXPECT_EQ(Capitalise(0x0409, wide, true), 10);
  WinLowerCased(0x0409, wide, true);
  EXPECT_EQ(std::u16string(wide), u"istanbul \u00E9");

  // Greek 1253: E1 alpha / C1 capital alpha; the bytes are mapped in the language's page.
  char greek[] = "\xE1\xE2 ab";
  WinUpperCased(0x0408, greek, false);
  EXPECT_STREQ(greek, "\xC1\xC2 AB");
  WinLowerCased(0x0408, greek, false);
  EXPECT_STREQ(greek, "\xE1\xE2 ab");
  // The same byte in Western 1252 is a-acute.
  char western[] = "\xE1";
  EXPECT_EQ(Capitalise(0x0409, western, false), 1);
  EXPECT_STREQ(western, "\xC1");
  // Length never changes: sharp s has no one-character capital.
  char16_t sharp[] = u"stra\u00DFe";
  WinUpperCased(0x0407, sharp, true);
  EXPECT_EQ(std::u16string(sharp), u"STRA\u00DFE");
  // A null buffer gives null back, and Capitalise then reports 0.
  EXPECT_EQ(WinUpperCased(0x0409, nullptr, true), nullptr);
  EXPECT_EQ(Capitalise(0x0409, nullptr, false), 0);
}

TEST(CaseInsensitivePos, Table) {
  // Positions are 1-based and 0 means not found. An empty pattern also gives 0, and a final sigma
  // matches a capital one.
  EXPECT_EQ(CaseInsensitivePos(u"World", u"hello WORLD"), 7);
  EXPECT_EQ(CaseInsensitivePos(u"\u00E9t\u00E9", u"L'\u00C9T\u00C9"), 3);
  EXPECT_EQ(CaseInsensitivePos(u"\u03C3", u"\u039F\u03A3"), 2);  // sigma
  EXPECT_EQ(CaseInsensitivePos(u"x", u"abc"), 0);
  EXPECT_EQ(CaseInsensitivePos(u"", u"abc"), 0);
  // Positions stay positions of the original text: sharp s is not expanded.
  EXPECT_EQ(CaseInsensitivePos(u"X", u"\u00DF\u00DFx"), 3);
  // The pattern is expected already upper-cased; only the text is folded.
  EXPECT_EQ(CaseInsensitiveUpperedPos(u"AB", u"xaB"), 2);
}

TEST(Nearer, OfTwo) {
  // 0 stands for not found, so the other value wins. When both are found the smaller wins: 5
  // against 3 gives 3.
  EXPECT_EQ(NearerOfTwo(5, 0), 5);
  EXPECT_EQ(NearerOfTwo(5, 3), 3);
  EXPECT_EQ(NearerOfTwo(0, 0), 0);
  EXPECT_EQ(NearerOfTwo(0, 4), 4);
  EXPECT_EQ(NearerOfTwo(-1, 4), 0);
  EXPECT_EQ(NearerOfTwo(-1, 0), -1);

  // The last argument is the 1-based start: from 1 "cat" at 3 comes first, from 4 only "dog" at 13
  // remains. No match, or a start past the text, gives 0.
  EXPECT_EQ(PosExNearer(u"a cat and a dog", u"dog", u"cat", 1), 3);
  EXPECT_EQ(PosExNearer(u"a cat and a dog", u"dog", u"cat", 4), 13);
  EXPECT_EQ(PosExNearer(u"a cat and a dog", u"cow", u"pig", 1), 0);
  EXPECT_EQ(PosExNearer(u"a cat", u"cat", u"", 20), 0);

  const char* text = "one two three";
  // Returns a pointer to whichever word occurs first, or to the only one found. An empty word
  // counts as not found, so "" against "three" gives text + 8.
  EXPECT_EQ(StrPosNearerA(text, "three", "two"), text + 4);
  EXPECT_EQ(StrPosNearerA(text, "six", "one"), text);
  EXPECT_EQ(StrPosNearerA(text, "six", nullptr), nullptr);
  EXPECT_EQ(StrPosNearerA(text, "", "three"), text + 8);
  EXPECT_EQ(StrPosNearerA(nullptr, "a", "b"), nullptr);
  const char16_t* wtext = u"one two three";
  EXPECT_EQ(StrPosNearerW(wtext, u"three", u"two"), wtext + 4);
  EXPECT_EQ(StrPosNearerW(wtext, nullptr, u"x"), nullptr);
  EXPECT_EQ(StrPosNearerW(nullptr, u"a", u"b"), nullptr);
}

}  // namespace
}  // namespace zv

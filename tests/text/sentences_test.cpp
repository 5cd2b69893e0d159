/*
 * Tests sentence detection on UTF-16 text: which characters may end a sentence, where a sentence
 * ends or the next one starts, and how a paragraph is split into sentences. As the expected values
 * show, positions in and out are 1-based, with -1 for none. The paragraph splitter is checked
 * against tables with and without an explicit separator, for the masking of short tags, and under
 * a time bound on long runs. The extractor is checked for closing an unterminated tail and for a
 * minimum length, and the last test covers the character-type query for wide and 8-bit input.
 */
#include "runtime/text/sentences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/char_category.h"
#include "platform/char_types.h"
#include "platform/utf16.h"

namespace zv {
namespace {

// Copies the list into a vector so that a whole split can be compared at once.
std::vector<std::u16string> Lines(const platform::TStringList& list) {
  std::vector<std::u16string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

TEST(IsPotentialSentenceTerminator, Table) {
  // The ideographic full stop, the Devanagari danda and the halfwidth ideographic full stop end
  // sentences; the Greek question mark, the inverted question mark and the fullwidth comma do not.
  const std::pair<char16_t, bool> kCases[] = {
      {u'.', true},   {u'!', true},   {u'?', true},    {0x3002, true}, {0x0964, true},
      {0xFF61, true}, {u'a', false},  {u',', false},   {u' ', false},  {0, false},
      {0x037E, false}, {0x00BF, false}, {0xFF0C, false},
  };
  for (auto [c, want] : kCases) EXPECT_EQ(IsPotentialSentenceTerminator(c), want) << int(c);
}

TEST(EndOfSentence, Table) {
  struct Case {
    int32_t start;
    std::u16string text;
    int32_t want;
  };
  // Results are 1-based: the terminator that ends the sentence, or the text length when none does.
  // "...", empty text and a start outside 1 to the length give -1. A dot followed directly by a
  // letter or digit is passed over, so "e.g." ends at 4 and "3.5" at 9.
  const Case kCases[] = {
      {1, u"He left. Then", 8},
      {1, u"...", -1},
      {1, u"No end", 6},
      {1, u"e.g. this", 4},       // not at the first dot: a letter follows it directly
      {1, u"Pi is 3.5", 9},
      {9, u"He left. Then", 13},
      {1, u"\u0928\u092E\u0964 \u0915", 3},  // danda
      {1, u"", -1},
      {0, u"abc", -1},
      {4, u"abc", -1},
      {-5, u"abc", -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(EndOfSentence(c.start, c.text), c.want);
  }
}

TEST(SentenceStarts, FindTheNextCapitalisedStart) {
  // 'C' sits at 1-based 6. When only spaces follow, the result is the length, 6, and a position
  // outside the text is returned unchanged.
  EXPECT_EQ(FirstLetterOrDigitPosAfterSentenceEnd(u"ab.  Cd", 3), 6);
  EXPECT_EQ(FirstLetterOrDigitPosAfterSentenceEnd(u"ab.   ", 3), 6);
  EXPECT_EQ(FirstLetterOrDigitPosAfterSentenceEnd(u"ab", 9), 9);
  EXPECT_EQ(FirstLetterOrDigitPosAfterSentenceEnd(u"ab", 0), 0);

  // 't' at 4 is lower case, so the result is false. At the last character the result is true even
  // for lower case, and positions past the end or 0 give false.
  EXPECT_FALSE(FirstCharAfterSentenceEndUpperCase(u"x. the", 4));
  EXPECT_TRUE(FirstCharAfterSentenceEndUpperCase(u"x. The", 4));
  EXPECT_TRUE(FirstCharAfterSentenceEndUpperCase(u"x. t", 4));  // the last character
  EXPECT_FALSE(FirstCharAfterSentenceEndUpperCase(u"x. t", 5));
  EXPECT_FALSE(FirstCharAfterSentenceEndUpperCase(u"x. t", 0));

  // Leading spaces are skipped to 'T' at 3, and after "it was." the 'S' is at 9. In the third text
  // "then" is passed over as lower case, and the digit '2' at 15 is accepted.
  EXPECT_EQ(FirstValidStartOfSentence(u"  The end", 1), 3);
  EXPECT_EQ(FirstValidStartOfSentence(u"it was. So", 1), 9);
  EXPECT_EQ(FirstValidStartOfSentence(u"it was. then. 2 go", 1), 15);
  // Text with no upper-case or digit start, text with only marks, or a start past the end gives
  // -1.
  EXPECT_EQ(FirstValidStartOfSentence(u"only lower case", 1), -1);
  EXPECT_EQ(FirstValidStartOfSentence(u"...", 1), -1);
  EXPECT_EQ(FirstValidStartOfSentence(u"abc", 7), -1);
}

// One row holds the input, the separator (empty means sentence detection) and the expected pieces.
struct SplitCase {
  std::u16string text;
  std::u16string separator;
  std::vector<std::u16string> want;
};

TEST(SentencesFromParagraph, Table) {
  // A non-empty separator splits plainly, trims each piece and drops empty ones. Otherwise a mark
  // ends a sentence only when a capitalised word follows: the lower-case "it" keeps two sentences
  // together, "3.14" and "e.g. the" do not split, and quotes right after a mark stay with its
  // sentence.
  const SplitCase kCases[] = {
      {u"One.Two.Three", u".", {u"One", u"Two", u"Three"}},
      {u" a ||\t||b\r\n|| ", u"||", {u"a", u"b"}},
      {u"He said 'Go.' Then he went. it was late.", u"",
       {u"He said 'Go.'", u"Then he went. it was late."}},
      {u"Pi is 3.14 exactly. Yes", u"", {u"Pi is 3.14 exactly.", u"Yes"}},
      {u"Hi. A", u"", {u"Hi.", u"A"}},
      {u"See e.g. the note. Done", u"", {u"See e.g. the note.", u"Done"}},
      {u"Why? \"Because.\" Fine!", u"", {u"Why?", u"\"Because.\"", u"Fine!"}},
      {u"Wait... Now", u"", {u"Wait...", u"Now"}},
      {u"\u00A7 One \u00A7 Two", u"", {u"\u00A7 One \u00A7", u"Two"}},
      {u"\u4E00\u4E8C\u3002\u4E09\u56DB\u3002", u"", {u"\u4E00\u4E8C\u3002", u"\u4E09\u56DB\u3002"}},
      {u"No terminator at all", u"", {u"No terminator at all"}},
      {u"   ", u"", {}},
      {u"", u"", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    // 0x0409 is the language argument; the last argument limits the length of the tags that are
    // masked.
    auto list = SentencesFromParagraph(c.text, c.separator, 0x0409, 100);
    EXPECT_EQ(Lines(*list), c.want);
  }
}

// Tags no longer than the last argument are masked before the capital check.
TEST(SentencesFromParagraph, LettersInsideShortTagsDoNotCount) {
  using V = std::vector<std::u16string>;
  // Unmasked, the "i" of the tag is the lower-case word after the dot and keeps the two
  // sentences together.
  EXPECT_EQ(Lines(*SentencesFromParagraph(u"One. <i>Two</i> now.", u"", 0x0409, 10)),
            (V{u"One.", u"<i>Two</i> now."}));
  EXPECT_EQ(Lines(*SentencesFromParagraph(u"One. <i>Two</i> now.", u"", 0x0409, 2)),
            (V{u"One. <i>Two</i> now."}));
  // What follows the mark up to the first space belongs to the sentence.
  EXPECT_EQ(Lines(*SentencesFromParagraph(u"One.<b> Two.", u"", 0x0409, 10)),
            (V{u"One.<b>", u"Two."}));
  // A tag of five characters is masked under a limit of five, not under three.
  EXPECT_EQ(Lines(*SentencesFromParagraph(u"One.<b x> Two.", u"", 0x0409, 3)),
            (V{u"One.<b x> Two."}));
  EXPECT_EQ(Lines(*SentencesFromParagraph(u"One.<b x> Two.", u"", 0x0409, 5)),
            (V{u"One.<b x>", u"Two."}));
  // A "<" without a ">" is no tag.
  EXPECT_EQ(Lines(*SentencesFromParagraph(u"One. <b Two.", u"", 0x0409, 10)),
            (V{u"One. <b Two."}));
}

TEST(SentencesFromParagraph, LongRunsStayLinear) {
  // Many "<" before one ">", and a long run of marks before a lower-case word: both used
  // to cost a rescan per character.
  std::u16string lt(200000, u'<');
  lt += u"> End. Next";
  std::u16string marks = u"A";
  marks += std::u16string(200000, u'!');
  marks += u" tail";
  // Both splits are timed together and must finish within 2000 ms.
  const auto t0 = std::chrono::steady_clock::now();
  auto a = SentencesFromParagraph(lt, u"", 0x0409, 1000000);
  auto b = SentencesFromParagraph(marks, u"", 0x0409, 10);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - t0)
                      .count();
  EXPECT_LT(ms, 2000);
  // The 200000 marks are followed by the lower-case "tail", so nothing splits; the other text
  // splits after "End." before "Next".
  EXPECT_EQ(b->Count(), 1);
  EXPECT_EQ(a->Count(), 2);
}

TEST(SentencesExtractedFromParagraph, Table) {
  struct Case {
    bool close;
    int32_t minimum;
    std::u16string text;
    std::vector<std::u16string> want;
  };
  // With the first argument false, unterminated text such as "third" is dropped; with true it
  // becomes the last sentence. "3.14" does not end a sentence here either.
  const Case kCases[] = {
      {false, 1, u"First one. Second one! third", {u"First one.", u"Second one!"}},
      {true, 1, u"First one. Second one! third", {u"First one.", u"Second one!", u"third"}},
      {true, 1, u"Open sentence", {u"Open sentence"}},
      {false, 1, u"Pi is 3.14 now. Yes.", {u"Pi is 3.14 now.", u"Yes."}},
      // too short to count: the marks are passed over until enough letters were seen
      {false, 3, u"Ab. Cdef. Gh", {u"Ab. Cdef."}},
      {false, 1, u"   ", {}},
      {true, 1, u"", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    auto list = SentencesExtractedFromParagraph(c.close, c.minimum, c.text);
    EXPECT_EQ(Lines(*list), c.want);
  }
}

// The arguments are the wide flag, language, info type, text, length and output; type 1 yields C1
// flags for each unit.
TEST(GetStringTypeExNT2000, WideAndEightBit) {
  uint16_t t[3] = {};
  ASSERT_TRUE(GetStringTypeExNT2000(true, 0x0409, 1, u"a1.", 3, t));
  EXPECT_NE(t[0] & platform::C1_LOWER, 0);
  EXPECT_NE(t[1] & platform::C1_DIGIT, 0);
  EXPECT_NE(t[2] & platform::C1_PUNCT, 0);
  // C1 is capital alpha in Greek 1253; the byte is read in the language's code page.
  ASSERT_TRUE(GetStringTypeExNT2000(false, 0x0408, 1, "\xC1", 1, t));
  EXPECT_NE(t[0] & platform::C1_UPPER, 0);
  // Info type 4, null text and a negative length each make the call return false.
  EXPECT_FALSE(GetStringTypeExNT2000(true, 0x0409, 4, u"a", 1, t));
  EXPECT_FALSE(GetStringTypeExNT2000(true, 0x0409, 1, nullptr, 1, t));
  EXPECT_FALSE(GetStringTypeExNT2000(true, 0x0409, 1, u"a", -1, t));
}

}  // namespace
}  // namespace zv

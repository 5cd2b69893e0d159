/*
 * Checks the word-list and n-gram builders, the word counter, the bag-of-words comparison and the
 * file-pair type and token comparison, mostly through tables of cases. ItemsOf turns each returned
 * string list into pairs of UTF-8 text and the integer stored with each entry, so a whole list is
 * compared at once, order included. The TypeAndTokenFiles fixture rewrites two files in a scratch
 * directory before each comparison and keeps the differing words in a member string.
 */
#include "runtime/text/word_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/utf16.h"
#include "runtime/text/word_counter.h"
#include "tests/support/scratch_dir.h"

namespace zv {
namespace {

using Items = std::vector<std::pair<std::string, intptr_t>>;

// The integer stored as each entry's object holds the count, as the expected items show. Order is
// kept, so every comparison also checks how the list was sorted.
Items ItemsOf(const platform::TStringList& list) {
  Items out;
  for (int i = 0; i < list.Count(); ++i) out.emplace_back(Utf16ToUtf8(list[i]), list.Objects(i));
  return out;
}

// With by_freq false the expected items are alphabetical. With true they are by falling count, and
// the rows break ties alphabetically.
struct WordListCase {
  const char* text;
  int32_t min_length;
  bool by_freq;
  Items expected;
};

TEST(SimpleWordListOfTxt, CountsWordsIgnoringCaseInFirstSpelling) {
  // min_length is inclusive: "The the" keeps "The" with a minimum of 3 and drops it with 4. The
  // spelling listed is the first one met, so "dog Dog DOG" is listed as "dog" with 3.
  const WordListCase cases[] = {
      {"the cat and the dog", 1, false, {{"and", 1}, {"cat", 1}, {"dog", 1}, {"the", 2}}},
      {"the cat and the dog", 1, true, {{"the", 2}, {"and", 1}, {"cat", 1}, {"dog", 1}}},
      {"the cat", 4, false, {}},
      {"The the", 4, false, {}},
      {"The the", 3, false, {{"The", 2}}},
      {"dog Dog DOG cat", 1, true, {{"dog", 3}, {"cat", 1}}},
      // Final and medial sigma fold alike.
      {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3 \xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82", 1, false, {{"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", 2}}},
      // Punctuation, an underscore and symbols separate; digits belong to words.
      {"x_y x+y 2024, 2024!", 1, true, {{"2024", 2}, {"x", 2}, {"y", 2}}},
      // Devanagari: the vowel signs and virama after a letter stay in the word.
      {"\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80 \xE0\xA4\xAD\xE0\xA4\xBE\xE0\xA4\xB7\xE0\xA4\xBE", 1, false,
       {{"\xE0\xA4\xAD\xE0\xA4\xBE\xE0\xA4\xB7\xE0\xA4\xBE", 1}, {"\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80", 1}}},
      // Supplementary letters (Gothic) are letters, in one word.
      {"\xF0\x90\x8C\xB0\xF0\x90\x8C\xB1 \xF0\x90\x8C\xB0\xF0\x90\x8C\xB1", 1, false, {{"\xF0\x90\x8C\xB0\xF0\x90\x8C\xB1", 2}}},
      // A mark with no letter before it is no word; a lone surrogate separates.
      {"\xCC\x81 a", 1, false, {{"a", 1}}},
      {"", 1, false, {}},
  };
  for (const WordListCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto list = SimpleWordListOfTxt(Utf8ToUtf16(c.text), c.min_length, c.by_freq);
    EXPECT_EQ(ItemsOf(*list), c.expected);
    // A list built by frequency must report itself as not sorted; an alphabetical one reports
    // sorted.
    EXPECT_EQ(list->Sorted(), !c.by_freq);
  }
}

TEST(SimpleWordListOfTxt, LoneSurrogateEndsAWord) {
  // The literal is split in two so that "cd" is not read as more hex digits of the escape; the
  // unpaired unit then splits the text into two words.
  const UnicodeString text = u"ab\xD800" u"cd";
  const auto list = SimpleWordListOfTxt(text, 1, false);
  EXPECT_EQ(ItemsOf(*list), (Items{{"ab", 1}, {"cd", 1}}));
}

TEST(WordCounter, KeepsFirstSpellingAndCountsTokens) {
  WordCounter counter;
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i < 5000; ++i) counter.Add(Utf8ToUtf16((i % 2 ? "Word" : "wORD") + std::to_string(i)));
  EXPECT_EQ(counter.Distinct(), 5000u);
  EXPECT_EQ(counter.Tokens(), 15000);
  EXPECT_EQ(counter.CountOf(u"WORD17"), 3);
  // Find ignores case and returns an index. Spelling at that index is the first form added,
  // "Word17", because 17 is odd.
  EXPECT_EQ(counter.Spelling(static_cast<size_t>(counter.Find(u"word17"))), u"Word17");
  // i only reaches 4999, so "word5000" was never added: count 0 and index -1.
  EXPECT_EQ(counter.CountOf(u"word5000"), 0);
  EXPECT_EQ(counter.Find(u"word5000"), -1);
  const auto order = counter.ByFrequency();
  EXPECT_EQ(counter.Spelling(order[0]), u"Word1");  // all tie: code-unit order, "W" before "w"
}

struct NGramCase {
  const char16_t* text;
  int32_t n;
  Items expected;  // alphabetical
};

TEST(SimpleNGramListOfTxt, WindowsRespectPunctuationAndTags) {
  // A sentence end breaks a window even after a space, but a comma does not. Hyphens, CR LF, tabs
  // and tags separate words without breaking. An n of 0 or less, or larger than the number of
  // words, gives an empty list.
  const NGramCase cases[] = {
      {u"a b c", 2, {{"a b", 1}, {"b c", 1}}},
      {u"a b. c d", 2, {{"a b", 1}, {"c d", 1}}},
      {u"a b . c d", 2, {{"a b", 1}, {"c d", 1}}},  // a sentence end after a space still breaks
      {u"a b, c", 2, {{"a b", 1}, {"b c", 1}}},
      {u"well-known fact", 2, {{"known fact", 1}, {"well known", 1}}},
      {u"a\r\nb\tc", 2, {{"a b", 1}, {"b c", 1}}},
      {u"a<tag>b <p>c", 2, {{"a b", 1}, {"b c", 1}}},
      {u"A B a b", 2, {{"A B", 2}, {"B a", 1}}},
      {u"a b c d", 3, {{"a b c", 1}, {"b c d", 1}}},
      {u"a<tag-name>b", 2, {{"a b", 1}}},
      {u"a b a", 1, {{"a", 2}, {"b", 1}}},
      {u"a b c", 0, {}},
      {u"a b c", -3, {}},
      {u"a b", 3, {}},
      // A "<" that is no tag skips to the next spacing once the longest tag is passed.
      {u"a <bcdefghijkl e f", 2, {{"a e", 1}, {"e f", 1}}},
      // ... or to the end of the text.
      {u"x y <abcdef", 2, {{"x y", 1}}},
      {u"\u0928\u092E\u0938\u094D\u0924\u0947 \u0926\u0941\u0928\u093F\u092F\u093E", 2,
       {{"\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87 "
         "\xE0\xA4\xA6\xE0\xA5\x81\xE0\xA4\xA8\xE0\xA4\xBF\xE0\xA4\xAF\xE0\xA4\xBE", 1}}},
  };
  for (const NGramCase& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    const auto list = SimpleNGramListOfTxt(c.text, c.n, 10, false);
    EXPECT_EQ(ItemsOf(*list), c.expected);
  }
}

TEST(SimpleNGramListOfTxt, ProgressReportsEachNewNGram) {
  std::vector<int32_t> seen;
  // The lambda captures nothing, so the vector goes in as the context pointer and is cast back
  // inside on each call.
  TTellCountEvent progress{[](void* ctx, int32_t p) { static_cast<std::vector<int32_t>*>(ctx)->push_back(p); },
                           &seen};
  const auto list = SimpleNGramListOfTxt(u"a b a b c", 2, 10, true, progress);
  EXPECT_EQ(ItemsOf(*list), (Items{{"a b", 2}, {"b a", 1}, {"b c", 1}}));
  // Three distinct bigrams give three reports, and the last report is 100.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen.back(), 100);
}

TEST(BagOfWordsSimilar, FindsFirstWordBeyondTheLargestDifference) {
  TFreqDifference d;
  // "a" occurs 3 times against 1, a gap greater than the allowed 1, so it is reported upper-cased
  // with both counts. "b" has no gap.
  BagOfWordsSimilar(u"a a a b", u"a b", 1, d, 1, 1);
  EXPECT_EQ(d.wd, u"A");
  EXPECT_EQ(d.first_text_freq, 3);
  EXPECT_EQ(d.second_text_freq, 1);

  TFreqDifference none{7, 8, u"old"};
  // When 2 is allowed no word differs by more, so wd is cleared while both counts keep their
  // earlier 7 and 8.
  BagOfWordsSimilar(u"a a a b", u"a b", 2, none, 1, 1);
  EXPECT_EQ(none.wd, u"");
  EXPECT_EQ(none.first_text_freq, 7);
  EXPECT_EQ(none.second_text_freq, 8);

  // The walk passes over words below the minimum frequency and counts absent words as 0.
  TFreqDifference rare;
  BagOfWordsSimilar(u"x y y y", u"x", 0, rare, 1, 2);
  EXPECT_EQ(rare.wd, u"Y");
  EXPECT_EQ(rare.first_text_freq, 3);
  EXPECT_EQ(rare.second_text_freq, 0);

  TFreqDifference empty;
  BagOfWordsSimilar(u"", u"", 0, empty, 1, 1);
  EXPECT_EQ(empty.wd, u"");
}

class TypeAndTokenFiles : public ::testing::Test {
 protected:
  // Each call overwrites both files, so one test can run several comparisons. '<' and '>' mark the
  // tags that are removed before comparing.
  TTypeAndTokenDifference Compare(const std::string& a, const std::string& b, int32_t threshold) {
    dir.Write("1.txt", a);
    dir.Write("2.txt", b);
    return TypeAndTokenDifferences2Files(dir.UPath("1.txt"), dir.UPath("2.txt"), u'<', u'>', threshold, 20,
                                         different);
  }
  zv::testing::ScratchDir dir;
  // Receives the differing words of the last comparison.
  UnicodeString different;
};

TEST_F(TypeAndTokenFiles, IdenticalAndThresholdZero) {
  auto r = Compare("one two <b>three", "one two three", 10);  // identical once tags are gone
  EXPECT_EQ(r.types, 0);
  EXPECT_EQ(r.tokens, 0);
  // A threshold of 0 accepts no difference, so both results are -1.
  r = Compare("one two", "one three", 0);
  EXPECT_EQ(r.types, -1);
  EXPECT_EQ(r.tokens, -1);
  // Two empty files count as identical, so the result is 0 even at threshold 0.
  r = Compare("", "", 0);
  EXPECT_EQ(r.types, 0);
}

TEST_F(TypeAndTokenFiles, CountsTypesAndTokensThatDiffer) {
  // "d" and "e" are the two differing types, each occurring once. Only "e", the word of the second
  // file, ends up in different.
  auto r = Compare("a b c d", "a b c e", 50);
  EXPECT_EQ(r.types, 2);
  EXPECT_EQ(r.tokens, 2);
  EXPECT_EQ(different, u"e");
  // Too far apart for a threshold of 10.
  r = Compare("a b c d", "a b c e", 10);
  EXPECT_EQ(r.types, -1);
  // Texts without words but not identical: no division by zero.
  r = Compare("...", "!!!", 50);
  EXPECT_EQ(r.types, 0);
  EXPECT_EQ(r.tokens, 0);
}

TEST_F(TypeAndTokenFiles, MissingFileIsNoMatch) {
  // A file that cannot be read gives -1 for both, the same result as texts too far apart.
  dir.Write("1.txt", "");
  const auto r = TypeAndTokenDifferences2Files(dir.UPath("1.txt"), dir.UPath("absent.txt"), u'<', u'>', 10, 20,
                                               different);
  EXPECT_EQ(r.types, -1);
  EXPECT_EQ(r.tokens, -1);
}

}  // namespace
}  // namespace zv

/*
 * Tests the per-character class buffer and the code around it. FillBufferDetailsW and
 * FillBufferDetailsA write one uint16_t of bd_ flags per character. HandleMiddleChars and
 * HandleMiddleCharsInNumbers then rewrite the class of separators according to their neighbours.
 * Further tests cover the small buffer utilities and the sorted sentence-terminator tables.
 * SectionCounters is checked as well: it counts words, sentences and headings from markers, calls
 * the sentence-end callback, and writes its totals back into a TSearchStatsRec.
 */
#include "runtime/search/character_classes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/search/text_sections.h"
#include "runtime/text/sentence_terminators.h"

namespace zv {
namespace {

// The buffer has two zeroed entries past the end of the text.
std::vector<uint16_t> DetailsOf(const std::u16string& text) {
  std::vector<uint16_t> details(text.size() + 2, 0);
  FillBufferDetailsW(text.data(), static_cast<int32_t>(text.size()), details.data());
  return details;
}

struct MiddleCase {
  const char* name;
  std::u16string text;
  std::u16string allowables;
  bool allow_right;
  bool allow_left;
  int32_t index;      // the character whose class is checked
  // The index points at the allowable character whose class is checked.
  uint16_t expected;  // 0: unchanged
};

TEST(HandleMiddleChars, JoinsAllowablesByTheirNeighbours) {
  const MiddleCase cases[] = {
      {"apostrophe inside a word", u"don't", u"'", false, false, 3, bd_joins_word},
      {"apostrophe first stays", u"'tis", u"'", false, false, 0, 0},
      {"final apostrophe needs allow-right", u"dogs' x", u"'", false, false, 4, 0},
      {"final apostrophe with allow-right", u"dogs' x", u"'", true, false, 4, bd_joins_word},
      {"leading apostrophe with allow-left", u"x 'tis", u"'", false, true, 2, bd_joins_word},
      {"letter then digit: digit decides", u"a-1", u"-", false, false, 1, bd_joins_number},
      {"digit then letter: left digit decides", u"1-a", u"-", false, false, 1, bd_joins_number},
      {"space neighbour refuses", u"a - b", u"-", false, false, 2, 0},
      {"last character never examined", u"ab'", u"'", true, true, 2, 0},
      // The first allowable's new class lets the second join; the other order does not.
      {"earlier allowable feeds later", u"x'-y", u"'-", true, false, 2, bd_joins_word},
      {"later allowable cannot feed earlier", u"x'-y", u"-'", true, false, 2, 0},
  };
  // In the "earlier allowable feeds later" case, the apostrophe at index 1 joins first through
  // allow-right. The hyphen then sees a joined left neighbour and "y" on its right, so it joins
  // too. In the reversed order the hyphen is examined before the apostrophe has joined, and it is
  // not examined again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto details = DetailsOf(c.text);
    const uint16_t before = details[c.index];
    HandleMiddleChars(c.text.data(), details.data(), c.allowables.data(),
                      static_cast<int32_t>(c.allowables.size()),
                      static_cast<int32_t>(c.text.size()), true, c.allow_right, c.allow_left);
    // When no change is expected, the class must equal the one FillBufferDetailsW gave.
    EXPECT_EQ(details[c.index], c.expected == 0 ? before : c.expected);
  }
}

TEST(HandleMiddleChars, StepsOverMarkupAndRefusesMarkers) {
  std::u16string text = u"do<b>'t";
  auto details = DetailsOf(text);
  // Entries 2..4 hold "<b>". Flagging them as markup lets the apostrophe find "o" as its left
  // neighbour.
  for (int i = 2; i <= 4; ++i) details[i] |= bd_in_markup;
  HandleMiddleChars(text.data(), details.data(), u"'", 1, 7, true, false, false);
  EXPECT_EQ(details[5], bd_joins_word);

  text = u"do.'t";
  details = DetailsOf(text);
  // A sentence-end marker entry in place of the left neighbour keeps the apostrophe from joining.
  details[2] = MarkerEntry(bd_sentence_end);
  HandleMiddleChars(text.data(), details.data(), u"'", 1, 5, true, false, false);
  EXPECT_NE(details[3], bd_joins_word);
}

TEST(HandleMiddleChars, EightBitBufferMatchesBytes) {
  std::string text = "don't";
  std::vector<uint16_t> details(text.size() + 2, 0);
  FillBufferDetailsA(text.data(), 5, 1252, details.data());
  // Passing false selects 8-bit text, which must give the same class as the wide "don't".
  HandleMiddleChars(text.data(), details.data(), u"'", 1, 5, false, false, false);
  EXPECT_EQ(details[3], bd_joins_word);
}

TEST(HandleMiddleCharsInNumbers, JoinsSeparatorsBetweenDigits) {
  struct Case {
    std::u16string text;
    bool spaces;
    std::vector<int> joined;  // indexes that must become number characters
    std::vector<int> kept;    // indexes that must keep their class
  };
  // Only a separator with a digit on both sides joins, as the comma at 1 and the dot at 5 do. A
  // blank joins only when spaces are allowed. "12. 5" joins neither its dot nor its blank, and a
  // letter neighbour or "×" leaves the class as it was.
  const Case cases[] = {
      {u"1,000.50", false, {1, 5}, {}},
      {u"3\u00B714", false, {1}, {}},
      {u"12 345", false, {}, {2}},
      {u"12 345", true, {2}, {}},
      {u"12. 5", true, {}, {2, 3}},
      {u"a.5", false, {}, {1}},
      {u"1\u00D72", false, {}, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    auto details = DetailsOf(c.text);
    const auto before = details;
    HandleMiddleCharsInNumbers(true, c.spaces, c.text.data(), details.data(),
                               static_cast<int32_t>(c.text.size()));
    for (int i : c.joined) EXPECT_EQ(details[i], bd_joins_number) << i;
    for (int i : c.kept) EXPECT_EQ(details[i], before[i]) << i;
  }
}

TEST(FillBufferDetails, ClassesFromThePlatformForBothWidths) {
  auto wide = DetailsOf(u"a1 .");
  EXPECT_TRUE(wide[0] & bd_alpha);
  EXPECT_TRUE(wide[0] & bd_lower);
  EXPECT_TRUE(wide[1] & bd_digit);
  EXPECT_TRUE(wide[2] & bd_space);
  EXPECT_TRUE(wide[3] & bd_punct);
  const char narrow[] = "\xE9\xC9";  // e acute, E acute in code page 1252
  uint16_t details[4] = {};
  FillBufferDetailsA(narrow, 2, 1252, details);
  EXPECT_EQ(details[0] & (bd_alpha | bd_lower), bd_alpha | bd_lower);
  EXPECT_EQ(details[1] & (bd_alpha | bd_upper), bd_alpha | bd_upper);
}

TEST(SmallBufferUtilities, ScanRemoveReplace) {
  const int32_t values[] = {5, 7, 9, 7};
  // As the calls return: a match at the second entry gives 2, while a value not among the entries,
  // or an empty range, gives the searched value back.
  EXPECT_EQ(ScanForInt(7, values, 4), 2);
  EXPECT_EQ(ScanForInt(8, values, 4), 8);
  EXPECT_EQ(ScanForInt(5, values, 0), 5);

  char a[] = "a-b-c#";
  // Only the first 5 bytes are scanned. Two hyphens go, the new length 3 is returned, and the
  // terminator is written at index 3.
  EXPECT_EQ(RemoveCharA(a, '-', 5), 3);
  EXPECT_STREQ(a, "abc");
  // Nothing removed: the byte after the length stays as it was.
  char b[] = "abc#";
  // When nothing is removed, the byte just past the length is left untouched.
  EXPECT_EQ(RemoveCharA(b, '-', 3), 3);
  EXPECT_EQ(b[3], '#');

  char16_t w[] = u"xyxz!";
  EXPECT_EQ(RemoveCharW(w, u'x', 4), 2);
  EXPECT_EQ(std::u16string(w), u"yz");
  char16_t untouched[] = u"yz!";
  RemoveCharW(untouched, u'x', 2);
  EXPECT_EQ(untouched[2], u'!');

  char16_t r[] = u"a.b.c";
  ReplaceChar1ByChar2W(r, u'.', u' ', 4);
  EXPECT_EQ(std::u16string(r), u"a b c");
}

TEST(SentenceTerminators, TablesAreSortedAndAnswerMembership) {
  // Each table must be strictly increasing, which also rules out duplicate entries.
  EXPECT_EQ(other_sent_terminators.size(), 63u);
  EXPECT_EQ(punct_not_ending_sent.size(), 276u);
  for (size_t i = 1; i < other_sent_terminators.size(); ++i)
    EXPECT_LT(other_sent_terminators[i - 1], other_sent_terminators[i]);
  for (size_t i = 1; i < punct_not_ending_sent.size(); ++i)
    EXPECT_LT(punct_not_ending_sent[i - 1], punct_not_ending_sent[i]);
  EXPECT_TRUE(InSentenceTable(basic_sent_terminators, u'.'));
  EXPECT_FALSE(InSentenceTable(basic_sent_terminators, u','));
  EXPECT_TRUE(InSentenceTable(other_sent_terminators, u'\u3002'));
  EXPECT_TRUE(InSentenceTable(other_sent_terminators, u'\uFF61'));
  EXPECT_TRUE(InSentenceTable(punct_not_ending_sent, u'\u3001'));
  EXPECT_FALSE(InSentenceTable(punct_not_ending_sent, u'\u3002'));
}

// Records each call of the sentence-end callback as (number, ends_at).
struct Ended {
  std::vector<std::pair<int32_t, int32_t>> calls;
  void On(int32_t number, int32_t ends_at) { calls.emplace_back(number, ends_at); }
};

TEST(SectionCounters, StartMarkersEndTheSectionOnlyWithoutEndMarkers) {
  Ended ended;
  // The callback is global. It is reset at 665, before the ASSERT, so that a failing assertion
  // cannot return early and leave it bound to a dead local.
  HandleSentenceEndProc = BindMember<&Ended::On>(&ended);
  TSearchStatsRec stats{};
  stats.number[sentence_stats] = 3;
  stats.position[sentence_stats] = 7;

  SectionCounters without_ends(stats, false, false, false, false, false);
  // Without end markers, a start marker closes the current sentence. The callback receives (3, 7),
  // the number then advances to 4 and the position restarts at 1.
  without_ends.Marker(bd_sentence_start);
  EXPECT_EQ(without_ends.number[sentence_stats], 4);
  EXPECT_EQ(without_ends.position[sentence_stats], 1);

  SectionCounters with_ends(stats, false, true, false, false, false);
  // With end markers, a start marker leaves the count alone, and only the end marker advances it.
  // Together the two counters make the two recorded calls.
  with_ends.Marker(bd_sentence_start);
  EXPECT_EQ(with_ends.number[sentence_stats], 3);
  with_ends.Marker(bd_sentence_end);
  EXPECT_EQ(with_ends.number[sentence_stats], 4);
  ResetTextSectionProcs();
  ASSERT_EQ(ended.calls.size(), 2u);
  EXPECT_EQ(ended.calls[0], std::make_pair(3, 7));
}

TEST(SectionCounters, HeadingsAndWritingBack) {
  TSearchStatsRec stats{};
  stats.position[word_stats] = 99;
  SectionCounters c(stats, false, false, false, false, false);
  // Words outside a heading leave the heading position unchanged.
  c.Words(2);
  EXPECT_EQ(c.position[heading_stats], 0);  // not in a heading
  c.Marker(bd_heading_start);               // no end markers: closes at once
  EXPECT_FALSE(c.in_heading);
  // The fifth flag makes headings wait for their end marker, so words counted inside the heading
  // advance its position.
  SectionCounters h(stats, false, false, false, true, false);
  h.Marker(bd_heading_start);
  EXPECT_TRUE(h.in_heading);
  h.Words(3);
  EXPECT_EQ(h.position[heading_stats], 3);
  h.Marker(bd_heading_end);
  EXPECT_FALSE(h.in_heading);
  EXPECT_EQ(h.number[heading_stats], 1);

  bool heading = true;
  // WriteBack copies the counters into stats and clears the caller's flag, since h is no longer
  // inside a heading. stats.position[word_stats] keeps its 99.
  h.WriteBack(stats, heading);
  EXPECT_FALSE(heading);
  EXPECT_EQ(stats.number[word_stats], 3);
  EXPECT_EQ(stats.position[sentence_stats], 3);
  EXPECT_EQ(stats.out_of[sentence_stats], 3);
  EXPECT_EQ(stats.position[word_stats], 99);  // never written
}

}  // namespace
}  // namespace zv

/*
 * Checks the repeated-stretch search, the splitter that cuts text into prefixed chunks at marks,
 * the case-insensitive occurrence list, and the file-loading sentence counter built on that list.
 * RepeatedXCharChunks results are flattened into (text, count, position) tuples and compared
 * whole, including against a brute-force search over seeded random texts. The occurrence-list test
 * runs adds, sorts, deletes and lookups as one sequence, so later expectations depend on the
 * earlier steps. The TRepeatedChunks tests load files from a scratch folder in order, because file
 * indexes come from load order, and they record progress values through callbacks.
 */
#include "runtime/text/repeated_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/exception.h"
#include "platform/utf16.h"
#include "tests/support/scratch_dir.h"

namespace zv {
namespace {

using Chunk = std::tuple<UnicodeString, int32_t, int32_t>;  // text, count, position

// Turns a list into tuples so that one EXPECT_EQ compares every item's text, count (long0) and
// position (long1) in list order.
std::vector<Chunk> ChunksOf(const TStringListWith2LongintList& list) {
  std::vector<Chunk> out;
  for (int i = 0; i < list.Count(); ++i) out.emplace_back(list[i], list.GetOne(i).long0, list.GetOne(i).long1);
  return out;
}

// 150 characters that occur nowhere else in a text made of their copies.
UnicodeString Block(char16_t seed) {
  UnicodeString s;
  // Each step moves seven letters on, modulo 26, so with seed 0 the block starts a, h, o, v, c.
  for (int i = 0; i < 150; ++i) s.push_back(static_cast<char16_t>(u'a' + (seed + i * 7) % 26));
  return s;
}

TEST(RepeatedXCharChunks, CountsLaterOccurrencesAndRemovesRareOnes) {
  const UnicodeString s = Block(0);
  // With length 150 over 450 units, stretches start only at 0 and 150, because a stretch needs at
  // least one unit after it (300 + 1 + 150 > 450). The first stretch is found twice later, first
  // at 1-based 151; the second is found once, at 301.
  auto list = RepeatedXCharChunks(150, 1, 1000, {}, s + s + s);
  EXPECT_EQ(ChunksOf(*list), (std::vector<Chunk>{{s, 2, 151}, {s, 1, 301}}));
  // Raising the minimum frequency to 2 drops the item found only once.
  list = RepeatedXCharChunks(150, 2, 1000, {}, s + s + s);
  EXPECT_EQ(ChunksOf(*list), (std::vector<Chunk>{{s, 2, 151}}));
  // A single item below the minimum frequency goes too.
  list = RepeatedXCharChunks(150, 2, 1000, {}, s + s + u"x");
  // Over s + s + "x" (301 units), the first stretch is found once, which is below 2. The second,
  // at 150, has no later copy at all.
  EXPECT_EQ(list->Count(), 0);
}

TEST(RepeatedXCharChunks, ShortOrNoStretchesFindNothing) {
  const UnicodeString s = Block(3);
  // A stretch must keep more than 100 units after trimming, so zero, negative and short lengths
  // find nothing, even in repeated text.
  for (const int32_t length : {0, -5, 50, 100}) {
    SCOPED_TRACE(length);
    EXPECT_EQ(RepeatedXCharChunks(length, 1, 1000, {}, s + s + s + s)->Count(), 0);
  }
  EXPECT_EQ(RepeatedXCharChunks(150, 1, 1000, {}, u"")->Count(), 0);
}

TEST(RepeatedXCharChunks, OverlappingOccurrencesAndTrimmedStretches) {
  // Stretches of 101 start at 0, 101 and 202. Later copies of the first may overlap it and can
  // start at any 0-based place from 101 to 299, which gives 199, the first at 1-based 102. This
  // item sorts first, ahead of the 98 found for the stretch at 101.
  const auto list = RepeatedXCharChunks(101, 1, 1000, {}, UnicodeString(400, u'a'));
  ASSERT_GE(list->Count(), 1);
  EXPECT_EQ(ChunksOf(*list)[0], Chunk(UnicodeString(101, u'a'), 199, 102));

  // Spaces at a stretch's ends are trimmed; 101 letters remain, which is long enough.
  UnicodeString t = u"  " + Block(1).substr(0, 101) + u"  ";
  // Each t is 105 units. The stretch at 0 trims to units 2 to 102, and its one later copy begins
  // at 0-based 107, so its position is 108. The stretch at 105 has nothing after it, and a stretch
  // at 210 would need 316 units.
  const auto trimmed = RepeatedXCharChunks(105, 1, 1000, {}, t + t + u"!");
  ASSERT_EQ(trimmed->Count(), 1);
  EXPECT_EQ(ChunksOf(*trimmed)[0], Chunk(Block(1).substr(0, 101), 1, 108));
}

TEST(RepeatedXCharChunks, StopsCountingOnceEnoughItemsRepeat) {
  const UnicodeString s = Block(5);
  // Five copies give stretches at 0, 150, 300 and 450, whose plain counts would be 4, 3, 2 and 1.
  // With the third argument 1 the counting stops early, and only the first stretch keeps more than
  // one.
  const auto list = RepeatedXCharChunks(150, 1, 1, {}, s + s + s + s + s);
  std::vector<int32_t> counts;
  for (const Chunk& c : ChunksOf(*list)) counts.push_back(std::get<1>(c));
  EXPECT_EQ(counts, (std::vector<int32_t>{2, 1, 1, 1}));
}

// The rolling hash against a plain search of every stretch.
TEST(RepeatedXCharChunks, AgreesWithPlainSearch) {
  // The seed is fixed, so each of the 20 rounds builds the same text on every run.
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    UnicodeString text;
    const UnicodeString pieces[] = {Block(1).substr(0, 60), Block(2).substr(0, 45), u" ", u"ab"};
    while (text.size() < 3000) text += pieces[rng() % 4];
    // Lengths run from 101 to 160, so a stretch can still exceed the 100-unit floor after
    // trimming.
    const int32_t length = 101 + static_cast<int32_t>(rng() % 60);
    std::vector<Chunk> expected;
    // Mirrors the search: stretches start at multiples of the length and are taken only while at
    // least one unit still follows them.
    for (size_t pos = 0; pos + 1 + length <= text.size(); pos += length) {
      size_t a = pos, b = pos + length;
      while (a < b && text[a] <= u' ') ++a;
      while (b > a && text[b - 1] <= u' ') --b;
      // Trimming drops units at or below a space from both ends, and what remains must be longer
      // than 100.
      if (b - a <= 100) continue;
      const UnicodeString stretch = text.substr(a, b - a);
      int32_t count = 0, first = 0;
      // The search starts after the stretch itself and resumes one unit after each hit, so
      // overlapping copies count; the first hit is stored 1-based.
      for (size_t f = text.find(stretch, b); f != UnicodeString::npos; f = text.find(stretch, f + 1))
        if (count++ == 0) first = static_cast<int32_t>(f + 1);
      if (count > 0) expected.emplace_back(stretch, count, first);
    }
    // Expected order is higher count first, then earlier first position; the stable sort keeps
    // stretch order for full ties.
    std::stable_sort(expected.begin(), expected.end(), [](const Chunk& x, const Chunk& y) {
      return std::get<1>(x) != std::get<1>(y) ? std::get<1>(x) > std::get<1>(y) : std::get<2>(x) < std::get<2>(y);
    });
    SCOPED_TRACE(round);
    // A limit of 1 << 30 keeps the early stop controlled by the third argument from applying here.
    EXPECT_EQ(ChunksOf(*RepeatedXCharChunks(length, 1, 1 << 30, {}, text)), expected);
  }
}

TEST(StringInNCharacterChunks, CutsAtMarksOnceLongEnough) {
  struct Case {
    const char16_t* text;
    const char16_t* prefix;
    const char16_t* mark;
    int32_t min_length;
    const char16_t* expected;
  } const cases[] = {
      {u"ab.cd.ef", u">", u".", 2, u">ab.\r\n>cd.\r\n>ef"},
      {u"a.b.cd.e", u"", u".", 2, u"a.b.\r\ncd.\r\ne"},
      {u"a.b", u"", u".", 0, u"a.\r\nb"},
      {u"ab.", u"-", u".", 1, u"-ab.\r\n-"},
      {u"no marks", u"-", u".", 1, u"-no marks"},
      {u"ab.cd", u"-", u"", 1, u""},
  };
  // In the second case "a." is not enough for a minimum of 2, so the cut waits for the next mark
  // and gives "a.b.". Each chunk gets the prefix and chunks are joined with CRLF. A mark at the
  // very end still opens an empty prefixed chunk, and an empty mark gives an empty result.
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(StringInNCharacterChunks(c.text, c.prefix, c.mark, c.min_length), c.expected);
  }
}

// Reads the i-th pair of an occurrence list: long0 is the file and long1 the summed frequency.
T2_longint_rec Pair(const TListOfOccurrences* l, int i) { return l->GetADouble(i); }

TEST(TStringlistWithListOfOccurrences, AddsPerFileIgnoringCase) {
  TStringlistWithListOfOccurrences list;
  // The arguments are text, file and frequency, and the return is the item's index.
  EXPECT_EQ(list.AddOrIncOneByFreq(u"The end.", 3, 2), 0);
  // Matching ignores case, so the same file's pair adds 2 + 5 = 7, and the item keeps the spelling
  // added first.
  EXPECT_EQ(list.AddOrIncOneByFreq(u"THE END.", 3, 5), 0);
  ASSERT_EQ(list.GetAListOfOccurrences(0)->Count(), 1);
  EXPECT_EQ(Pair(list.GetAListOfOccurrences(0), 0).long0, 3);
  EXPECT_EQ(Pair(list.GetAListOfOccurrences(0), 0).long1, 7);
  EXPECT_EQ(list[0], u"The end.");
  // Repeateds stays 0 while the text has occurred in only one file.
  EXPECT_EQ(list.Repeateds(), 0);

  list.AddOrIncOneByFreq(u"Other.", 1, 1);
  list.AddOrIncOneByFreq(u"the end.", 0, 1);
  list.AddOrIncOneByFreq(u"Third.", 2, 9);
  // "The end." now has pairs for files 3 and 0, which makes it the only repeated item.
  EXPECT_EQ(list.Repeateds(), 1);
  // The totals are 9 for Third, 7 + 1 = 8 for The end, and 1 for Other.
  list.SortAllOccurrencesFreqDescending();
  EXPECT_EQ(list[0], u"Third.");
  EXPECT_EQ(list[1], u"The end.");
  EXPECT_EQ(list[2], u"Other.");
  // "The end.", first added for file 3, comes after the items for files 1 and 2, even though it
  // also has a pair for file 0.
  list.SortAllOccurrencesFileAscending();
  EXPECT_EQ(list[0], u"Other.");
  EXPECT_EQ(list[1], u"Third.");
  EXPECT_EQ(list[2], u"The end.");
  // Lookups follow the items after sorting and deleting.
  list.Delete(0);
  // Lookup by text also ignores case.
  EXPECT_EQ(list.IndexOfText(u"THIRD."), 0);
  // Adding for a new file appends a third pair rather than changing an existing sum.
  EXPECT_EQ(list.AddOrIncOneByFreq(u"the END.", 4, 1), 1);
  EXPECT_EQ(list.GetAListOfOccurrences(1)->Count(), 3);
  // An index past the end gives nullptr rather than throwing.
  EXPECT_EQ(list.GetAListOfOccurrences(5), nullptr);
  list.Delete(7);  // out of range: nothing happens
  EXPECT_EQ(list.Count(), 2);
}

TEST(TRepeatedChunks, SentencesRepeatedAcrossTwoFiles) {
  zv::testing::ScratchDir dir;
  // a.txt has LF endings and contains "The cat sat." three times; b.txt has CRLF endings, a tag,
  // and "Birds fly high." twice.
  dir.Write("a.txt", "The cat sat. The cat sat.\nA dog ran.\nThe cat sat.\n");
  dir.Write("b.txt", "Birds fly <b>high</b>.\r\nThe cat sat. Birds fly high. The cat sat.");
  TRepeatedChunks chunks;
  std::vector<int32_t> overall, totals;
  // Collects each value passed to a progress callback into the vector given as context.
  auto recorder = [](void* ctx, int32_t v) { static_cast<std::vector<int32_t>*>(ctx)->push_back(v); };
  chunks.SetSettings(false, 20, 2, 3, {}, {recorder, &overall}, {recorder, &totals});
  // LoadATextFile returns the new file's index in load order.
  EXPECT_EQ(chunks.LoadATextFile(dir.UPath("a.txt")), 0);
  chunks.AddToRepeatedSentencesInTxt(0, 2);
  EXPECT_EQ(chunks.LoadATextFile(dir.UPath("b.txt")), 1);
  // The loaded text has its tag removed and each line ended with CRLF.
  EXPECT_EQ(chunks.LoadedText(), u"Birds fly high.\r\nThe cat sat. Birds fly high. The cat sat.\r\n");
  chunks.AddToRepeatedSentencesInTxt(1, 2);
  // Over the two calls, overall progress reported 0 then 50, and totals reported 1 then 2.
  EXPECT_EQ(overall, (std::vector<int32_t>{0, 50}));
  EXPECT_EQ(totals, (std::vector<int32_t>{1, 2}));

  // "The cat sat." has 3 + 2 = 5 occurrences against 2 for "Birds fly high."; "A dog ran." occurs
  // once and is not kept.
  chunks.SortDescendingFreq();
  const TStringlistWithListOfOccurrences& list = *chunks.chunks_list;
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], u"The cat sat.");
  const TListOfOccurrences* cat = list.GetAListOfOccurrences(0);
  ASSERT_EQ(cat->Count(), 2);
  // Pairs are (file, frequency): three occurrences in file 0 and two in file 1.
  EXPECT_EQ(Pair(cat, 0).long0, 0);
  EXPECT_EQ(Pair(cat, 0).long1, 3);
  EXPECT_EQ(Pair(cat, 1).long0, 1);
  EXPECT_EQ(Pair(cat, 1).long1, 2);
  EXPECT_EQ(list[1], u"Birds fly high.");
  // Only "The cat sat." occurs in both files.
  EXPECT_EQ(list.Repeateds(), 1);
  EXPECT_EQ(chunks.GetAFilename(1), dir.UPath("b.txt"));
  // An index with no loaded file gives an empty name.
  EXPECT_EQ(chunks.GetAFilename(2), u"");
}

TEST(TRepeatedChunks, MissingFileAddsNothingAndStopEndsTheSearch) {
  TRepeatedChunks chunks;
  // A missing file returns -1 and records no name.
  EXPECT_EQ(chunks.LoadATextFile(u"/nonexistent/zv/none.txt"), -1);
  EXPECT_EQ(chunks.fnames->Count(), 0);
  // A text without a line break still has its sentences counted.
  EXPECT_EQ(chunks.AddedToRepeatedSentencesInTxt(0, u"Same one. Same one."), 0);  // processing is off
  chunks.processing = true;
  EXPECT_EQ(chunks.AddedToRepeatedSentencesInTxt(0, u"Same one. Same one."), 1);
  // Empty text, and text with no capitalised sentence start, both return 0.
  EXPECT_EQ(chunks.AddedToRepeatedSentencesInTxt(0, u""), 0);
  EXPECT_EQ(chunks.AddedToRepeatedSentencesInTxt(0, u"lower case only. no start"), 0);
  // With the list gone, both entry points throw Exception instead of working on it, and each gives
  // its own message.
  chunks.chunks_list.reset();
  // Runs a call and returns the message of the Exception it throws, or "no exception".
  auto message_of = [](auto&& call) -> std::string {
    try {
      call();
    } catch (const Exception& e) {
      return e.what();
    }
    return "no exception";
  };
  EXPECT_EQ(message_of([&] { chunks.AddedToRepeatedSentencesInTxt(0, u"A."); }), "chunks_list not assigned");
  EXPECT_EQ(message_of([&] { chunks.AddToRepeatedSentencesInTxt(0, 1); }), "list not assigned");
}

}  // namespace
}  // namespace zv

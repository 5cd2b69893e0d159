// Large lists in the orders that starve an unbalanced tree: sorted and reverse-sorted
// files of 100,000 lines load, answer, walk in order and clear.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <set>

#include "tests/lemmatiser/lemmatiser_api.h"

namespace zv::testing {
namespace {

constexpr int kLines = 100000;

// Zero-padding to seven digits makes byte order equal numeric order, e.g. "w0000009" < "w0000010".
std::string Word(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "w%07d", i);
  return buf;
}

// A lemma line reads "Hw0000000 -> w0000000". Descending writes the same lines from the last
// number down, the order that would starve an unbalanced tree.
std::string SortedFile(bool descending, bool lemma) {
  std::string bytes;
  for (int k = 0; k < kLines; ++k) {
    const int i = descending ? kLines - 1 - k : k;
    if (lemma) bytes += std::string("H") + Word(i) + " -> ";
    bytes += Word(i) + "\r\n";
  }
  return bytes;
}

struct OrderCase {
  const char* name;
  bool descending;
  bool utf16;
};

class SortedFileTest : public LemmatiserTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SortedFileTest, StopListLoadsWalksAndClears) {
  const OrderCase& c = GetParam();
  std::string bytes = SortedFile(c.descending, false);
  if (c.utf16) bytes = Utf16File(Utf8ToUtf16(bytes));
  ASSERT_EQ(Load(7, ZV_AS_STOP, bytes), -1);
  EXPECT_EQ(api().StopListWordsCount(7), kLines);

  for (int i : {0, 1, kLines / 2, kLines - 1}) {
    const std::string w = Word(i);
    // The look-up word is given in the file's own encoding, so no conversion is involved.
    const void* found = c.utf16 ? api().FoundInTheList(7, Utf8ToUtf16(w).c_str(), 1, ZV_AS_STOP)
                                : api().FoundInTheList(7, w.c_str(), 0, ZV_AS_STOP);
    EXPECT_EQ(c.utf16 ? Wide(found) : Narrow(found), w);
  }
  // "w" is a prefix of every entry, and only a whole-text match may answer.
  EXPECT_EQ(api().FoundInTheList(7, "w", 0, ZV_AS_STOP), nullptr);

  const Walked w = WalkMatches(7, ZV_AS_STOP);
  ASSERT_EQ(w.texts.size(), static_cast<size_t>(kLines));
  EXPECT_TRUE(std::is_sorted(w.texts.begin(), w.texts.end()));
  EXPECT_EQ(w.texts.front(), Word(0));
  EXPECT_EQ(w.texts.back(), Word(kLines - 1));
  // Positions count the seeds as nodes: "w..." follows all but three of them ("}_8z" and
  // the two accented ones).
  EXPECT_EQ(w.positions.front(), 17);
  // Position 17 means 16 seeds sort before "w..."; the last entry is therefore 16 + 100,000. The
  // total adds the 3 seeds that follow: 100,000 + 19.
  EXPECT_EQ(w.positions.back(), 16 + kLines);
  EXPECT_EQ(w.totals.front(), kLines + 19);
  EXPECT_TRUE(std::adjacent_find(w.positions.begin(), w.positions.end(),
                                 [](int32_t a, int32_t b) { return b != a + 1; }) == w.positions.end());

  // Clearing 100,000 entries must finish within two seconds.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(api().ClearOne(7, ZV_AS_STOP), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(api().FoundInTheList(7, Word(0).c_str(), 0, ZV_AS_STOP), nullptr);
}

TEST_P(SortedFileTest, LemmaListLoadsAndListsHeadWords) {
  const OrderCase& c = GetParam();
  std::string bytes = SortedFile(c.descending, true);
  if (c.utf16) bytes = Utf16File(Utf8ToUtf16(bytes));
  ASSERT_EQ(Load(8, ZV_AS_LEMMA, bytes), -1);
  EXPECT_EQ(api().LemmaPairEntriesAltogether(8), kLines);
  ASSERT_EQ(api().LemmaHeadWordsCount(8), kLines);
  EXPECT_EQ(Wide(api().LemmaHeadWords(8, 0)), std::string("H") + Word(0));
  EXPECT_EQ(Wide(api().LemmaHeadWords(8, kLines - 1)), std::string("H") + Word(kLines - 1));
  const std::string last = Word(kLines - 1);
  // A variant looks up its head word, here "Hw0099999".
  const void* head = c.utf16 ? api().TallyoChangeWord(8, Utf8ToUtf16(last).c_str(), 0, -1)
                             : api().TallyoChangeWord(8, last.c_str(), 0, -1);
  EXPECT_EQ(Wide(head), "H" + last);
  // A collection keeps one more than its maximum, so a maximum of 3 gives 4. Item 0 is shown as
  // "variant (head)".
  EXPECT_EQ(api().TraversedOne(8, 3, ZV_AS_LEMMA), 4);
  EXPECT_EQ(Wide(api().GetAString(0, 1, 0)), Word(0) + " (H" + Word(0) + ")");
}

const OrderCase kOrders[] = {
    {"ascending_8bit", false, false},
    {"descending_8bit", true, false},
    {"ascending_utf16", false, true},
    {"descending_utf16", true, true},
};

INSTANTIATE_TEST_SUITE_P(Orders, SortedFileTest, ::testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

// Random order with repeats turns the tree every way; the walk must still give each
// distinct text once, in order, and every one must be found.
TEST_F(LemmatiserTest, RandomOrderWithRepeatsMatchesASortedSet) {
  // The fixed seed makes the file the same on each run. Words of one to four letters from a–f
  // allow at most 1,554 distinct texts, so the 20,000 lines repeat heavily.
  std::mt19937 rng(42);
  std::set<std::string> expected;
  std::string bytes;
  for (int i = 0; i < 20000; ++i) {
    std::string w;
    const int len = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < len; ++k) w += static_cast<char>('a' + rng() % 6);
    expected.insert(w);
    bytes += w + "\n";
  }
  ASSERT_EQ(Load(3, ZV_AS_MATCH, bytes), -1);
  // The count covers every accepted line, repeats included, while the walk gives each distinct
  // text once.
  EXPECT_EQ(api().MatchListWordsCount(3), 20000);
  const Walked w = WalkMatches(3, ZV_AS_MATCH);
  EXPECT_EQ(w.texts, std::vector<std::string>(expected.begin(), expected.end()));
  for (const std::string& text : expected) ASSERT_EQ(Narrow(api().FoundInTheList(3, text.c_str(), 0, ZV_AS_MATCH)), text);
  // "g" lies outside the letters used, so it can never be an entry.
  EXPECT_EQ(api().FoundInTheList(3, "g", 0, ZV_AS_MATCH), nullptr);
  ASSERT_FALSE(w.totals.empty());
  EXPECT_EQ(w.totals.front(), static_cast<int32_t>(expected.size()) + 19);
}

}  // namespace
}  // namespace zv::testing

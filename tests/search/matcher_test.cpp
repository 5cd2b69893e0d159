/*
 * Drives the low-level matcher directly, one call per hit, the way the tools use it. FindNext
 * rebuilds character details for the whole text on every call, then asks for the next hit from a
 * given offset, taking a statistics record in and handing the updated one back. The tests check a
 * hit's position with its exact and extended lengths, and an empty pattern. They also check that
 * word counts keep growing across calls when the caller feeds each returned record into the next
 * call.
 */
#include "runtime/search/matcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/search/character_classes.h"

namespace zv {
namespace {

struct Scan {
  const void* hit = nullptr;
  int32_t chars = 0;
  int32_t exact = 0;
  TSearchStatsRec stats{};
  bool heading = false;
};

// The matcher called directly, as the tools call it: one call finds the next hit.
Scan FindNext(const std::u16string& text, size_t from, const std::u16string& lower,
              const std::u16string& upper, bool left, bool right, TSearchStatsRec stats = {}) {
  // Two entries more than the text, so the details end handed to the matcher, at index size + 1,
  // still lies inside the vector.
  std::vector<uint16_t> details(text.size() + 2, 0);
  FillBufferDetailsW(text.data(), static_cast<int32_t>(text.size()), details.data());
  Scan s;
  s.stats = stats;
  s.hit = NewFindWantedInBuffer(
      text.data() + from, static_cast<int32_t>(text.size() - from), details.data() + from,
      details.data(), details.data() + text.size() + 1, upper.data(), lower.data(), upper.data(),
      static_cast<int32_t>(lower.size()), false, left, right, true, false, true, s.chars, s.exact,
      s.stats, s.heading, false, false, false, false);
  return s;
}

TEST(NewFindWantedInBuffer, AnswersTheHitAndItsLengths) {
  const std::u16string text = u" the running man";
  Scan s = FindNext(text, 0, u"run", u"RUN", true, false);
  ASSERT_NE(s.hit, nullptr);
  EXPECT_EQ(static_cast<const char16_t*>(s.hit) - text.data(), 5);
  EXPECT_EQ(s.exact, 3);
  // With the right side open, the hit grows from the 3 matched characters of "run" to the whole
  // word "running", 7 characters.
  EXPECT_EQ(s.chars, 7);
  EXPECT_EQ(s.stats.number[word_stats], 2);  // " the", " running"
}

TEST(NewFindWantedInBuffer, CountsOnFromCallToCallAndWritesBackOnAMiss) {
  const std::u16string text = u" a b a b a";
  TSearchStatsRec stats{};
  size_t from = 0;
  std::vector<int32_t> words_at_hits;
  for (;;) {
    Scan s = FindNext(text, from, u"a", u"A", true, true, stats);
    stats = s.stats;
    if (s.hit == nullptr) break;
    const size_t at = static_cast<const char16_t*>(s.hit) - text.data();
    words_at_hits.push_back(stats.number[word_stats]);
    from = at + 1;
  }
  // Hits fall at 1, 5 and 9; each call carries on from the returned stats, so the words counted so
  // far reach 1, 3 and then 5.
  EXPECT_EQ(words_at_hits, (std::vector<int32_t>{1, 3, 5}));
  EXPECT_EQ(stats.number[word_stats], 5);  // every word counted once over the calls
  EXPECT_EQ(stats.out_of[sentence_stats], stats.position[sentence_stats]);
}

TEST(NewFindWantedInBuffer, EmptyPatternFindsNothing) {
  Scan s = FindNext(u"abc", 0, u"", u"", true, true);
  EXPECT_EQ(s.hit, nullptr);
}

}  // namespace
}  // namespace zv

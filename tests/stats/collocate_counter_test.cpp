#include "runtime/stats/collocate_counter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zv {
namespace {

// Feeds words (one letter each, the node is "N"; "|" ends a text) and answers, per collocate,
// its counts by position.
std::map<char, std::map<int, int64_t>> Collocates(const std::string& words, int left, int right,
                                                  int64_t* nodes = nullptr) {
  CollocateCounter counter(left, right);
  for (char w : words) {
    if (w == ' ') continue;
    if (w == '|') counter.EndText();
    else counter.Add(static_cast<uint32_t>(w), w == 'N');
  }
  std::map<char, std::map<int, int64_t>> out;
  for (const auto& row : counter.Rows()) {
    for (int p = -counter.Left(); p <= counter.Right(); ++p) {
      if (const int64_t n = counter.At(row, p); n > 0) out[static_cast<char>(row.entry)][p] = n;
    }
    EXPECT_EQ(row.total, row.total_left + row.total_right);
  }
  if (nodes) *nodes = counter.NodeCount();
  return out;
}

TEST(CollocateCounter, CountsByPositionAroundEachNode) {
  int64_t nodes = 0;
  const auto c = Collocates("a b N c d N e", 2, 2, &nodes);
  EXPECT_EQ(nodes, 2);
  using P = std::map<int, int64_t>;
  EXPECT_EQ(c.at('a'), (P{{-2, 1}}));
  EXPECT_EQ(c.at('b'), (P{{-1, 1}}));
  EXPECT_EQ(c.at('c'), (P{{1, 1}, {-2, 1}}));
  EXPECT_EQ(c.at('d'), (P{{2, 1}, {-1, 1}}));
  EXPECT_EQ(c.at('e'), (P{{1, 1}}));
  EXPECT_EQ(c.count('N'), 0u);  // three words apart: beyond both horizons
}

TEST(CollocateCounter, NodesNearEachOtherAndTextEnds) {
  using P = std::map<int, int64_t>;
  // Adjacent nodes count each other on both sides.
  EXPECT_EQ(Collocates("N N", 1, 1).at('N'), (P{{-1, 1}, {1, 1}}));
  // No window spans two texts.
  EXPECT_TRUE(Collocates("a b | N | c", 3, 3).empty());
  // Zero horizons count nothing; horizons beyond the limits are clamped (50 and 51).
  EXPECT_TRUE(Collocates("a N b", 0, 0).empty());
  CollocateCounter wide(99, 99);
  EXPECT_EQ(wide.Left(), 50);
  EXPECT_EQ(wide.Right(), 51);
  CollocateCounter negative(-4, -1);
  EXPECT_EQ(negative.Left(), 0);
  EXPECT_EQ(negative.Right(), 0);
}

}  // namespace
}  // namespace zv

#pragma once
// Counting collocates in one pass: the words that stand within the horizons of each occurrence
// of a node word, by position (L<left> ... L1, R1 ... R<right>). The caller feeds every word of
// every text in order, as the entry a WordCounter gave it, and says whether it is the node;
// memory holds the window (left words), the pending nodes (at most right + 1) and one row per
// distinct collocate. A window never spans two texts.

#include <cstdint>
#include <vector>

#include "platform/export.h"

namespace zv {

class ZV_EXPORT CollocateCounter {
 public:
  // Horizons are clamped to 0..50 on the left and 0..51 on the right.
  CollocateCounter(int left, int right);

  void Add(uint32_t entry, bool is_node);
  // The current text ends: the next word starts a new window.
  void EndText();

  int Left() const { return left_; }
  int Right() const { return right_; }
  // Occurrences of the node word fed so far.
  int64_t NodeCount() const { return nodes_; }

  struct Row {
    uint32_t entry = 0;
    int64_t total = 0, total_left = 0, total_right = 0;
  };
  const std::vector<Row>& Rows() const { return rows_; }
  // The count at a position (-left .. -1, 1 .. right); 0 outside.
  int64_t At(const Row& row, int position) const;

 private:
  void Count(uint32_t entry, int position);

  int left_, right_;
  int64_t index_ = 0;                 // words of the current text fed so far
  int64_t nodes_ = 0;
  std::vector<uint32_t> window_;      // the last `left_` entries, as a ring
  std::vector<int64_t> pending_;      // indexes of nodes still taking right-hand words
  std::vector<Row> rows_;
  // Counts by position of every row, left + right per row: positions -left .. -1 then
  // 1 .. right.
  std::vector<int64_t> by_position_;
  // Row of each entry + 1 (0: none yet); entries are dense, numbered from 0.
  std::vector<uint32_t> row_of_;
};

}  // namespace zv

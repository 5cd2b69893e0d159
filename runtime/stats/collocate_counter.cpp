/*
 * Counts collocates in one pass. Add keeps a ring of the last left_ words and a list of pending
 * nodes, and both directions go through Count. Count finds or creates the entry's row, then bumps
 * its total, its side total and one position cell. EndText between texts restarts the index and
 * drops pending nodes, so the ring is read only back to the current text's start.
 */
#include "runtime/stats/collocate_counter.h"

#include <algorithm>

namespace zv {

CollocateCounter::CollocateCounter(int left, int right)
    : left_(std::clamp(left, 0, 50)), right_(std::clamp(right, 0, 51)) {
  window_.resize(static_cast<size_t>(left_));
}

void CollocateCounter::Count(uint32_t entry, int position) {
  // Grows at least by doubling, so dense new entries do not resize the vector each time.
  if (entry >= row_of_.size()) row_of_.resize(std::max<size_t>(entry + 1, row_of_.size() * 2), 0);
  uint32_t& row_index = row_of_[entry];
  if (row_index == 0) {
    rows_.push_back(Row{entry, 0, 0, 0});
    // Each new row appends left_+right_ zero cells, keeping by_position_ at rows_.size() times
    // width.
    by_position_.resize(by_position_.size() + static_cast<size_t>(left_ + right_), 0);
    row_index = static_cast<uint32_t>(rows_.size());
  }
  Row& row = rows_[row_index - 1];
  ++row.total;
  ++(position < 0 ? row.total_left : row.total_right);
  const size_t width = static_cast<size_t>(left_ + right_);
  // Maps -left..-1 to cells 0..left-1 and 1..right to cells left..left+right-1; with left 5, R1
  // goes to cell 5.
  const int k = position < 0 ? position + left_ : position + left_ - 1;
  ++by_position_[(row_index - 1) * width + static_cast<size_t>(k)];
}

void CollocateCounter::Add(uint32_t entry, bool is_node) {
  const int64_t i = index_++;
  // Right-hand words of earlier nodes; nodes out of reach leave the list.
  size_t keep = 0;
  for (int64_t node : pending_) {
    const int64_t distance = i - node;
    Count(entry, static_cast<int>(distance));
    // A node is kept while distance < right_, so the last word it counts is at distance right_.
    if (distance < right_) pending_[keep++] = node;
  }
  pending_.resize(keep);
  if (is_node) {
    ++nodes_;
    // Near the start of a text fewer than left_ words precede the node, so ring slots still
    // holding the previous text are never read.
    const int64_t reach = std::min<int64_t>(left_, i);
    for (int64_t d = 1; d <= reach; ++d) {
      Count(window_[static_cast<size_t>((i - d) % left_)], static_cast<int>(-d));
    }
    if (right_ > 0) pending_.push_back(i);
  }
  if (left_ > 0) window_[static_cast<size_t>(i % left_)] = entry;
}

void CollocateCounter::EndText() {
  index_ = 0;
  pending_.clear();
}

int64_t CollocateCounter::At(const Row& row, int position) const {
  if (position < -left_ || position == 0 || position > right_) return 0;
  const size_t width = static_cast<size_t>(left_ + right_);
  const int k = position < 0 ? position + left_ : position + left_ - 1;
  return by_position_[(row_of_[row.entry] - 1) * width + static_cast<size_t>(k)];
}

}  // namespace zv

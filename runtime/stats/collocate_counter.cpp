#include "runtime/stats/collocate_counter.h"

#include <algorithm>

namespace zv {

CollocateCounter::CollocateCounter(int left, int right)
    : left_(std::clamp(left, 0, 50)), right_(std::clamp(right, 0, 51)) {
  window_.resize(static_cast<size_t>(left_));
}

void CollocateCounter::Count(uint32_t entry, int position) {
  auto [it, added] = row_of_.try_emplace(entry, static_cast<uint32_t>(rows_.size()));
  if (added) {
    Row row;
    row.entry = entry;
    row.by_position.assign(static_cast<size_t>(left_ + right_), 0);
    rows_.push_back(std::move(row));
  }
  Row& row = rows_[it->second];
  ++row.total;
  if (position < 0) {
    ++row.total_left;
    ++row.by_position[static_cast<size_t>(position + left_)];
  } else {
    ++row.total_right;
    ++row.by_position[static_cast<size_t>(position + left_ - 1)];
  }
}

void CollocateCounter::Add(uint32_t entry, bool is_node) {
  const int64_t i = index_++;
  // Right-hand words of earlier nodes; nodes out of reach leave the list.
  size_t keep = 0;
  for (int64_t node : pending_) {
    const int64_t distance = i - node;
    Count(entry, static_cast<int>(distance));
    if (distance < right_) pending_[keep++] = node;
  }
  pending_.resize(keep);
  if (is_node) {
    ++nodes_;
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
  const int k = position < 0 ? position + left_ : position + left_ - 1;
  return row.by_position[static_cast<size_t>(k)];
}

}  // namespace zv

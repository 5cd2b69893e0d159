#pragma once
// Helpers shared by the string lists with values and the file-name lists. Internal.

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/string_list.h"
#include "platform/types.h"

namespace zv::detail {

// Text without the characters up to space at either end.
std::u16string_view TrimView(std::u16string_view s);

// A decimal (or $hex) 32-bit integer with optional spaces around; false otherwise.
bool TryStrToInt32(std::u16string_view s, int32_t& out);

// Puts the list in the order given: position k receives the string (with its object) that
// was at order[k]. order must be a permutation of 0..Count-1. Linear.
void ApplyOrder(platform::TStringList& list, const std::vector<int32_t>& order);

// Adds many (string, object) pairs with the result of adding them one by one with
// AddObject: on an empty sorted list they are sorted once and the duplicates policy applied to
// neighbours. Objects of strings the policy drops are handed to drop. dupError with a
// duplicate falls back to one-by-one adds, so the same exception comes at the same point.
// Puts the list in the order of less over positions (a strict weak order carrying its own
// tie-breaks): an introsort on an index array, then one pass of exchanges.
template <class Less>
void SortListPositions(platform::TStringList& list, Less less) {
  if (list.Count() < 2) return;
  std::vector<int32_t> order(static_cast<size_t>(list.Count()));
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), less);
  ApplyOrder(list, order);
}

void AddManyObjects(platform::TStringList& list,
                    std::vector<std::pair<UnicodeString, intptr_t>>&& items,
                    void (*drop)(intptr_t object));

}  // namespace zv::detail

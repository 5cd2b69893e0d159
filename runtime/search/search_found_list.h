#pragma once
// Hits gathered for sorting: TSearchFoundHolder keeps one TSearchFound_Rec, and
// TSearchFoundList owns its holders and sorts them by the hit's byte offset in its buffer
// with the three-level sortable list. Clear and the destructor free every holder.

#include <cstdint>

#include "platform/export.h"
#include "runtime/collections/three_level_sort.h"
#include "runtime/search/search_engine.h"

namespace zv {

class ZV_EXPORT TSearchFoundHolder {
 public:
  explicit TSearchFoundHolder(const TSearchFound_Rec& data) : fData(data) {}
  TSearchFound_Rec fData;
};

class ZV_EXPORT TSearchFoundList : public T3SortYieldingList {
 public:
  TSearchFoundList() = default;
  ~TSearchFoundList() override;

  // A new holder with a copy of rec; answers its position.
  int32_t AddFound(const TSearchFound_Rec& rec);
  TSearchFoundHolder* Holder(int32_t index) const {
    return static_cast<TSearchFoundHolder*>(Get(index));
  }
  void Clear() override;

  // The sort key of a holder: where_hit_started - start_of_memory, in bytes.
  static int32_t KeyOf(const void* holder);
  void SetBase(void* P, int32_t SortVar) override;
  // 0 when a's key equals base_int, -1 when base_int is the smaller, else 1. With the
  // sortable list's default (descending) direction the hits come out in text order.
  int32_t Compare(void* a);
  // Sorts the whole list into text order.
  void SortByPosition();

  int32_t base_int = 0;
};

}  // namespace zv

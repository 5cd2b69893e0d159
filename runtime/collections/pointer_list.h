#pragma once
// TPointerList: a growable array of untyped pointers, the base of the record lists and the
// sortable lists. It owns nothing. Positions count from 0; a negative or out-of-range index
// is invalid everywhere: Get answers nullptr, Put, Insert, Delete and Exchange do nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/export.h"

namespace zv {

// Compares two list items: negative, 0 or positive.
using TListSortCompare = int32_t (*)(void* item1, void* item2);

class ZV_EXPORT TPointerList {
 public:
  TPointerList();
  virtual ~TPointerList();
  TPointerList(const TPointerList&) = delete;
  TPointerList& operator=(const TPointerList&) = delete;

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  bool ValidIndex(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < items_.size();
  }
  void* Get(int32_t index) const { return ValidIndex(index) ? items_[index] : nullptr; }
  void Put(int32_t index, void* item);
  // Answers the new item's position.
  int32_t Add(void* item);
  // index may equal Count (append).
  void Insert(int32_t index, void* item);
  // Removes the slot; the item itself is not touched.
  void Delete(int32_t index);
  void Exchange(int32_t index1, int32_t index2);
  // Drops the null slots in one pass, keeping the order of the others.
  void Pack();
  // Empties the list.
  virtual void Clear();
  // Sorts with a guarded introsort: O(n log n) on any input, also on equal keys, and safe
  // with an inconsistent comparison. Null slots go to the end and are never passed to
  // compare. Items that compare equal end in no defined order.
  void Sort(TListSortCompare compare);

  void** List() { return items_.data(); }
  void* const* List() const { return items_.data(); }
  void SetCapacity(int32_t capacity);

 protected:
  std::vector<void*> items_;
};

}  // namespace zv

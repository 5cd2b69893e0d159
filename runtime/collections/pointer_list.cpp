/*
 * Implements the pointer list over a std::vector. Each mutator checks its indices with ValidIndex
 * and silently ignores a bad one, and Sort moves null slots aside before calling the guarded sort
 * helpers.
 */
#include "runtime/collections/pointer_list.h"

#include <algorithm>
#include <utility>

#include "platform/guarded_sort.h"

namespace zv {

TPointerList::TPointerList() = default;
TPointerList::~TPointerList() = default;

void TPointerList::Put(int32_t index, void* item) {
  if (ValidIndex(index)) items_[index] = item;
}

int32_t TPointerList::Add(void* item) {
  items_.push_back(item);
  return Count() - 1;
}

void TPointerList::Insert(int32_t index, void* item) {
  // Unlike the other mutators, an index equal to Count is accepted here, so Insert(Count(), x)
  // appends just as Add does.
  if (index < 0 || index > Count()) return;
  items_.insert(items_.begin() + index, item);
}

void TPointerList::Delete(int32_t index) {
  if (ValidIndex(index)) items_.erase(items_.begin() + index);
}

void TPointerList::Exchange(int32_t index1, int32_t index2) {
  if (ValidIndex(index1) && ValidIndex(index2)) std::swap(items_[index1], items_[index2]);
}

void TPointerList::Pack() {
  items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
}

void TPointerList::Clear() {
  items_.clear();
  items_.shrink_to_fit();
}

void TPointerList::SetCapacity(int32_t capacity) {
  if (capacity > Count()) items_.reserve(static_cast<size_t>(capacity));
}

void TPointerList::Sort(TListSortCompare compare) {
  if (compare == nullptr) return;
  // n is the length of the leading non-null prefix. Only that prefix is handed to SortPointers,
  // which is how compare never sees a null.
  const ptrdiff_t n = detail::MoveNullsToEnd(items_.data(), Count());
  detail::SortPointers(items_.data(), n, [compare](void* a, void* b) { return compare(a, b); });
}

}  // namespace zv

/*
 * Keeps copies of hits in holders that the list owns and sorts them by byte offset from the
 * buffer's memory start. During DoASingleSort, SetBase records the pivot's key and Compare ranks
 * each other holder against it.
 */
#include "runtime/search/search_found_list.h"

namespace zv {

TSearchFoundList::~TSearchFoundList() { Clear(); }

int32_t TSearchFoundList::AddFound(const TSearchFound_Rec& rec) {
  return Add(new TSearchFoundHolder(rec));
}

void TSearchFoundList::Clear() {
  for (void* item : items_) delete static_cast<TSearchFoundHolder*>(item);
  T3SortYieldingList::Clear();
}

int32_t TSearchFoundList::KeyOf(const void* holder) {
  const TSearchFound_Rec& rec = static_cast<const TSearchFoundHolder*>(holder)->fData;
  // A byte difference, so in a UTF-16 buffer a hit at unit 5 keys as 10; it is narrowed to int32.
  return static_cast<int32_t>(static_cast<const uint8_t*>(rec.where_hit_started) -
                              static_cast<const uint8_t*>(rec.start_of_memory));
}

void TSearchFoundList::SetBase(void* P, int32_t /*SortVar*/) { base_int = KeyOf(P); }

int32_t TSearchFoundList::Compare(void* a) {
  const int32_t key = KeyOf(a);
  if (key == base_int) return 0;
  return base_int < key ? -1 : 1;
}

void TSearchFoundList::SortByPosition() {
  SetSortToAscend(sort_first_sort, false);
  DoASingleSort(BindMember<&TSearchFoundList::Compare>(this), 0);
}

}  // namespace zv

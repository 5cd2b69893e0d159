#pragma once
// T3SortYieldingList: a list of element pointers (not owned) that sorts itself on up to
// three keys, each ascending or descending. The subclass owns the meaning of the keys: the
// list asks it to remember a reference element (SetBase) and then asks a bound comparison
// how each other element compares with that base under current_sort_rec.current_sort_var.
// A second key orders only runs equal on the first, a third only runs equal on the first
// two. The sort is a guarded introsort, O(n log n) on any keys, calling the yield hook once
// per partition; T3SortNonYieldingList uninstalls the hook while it sorts.
//
// Sorting is not re-entrant: a sort requested while one runs (from a message handler inside
// the yield hook) returns at once. An exception from the comparison leaves the list
// unsorted but usable: the busy state and the yield hook are restored.

#include <array>
#include <cstdint>

#include "platform/callback.h"
#include "platform/export.h"
#include "runtime/collections/pointer_list.h"

namespace zv {

enum Tsort_num : uint8_t { sort_first_sort = 0, sort_second_sort = 1, sort_third_sort = 2 };

using TAscendingSort = std::array<bool, 3>;

struct TCurrentSortRec {
  Tsort_num current_sort_doing = sort_first_sort;
  int32_t current_sort_var = 0;
};

// Compares element a with the current base: negative before it, positive after, 0 equal.
using TCompareFunctOfObject = Callback<int32_t(void* a)>;

class ZV_EXPORT T3SortYieldingList : public TPointerList {
 public:
  T3SortYieldingList();
  ~T3SortYieldingList() override;

  void SetAscending(bool first_sort, bool second_sort, bool third_sort);
  void SetSortToAscend(Tsort_num srt, bool Value);
  // Inverts the first level's direction and answers the new one.
  bool ToggledMainSortAscending();
  // The negated comparison when the current level ascends, else the comparison itself.
  int32_t AscendingSwapped(int32_t comparison) const;
  bool IsBusySorting() const { return BusySorting; }

  // The subclass remembers P as the reference element for key sortvar. The base does
  // nothing.
  virtual void SetBase(void* P, int32_t sortvar);

  // Sort positions start..finish (clamped to the list) or the whole list.
  virtual void DoASingleSort(TCompareFunctOfObject Compare, int32_t sortvar, int32_t start,
                             int32_t finish);
  virtual void DoASingleSort(TCompareFunctOfObject Compare, int32_t sortvar);
  virtual void DoADoubleSort(TCompareFunctOfObject Compare, int32_t SortVarFirst,
                             int32_t SortVarSecond, int32_t start, int32_t finish);
  virtual void DoADoubleSort(TCompareFunctOfObject Compare, int32_t SortVarFirst,
                             int32_t SortVarSecond);
  virtual void DoATrebleSort(TCompareFunctOfObject Compare, int32_t SortVarFirst,
                             int32_t SortVarSecond, int32_t SortVarThird, int32_t start,
                             int32_t finish);
  virtual void DoATrebleSort(TCompareFunctOfObject Compare, int32_t SortVarFirst,
                             int32_t SortVarSecond, int32_t SortVarThird);

  TCurrentSortRec current_sort_rec;
  // Set by every sort, never cleared here.
  bool sorted = false;
  // Position of the element being compared and of the base.
  int32_t comparison_itemnum = 0;
  int32_t base_itemnum = 0;

 protected:
  // Sorts start..finish on one key in the direction of the current level.
  virtual void DoAPrivateSort(TCompareFunctOfObject Compare, int32_t sortvar, int32_t start,
                              int32_t finish);

 private:
  void RunSort(TCompareFunctOfObject Compare, const int32_t* keys, int nkeys, int32_t start,
               int32_t finish);
  // Orders by keys[level + 1] every run of start..finish equal on keys[level], and so on
  // down the remaining keys.
  void SortRuns(TCompareFunctOfObject Compare, const int32_t* keys, int nkeys, int level,
                int32_t start, int32_t finish);

  bool BusySorting = false;
  TAscendingSort fAscending{};
};

class ZV_EXPORT T3SortNonYieldingList : public T3SortYieldingList {
 public:
  T3SortNonYieldingList();
  ~T3SortNonYieldingList() override;

 protected:
  void DoAPrivateSort(TCompareFunctOfObject Compare, int32_t sortvar, int32_t start,
                      int32_t finish) override;
};

}  // namespace zv

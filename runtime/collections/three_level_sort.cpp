/*
 * Sorts a list of element pointers on up to three keys. RunSort clamps the range and sorts the
 * whole span on the first key. SortRuns then finds each run equal on that key and sorts it on the
 * next key, going down the keys one level at a time. Each comparison is the caller's bound Compare
 * against a base element that the subclass keeps in SetBase. Before each call the code sets
 * current_sort_rec, base_itemnum and comparison_itemnum, so that Compare sees the current level,
 * key and positions.
 */
#include "runtime/collections/three_level_sort.h"

#include <climits>

#include "platform/busy_flag.h"
#include "platform/guarded_sort.h"
#include "runtime/core/yield_hook.h"

namespace zv {

namespace {

// The list's base-element model as a policy of the sorting engine: the pivot is handed to
// the subclass through SetBase, so exchanges never disturb it.
struct BasePolicy {
  T3SortYieldingList* list;
  TCompareFunctOfObject compare;
  int32_t sortvar;
  bool descending;

  // Called when the sort engine picks a pivot: records the pivot's position and passes the element
  // to the subclass, which keeps it as the reference for the CmpPivot calls that follow.
  void SetPivot(void* item, ptrdiff_t position) {
    list->base_itemnum = static_cast<int32_t>(position);
    list->SetBase(item, sortvar);
  }
  int CmpPivot(void* item, ptrdiff_t position) {
    list->comparison_itemnum = static_cast<int32_t>(position);
    const int32_t c = compare(item);
    // Reduced to -1, 0 or 1 so that the negation for a descending sort cannot overflow: c =
    // INT32_MIN gives -1, which becomes 1 when descending.
    const int sign = (c > 0) - (c < 0);
    return descending ? -sign : sign;
  }
};

class HookRemoved {
 public:
  // Clears the global yield hook and restores the saved one in the destructor, so the hook comes
  // back even when a comparison throws.
  HookRemoved() : saved_(AYieldProcessProc) { AYieldProcessProc = {}; }
  ~HookRemoved() { AYieldProcessProc = saved_; }
  HookRemoved(const HookRemoved&) = delete;
  HookRemoved& operator=(const HookRemoved&) = delete;

 private:
  TYieldProcessProc saved_;
};

}  // namespace

T3SortYieldingList::T3SortYieldingList() = default;
T3SortYieldingList::~T3SortYieldingList() = default;

void T3SortYieldingList::SetAscending(bool first_sort, bool second_sort, bool third_sort) {
  fAscending = {first_sort, second_sort, third_sort};
}

void T3SortYieldingList::SetSortToAscend(Tsort_num srt, bool Value) {
  // Only levels 0 to 2 can index the three-entry array; any larger level is ignored.
  if (srt <= sort_third_sort) fAscending[srt] = Value;
}

bool T3SortYieldingList::ToggledMainSortAscending() {
  fAscending[0] = !fAscending[0];
  return fAscending[0];
}

int32_t T3SortYieldingList::AscendingSwapped(int32_t comparison) const {
  const Tsort_num level = current_sort_rec.current_sort_doing;
  if (level > sort_third_sort || !fAscending[level]) return comparison;
  // Negating INT32_MIN would overflow, so it is answered as INT32_MAX instead.
  return comparison == INT32_MIN ? INT32_MAX : -comparison;
}

void T3SortYieldingList::SetBase(void*, int32_t) {}

void T3SortYieldingList::DoAPrivateSort(TCompareFunctOfObject Compare, int32_t sortvar,
                                        int32_t start, int32_t finish) {
  // Set before sorting, so it stays true even if a comparison throws.
  sorted = true;
  current_sort_rec.current_sort_var = sortvar;
  const Tsort_num level = current_sort_rec.current_sort_doing;
  // A level beyond the third counts as descending here.
  const bool ascending = level <= sort_third_sort && fAscending[level];
  BasePolicy policy{this, Compare, sortvar, !ascending};
  detail::GuardedSort(List(), start, finish, policy, [] { MyYieldProcess(); });
}

void T3SortYieldingList::SortRuns(TCompareFunctOfObject Compare, const int32_t* keys, int nkeys,
                                  int level, int32_t start, int32_t finish) {
  // With a single key, or once past the last key, nothing is left to order.
  if (level + 1 >= nkeys) return;
  const int32_t a = keys[level];
  const int32_t b = keys[level + 1];
  if (a == b) {
    // Runs equal on a are equal on b as well: only the keys after b can still order them.
    SortRuns(Compare, keys, nkeys, level + 1, start, finish);
    return;
  }
  const auto here = static_cast<Tsort_num>(level);
  const auto below = static_cast<Tsort_num>(level + 1);
  // Example with first-key values 1, 1, 2 at positions 0 to 2: the base at 0 matches 1 but not 2,
  // so the run 0..1 is sorted on b; then c = 2 makes a run of one, and the loop ends at 3.
  int32_t c = start;
  while (c < finish) {
    current_sort_rec.current_sort_doing = here;
    current_sort_rec.current_sort_var = a;
    base_itemnum = c;
    // The base is the run's first element. The first-key sort has put equal elements next to each
    // other, so the scan can stop at the first mismatch.
    SetBase(Get(c), a);
    int32_t i = c;
    while (i < finish) {
      comparison_itemnum = i + 1;
      if (Compare(Get(i + 1)) != 0) break;
      ++i;
    }
    if (i > c) {
      current_sort_rec.current_sort_doing = below;
      DoAPrivateSort(Compare, b, c, i);
      SortRuns(Compare, keys, nkeys, level + 1, c, i);
      // The nested sort and the recursion changed the level and the key, and comparisons for the
      // next run need them restored.
      current_sort_rec.current_sort_doing = here;
      current_sort_rec.current_sort_var = a;
    }
    c = i + 1;
  }
}

void T3SortYieldingList::RunSort(TCompareFunctOfObject Compare, const int32_t* keys, int nkeys,
                                 int32_t start, int32_t finish) {
  // A sort requested from the yield hook while a sort runs returns without effect; BusyFlag clears
  // the flag again when it leaves scope, even on an exception.
  if (BusySorting) return;
  platform::BusyFlag busy(BusySorting);
  if (start < 0) start = 0;
  if (finish > Count() - 1) finish = Count() - 1;
  // Zero or one element left after clamping, which includes an empty list, where finish is -1.
  if (start >= finish) return;
  current_sort_rec.current_sort_doing = sort_first_sort;
  DoAPrivateSort(Compare, keys[0], start, finish);
  SortRuns(Compare, keys, nkeys, 0, start, finish);
  // Leaves the level at the first one for AscendingSwapped and for the next sort.
  current_sort_rec.current_sort_doing = sort_first_sort;
}

void T3SortYieldingList::DoASingleSort(TCompareFunctOfObject Compare, int32_t sortvar,
                                       int32_t start, int32_t finish) {
  const int32_t keys[] = {sortvar};
  RunSort(Compare, keys, 1, start, finish);
}

void T3SortYieldingList::DoASingleSort(TCompareFunctOfObject Compare, int32_t sortvar) {
  DoASingleSort(Compare, sortvar, 0, Count() - 1);
}

void T3SortYieldingList::DoADoubleSort(TCompareFunctOfObject Compare, int32_t SortVarFirst,
                                       int32_t SortVarSecond, int32_t start, int32_t finish) {
  const int32_t keys[] = {SortVarFirst, SortVarSecond};
  RunSort(Compare, keys, 2, start, finish);
}

void T3SortYieldingList::DoADoubleSort(TCompareFunctOfObject Compare, int32_t SortVarFirst,
                                       int32_t SortVarSecond) {
  DoADoubleSort(Compare, SortVarFirst, SortVarSecond, 0, Count() - 1);
}

void T3SortYieldingList::DoATrebleSort(TCompareFunctOfObject Compare, int32_t SortVarFirst,
                                       int32_t SortVarSecond, int32_t SortVarThird,
                                       int32_t start, int32_t finish) {
  const int32_t keys[] = {SortVarFirst, SortVarSecond, SortVarThird};
  RunSort(Compare, keys, 3, start, finish);
}

void T3SortYieldingList::DoATrebleSort(TCompareFunctOfObject Compare, int32_t SortVarFirst,
                                       int32_t SortVarSecond, int32_t SortVarThird) {
  DoATrebleSort(Compare, SortVarFirst, SortVarSecond, SortVarThird, 0, Count() - 1);
}

T3SortNonYieldingList::T3SortNonYieldingList() = default;
T3SortNonYieldingList::~T3SortNonYieldingList() = default;

void T3SortNonYieldingList::DoAPrivateSort(TCompareFunctOfObject Compare, int32_t sortvar,
                                           int32_t start, int32_t finish) {
  // Overridden so that every one-key pass, including the passes SortRuns makes, runs with the hook
  // cleared.
  HookRemoved quiet;
  T3SortYieldingList::DoAPrivateSort(Compare, sortvar, start, finish);
}

}  // namespace zv

/*
 * Tests the three-level sorts of T3SortYieldingList and T3SortNonYieldingList through subclasses
 * that sort pointers to records of three int32 keys. RecList's SetBase stores the base's key, and
 * its CompareWithBase, bound with BindMember, compares one element against that key while counting
 * calls. Results are checked against a stable_sort reference on the sort keys only, since records
 * equal on every key may come out in any order. Other tests cover the default direction and its
 * toggle, range clamping, comparison bounds on adversarial input, the yield hook and nested sort
 * requests, and restoring the hook after a comparison throws. Tests that set the global
 * AYieldProcessProc clear it before they end.
 */
#include "runtime/collections/three_level_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/definitions/yield_and_wait.h"

namespace zv {
namespace {

using Rec = std::array<int32_t, 3>;

// A subclass in the intended style: SetBase remembers the base's key once, the comparison
// reads one key of the compared element.
class RecList : public T3SortYieldingList {
 public:
  // The list holds pointers into recs, so recs must outlive it; sorting moves the pointers, never
  // the records.
  explicit RecList(std::vector<Rec>& recs) {
    for (Rec& r : recs) Add(&r);
  }
  // sortvar picks which of the three fields acts as the key for the current level.
  void SetBase(void* P, int32_t sortvar) override {
    ++set_base_calls;
    base_key = (*static_cast<Rec*>(P))[static_cast<size_t>(sortvar)];
  }
  int32_t CompareWithBase(void* a) {
    ++comparisons;
    if (throw_after >= 0 && comparisons > throw_after) throw std::runtime_error("boom");
    // current_sort_rec.current_sort_var names the key of the level being sorted, so one comparator
    // serves every level.
    const int32_t k = (*static_cast<Rec*>(a))[static_cast<size_t>(current_sort_rec.current_sort_var)];
    // Gives -1, 0 or 1 without subtracting, which would overflow on the INT32_MIN/INT32_MAX
    // records.
    return (k > base_key) - (k < base_key);
  }
  TCompareFunctOfObject Cmp() { return BindMember<&RecList::CompareWithBase>(this); }
  std::vector<Rec> Contents() const {
    std::vector<Rec> v;
    for (int32_t i = 0; i < Count(); ++i) v.push_back(*static_cast<Rec*>(Get(i)));
    return v;
  }

  int32_t base_key = 0;
  long comparisons = 0;
  long set_base_calls = 0;
  long throw_after = -1;
};

// The expected order: lexicographic over the given keys with their directions.
std::vector<Rec> Reference(std::vector<Rec> v, const std::vector<int>& keys,
                           const std::array<bool, 3>& asc) {
  // Compares level by level and returns at the first key that differs, using that level's
  // direction.
  std::stable_sort(v.begin(), v.end(), [&](const Rec& a, const Rec& b) {
    for (size_t l = 0; l < keys.size(); ++l) {
      const int k = keys[l];
      if (a[static_cast<size_t>(k)] != b[static_cast<size_t>(k)]) {
        return asc[l] ? a[static_cast<size_t>(k)] < b[static_cast<size_t>(k)]
                      : a[static_cast<size_t>(k)] > b[static_cast<size_t>(k)];
      }
    }
    // Equal on every key: neither comes first.
    return false;
  });
  return v;
}

// Compares only the sort keys: elements equal on all of them may come in any order.
std::vector<std::vector<int32_t>> Keys(const std::vector<Rec>& v, const std::vector<int>& keys) {
  std::vector<std::vector<int32_t>> out;
  for (const Rec& r : v) {
    std::vector<int32_t> k;
    for (int key : keys) k.push_back(r[static_cast<size_t>(key)]);
    out.push_back(k);
  }
  return out;
}

std::vector<Rec> Generate(const std::string& kind, int n, std::mt19937& rng) {
  std::vector<Rec> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    Rec& r = v[static_cast<size_t>(i)];
    // Keys 0–3 give many ties; the kinds then overwrite fields: "sorted" makes key 0 rise in runs
    // of three and "organ" makes it rise then fall (n = 300: i = 10 gives 5, i = 295 gives 2).
    for (int k = 0; k < 3; ++k) r[static_cast<size_t>(k)] = static_cast<int32_t>(rng() % 4);
    if (kind == "sorted") r[0] = i / 3;
    if (kind == "reversed") r[0] = n - i / 3;
    if (kind == "equal") r = {1, 1, 1};
    if (kind == "organ") r[0] = std::min(i, n - i) / 2;
    if (kind == "extremes") r[1] = (i % 3) ? INT32_MIN : INT32_MAX;
  }
  return v;
}

TEST(ThreeLevelSort, AgreesWithAReferenceOnKeysLevelsAndDirections) {
  std::mt19937 rng(2024);
  const std::vector<std::vector<int>> key_sets = {{0}, {2}, {0, 1}, {1, 0}, {0, 1, 2}, {2, 0, 1}};
  for (const char* kind : {"random", "sorted", "reversed", "equal", "organ", "extremes"}) {
    for (const auto& keys : key_sets) {
      // Bit l of dirs sets level l ascending, so dirs 5 gives ascending, descending, ascending.
      for (int dirs = 0; dirs < 8; ++dirs) {
        const std::array<bool, 3> asc = {(dirs & 1) != 0, (dirs & 2) != 0, (dirs & 4) != 0};
        SCOPED_TRACE(std::string(kind) + " keys " + std::to_string(keys.size()) + " dirs " +
                     std::to_string(dirs));
        std::vector<Rec> recs = Generate(kind, 300, rng);
        const std::vector<Rec> want = Reference(recs, keys, asc);
        RecList list(recs);
        list.SetAscending(asc[0], asc[1], asc[2]);
        if (keys.size() == 1) list.DoASingleSort(list.Cmp(), keys[0]);
        if (keys.size() == 2) list.DoADoubleSort(list.Cmp(), keys[0], keys[1]);
        if (keys.size() == 3) list.DoATrebleSort(list.Cmp(), keys[0], keys[1], keys[2]);
        ASSERT_EQ(Keys(list.Contents(), keys), Keys(want, keys));
        // A real sort of 300 records sets the sorted flag.
        EXPECT_TRUE(list.sorted);
      }
    }
  }
}

TEST(ThreeLevelSort, NewListsSortDescendingAndToggleToAscending) {
  std::vector<Rec> recs = {{1, 0, 0}, {3, 0, 0}, {2, 0, 0}};
  RecList list(recs);
  // With no SetAscending the first sort is descending.
  list.DoASingleSort(list.Cmp(), 0);
  EXPECT_EQ(list.Contents(), (std::vector<Rec>{{3, 0, 0}, {2, 0, 0}, {1, 0, 0}}));
  // The toggle returns the new direction: true when it switches to ascending, false when it
  // switches back.
  EXPECT_TRUE(list.ToggledMainSortAscending());
  list.DoASingleSort(list.Cmp(), 0);
  EXPECT_EQ(list.Contents(), (std::vector<Rec>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
  EXPECT_FALSE(list.ToggledMainSortAscending());
}

TEST(ThreeLevelSort, ThirdKeyNeverReordersAcrossFirstKeys) {
  // Equal second keys under different first keys: ordering runs equal on the second key
  // alone would put (1, 5, 1) before (0, 5, 2).
  std::vector<Rec> recs = {{1, 5, 1}, {0, 5, 2}, {0, 4, 9}};
  RecList list(recs);
  list.SetAscending(true, true, true);
  list.DoATrebleSort(list.Cmp(), 0, 1, 2);
  EXPECT_EQ(list.Contents(), (std::vector<Rec>{{0, 4, 9}, {0, 5, 2}, {1, 5, 1}}));
}

TEST(ThreeLevelSort, RepeatedKeysSortOnce) {
  std::mt19937 rng(5);
  std::vector<Rec> a = Generate("random", 500, rng);
  std::vector<Rec> b = a;
  RecList single(a), twice(b);
  single.DoASingleSort(single.Cmp(), 1);
  twice.DoADoubleSort(twice.Cmp(), 1, 1);
  // The second key repeats the first, so the second pass is skipped: same order and the same
  // comparison count.
  EXPECT_EQ(single.Contents(), twice.Contents());
  EXPECT_EQ(single.comparisons, twice.comparisons);

  // A treble sort whose first two keys are equal orders by the third within the first.
  std::vector<Rec> c = Generate("random", 200, rng);
  const auto want = Reference(c, {0, 2}, {true, true, true});
  RecList treble(c);
  treble.SetAscending(true, true, true);
  // With the first two keys the same, the third sorts within runs of key 0.
  treble.DoATrebleSort(treble.Cmp(), 0, 0, 2);
  EXPECT_EQ(Keys(treble.Contents(), {0, 2}), Keys(want, {0, 2}));
}

TEST(ThreeLevelSort, RangesAreClampedAndTinyRangesLeaveSortedAlone) {
  std::vector<Rec> recs = {{5, 0, 0}, {1, 0, 0}, {4, 0, 0}, {2, 0, 0}};
  RecList list(recs);
  list.SetAscending(true, true, true);
  // Range 1..2 holds 1 and 4, already ascending, so nothing moves.
  list.DoASingleSort(list.Cmp(), 0, 1, 2);
  EXPECT_EQ(list.Contents(), (std::vector<Rec>{{5, 0, 0}, {1, 0, 0}, {4, 0, 0}, {2, 0, 0}}));
  // Range 2..3 swaps 4 and 2 only.
  list.DoASingleSort(list.Cmp(), 0, 2, 3);
  EXPECT_EQ(list.Contents(), (std::vector<Rec>{{5, 0, 0}, {1, 0, 0}, {2, 0, 0}, {4, 0, 0}}));
  // Out-of-range bounds are clamped to the whole list.
  list.DoASingleSort(list.Cmp(), 0, -10, 100);
  EXPECT_EQ(list.Contents(), (std::vector<Rec>{{1, 0, 0}, {2, 0, 0}, {4, 0, 0}, {5, 0, 0}}));

  std::vector<Rec> one = {{1, 1, 1}};
  RecList single(one);
  single.DoATrebleSort(single.Cmp(), 0, 1, 2);
  // A single element and the inverted range 3..1 both need no comparisons and leave sorted false.
  single.DoASingleSort(single.Cmp(), 0, 3, 1);
  EXPECT_FALSE(single.sorted);
  EXPECT_EQ(single.comparisons, 0);
}

TEST(ThreeLevelSort, StaysLinearithmicOnAdversarialKeys) {
  std::mt19937 rng(8);
  for (const char* kind : {"equal", "sorted", "reversed", "organ"}) {
    SCOPED_TRACE(kind);
    std::vector<Rec> recs = Generate(kind, 30000, rng);
    RecList list(recs);
    list.DoASingleSort(list.Cmp(), 0);
    // n log2 n is about 450,000; a quadratic sort would need some 10^8.
    EXPECT_LT(list.comparisons, 30000L * 15 * 3);
    EXPECT_LT(list.set_base_calls, 30000L * 3);
  }
}

// The hook's view of the list under test.
RecList* g_list = nullptr;
// The hook is a captureless lambda, so it reaches the list through these globals.
int g_yields = 0;
// Starts true and is ANDed on each yield, so a single call that is not busy makes it false.
bool g_nested_saw_busy = true;

TEST(ThreeLevelSort, YieldsPerPartitionAndIgnoresNestedRequests) {
  std::mt19937 rng(11);
  std::vector<Rec> recs = Generate("random", 5000, rng);
  const auto want = Reference(recs, {0, 1}, {true, false, true});
  RecList list(recs);
  list.SetAscending(true, false, true);
  g_list = &list;
  g_yields = 0;
  // The nested sort on key 2 must be ignored, since the final order still has to match the sort on
  // keys 0 and 1.
  AYieldProcessProc = {[](void*) {
                         ++g_yields;
                         g_nested_saw_busy = g_nested_saw_busy && g_list->IsBusySorting();
                         // A message handler asking for another sort mid-way.
                         g_list->DoASingleSort(g_list->Cmp(), 2);
                       },
                       nullptr};
  list.DoADoubleSort(list.Cmp(), 0, 1);
  AYieldProcessProc = {};
  EXPECT_EQ(Keys(list.Contents(), {0, 1}), Keys(want, {0, 1}));
  EXPECT_GT(g_yields, 0);
  // Fewer than 2500 calls.
  EXPECT_LT(g_yields, 5000 / 2);  // per partition, not per element or comparison
  EXPECT_TRUE(g_nested_saw_busy);
  EXPECT_FALSE(list.IsBusySorting());
}

class QuietRecList : public T3SortNonYieldingList {
 public:
  explicit QuietRecList(std::vector<Rec>& recs) {
    for (Rec& r : recs) Add(&r);
  }
  void SetBase(void* P, int32_t) override { base = static_cast<Rec*>(P); }
  int32_t CompareWithBase(void* a) {
    // Throws only on the 50th call, so the second sort below runs past 50 without failing.
    if (++calls == 50) throw std::runtime_error("comparison failed");
    return ((*static_cast<Rec*>(a))[0] > (*base)[0]) - ((*static_cast<Rec*>(a))[0] < (*base)[0]);
  }
  Rec* base = nullptr;
  int calls = 0;
};

TEST(ThreeLevelSort, NonYieldingListSilencesTheHookAndRestoresItAfterAThrow) {
  std::mt19937 rng(12);
  std::vector<Rec> recs = Generate("random", 2000, rng);
  QuietRecList list(recs);
  g_yields = 0;
  // A non-yielding sort must never call this hook, and must still have it in place after the
  // throw.
  AYieldProcessProc = {[](void*) { ++g_yields; }, nullptr};
  const auto cmp = BindMember<&QuietRecList::CompareWithBase>(&list);
  EXPECT_THROW(list.DoASingleSort(cmp, 0), std::runtime_error);
  EXPECT_TRUE(AYieldProcessProc.Assigned());
  EXPECT_FALSE(list.IsBusySorting());
  // Default direction is descending, which the loop below checks.
  list.DoASingleSort(cmp, 0);  // not refused as busy
  for (int32_t i = 1; i < list.Count(); ++i) {
    ASSERT_GE((*static_cast<Rec*>(list.Get(i - 1)))[0], (*static_cast<Rec*>(list.Get(i)))[0]);
  }
  EXPECT_EQ(g_yields, 0);
  AYieldProcessProc = {};
}

TEST(ThreeLevelSort, AscendingSwapped) {
  std::vector<Rec> none;
  RecList list(none);
  // Default descending leaves the value unchanged.
  EXPECT_EQ(list.AscendingSwapped(5), 5);
  list.SetSortToAscend(sort_first_sort, true);
  EXPECT_EQ(list.AscendingSwapped(5), -5);
  // Negating INT32_MIN would overflow, so it maps to INT32_MAX.
  EXPECT_EQ(list.AscendingSwapped(INT32_MIN), INT32_MAX);
  // The second level was not set ascending, so 5 is unchanged.
  list.current_sort_rec.current_sort_doing = sort_second_sort;
  EXPECT_EQ(list.AscendingSwapped(5), 5);
}

}  // namespace
}  // namespace zv

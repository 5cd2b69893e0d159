// Sorting and searching a million records beside the standard library doing the same
// comparison work on the same element pointers: TZVLongintList::Sort beside std::sort with
// the list's own comparison function, TZVLongintList::Find beside std::lower_bound, the
// three-level sort beside std::sort with a lexicographic comparison, and a list's stream
// save and load beside one raw block copy of the same values. Keys are generated with a
// fixed seed: random, sorted, reversed, all equal and organ-pipe (rising then falling, the
// classic trap for a quicksort that takes the middle element as pivot).

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/streams.h"
#include "runtime/collections/comparators.h"
#include "runtime/collections/numeric_lists.h"
#include "runtime/collections/three_level_sort.h"

namespace {

// Number of keys or records in each sort, in the Find list and in the stream benchmarks;
// SetItemsProcessed multiplies the iteration count by it.
constexpr int kN = 1000000;

// The values 0 to 4 are the arguments DenseRange(0, 4) passes, cast back from state.range(0), and
// they must stay in the same order as kPatternNames, which that argument also indexes.
enum Pattern { kRandom, kSorted, kReversed, kEqual, kOrganPipe };
const char* const kPatternNames[] = {"random", "sorted", "reversed", "equal", "organ_pipe"};

// Seeds its generator afresh on each call, so equal arguments give equal keys; only kRandom draws
// from it, and casting 32-bit draws to int32_t makes about half of those keys negative.
std::vector<int32_t> Keys(Pattern p, int n) {
  std::mt19937 rng(42);
  std::vector<int32_t> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    switch (p) {
      case kRandom: v[static_cast<size_t>(i)] = static_cast<int32_t>(rng()); break;
      case kSorted: v[static_cast<size_t>(i)] = i; break;
      case kReversed: v[static_cast<size_t>(i)] = n - i; break;
      case kEqual: v[static_cast<size_t>(i)] = 7; break;
      // For n = 10 this gives 0 1 2 3 4 5 4 3 2 1, with the peak n/2 at the middle index.
      case kOrganPipe: v[static_cast<size_t>(i)] = std::min(i, n - i); break;
    }
  }
  return v;
}

// A list holding the keys, and the element order to restore before every run.
struct LongintFixture {
  zv::TZVLongintList list;
  std::vector<void*> original;
  explicit LongintFixture(Pattern p) {
    for (int32_t k : Keys(p, kN)) list.AddOne(k);
    original.assign(list.List(), list.List() + list.Count());
  }
  // Copies the snapshot back over the list's pointer array; it writes original.size() entries, so
  // the list must still hold exactly that many elements.
  void Restore() { std::memcpy(list.List(), original.data(), original.size() * sizeof(void*)); }
};

// Sorts a copy of the snapshot, not the list, turning the list's three-way comparison into the
// strict less-than std::sort needs (negative means a comes first); the copy is made with timing
// paused.
void BM_Sort_StdSort(benchmark::State& state) {
  LongintFixture f(static_cast<Pattern>(state.range(0)));
  std::vector<void*> work;
  for (auto _ : state) {
    state.PauseTiming();
    work = f.original;
    state.ResumeTiming();
    std::sort(work.begin(), work.end(),
              [](void* a, void* b) { return zv::SortLongints(a, b) < 0; });
    benchmark::DoNotOptimize(work.data());
  }
  state.SetLabel(kPatternNames[state.range(0)]);
  state.SetItemsProcessed(state.iterations() * kN);
}

// Without the paused Restore, every run after the first would sort an already sorted list,
// whatever the pattern.
void BM_Sort_LongintList(benchmark::State& state) {
  LongintFixture f(static_cast<Pattern>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    f.Restore();
    state.ResumeTiming();
    f.list.Sort(zv::SortLongints);
    benchmark::DoNotOptimize(f.list.List());
  }
  state.SetLabel(kPatternNames[state.range(0)]);
  state.SetItemsProcessed(state.iterations() * kN);
}

BENCHMARK(BM_Sort_StdSort)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort_LongintList)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Even keys 0, 2, ..., so half the probes miss.
struct FindFixture {
  zv::TZVLongintList list;
  std::vector<void*> ptrs;
  std::vector<int32_t> probes;
  // Keys go in ascending order, up to 1999998, so the list is marked sorted directly instead of
  // being sorted.
  FindFixture() {
    for (int32_t i = 0; i < kN; ++i) list.AddOne(2 * i);
    list.sorted = true;
    ptrs.assign(list.List(), list.List() + list.Count());
    std::mt19937 rng(9);
    // Probes fall in 0 to 1999999 and are drawn once, outside any timed loop.
    for (int i = 0; i < 4096; ++i) probes.push_back(static_cast<int32_t>(rng() % (2 * kN)));
  }
};

// The static fixture is built on the first call and kept for later runs; a hit needs the first
// element not below the key, read as a TLongIntHolder, to hold exactly that key.
void BM_Find_StdLowerBound(benchmark::State& state) {
  static FindFixture f;
  size_t i = 0;
  for (auto _ : state) {
    // Masking with 4095 cycles through the 4096 probes, so both Find benchmarks see the same key
    // sequence.
    const int32_t key = f.probes[i++ & 4095];
    auto it = std::lower_bound(f.ptrs.begin(), f.ptrs.end(), key, [](void* p, int32_t k) {
      return static_cast<zv::TLongIntHolder*>(p)->data < k;
    });
    const bool found = it != f.ptrs.end() && static_cast<zv::TLongIntHolder*>(*it)->data == key;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Find_LongintList(benchmark::State& state) {
  static FindFixture f;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.list.Find(f.probes[i++ & 4095]));
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Find_StdLowerBound);
BENCHMARK(BM_Find_LongintList);

// ---- three-level sort ---------------------------------------------------------------------

using Rec = std::array<int32_t, 3>;

// Supplies DoATrebleSort's comparison: SetBase records one key of a base record, and Compare ranks
// another record's key at the sort variable then in force against it.
class RecList : public zv::T3SortYieldingList {
 public:
  void SetBase(void* p, int32_t sortvar) override {
    base_key_ = (*static_cast<Rec*>(p))[static_cast<size_t>(sortvar)];
  }
  int32_t Compare(void* a) {
    const int32_t k =
        (*static_cast<Rec*>(a))[static_cast<size_t>(current_sort_rec.current_sort_var)];
    // Yields -1, 0 or 1; for k = 5 and a base of 3 it gives 1 - 0 = 1, and comparing instead of
    // subtracting keeps full-range third keys from overflowing.
    return (k > base_key_) - (k < base_key_);
  }

 private:
  int32_t base_key_ = 0;
};

// First key from the pattern (scaled down so that runs form), the others random.
std::vector<Rec> Records(Pattern p) {
  std::vector<int32_t> first = Keys(p, kN);
  std::mt19937 rng(7);
  std::vector<Rec> recs(static_cast<size_t>(kN));
  for (size_t i = 0; i < recs.size(); ++i) {
    // Random keys are cut to 0 to 999; the other patterns divide by 1000, so sorted gives runs of
    // 1000 equal keys from 0 to 999, reversed runs from 1000 down to 0, organ-pipe rises to 500
    // and falls, and equal gives all 0.
    const int32_t k0 = p == kRandom ? static_cast<int32_t>(static_cast<uint32_t>(first[i]) % 1000)
                                    : first[i] / 1000;
    recs[i] = {k0, static_cast<int32_t>(rng() % 100), static_cast<int32_t>(rng())};
  }
  return recs;
}

// Baseline: std::array's operator< compares the three keys in turn and can be inlined into the
// sort.
void BM_TrebleSort_StdSort(benchmark::State& state) {
  std::vector<Rec> recs = Records(static_cast<Pattern>(state.range(0)));
  std::vector<Rec*> original;
  for (Rec& r : recs) original.push_back(&r);
  std::vector<Rec*> work;
  for (auto _ : state) {
    state.PauseTiming();
    work = original;
    state.ResumeTiming();
    std::sort(work.begin(), work.end(), [](const Rec* a, const Rec* b) { return *a < *b; });
    benchmark::DoNotOptimize(work.data());
  }
  state.SetLabel(kPatternNames[state.range(0)]);
  state.SetItemsProcessed(state.iterations() * kN);
}

// The same sort with every comparison through a function pointer the compiler cannot see
// through, as the list's comparisons are: the same comparison work, three keys in turn.
int CompareRecs(const Rec* a, const Rec* b) {
  for (size_t k = 0; k < 3; ++k) {
    if ((*a)[k] != (*b)[k]) return (*a)[k] < (*b)[k] ? -1 : 1;
  }
  return 0;
}
// A volatile read cannot be folded into a constant, so the call target stays unknown where the
// sort is compiled.
int (*volatile g_compare_recs)(const Rec*, const Rec*) = CompareRecs;

void BM_TrebleSort_StdSortIndirect(benchmark::State& state) {
  std::vector<Rec> recs = Records(static_cast<Pattern>(state.range(0)));
  std::vector<Rec*> original;
  for (Rec& r : recs) original.push_back(&r);
  std::vector<Rec*> work;
  auto* cmp = g_compare_recs;
  for (auto _ : state) {
    state.PauseTiming();
    work = original;
    state.ResumeTiming();
    std::sort(work.begin(), work.end(), [cmp](const Rec* a, const Rec* b) { return cmp(a, b) < 0; });
    benchmark::DoNotOptimize(work.data());
  }
  state.SetLabel(kPatternNames[state.range(0)]);
  state.SetItemsProcessed(state.iterations() * kN);
}

// The list holds pointers into recs; as in the single-key benchmark, the snapshot is restored with
// timing paused before each sort.
void BM_TrebleSort_T3SortYieldingList(benchmark::State& state) {
  std::vector<Rec> recs = Records(static_cast<Pattern>(state.range(0)));
  RecList list;
  for (Rec& r : recs) list.Add(&r);
  list.SetAscending(true, true, true);
  std::vector<void*> original(list.List(), list.List() + list.Count());
  const auto cmp = zv::BindMember<&RecList::Compare>(&list);
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(list.List(), original.data(), original.size() * sizeof(void*));
    state.ResumeTiming();
    // Sort variables 0, 1 and 2 index Rec in order, so the wanted order is the same lexicographic
    // one the std::sort baselines produce.
    list.DoATrebleSort(cmp, 0, 1, 2);
    benchmark::DoNotOptimize(list.List());
  }
  state.SetLabel(kPatternNames[state.range(0)]);
  state.SetItemsProcessed(state.iterations() * kN);
}

BENCHMARK(BM_TrebleSort_StdSort)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrebleSort_StdSortIndirect)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrebleSort_T3SortYieldingList)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// ---- streams ------------------------------------------------------------------------------

void BM_Stream_RawBlock(benchmark::State& state) {
  std::vector<int32_t> values = Keys(kRandom, kN);
  std::vector<int32_t> back(values.size());
  for (auto _ : state) {
    zv::platform::TMemoryStream m;
    const int32_t n = kN;
    // A 4-byte count goes first; SetPosition(4) below skips it, so only the values are read back.
    m.WriteBuffer(&n, 4);
    m.WriteBuffer(values.data(), static_cast<int64_t>(values.size()) * 4);
    m.SetPosition(4);
    m.ReadBuffer(back.data(), static_cast<int64_t>(back.size()) * 4);
    benchmark::DoNotOptimize(back.data());
  }
  state.SetItemsProcessed(state.iterations() * kN);
}

void BM_Stream_LongintListSaveLoad(benchmark::State& state) {
  zv::TZVLongintList list;
  for (int32_t k : Keys(kRandom, kN)) list.AddOne(k);
  for (auto _ : state) {
    zv::platform::TMemoryStream m;
    // Each iteration saves into a new stream and reads into a new list, so writing and rebuilding
    // a million elements are both timed.
    list.SaveToStream(m);
    m.SetPosition(0);
    zv::TZVLongintList back;
    back.ReadFromStream(m);
    benchmark::DoNotOptimize(back.Count());
  }
  state.SetItemsProcessed(state.iterations() * kN);
}

BENCHMARK(BM_Stream_RawBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stream_LongintListSaveLoad)->Unit(benchmark::kMillisecond);

}  // namespace

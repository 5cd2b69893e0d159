#pragma once
// The one sorting engine of the libraries: a guarded introsort over an array of pointers,
// header-only, for the collections and the string list.
//
// It works through a policy that fixes a pivot and compares elements with it, which serves
// both plain pairwise comparisons and the lists whose subclass remembers a reference element
// ("the base") and compares others with it:
//   void SetPivot(void* item, ptrdiff_t position);
//   int  CmpPivot(void* item, ptrdiff_t position);   // <0 before the pivot, >0 after, 0 equal
// Guarantees: at most 2 log2(n) partition levels before heapsort takes over, so the work is
// O(n log n) whatever the keys; the partition stops on keys equal to the pivot, so equal keys
// split evenly; every scan is bounded by the range, so an inconsistent comparison can spoil
// the order but never read outside the array or loop for ever.

#include <cstddef>
#include <cstdint>
#include <utility>

namespace zv::detail {

inline constexpr ptrdiff_t kInsertionSortLimit = 16;

template <class P>
bool LessThan(P& p, void* x, ptrdiff_t xi, void* y, ptrdiff_t yi) {
  p.SetPivot(y, yi);
  return p.CmpPivot(x, xi) < 0;
}

template <class P>
ptrdiff_t MedianOf3(void** a, ptrdiff_t i, ptrdiff_t j, ptrdiff_t k, P& p) {
  if (LessThan(p, a[i], i, a[j], j)) {
    if (LessThan(p, a[j], j, a[k], k)) return j;
    return LessThan(p, a[i], i, a[k], k) ? k : i;
  }
  if (LessThan(p, a[k], k, a[j], j)) return j;
  return LessThan(p, a[k], k, a[i], i) ? k : i;
}

template <class P>
void InsertionSort(void** a, ptrdiff_t lo, ptrdiff_t hi, P& p) {
  for (ptrdiff_t i = lo + 1; i <= hi; ++i) {
    void* x = a[i];
    p.SetPivot(x, i);
    ptrdiff_t j = i;
    while (j > lo && p.CmpPivot(a[j - 1], j - 1) > 0) {
      a[j] = a[j - 1];
      --j;
    }
    a[j] = x;
  }
}

template <class P>
void SiftDown(void** a, ptrdiff_t lo, ptrdiff_t root, ptrdiff_t n, P& p) {
  for (;;) {
    ptrdiff_t child = 2 * root + 1;
    if (child >= n) return;
    if (child + 1 < n && LessThan(p, a[lo + child], lo + child, a[lo + child + 1], lo + child + 1)) {
      ++child;
    }
    if (!LessThan(p, a[lo + root], lo + root, a[lo + child], lo + child)) return;
    std::swap(a[lo + root], a[lo + child]);
    root = child;
  }
}

template <class P>
void HeapSort(void** a, ptrdiff_t lo, ptrdiff_t hi, P& p) {
  const ptrdiff_t n = hi - lo + 1;
  for (ptrdiff_t root = n / 2 - 1; root >= 0; --root) SiftDown(a, lo, root, n, p);
  for (ptrdiff_t end = n - 1; end > 0; --end) {
    std::swap(a[lo], a[lo + end]);
    SiftDown(a, lo, 0, end, p);
  }
}

template <class P, class Yield>
void IntroSortLoop(void** a, ptrdiff_t lo, ptrdiff_t hi, int depth, P& p, Yield& yield) {
  while (hi - lo + 1 > kInsertionSortLimit) {
    yield();
    if (depth-- <= 0) {
      HeapSort(a, lo, hi, p);
      return;
    }
    const ptrdiff_t n = hi - lo + 1;
    const ptrdiff_t mid = lo + (hi - lo) / 2;
    ptrdiff_t m;
    if (n > 128) {
      // Tukey's ninther: sorted, reversed and organ-pipe keys all give a central pivot.
      const ptrdiff_t s = n / 8;
      const ptrdiff_t m1 = MedianOf3(a, lo, lo + s, lo + 2 * s, p);
      const ptrdiff_t m2 = MedianOf3(a, mid - s, mid, mid + s, p);
      const ptrdiff_t m3 = MedianOf3(a, hi - 2 * s, hi - s, hi, p);
      m = MedianOf3(a, m1, m2, m3, p);
    } else {
      m = MedianOf3(a, lo, mid, hi, p);
    }
    p.SetPivot(a[m], m);
    ptrdiff_t i = lo;
    ptrdiff_t j = hi;
    for (;;) {
      while (i <= hi && p.CmpPivot(a[i], i) < 0) ++i;
      while (j >= lo && p.CmpPivot(a[j], j) > 0) --j;
      if (i <= j) {
        std::swap(a[i], a[j]);
        ++i;
        --j;
      }
      if (i > j) break;
    }
    // Recurse into the smaller side, loop on the larger: the stack stays O(log n).
    if (j - lo < hi - i) {
      if (lo < j) IntroSortLoop(a, lo, j, depth, p, yield);
      lo = i;
    } else {
      if (i < hi) IntroSortLoop(a, i, hi, depth, p, yield);
      hi = j;
    }
  }
  if (lo < hi) {
    yield();
    InsertionSort(a, lo, hi, p);
  }
}

inline int DepthLimit(ptrdiff_t n) {
  int d = 0;
  while (n > 1) {
    n >>= 1;
    ++d;
  }
  return 2 * d;
}

// Sorts a[lo..hi] (inclusive) through the policy, calling yield once per partition.
template <class P, class Yield>
void GuardedSort(void** a, ptrdiff_t lo, ptrdiff_t hi, P& p, Yield yield) {
  if (a == nullptr || hi <= lo) return;
  IntroSortLoop(a, lo, hi, DepthLimit(hi - lo + 1), p, yield);
}

// A pairwise comparison as a policy.
template <class Cmp>
struct PairwisePolicy {
  Cmp cmp;
  void* pivot = nullptr;
  void SetPivot(void* item, ptrdiff_t) { pivot = item; }
  int CmpPivot(void* item, ptrdiff_t) { return cmp(item, pivot); }
};

// Sorts n pointers by cmp(x, y) (negative, 0 or positive), without yielding.
template <class Cmp>
void SortPointers(void** a, ptrdiff_t n, Cmp cmp) {
  PairwisePolicy<Cmp> policy{cmp};
  GuardedSort(a, 0, n - 1, policy, [] {});
}

// Moves the null pointers of a[0..n) to the end, keeping the order of the others, in one
// pass; answers how many are not null.
inline ptrdiff_t MoveNullsToEnd(void** a, ptrdiff_t n) {
  ptrdiff_t kept = 0;
  for (ptrdiff_t i = 0; i < n; ++i) {
    if (a[i] != nullptr) a[kept++] = a[i];
  }
  for (ptrdiff_t i = kept; i < n; ++i) a[i] = nullptr;
  return kept;
}

// Three-way comparison without subtraction.
template <class T>
constexpr int Compare3(const T& a, const T& b) {
  return (b < a) - (a < b);
}

}  // namespace zv::detail

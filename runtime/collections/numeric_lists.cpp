/*
 * Implements the typed numeric lists on top of shared templates, so each class method is mostly
 * one call with its holder type and the value its getter answers for an invalid position. Searches
 * go through Bisect or LinearSearch, and both yield once per step. Ordered adds pass the result of
 * Find and the list's `nearest` member to InsertionPoint, so the last probe of a failed bisection
 * decides where a new value goes. Inserts into a sorted list check only the new element's
 * neighbours before keeping the `sorted` flag, and the tuple sorts set the flag after sorting by a
 * set of chosen fields.
 */
#include "runtime/collections/numeric_lists.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/guarded_sort.h"
#include "runtime/core/yield_hook.h"

namespace zv {

namespace {

using detail::Compare3;

// Reads a raw record; the target is touched only when all of it arrived.
template <class T>
bool ReadRaw(platform::TStream& stream, T& target) {
  T tmp;
  if (stream.Read(&tmp, sizeof(T)) != static_cast<int64_t>(sizeof(T))) return false;
  target = tmp;
  return true;
}

template <class T>
bool WriteRaw(platform::TStream& stream, const T& source) {
  // True only when the stream takes every byte of the record; a short write answers false.
  return stream.Write(&source, sizeof(T)) == static_cast<int64_t>(sizeof(T));
}

// Callers treat a null result as an invalid or empty position and answer their documented default.
template <class H>
H* HolderAt(const TPointerList& list, int32_t index) {
  return static_cast<H*>(list.Get(index));
}

// Bisection with the probe order of the published interface: the midpoint of lo..hi, below
// moves lo past it, above moves hi before it. cmp(i) compares the value at i with the key.
// *nearest (when given) ends at the last position probed, -1 for an empty list.
template <class CmpAt>
int32_t Bisect(int32_t count, int32_t* nearest, CmpAt cmp_at) {
  // With count 0, hi starts at -1 and the loop never runs, so *nearest becomes -1 and the result
  // is -1.
  int32_t last_probe = -1;
  int32_t lo = 0;
  int32_t hi = count - 1;
  int32_t found = -1;
  while (lo <= hi) {
    // MyYieldProcess, without a call per probe while no hook is installed.
    if (AYieldProcessProc.code != nullptr) AYieldProcessProc();
    // Taking lo plus half the distance keeps the sum from overflowing for positions near
    // INT32_MAX. Example: the values 10, 20, 30, 40, 50 with key 35 probe 2 (30 below, lo=3), then
    // 3 (40 above, hi=2), and stop with found -1 and nearest 3.
    const int32_t mid = lo + (hi - lo) / 2;
    last_probe = mid;
    const int c = cmp_at(mid);
    if (c < 0) {
      lo = mid + 1;
    } else if (c > 0) {
      hi = mid - 1;
    } else {
      // With duplicates this is whichever equal position the probes reach first, not necessarily
      // the lowest one.
      found = mid;
      break;
    }
  }
  if (nearest != nullptr) *nearest = last_probe;
  return found;
}

template <class Pred>
int32_t LinearSearch(int32_t count, Pred pred) {
  // Answers the lowest matching position, or -1 when nothing matches.
  for (int32_t i = 0; i < count; ++i) {
    MyYieldProcess();
    if (pred(i)) return i;
  }
  return -1;
}

// Where an ordered insertion of a value puts it: before an equal value found by Find, else
// beside the last probe; Count() for an empty list. value_le(i) tells whether the value at
// i is <= the new one.
template <class ValueLe>
int32_t InsertionPoint(int32_t found, int32_t nearest, int32_t count, ValueLe value_le) {
  if (found >= 0) return found;
  // Continuing the bisection example (last probe 3 holding 40, new value 35): 40 <= 35 is false,
  // so 35 goes at 3, before 40. Had the probe held a value no greater than the new one, the value
  // would go right after it.
  if (nearest >= 0) return value_le(nearest) ? nearest + 1 : nearest;
  return count;
}

// Sorts a list's holders with cmp(const H&, const H&) and marks it sorted.
template <class H, class Cmp>
void SortHolders(TPointerList& list, Cmp cmp) {
  // Only the first n slots, the count MoveNullsToEnd returns, are handed to the sort.
  const ptrdiff_t n = detail::MoveNullsToEnd(list.List(), list.Count());
  detail::SortPointers(list.List(), n, [&cmp](void* a, void* b) {
    return cmp(*static_cast<H*>(a), *static_cast<H*>(b));
  });
}

// A sorted list whose element at `where` breaks the ascending order of value_at is no longer
// sorted. cmp(i, j) compares the values at i and j.
template <class CmpAt>
bool StillInOrder(int32_t where, int32_t count, CmpAt cmp) {
  // Only the two neighbours need checking, because the list was in order before this one
  // insertion. Example: inserting 25 at position 1 of 10, 30 leaves 10 <= 25 <= 30, so the flag
  // stays.
  if (where > 0 && cmp(where - 1, where) > 0) return false;
  if (where + 1 < count && cmp(where, where + 1) > 0) return false;
  return true;
}

// ---- single values: one implementation for the 32-bit, unsigned and 64-bit lists ---------
// `invalid` is what the list's getter answers for an empty or invalid position.

template <class H, class V>
V ValueAt(const TPointerList& list, int32_t index, V invalid) {
  const H* h = HolderAt<H>(list, index);
  // An empty slot reads as `invalid`. A stored value equal to `invalid` gives the same answer.
  return h != nullptr ? h->data : invalid;
}

template <class H, class V>
int32_t FindValue(const TPointerList& list, V key, V invalid, int32_t* nearest) {
  // Reads the slot array directly. A null slot compares as `invalid` rather than being skipped, so
  // it keeps a place in the bisection order.
  void* const* items = list.List();
  return Bisect(list.Count(), nearest, [&](int32_t i) {
    const H* h = static_cast<const H*>(items[i]);
    return Compare3(h != nullptr ? h->data : invalid, key);
  });
}

// Inserts x at where (0..Count); a sorted list that gets it out of order is no longer sorted.
template <class H, class V>
void InsertValue(TUsefulBaseListSorts& list, int32_t where, V x, V invalid) {
  // Where equal to Count() appends. Any other out-of-range position returns before a holder is
  // allocated.
  if (where < 0 || where > list.Count()) return;
  auto* h = new H;
  h->data = x;
  list.Insert(where, h);
  auto cmp = [&](int32_t i, int32_t j) {
    return Compare3(ValueAt<H>(list, i, invalid), ValueAt<H>(list, j, invalid));
  };
  // The check runs after the insert, on the new element's final position, and it can only clear
  // the flag, never set it.
  if (list.sorted && !StillInOrder(where, list.Count(), cmp)) list.sorted = false;
}

// In order before an equal value when sorted, else at the end.
template <class H, class V>
void OrderedAddValue(TUsefulBaseListSorts& list, V x, V invalid, int32_t& nearest) {
  // An unsorted list appends. `nearest` is the caller's member, which FindValue overwrites only in
  // the sorted branch.
  int32_t where = list.Count();
  if (list.sorted) {
    // Example: a sorted 10, 20, 20, 30 getting 20 finds an equal position and inserts there,
    // before that 20. Getting 25 inserts beside the last probe instead.
    const int32_t found = FindValue<H>(list, x, invalid, &nearest);
    where = InsertionPoint(found, nearest, list.Count(),
                           [&](int32_t i) { return ValueAt<H>(list, i, invalid) <= x; });
  }
  auto* h = new H;
  h->data = x;
  list.Insert(where, h);
}

template <class H, class V>
int32_t IndexOfValue(TUsefulBaseListSorts& list, V item, V invalid, int32_t* nearest) {
  // Sorted lists answer the bisection's equal position, which may not be the first among
  // duplicates. Unsorted lists answer the lowest match.
  if (list.sorted) return FindValue<H>(list, item, invalid, nearest);
  return LinearSearch(list.Count(), [&](int32_t i) {
    const H* h = HolderAt<H>(list, i);
    return h != nullptr && h->data == item;
  });
}

// Destroys the element Find gives and removes its slot, so no dangling pointer stays.
template <class H, class V>
void FindAndFreeValue(TUsefulBaseListSorts& list, V key, V invalid, int32_t* nearest) {
  // A miss leaves the list unchanged but still updates *nearest when a pointer is given.
  const int32_t p = FindValue<H>(list, key, invalid, nearest);
  if (p < 0) return;
  // The element is freed before its slot is deleted, while p still names it. Deleting first would
  // shift the next element into p.
  list.FreeOne(p);
  list.Delete(p);
}

// ---- integer tuples: one implementation for 2, 3 and 4 fields ---------------------------

template <class Rec>
struct TupleTraits;
template <>
struct TupleTraits<T2_longint_rec> {
  static constexpr int kFields = 2;
  // A table of member pointers lets a field index chosen at run time select long0, long1 and so
  // on. Its length must match kFields.
  static constexpr std::array<int32_t T2_longint_rec::*, 2> kMembers{&T2_longint_rec::long0,
                                                                     &T2_longint_rec::long1};
};
template <>
struct TupleTraits<T3_longint_rec> {
  static constexpr int kFields = 3;
  static constexpr std::array<int32_t T3_longint_rec::*, 3> kMembers{
      &T3_longint_rec::long0, &T3_longint_rec::long1, &T3_longint_rec::long2};
};
template <>
struct TupleTraits<T4_longint_rec> {
  static constexpr int kFields = 4;
  static constexpr std::array<int32_t T4_longint_rec::*, 4> kMembers{
      &T4_longint_rec::long0, &T4_longint_rec::long1, &T4_longint_rec::long2,
      &T4_longint_rec::long3};
};

template <class Rec>
bool ValidField(int which) {
  // Every use of FieldOf with a caller-supplied index goes through this check first, since FieldOf
  // itself indexes the member table unchecked.
  return which >= 0 && which < TupleTraits<Rec>::kFields;
}

template <class Rec>
int32_t& FieldOf(Rec& r, int which) {
  return r.*(TupleTraits<Rec>::kMembers[static_cast<size_t>(which)]);
}
template <class Rec>
int32_t FieldOf(const Rec& r, int which) {
  return r.*(TupleTraits<Rec>::kMembers[static_cast<size_t>(which)]);
}

template <class H, class Rec>
void TupleAddToOneFreq(TPointerList& list, int32_t index, int32_t freq, int which) {
  H* h = HolderAt<H>(list, index);
  // An invalid index or a field selector out of range leaves every element untouched.
  if (h == nullptr || !ValidField<Rec>(which)) return;
  int32_t& f = FieldOf(h->data, which);
  // The addition runs on unsigned values so that it wraps instead of overflowing signed
  // arithmetic. Example: INT32_MAX plus 1 stores INT32_MIN.
  f = static_cast<int32_t>(static_cast<uint32_t>(f) + static_cast<uint32_t>(freq));
}

template <class H, class Rec>
Rec TupleGet(const TPointerList& list, int32_t index) {
  const H* h = HolderAt<H>(list, index);
  if (h != nullptr) return h->data;
  Rec r;
  // An invalid index answers a record with every field set to -1, built field by field through the
  // member table.
  for (int k = 0; k < TupleTraits<Rec>::kFields; ++k) FieldOf(r, k) = -1;
  return r;
}

template <class H, class Rec>
bool TupleSet(TPointerList& list, int32_t index, const Rec& m) {
  H* h = HolderAt<H>(list, index);
  if (h == nullptr) return false;
  h->data = m;
  return true;
}

template <class H, class Rec>
int32_t TupleLongIndexOf(const TPointerList& list, int32_t n, int which) {
  if (!ValidField<Rec>(which)) return -1;
  // Always linear, even on a sorted list, because the list may be sorted on a different field than
  // `which`.
  return LinearSearch(list.Count(), [&](int32_t i) {
    const H* h = HolderAt<H>(list, i);
    return h != nullptr && FieldOf(h->data, which) == n;
  });
}

// Sorts by the given fields in turn (equal on the earlier ones, ordered by the next).
template <class H, class Rec>
void TupleSortBy(TUsefulBaseListSorts& list, std::initializer_list<int> fields) {
  std::array<int, 4> keys{};
  int nkeys = 0;
  for (int f : fields) {
    // Any invalid selector aborts the whole sort, and the sorted flag stays as it was.
    if (!ValidField<Rec>(f)) return;
    bool repeated = false;
    // Duplicate selectors are dropped, so {1, 1} sorts by field 1 alone. The four slots cover the
    // most fields a tuple has.
    for (int k = 0; k < nkeys; ++k) repeated = repeated || keys[static_cast<size_t>(k)] == f;
    if (!repeated) keys[static_cast<size_t>(nkeys++)] = f;
  }
  SortHolders<H>(list, [&](const H& a, const H& b) {
    for (int k = 0; k < nkeys; ++k) {
      // Later keys are consulted only while every earlier key compares equal.
      const int c = CompareLongints(FieldOf(a.data, keys[static_cast<size_t>(k)]),
                                    FieldOf(b.data, keys[static_cast<size_t>(k)]));
      if (c != 0) return c;
    }
    return 0;
  });
  // The flag is set whatever fields were used. The tuple lists have no bisection of their own that
  // reads it.
  list.sorted = true;
}

template <class H, class Rec>
void TupleTripleSort(TUsefulBaseListSorts& list, int first, int second, int third) {
  if (!ValidField<Rec>(first) || !ValidField<Rec>(second) || !ValidField<Rec>(third)) return;
  // Example: (1, 1, 2) sorts by 1 then 2, and (0, 1, 0) sorts by 0 then 1. For (2, 2, 2) the pair
  // {2, 2} collapses to one key in TupleSortBy.
  if (first == second) {
    TupleSortBy<H, Rec>(list, {first, third});
  } else if (third == first || third == second) {
    TupleSortBy<H, Rec>(list, {first, second});
  } else {
    TupleSortBy<H, Rec>(list, {first, second, third});
  }
}

}  // namespace

// ---- holders ----------------------------------------------------------------------------

TLongIntHolder::~TLongIntHolder() = default;
// Each of these holders reads and writes the raw bytes of `data`, giving the sizes listed with the
// stream records. On a short read `data` keeps its old value.
bool TLongIntHolder::ReadFromStream(platform::TStream& s) { return ReadRaw(s, data); }
bool TLongIntHolder::SaveToStream(platform::TStream& s) { return WriteRaw(s, data); }
TCardinalHolder::~TCardinalHolder() = default;
bool TCardinalHolder::ReadFromStream(platform::TStream& s) { return ReadRaw(s, data); }
bool TCardinalHolder::SaveToStream(platform::TStream& s) { return WriteRaw(s, data); }
TSingleHolder::~TSingleHolder() = default;
bool TSingleHolder::ReadFromStream(platform::TStream& s) { return ReadRaw(s, data); }
bool TSingleHolder::SaveToStream(platform::TStream& s) { return WriteRaw(s, data); }
TInt64Holder::~TInt64Holder() = default;
bool TInt64Holder::ReadFromStream(platform::TStream& s) { return ReadRaw(s, data); }
bool TInt64Holder::SaveToStream(platform::TStream& s) { return WriteRaw(s, data); }
TIntegerAndSingleHolder::~TIntegerAndSingleHolder() = default;
bool TIntegerAndSingleHolder::ReadFromStream(platform::TStream& s) { return ReadRaw(s, data); }
bool TIntegerAndSingleHolder::SaveToStream(platform::TStream& s) { return WriteRaw(s, data); }
TCardinalAndFreqHolder::~TCardinalAndFreqHolder() = default;
bool TCardinalAndFreqHolder::ReadFromStream(platform::TStream& s) { return ReadRaw(s, data); }
bool TCardinalAndFreqHolder::SaveToStream(platform::TStream& s) { return WriteRaw(s, data); }
TIntegerAnd3CardinalsHolder::~TIntegerAnd3CardinalsHolder() = default;
bool TIntegerAnd3CardinalsHolder::ReadFromStream(platform::TStream& s) {
  return ReadRaw(s, data);
}
bool TIntegerAnd3CardinalsHolder::SaveToStream(platform::TStream& s) {
  return WriteRaw(s, data);
}
// These holders have no stream methods of their own here. TDoublePointerHolder's default
// destructor leaves the two pointees alone.
T2LongIntHolder::~T2LongIntHolder() = default;
T3LongIntHolder::~T3LongIntHolder() = default;
T4LongIntHolder::~T4LongIntHolder() = default;
TDoublePointerHolder::~TDoublePointerHolder() = default;
TWordFreqAndSourceNumHolder::~TWordFreqAndSourceNumHolder() = default;

// ---- single-value lists ------------------------------------------------------------------

TZVLongintList::TZVLongintList() : TUsefulBaseListSorts(EntriesClassOf<TLongIntHolder>()) {}
TZVLongintList::~TZVLongintList() = default;
int32_t TZVLongintList::GetAValue(int32_t index) const {
  // Stored -1 and an invalid index both answer -1.
  return ValueAt<TLongIntHolder>(*this, index, int32_t{-1});
}
int32_t TZVLongintList::ComparedValues(int32_t i, int32_t j) {
  // Goes through GetAValue, so an empty slot compares as -1.
  return CompareLongints(GetAValue(i), GetAValue(j));
}
int32_t TZVLongintList::Find(int32_t S) {
  // Also leaves the member `nearest` at the last probe, which AddOne then uses for placement.
  return FindValue<TLongIntHolder>(*this, S, int32_t{-1}, &nearest);
}
void TZVLongintList::AddOne(int32_t x) {
  OrderedAddValue<TLongIntHolder>(*this, x, int32_t{-1}, nearest);
}
void TZVLongintList::InsertOne(int32_t where, int32_t x) {
  InsertValue<TLongIntHolder>(*this, where, x, int32_t{-1});
}
int32_t TZVLongintList::IndexOf(int32_t item) {
  return IndexOfValue<TLongIntHolder>(*this, item, int32_t{-1}, &nearest);
}
void TZVLongintList::FindAndFree(int32_t S) {
  FindAndFreeValue<TLongIntHolder>(*this, S, int32_t{-1}, &nearest);
}
void TZVLongintList::SortAscendingDefault() { Sort(SortLongints); }
// Always holds a value, namely the three-way comparison of the two elements.
std::optional<int32_t> TZVLongintList::CompareInSortOrder(int32_t i, int32_t j) {
  return ComparedValues(i, j);
}

TCardinalList::TCardinalList() : TUsefulBaseListSorts(EntriesClassOf<TCardinalHolder>()) {}
TCardinalList::~TCardinalList() = default;
uint32_t TCardinalList::GetAValue(int32_t index) const {
  // The invalid value here is 0, the smallest cardinal, so empty slots sort and bisect first.
  return ValueAt<TCardinalHolder>(*this, index, uint32_t{0});
}
int32_t TCardinalList::ComparedValues(int32_t i, int32_t j) {
  return CompareCardinals(GetAValue(i), GetAValue(j));
}
void TCardinalList::AddOne(uint32_t x) {
  // Appends even when sorted; the flag only survives an append in order.
  InsertValue<TCardinalHolder>(*this, Count(), x, uint32_t{0});
}
void TCardinalList::InsertOne(int32_t where, uint32_t x) {
  InsertValue<TCardinalHolder>(*this, where, x, uint32_t{0});
}
int32_t TCardinalList::Find(uint32_t S) {
  // Passing nullptr means TCardinalList never updates `nearest`. AddOne appends, so it has no use
  // for a probe position.
  return FindValue<TCardinalHolder>(*this, S, uint32_t{0}, nullptr);
}
int32_t TCardinalList::IndexOf(uint32_t item) {
  return IndexOfValue<TCardinalHolder>(*this, item, uint32_t{0}, nullptr);
}
void TCardinalList::FindAndFree(uint32_t S) {
  FindAndFreeValue<TCardinalHolder>(*this, S, uint32_t{0}, nullptr);
}
void TCardinalList::SortAscendingDefault() { Sort(SortCardinals); }
std::optional<int32_t> TCardinalList::CompareInSortOrder(int32_t i, int32_t j) {
  return ComparedValues(i, j);
}

TZVInt64List::TZVInt64List() : TUsefulBaseListSorts(EntriesClassOf<TInt64Holder>()) {}
TZVInt64List::~TZVInt64List() = default;
int64_t TZVInt64List::GetAValue(int32_t index) const {
  return ValueAt<TInt64Holder>(*this, index, int64_t{-1});
}
int32_t TZVInt64List::ComparedValues(int32_t i, int32_t j) {
  return CompareInt64s(GetAValue(i), GetAValue(j));
}
int32_t TZVInt64List::FindInSorted(int64_t S) {
  // The name says sorted. The bisection assumes ascending order and does not check the `sorted`
  // flag.
  return FindValue<TInt64Holder>(*this, S, int64_t{-1}, &nearest);
}
void TZVInt64List::AddOne(int64_t x) {
  // Uses the same placement as TZVLongintList::AddOne, with -1 as the value of an empty slot.
  OrderedAddValue<TInt64Holder>(*this, x, int64_t{-1}, nearest);
}
void TZVInt64List::InsertOne(int32_t where, int64_t x) {
  InsertValue<TInt64Holder>(*this, where, x, int64_t{-1});
}
int32_t TZVInt64List::IndexOf(int64_t item) {
  return IndexOfValue<TInt64Holder>(*this, item, int64_t{-1}, &nearest);
}
void TZVInt64List::FindAndFree(int64_t S) {
  FindAndFreeValue<TInt64Holder>(*this, S, int64_t{-1}, &nearest);
}
void TZVInt64List::SortAscendingDefault() { Sort(SortInt64s); }
std::optional<int32_t> TZVInt64List::CompareInSortOrder(int32_t i, int32_t j) {
  return ComparedValues(i, j);
}

// ---- integer tuples ---------------------------------------------------------------------

T2LongintList::T2LongintList() : TUsefulBaseListSorts(EntriesClassOf<T2LongIntHolder>()) {}
T2LongintList::~T2LongintList() = default;
int32_t T2LongintList::AddOne(const T2_longint_rec& m) {
  auto* h = new T2LongIntHolder;
  h->data = m;
  // Appends without reading or changing the sorted flag, and answers the position Add gives.
  return Add(h);
}
void T2LongintList::AddToOneFreq(int32_t index, int32_t freq, T2LongintSort which) {
  TupleAddToOneFreq<T2LongIntHolder, T2_longint_rec>(*this, index, freq, which);
}
// Same as adding 1, including the wrap at INT32_MAX.
void T2LongintList::IncOne(int32_t index, T2LongintSort which) { AddToOneFreq(index, 1, which); }
T2_longint_rec T2LongintList::GetADouble(int32_t index) const {
  // All fields are -1 for an invalid index.
  return TupleGet<T2LongIntHolder, T2_longint_rec>(*this, index);
}
bool T2LongintList::SetADouble(int32_t index, const T2_longint_rec& m) {
  return TupleSet<T2LongIntHolder>(*this, index, m);
}
int32_t T2LongintList::LongIndexOf(int32_t n, T2LongintSort which) {
  return TupleLongIndexOf<T2LongIntHolder, T2_longint_rec>(*this, n, which);
}
void T2LongintList::SortDefault(T2LongintSort which) {
  // An out-of-range selector leaves the order and the sorted flag unchanged.
  TupleSortBy<T2LongIntHolder, T2_longint_rec>(*this, {which});
}
void T2LongintList::DoubleSort(T2LongintSort first, T2LongintSort second) {
  TupleSortBy<T2LongIntHolder, T2_longint_rec>(*this, {first, second});
}
int32_t T2LongintList::TotalOf(T2LongintSort which) {
  // An out-of-range selector answers 0 without reading any element.
  if (!ValidField<T2_longint_rec>(which)) return 0;
  uint32_t total = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    const T2LongIntHolder* h = HolderAt<T2LongIntHolder>(*this, i);
    // Summed as unsigned so the total wraps. Example: INT32_MAX and 1 total INT32_MIN. Empty slots
    // add nothing.
    if (h != nullptr) total += static_cast<uint32_t>(FieldOf(h->data, which));
  }
  return static_cast<int32_t>(total);
}

T3LongintList::T3LongintList() : TUsefulBaseListSorts(EntriesClassOf<T3LongIntHolder>()) {}
T3LongintList::~T3LongintList() = default;
int32_t T3LongintList::AddOne(const T3_longint_rec& m) {
  auto* h = new T3LongIntHolder;
  h->data = m;
  return Add(h);
}
void T3LongintList::AddToOneFreq(int32_t index, int32_t freq, T3LongintSort which) {
  TupleAddToOneFreq<T3LongIntHolder, T3_longint_rec>(*this, index, freq, which);
}
void T3LongintList::IncOne(int32_t index, T3LongintSort which) { AddToOneFreq(index, 1, which); }
T3_longint_rec T3LongintList::GetATriple(int32_t index) const {
  return TupleGet<T3LongIntHolder, T3_longint_rec>(*this, index);
}
bool T3LongintList::SetATriple(int32_t index, const T3_longint_rec& m) {
  return TupleSet<T3LongIntHolder>(*this, index, m);
}
int32_t T3LongintList::LongIndexOf(int32_t n, T3LongintSort which) {
  return TupleLongIndexOf<T3LongIntHolder, T3_longint_rec>(*this, n, which);
}
void T3LongintList::SortDefault(T3LongintSort which) {
  TupleSortBy<T3LongIntHolder, T3_longint_rec>(*this, {which});
}
void T3LongintList::DoubleSort(T3LongintSort first, T3LongintSort second) {
  TupleSortBy<T3LongIntHolder, T3_longint_rec>(*this, {first, second});
}
void T3LongintList::TripleSort(T3LongintSort first, T3LongintSort second, T3LongintSort third) {
  // The selector rules are those of TupleTripleSort: one repeated field reduces this to a
  // two-field sort.
  TupleTripleSort<T3LongIntHolder, T3_longint_rec>(*this, first, second, third);
}

T4LongintList::T4LongintList() : TUsefulBaseListSorts(EntriesClassOf<T4LongIntHolder>()) {}
T4LongintList::~T4LongintList() = default;
int32_t T4LongintList::AddOne(const T4_longint_rec& m) {
  auto* h = new T4LongIntHolder;
  h->data = m;
  return Add(h);
}
void T4LongintList::AddToOneFreq(int32_t index, int32_t freq, T4LongintSort which) {
  TupleAddToOneFreq<T4LongIntHolder, T4_longint_rec>(*this, index, freq, which);
}
void T4LongintList::IncOne(int32_t index, T4LongintSort which) { AddToOneFreq(index, 1, which); }
T4_longint_rec T4LongintList::GetAQuad(int32_t index) const {
  return TupleGet<T4LongIntHolder, T4_longint_rec>(*this, index);
}
bool T4LongintList::SetAQuad(int32_t index, const T4_longint_rec& m) {
  return TupleSet<T4LongIntHolder>(*this, index, m);
}
int32_t T4LongintList::LongIndexOf(int32_t n, T4LongintSort which) {
  return TupleLongIndexOf<T4LongIntHolder, T4_longint_rec>(*this, n, which);
}
void T4LongintList::SortDefault(T4LongintSort which) {
  TupleSortBy<T4LongIntHolder, T4_longint_rec>(*this, {which});
}
void T4LongintList::DoubleSort(T4LongintSort first, T4LongintSort second) {
  TupleSortBy<T4LongIntHolder, T4_longint_rec>(*this, {first, second});
}
void T4LongintList::TripleSort(T4LongintSort first, T4LongintSort second, T4LongintSort third) {
  TupleTripleSort<T4LongIntHolder, T4_longint_rec>(*this, first, second, third);
}

// ---- TIntegerAndSingleList --------------------------------------------------------------

TIntegerAndSingleList::TIntegerAndSingleList()
    : TUsefulBaseListSorts(EntriesClassOf<TIntegerAndSingleHolder>()) {}
TIntegerAndSingleList::~TIntegerAndSingleList() = default;

int32_t TIntegerAndSingleList::AddOne(const TIntegerAndSingleRec& rec) {
  auto* h = new TIntegerAndSingleHolder;
  h->data = rec;
  const int32_t p = Add(h);
  // The new element sits at the end, so only its predecessor can break the ascending order of s. A
  // first element (p = 0) keeps the flag.
  if (sorted && p > 0 && CompareSingles(GetOne(p - 1).s, rec.s) > 0) sorted = false;
  return p;
}

int32_t TIntegerAndSingleList::Find(float S) {
  // An empty slot reads as a zeroed record, so it compares with s = 0.
  return Bisect(Count(), &nearest, [&](int32_t i) { return CompareSingles(GetOne(i).s, S); });
}

TIntegerAndSingleRec TIntegerAndSingleList::GetOne(int32_t index) const {
  const TIntegerAndSingleHolder* h = HolderAt<TIntegerAndSingleHolder>(*this, index);
  return h != nullptr ? h->data : TIntegerAndSingleRec{};
}

void TIntegerAndSingleList::SortAscendingDefault() { Sort(SortSingles); }
std::optional<int32_t> TIntegerAndSingleList::CompareInSortOrder(int32_t i, int32_t j) {
  // Compares only the floats. The integer parts play no role in the order.
  return CompareSingles(GetOne(i).s, GetOne(j).s);
}

// ---- TCardinalAndFreqList ---------------------------------------------------------------

TCardinalAndFreqList::TCardinalAndFreqList()
    : TUsefulBaseListSorts(EntriesClassOf<TCardinalAndFreqHolder>()) {}
TCardinalAndFreqList::~TCardinalAndFreqList() = default;

TCardinalAndFreq TCardinalAndFreqList::GetACardAndFreq(int32_t index) const {
  const TCardinalAndFreqHolder* h = HolderAt<TCardinalAndFreqHolder>(*this, index);
  // A zeroed record, c = 0 and f = 0, for an invalid index.
  return h != nullptr ? h->data : TCardinalAndFreq{};
}

bool TCardinalAndFreqList::SetACardAndFreq(int32_t index, const TCardinalAndFreq& cf) {
  TCardinalAndFreqHolder* h = HolderAt<TCardinalAndFreqHolder>(*this, index);
  if (h == nullptr) return false;
  h->data = cf;
  return true;
}

int32_t TCardinalAndFreqList::Find(uint32_t c) {
  return Bisect(Count(), &nearest,
                [&](int32_t i) { return CompareCardinals(GetACardAndFreq(i).c, c); });
}

int32_t TCardinalAndFreqList::IndexOf(uint32_t c) {
  // When sorted, Find also leaves `nearest` at the last probe, which AddOneOrIncFreq depends on.
  if (sorted) return Find(c);
  return LinearSearch(Count(),
                      [&](int32_t i) { return IndexAssignedOK(i) && GetACardAndFreq(i).c == c; });
}

void TCardinalAndFreqList::AddOneOrIncFreq(const TCardinalAndFreq& cf) {
  // This call must come first: in a sorted list it runs Find, whose `nearest` decides the
  // insertion point below.
  const int32_t found = IndexOf(cf.c);
  if (found >= 0) {
    TCardinalAndFreqHolder* h = HolderAt<TCardinalAndFreqHolder>(*this, found);
    // The count grows by exactly 1 with unsigned wrap, whatever cf.f holds.
    h->data.f = static_cast<int32_t>(static_cast<uint32_t>(h->data.f) + 1u);
    return;
  }
  auto* h = new TCardinalAndFreqHolder;
  h->data = cf;
  if (!sorted) {
    Add(h);
    return;
  }
  // Found is known to be -1 here. Example: a sorted list with c of 5, 9, 12 getting 10 probes 1
  // (9, below) then 2 (12, above), so nearest is 2, 12 <= 10 is false, and 10 goes at 2. An empty
  // list inserts at Count(), which is 0.
  Insert(InsertionPoint(-1, nearest, Count(),
                        [&](int32_t i) { return GetACardAndFreq(i).c <= cf.c; }),
         h);
}

void TCardinalAndFreqList::SortOnCardinals() {
  // Ascending by c, which is the order Find and IndexOf bisect on.
  SortHolders<TCardinalAndFreqHolder>(*this, [](const auto& a, const auto& b) {
    return CompareCardinals(a.data.c, b.data.c);
  });
  sorted = true;
}

void TCardinalAndFreqList::SortOnFrequencies(bool descending) {
  if (descending) {
    // Swapping the arguments gives the descending order.
    SortHolders<TCardinalAndFreqHolder>(
        *this, [](const auto& a, const auto& b) { return CompareLongints(b.data.f, a.data.f); });
  } else {
    SortHolders<TCardinalAndFreqHolder>(
        *this, [](const auto& a, const auto& b) { return CompareLongints(a.data.f, b.data.f); });
  }
  // The flag is set after either frequency order.
  sorted = true;
}

// ---- TWordFreqAndSourceNumList ----------------------------------------------------------

TWordFreqAndSourceNumList::TWordFreqAndSourceNumList()
    : TUsefulBaseListSorts(EntriesClassOf<TWordFreqAndSourceNumHolder>()) {}
TWordFreqAndSourceNumList::~TWordFreqAndSourceNumList() = default;

void TWordFreqAndSourceNumList::Clear() {
  TUsefulBaseListSorts::Clear();
  // Clearing also rewinds the GetNext cursor, so iteration restarts at position 0.
  this_ = 0;
}

int32_t TWordFreqAndSourceNumList::AddOne(const TWordFreqAndSourceNum& rec) {
  auto* h = new TWordFreqAndSourceNumHolder;
  h->data = rec;
  return Add(h);
}

TWordFreqAndSourceNum TWordFreqAndSourceNumList::GetOne(int32_t index) const {
  const TWordFreqAndSourceNumHolder* h = HolderAt<TWordFreqAndSourceNumHolder>(*this, index);
  return h != nullptr ? h->data : TWordFreqAndSourceNum{};
}

TWordFreqAndSourceNum TWordFreqAndSourceNumList::GetNext() {
  // Past the end, GetOne answers a zeroed record, so callers see f = 0 and an empty w.
  TWordFreqAndSourceNum rec = GetOne(this_);
  // The cursor stops at INT32_MAX instead of overflowing, and it keeps advancing past Count().
  if (this_ < INT32_MAX) ++this_;
  return rec;
}

int32_t TWordFreqAndSourceNumList::HighestFrequency() const {
  // Starting at 0 makes an empty list or all-negative frequencies answer 0.
  int32_t best = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    const TWordFreqAndSourceNumHolder* h = HolderAt<TWordFreqAndSourceNumHolder>(*this, i);
    if (h != nullptr) best = std::max(best, h->data.f);
  }
  return best;
}

void TWordFreqAndSourceNumList::SortOnFreqs() {
  SortHolders<TWordFreqAndSourceNumHolder>(
      *this, [](const auto& a, const auto& b) { return CompareLongints(b.data.f, a.data.f); });
  sorted = true;
}

// ---- TIntegerAnd3CardinalsList ----------------------------------------------------------

TIntegerAnd3CardinalsList::TIntegerAnd3CardinalsList()
    : TUsefulBaseList(EntriesClassOf<TIntegerAnd3CardinalsHolder>()) {}
TIntegerAnd3CardinalsList::~TIntegerAnd3CardinalsList() = default;

int32_t TIntegerAnd3CardinalsList::AddOne(const TIntegerAnd3CardinalsRec& rec) {
  auto* h = new TIntegerAnd3CardinalsHolder;
  h->data = rec;
  return Add(h);
}

bool TIntegerAnd3CardinalsList::GetAValue(int32_t index, TIntegerAnd3CardinalsRec& rec) const {
  const TIntegerAnd3CardinalsHolder* h = HolderAt<TIntegerAnd3CardinalsHolder>(*this, index);
  if (h == nullptr) return false;
  rec = h->data;
  return true;
}

void TIntegerAnd3CardinalsList::SetAFreq(int32_t index, int32_t value) {
  TIntegerAnd3CardinalsHolder* h = HolderAt<TIntegerAnd3CardinalsHolder>(*this, index);
  // An invalid index is ignored. Only freq changes; the three cardinals keep their values.
  if (h != nullptr) h->data.freq = value;
}

// The ordering comes from SortIntegerAnd3CardinalsFreq, which reads freq as unsigned.
void TIntegerAnd3CardinalsList::SortAscendingDefault() { Sort(SortIntegerAnd3CardinalsFreq); }

// ---- TDoublePointerList -----------------------------------------------------------------

TDoublePointerList::TDoublePointerList()
    : TUsefulBaseList(EntriesClassOf<TDoublePointerHolder>()) {}
TDoublePointerList::~TDoublePointerList() = default;

int32_t TDoublePointerList::AddOne(const T2_Pointer& rec) {
  auto* h = new TDoublePointerHolder;
  h->data = rec;
  return Add(h);
}

bool TDoublePointerList::GetADoublePointer(int32_t index, T2_Pointer& rec) const {
  const TDoublePointerHolder* h = HolderAt<TDoublePointerHolder>(*this, index);
  if (h == nullptr) return false;
  // Copies the two pointer values only; the list does not own what they point to.
  rec = h->data;
  return true;
}

bool TDoublePointerList::SetADoublePointer(int32_t index, const T2_Pointer& rec) {
  TDoublePointerHolder* h = HolderAt<TDoublePointerHolder>(*this, index);
  if (h == nullptr) return false;
  h->data = rec;
  return true;
}

// ---- TSmallintList ----------------------------------------------------------------------

TSmallintList::TSmallintList() = default;
// The qualified call runs this class's Clear, which deletes the holders the base list does not
// know how to destroy.
TSmallintList::~TSmallintList() { TSmallintList::Clear(); }

void TSmallintList::Clear() {
  // Each slot is nulled right after its holder is deleted, so no slot keeps a freed pointer when
  // the base Clear runs.
  for (void*& p : items_) {
    MyYieldProcess();
    delete static_cast<TSmallIntHolder*>(p);
    p = nullptr;
  }
  TPointerList::Clear();
}

int32_t TSmallintList::AddOne(int16_t value) {
  auto* h = new TSmallIntHolder;
  h->int_ = value;
  return Add(h);
}

int16_t TSmallintList::GetAValue(int32_t index) const {
  const TSmallIntHolder* h = HolderAt<TSmallIntHolder>(*this, index);
  // Answers 0 for an invalid index, the same as a stored 0.
  return h != nullptr ? h->int_ : 0;
}

bool TSmallintList::ReadFromStream(int32_t n, platform::TStream& Stream) {
  if (n == 0) return true;
  // Negative counts and counts above INT16_MAX fail before any allocation or read.
  if (n < 0 || n > INT16_MAX) return false;
  // At most 32,767 values: one block read of at most 64 KiB. A stream too short for the
  // count gives nothing back: half a list read as a whole one would shift every record
  // stored after it.
  std::vector<int16_t> values(static_cast<size_t>(n));
  const int64_t wanted = int64_t{n} * 2;
  const int64_t got = Stream.Read(values.data(), wanted);
  if (got != wanted) {
    // The stream is moved back by the bytes it did deliver. Example: n = 3 wants 6 bytes; if 4
    // arrive, the seek is -4, leaving the position where the read began.
    if (got > 0) Stream.Seek(-got, platform::SeekOrigin::kCurrent);
    return false;
  }
  // Holders are appended only after the whole block arrived, so a failed read adds nothing to the
  // list.
  for (const int16_t v : values) {
    MyYieldProcess();
    AddOne(v);
  }
  return true;
}

bool TSmallintList::SaveToStream(platform::TStream& Stream) {
  std::vector<int16_t> values;
  // All values are gathered first so the stream gets a single write of the whole block.
  values.reserve(items_.size());
  for (int32_t i = 0; i < Count(); ++i) {
    MyYieldProcess();
    values.push_back(GetAValue(i));
  }
  // Two bytes per value. Example: 5 values write 10 bytes, and the call answers true only if all
  // 10 are taken.
  const int64_t bytes = static_cast<int64_t>(values.size()) * 2;
  return Stream.Write(values.data(), bytes) == bytes;
}

}  // namespace zv

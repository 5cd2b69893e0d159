/*
 * Exercises the numeric list containers with GoogleTest: ordered insertion into lists whose public
 * sorted flag is set, binary and linear search, getters that answer a sentinel for bad indexes,
 * multi-field tuple sorts, frequency lists and stream serialization. Most tests build a list with
 * AddOne, either set sorted by hand or call a sort, then read the contents back by index and
 * compare them with an expected vector or a std::vector reference model. Serialization tests write
 * into the ByteStream fixture and compare exact bytes built with the Le32 and Bytes helpers.
 */
#include "runtime/collections/numeric_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include "tests/support/byte_fixtures.h"

namespace zv {
namespace {

using testing::ByteStream;
using testing::Bytes;
using testing::Le32;

// Reads every index from 0 to Count-1 so a whole list can be compared with one EXPECT_EQ.
std::vector<int32_t> Values(const TZVLongintList& l) {
  std::vector<int32_t> v;
  for (int32_t i = 0; i < l.Count(); ++i) v.push_back(l.GetAValue(i));
  return v;
}

// Each case starts from {1, 3, 5} already sorted and adds one value; the test expects the value at
// its ordered place and sorted still true, with 3 landing beside the existing 3 and the int32
// extremes at either end.
TEST(LongintList, OrderedInsertion) {
  struct Case {
    int32_t x;
    std::vector<int32_t> want;
  } cases[] = {
      {4, {1, 3, 4, 5}}, {3, {1, 3, 3, 5}}, {0, {0, 1, 3, 5}}, {6, {1, 3, 5, 6}},
      {INT32_MIN, {INT32_MIN, 1, 3, 5}}, {INT32_MAX, {1, 3, 5, INT32_MAX}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    TZVLongintList l;
    for (int v : {5, 1, 3}) l.AddOne(v);
    // Sorting sets the sorted flag, so the AddOne below takes the ordered path instead of
    // appending.
    l.SortAscendingDefault();
    l.AddOne(c.x);
    EXPECT_EQ(Values(l), c.want);
    EXPECT_TRUE(l.sorted);
  }
  // Setting sorted on an empty list means the ordered insert must cope with zero elements; the
  // single value then sits at index 0.
  TZVLongintList empty;
  empty.sorted = true;
  empty.AddOne(7);
  EXPECT_EQ(empty.Find(7), 0);
  // Without the flag AddOne appends, so values stay in call order.
  TZVLongintList unsorted;
  for (int v : {5, 1, 3}) unsorted.AddOne(v);
  EXPECT_EQ(Values(unsorted), (std::vector<int32_t>{5, 1, 3}));
}

TEST(LongintList, RandomInsertionsStayInOrderAndEveryValueIsFound) {
  std::mt19937 rng(7);
  TZVLongintList l;
  l.sorted = true;
  std::vector<int32_t> ref;
  for (int i = 0; i < 3000; ++i) {
    // rng() % 500 gives 0..499, so values span -250..249 and 3000 draws repeat each value several
    // times.
    const int32_t x = static_cast<int32_t>(rng() % 500) - 250;
    l.AddOne(x);
    // The reference stays sorted by inserting after any equal values with upper_bound.
    ref.insert(std::upper_bound(ref.begin(), ref.end(), x), x);
  }
  EXPECT_EQ(Values(l), ref);
  // Probes run ten past each end, so misses below the first and above the last element are checked
  // too.
  for (int32_t x = -260; x < 260; ++x) {
    const int32_t p = l.Find(x);
    const bool present = std::binary_search(ref.begin(), ref.end(), x);
    // With duplicates Find may land on any equal element, so the value at p is checked, not a
    // fixed index.
    if (present) {
      ASSERT_GE(p, 0);
      EXPECT_EQ(l.GetAValue(p), x);
    } else {
      EXPECT_EQ(p, -1);
    }
    // On a sorted list IndexOf is expected to give the same answer as Find.
    EXPECT_EQ(l.IndexOf(x), p);
  }
}

TEST(LongintList, InvalidIndexesAndRemoval) {
  TZVLongintList l;
  for (int v : {4, 2, 9}) l.AddOne(v);
  // For this list type an out-of-range index answers -1.
  EXPECT_EQ(l.GetAValue(-1), -1);
  EXPECT_EQ(l.GetAValue(3), -1);
  // Index -1 and index 4, past the count of 3, are expected to be ignored.
  l.InsertOne(-1, 8);
  l.InsertOne(4, 8);
  EXPECT_EQ(l.Count(), 3);
  EXPECT_EQ(l.IndexOf(9), 2);  // linear when unsorted
  EXPECT_EQ(l.IndexOf(7), -1);
  l.SortAscendingDefault();
  // FindAndFree locates 4 by search in the now sorted {2, 4, 9} and removes it.
  l.FindAndFree(4);
  EXPECT_EQ(Values(l), (std::vector<int32_t>{2, 9}));  // no empty slot left behind
  // A value that is absent leaves the list unchanged.
  l.FindAndFree(100);
  EXPECT_EQ(l.Count(), 2);
  // An insertion out of order ends the sorted state.
  l.InsertOne(2, 5);
  EXPECT_FALSE(l.sorted);
}

TEST(LongintList, FindOnEmptyListLeavesNearestUnset) {
  // Probe derives from the list only to expose the protected nearest field.
  struct Probe : TZVLongintList {
    int32_t Nearest() const { return nearest; }
  } l;
  EXPECT_EQ(l.Find(3), -1);
  EXPECT_EQ(l.Nearest(), -1);
  for (int v : {10, 20, 30, 40}) l.AddOne(v);
  l.SortAscendingDefault();
  // The probe order is visible: the first midpoint of 0..3 is 1.
  EXPECT_EQ(l.Find(25), -1);
  // After index 1 (20 < 25) the range narrows to 2..3, the midpoint 2 holds 30 > 25, the range
  // empties, and nearest keeps that last probe.
  EXPECT_EQ(l.Nearest(), 2);
}

// Unlike the longint list, AddOne here appends even when sorted is set, and values compare as
// unsigned, so 0xFFFFFFFF sorts last.
TEST(CardinalList, AppendsEvenWhenSortedAndComparesUnsigned) {
  TCardinalList l;
  for (uint32_t v : {3u, 0xFFFFFFFFu, 1u}) l.AddOne(v);
  l.SortAscendingDefault();
  EXPECT_EQ(l.GetAValue(2), 0xFFFFFFFFu);
  EXPECT_EQ(l.Find(0xFFFFFFFFu), 2);
  // Appending 2 after 0xFFFFFFFF breaks the order, so sorted is cleared.
  l.AddOne(2);
  EXPECT_EQ(l.GetAValue(3), 2u);
  EXPECT_FALSE(l.sorted);
  // This list answers 0 for an out-of-range index.
  EXPECT_EQ(l.GetAValue(4), 0u);
  EXPECT_EQ(l.GetAValue(-1), 0u);
  // Appending in ascending order to a sorted list keeps the flag set.
  TCardinalList in_order;
  in_order.sorted = true;
  in_order.AddOne(1);
  in_order.AddOne(5);
  EXPECT_TRUE(in_order.sorted);
}

TEST(Int64List, OrderedInsertionAndSearch) {
  TZVInt64List l;
  l.sorted = true;
  // Ordered insertion of both int64 extremes and a duplicated 5 gives {INT64_MIN, 5, 5,
  // INT64_MAX}.
  for (int64_t v : {INT64_MAX, int64_t{5}, INT64_MIN, int64_t{5}}) l.AddOne(v);
  EXPECT_EQ(l.GetAValue(0), INT64_MIN);
  EXPECT_EQ(l.GetAValue(3), INT64_MAX);
  // Either 5 may be found, so only a position of at least 1 is required.
  EXPECT_GE(l.FindInSorted(5), 1);
  EXPECT_EQ(l.FindInSorted(6), -1);
  EXPECT_EQ(l.GetAValue(9), -1);
  // One of the two 5s is dropped, leaving three elements.
  l.RemoveDuplicates();
  EXPECT_EQ(l.Count(), 3);
}

TEST(LongintTuples, DoubleSortTotalsAndLookups) {
  T2LongintList l;
  l.AddOne({1, 9});
  l.AddOne({1, 2});
  // AddOne answers the index of the new element: two were already present.
  EXPECT_EQ(l.AddOne({0, 5}), 2);
  // Sorting by long0, then long1 on ties, puts {1, 2} before {1, 9}.
  l.DoubleSort(t2_long0, t2_long1);
  EXPECT_TRUE(l.sorted);
  const std::vector<std::pair<int, int>> want = {{0, 5}, {1, 2}, {1, 9}};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(l.GetADouble(i).long0, want[static_cast<size_t>(i)].first);
    EXPECT_EQ(l.GetADouble(i).long1, want[static_cast<size_t>(i)].second);
  }
  // Sum of long1 after the sort: 5 + 2 + 9 = 16; selector 2 is out of range and totals 0.
  EXPECT_EQ(l.TotalOf(t2_long1), 16);
  EXPECT_EQ(l.TotalOf(static_cast<T2LongintSort>(2)), 0);
  // The first element with long0 equal to 1 is at index 1 after the sort.
  EXPECT_EQ(l.LongIndexOf(1, t2_long0), 1);
  EXPECT_EQ(l.LongIndexOf(7, t2_long0), -1);
  EXPECT_EQ(l.GetADouble(3).long0, -1);
  EXPECT_EQ(l.GetADouble(-1).long1, -1);
  EXPECT_FALSE(l.SetADouble(3, {0, 0}));
  EXPECT_TRUE(l.SetADouble(0, {INT32_MAX, 0}));
  // Incrementing INT32_MAX wraps to INT32_MIN.
  l.IncOne(0, t2_long0);
  EXPECT_EQ(l.GetADouble(0).long0, INT32_MIN);  // wraps, no overflow trap
  // Index -1 and selector 9 are out of range; both calls are expected to change nothing, so
  // element 1 keeps long0 = 1.
  l.AddToOneFreq(-1, 5, t2_long0);
  l.AddToOneFreq(1, 5, static_cast<T2LongintSort>(9));
  EXPECT_EQ(l.GetADouble(1).long0, 1);
  // long0 totals INT32_MIN + 1 + 1, which as an int32 is 0x80000002.
  EXPECT_EQ(l.TotalOf(t2_long0), static_cast<int32_t>(0x80000002u));
}

// Shared check for the three- and four-field lists: random records are sorted with TripleSort and
// every neighbouring pair is checked against the selected keys in order.
template <class List, class Rec, class Sel, int N>
void CheckTupleSorts(std::mt19937& rng) {
  auto get = [](List& l, int32_t i) {
    if constexpr (N == 3) return l.GetATriple(i);
    else return l.GetAQuad(i);
  };
  // Maps selector number k to a field; for N == 3 the fourth slot stays null, so k must stay below
  // N.
  auto field_ref = [](Rec& r, int k) -> int32_t& {
    int32_t* f[] = {&r.long0, &r.long1, &r.long2, nullptr};
    if constexpr (N == 4) f[3] = &r.long3;
    return *f[k];
  };
  auto field = [&](Rec r, int k) { return field_ref(r, k); };
  struct Case {
    int a, b, c;
    // A repeated selector, as in {1, 2, 1}, adds nothing, so its keys list names each field once.
    std::vector<int> keys;  // the fields the result must be ordered by
  } cases[] = {
      {2, 0, 1, {2, 0, 1}}, {0, 1, 2, {0, 1, 2}}, {1, 2, 1, {1, 2}}, {2, 2, 0, {2, 0}},
      {N - 1, 0, 1, {N - 1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + std::to_string(c.b) + std::to_string(c.c));
    List l;
    std::vector<Rec> ref;
    for (int i = 0; i < 400; ++i) {
      Rec r{};
      for (int k = 0; k < N; ++k) {
        // Values 0..3 give many ties, so the second and third keys decide much of the order; odd
        // rows set field 0 to INT32_MIN so it sorts below every other value.
        int32_t v = static_cast<int32_t>(rng() % 4);
        if (k == 0) v = (i % 2) ? INT32_MIN : v;
        field_ref(r, k) = v;
      }
      l.AddOne(r);
      ref.push_back(r);
    }
    l.TripleSort(static_cast<Sel>(c.a), static_cast<Sel>(c.b), static_cast<Sel>(c.c));
    // For each pair the first key whose fields differ must increase; pairs equal on all keys may
    // stand in any order.
    for (int32_t i = 1; i < l.Count(); ++i) {
      const Rec p = get(l, i - 1), q = get(l, i);
      for (int k : c.keys) {
        if (field(p, k) != field(q, k)) {
          ASSERT_LT(field(p, k), field(q, k)) << "position " << i << " field " << k;
          break;
        }
      }
    }
    // Selectors out of range leave the order alone.
    std::vector<int32_t> before;
    for (int32_t i = 0; i < l.Count(); ++i) before.push_back(field(get(l, i), N - 1));
    // A first selector equal to N is out of range, and the order of the last field is expected to
    // stay as it was.
    l.TripleSort(static_cast<Sel>(N), static_cast<Sel>(0), static_cast<Sel>(1));
    for (int32_t i = 0; i < l.Count(); ++i) ASSERT_EQ(field(get(l, i), N - 1), before[static_cast<size_t>(i)]);
  }
}

TEST(LongintTuples, TripleSortsOrderByTheirFieldsInTurn) {
  std::mt19937 rng(3);
  CheckTupleSorts<T3LongintList, T3_longint_rec, T3LongintSort, 3>(rng);
  CheckTupleSorts<T4LongintList, T4_longint_rec, T4LongintSort, 4>(rng);
  T4LongintList l;
  // An empty four-field list answers -1 for long3 and refuses a set at index 0.
  EXPECT_EQ(l.GetAQuad(0).long3, -1);
  EXPECT_FALSE(l.SetAQuad(0, {}));
  l.AddOne({1, 2, 3, 4});
  // long3 goes from 4 to 5, and LongIndexOf then finds it in that field.
  l.IncOne(0, t4_long3);
  EXPECT_EQ(l.GetAQuad(0).long3, 5);
  EXPECT_EQ(l.LongIndexOf(5, t4_long3), 0);
}

TEST(IntegerAndSingleList, FloatOrderWithNanLast) {
  TIntegerAndSingleList l;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The int field is the float truncated, so 2.5 gives 2; sorted order is expected to be -1, 2.5,
  // 7, NaN.
  for (float s : {2.5f, nan, -1.0f, 7.0f}) l.AddOne({static_cast<int32_t>(s), s});
  l.SortAscendingDefault();
  EXPECT_EQ(l.GetOne(0).s, -1.0f);
  EXPECT_TRUE(std::isnan(l.GetOne(3).s));
  EXPECT_EQ(l.Find(7.0f), 2);
  EXPECT_EQ(l.Find(3.0f), -1);
  EXPECT_EQ(l.GetOne(4).int_, 0);
  // AddOne appends at index 4 instead of inserting 1.0 at its ordered place, and clears sorted.
  EXPECT_EQ(l.AddOne({0, 1.0f}), 4);
  EXPECT_FALSE(l.sorted);

  ByteStream out;
  TIntegerAndSingleList one;
  one.AddOne({-2, 1.5f});
  ASSERT_TRUE(one.SaveToStream(out));
  // Expected layout: a 32-bit count, one zero byte, the 32-bit int, then the four bytes of the
  // single.
  EXPECT_EQ(out.AllBytes(), Le32(1) + Bytes({0}) + Le32(-2) + Bytes({0, 0, 0xC0, 0x3F}));
}

TEST(CardinalAndFreqList, CountsOccurrencesByOne) {
  // The same sequence runs unsorted and sorted; in both, a repeat of card 4 adds one to its
  // frequency whatever frequency it carries, so 10 is ignored and f becomes 2.
  for (bool sorted : {false, true}) {
    SCOPED_TRACE(sorted);
    TCardinalAndFreqList l;
    l.sorted = sorted;
    for (uint32_t c : {9u, 4u, 0xFFFFFFF0u, 6u}) l.AddOneOrIncFreq({c, 1});
    l.AddOneOrIncFreq({4, 10});
    const int32_t p = l.IndexOf(4);
    ASSERT_GE(p, 0);
    EXPECT_EQ(l.GetACardAndFreq(p).f, 2);
    if (sorted) {
      for (int32_t i = 1; i < l.Count(); ++i) {
        // Compared as unsigned, 0xFFFFFFF0 must come last in the sorted run.
        EXPECT_LT(l.GetACardAndFreq(i - 1).c, l.GetACardAndFreq(i).c);
      }
    } else {
      EXPECT_EQ(l.GetACardAndFreq(0).c, 9u);
    }
  }
  TCardinalAndFreqList l;
  for (TCardinalAndFreq cf : {TCardinalAndFreq{1, 5}, {2, -3}, {3, 8}}) l.AddOneOrIncFreq(cf);
  // Frequencies 5, -3, 8: true puts card 3 (freq 8) first and card 2 (freq -3) last; false
  // reverses that.
  l.SortOnFrequencies(true);
  EXPECT_EQ(l.GetACardAndFreq(0).c, 3u);
  EXPECT_EQ(l.GetACardAndFreq(2).c, 2u);
  l.SortOnFrequencies(false);
  EXPECT_EQ(l.GetACardAndFreq(0).c, 2u);
  l.SortOnCardinals();
  EXPECT_EQ(l.Find(3), 2);
  EXPECT_FALSE(l.SetACardAndFreq(3, {}));
  EXPECT_EQ(l.GetACardAndFreq(-1).c, 0u);
  ByteStream out;
  ASSERT_TRUE(l.SaveToStream(out));
  // Bytes 5 to 12 are the first element, card 1 and freq 5, after a five-byte header.
  EXPECT_EQ(out.AllBytes().substr(5, 8), Le32(1) + Le32(5));
}

TEST(WordFreqAndSourceNumList, CursorHighestAndOrder) {
  TWordFreqAndSourceNumList l;
  EXPECT_EQ(l.HighestFrequency(), 0);
  l.AddOne({u"b", -4, 1});
  // With only a negative frequency present the highest is still 0.
  EXPECT_EQ(l.HighestFrequency(), 0);
  l.AddOne({u"a", 9, 2});
  l.AddOne({u"c", 3, 3});
  EXPECT_EQ(l.HighestFrequency(), 9);
  // Highest frequency first: a (9), c (3), b (-4); GetNext walks that order and answers an empty
  // record once past the end.
  l.SortOnFreqs();
  EXPECT_EQ(l.GetNext().w, u"a");
  EXPECT_EQ(l.GetNext().w, u"c");
  EXPECT_EQ(l.GetNext().f, -4);
  EXPECT_TRUE(l.GetNext().w.empty());
  EXPECT_EQ(l.GetOne(7).source_num, 0);
  l.Clear();
  // Clear also resets the GetNext cursor.
  EXPECT_EQ(l.this_, 0);
}

TEST(IntegerAnd3CardinalsList, UnsignedFrequencyOrder) {
  TIntegerAnd3CardinalsList l;
  l.AddOne({-1, {1, 1, 1}});
  l.AddOne({7, {2, 2, 2}});
  l.AddOne({0, {3, 3, 3}});
  // Frequencies compare as unsigned here, so -1 is the largest and lands at index 2.
  l.SortAscendingDefault();
  TIntegerAnd3CardinalsRec r{};
  ASSERT_TRUE(l.GetAValue(2, r));
  EXPECT_EQ(r.freq, -1);
  l.SetAFreq(0, 42);
  ASSERT_TRUE(l.GetAValue(0, r));
  EXPECT_EQ(r.freq, 42);
  EXPECT_FALSE(l.GetAValue(3, r));
  // An invalid index is passed with no expectation other than that the call returns.
  l.SetAFreq(-1, 1);
}

TEST(DoublePointerList, GetAndSet) {
  TDoublePointerList l;
  int a = 0, b = 0;
  l.AddOne({&a, nullptr});
  T2_Pointer p{};
  ASSERT_TRUE(l.GetADoublePointer(0, p));
  EXPECT_EQ(p.p1, &a);
  EXPECT_TRUE(l.SetADoublePointer(0, {&b, &a}));
  EXPECT_FALSE(l.SetADoublePointer(1, {}));
  EXPECT_FALSE(l.GetADoublePointer(-1, p));
  ByteStream out;
  ASSERT_TRUE(l.SaveToStream(out));
  // Only the 32-bit count is written; the pointers themselves are not.
  EXPECT_EQ(out.AllBytes(), Le32(1));
}

TEST(SmallintList, CountsItCannotReadAnswerFalseAndReadNothing) {
  // Three little-endian 16-bit values: 1, -1 and 3.
  const std::string data = Bytes({1, 0, 0xFF, 0xFF, 3, 0});
  struct Case {
    int32_t n;
    bool ok;
    std::vector<int16_t> values;
  } cases[] = {
      {3, true, {1, -1, 3}},
      {2, true, {1, -1}},
      {0, true, {}},
      {-1, false, {}},
      {40000, false, {}},      // once taken as a negative 16-bit count: true, nothing read
      {65537, false, {}},      // once cut to 16 bits: true with one value
      {65539, false, {}},
      {INT32_MAX, false, {}},
      {INT32_MIN, false, {}},
      {4, false, {}},          // the stream holds three: none is taken
      {32767, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    ByteStream in(data);
    TSmallintList l;
    EXPECT_EQ(l.ReadFromStream(c.n, in), c.ok);
    std::vector<int16_t> got;
    for (int32_t i = 0; i < l.Count(); ++i) got.push_back(l.GetAValue(i));
    EXPECT_EQ(got, c.values);
    // On success the stream has moved exactly two bytes per value read; on failure it has not
    // moved.
    EXPECT_EQ(in.Position(), c.ok ? c.n * 2 : 0);
  }
  // Three bytes hold one full value and a half, so a request for two fails and consumes nothing.
  ByteStream odd(Bytes({1, 0, 2}));
  TSmallintList l;
  EXPECT_FALSE(l.ReadFromStream(2, odd));
  EXPECT_EQ(odd.Position(), 0);
  EXPECT_EQ(l.Count(), 0);
  ByteStream out;
  l.AddOne(1);
  l.AddOne(-2);
  EXPECT_TRUE(l.SaveToStream(out));
  // Values are written as bare little-endian 16-bit words with no count before them.
  EXPECT_EQ(out.AllBytes(), Bytes({1, 0, 0xFE, 0xFF}));
  // A stream limited to three bytes cannot take the four the list needs, so saving reports false.
  testing::ShortWriteStream tight(3);
  EXPECT_FALSE(l.SaveToStream(tight));
}

}  // namespace
}  // namespace zv

/*
 * Exercises the list base class through a counting element type and the numeric lists. The stream
 * layout under test is a 32-bit little-endian count, then for most lists a sorted-flag byte, then
 * each element's own record. The tests cover how reading appends to what a list already holds,
 * when the sorted flag is kept or dropped, and how damaged counts and short or failing streams
 * end. Later tests cover file saves that leave the previous file in place on failure, which calls
 * destroy which elements, and Sort compared with std::sort on many key shapes.
 */
#include "runtime/collections/base_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "platform/exception.h"
#include "runtime/collections/numeric_lists.h"
#include "runtime/collections/stream_strings.h"
#include "runtime/definitions/yield_and_wait.h"
#include "tests/support/byte_fixtures.h"

namespace zv {
namespace {

using testing::ByteStream;
using testing::Bytes;
using testing::Le32;

// An element that counts its destructions and can be told to fail on writing.
struct Tracked : TUsefulBaseListObject {
  // Shared by every Tracked, so each test that checks it sets it to zero first, because other
  // tests also create and destroy Tracked elements.
  static int destroyed;
  int32_t value = 0;
  bool fail_save = false;
  ~Tracked() override { ++destroyed; }
  // Takes value only when all four bytes arrive, so an element cut short keeps its default 0,
  // which the "ends mid-record" case expects.
  bool ReadFromStream(platform::TStream& s) override {
    int32_t v;
    if (s.Read(&v, 4) != 4) return false;
    value = v;
    return true;
  }
  // With fail_save set nothing is written and false comes back; a write that takes fewer than 4
  // bytes also gives false.
  bool SaveToStream(platform::TStream& s) override {
    return !fail_save && s.Write(&value, 4) == 4;
  }
};
int Tracked::destroyed = 0;

// A sortable list whose element class is Tracked, so elements of any other class are foreign to
// it.
struct TrackedList : TUsefulBaseListSorts {
  TrackedList() : TUsefulBaseListSorts(EntriesClassOf<Tracked>()) {}
  // The pointer is cast without a check, and a freed slot comes back as null.
  Tracked* At(int32_t i) const { return static_cast<Tracked*>(Get(i)); }
  int32_t AddValue(int32_t v) {
    auto* t = new Tracked;
    t->value = v;
    return Add(t);
  }
  // Compares two slots by signed value, which lets RemoveDuplicates find equal elements; the base
  // version finds none, as BaseComparisonRemovesNothing shows.
  int32_t ComparedValues(int32_t i, int32_t j) override {
    return CompareLongints(At(i)->value, At(j)->value);
  }
  std::vector<int32_t> Values() const {
    std::vector<int32_t> v;
    // An empty slot shows as INT32_MIN so a test can see where it ended up, e.g. {1, 5, 9,
    // INT32_MIN} after sorting with a freed slot.
    for (int32_t i = 0; i < Count(); ++i) v.push_back(At(i) ? At(i)->value : INT32_MIN);
    return v;
  }
};

// The form Sort takes, comparing two element pointers rather than two indexes.
int32_t CompareTracked(void* a, void* b) {
  return CompareLongints(static_cast<Tracked*>(a)->value, static_cast<Tracked*>(b)->value);
}

TEST(BaseListStream, ExactBytesOfBothLayouts) {
  TZVLongintList sorted_list;
  ByteStream empty;
  EXPECT_TRUE(sorted_list.SaveToStream(empty));
  // An empty list of this kind still writes its flag: count 0 plus flag 0, five bytes.
  EXPECT_EQ(empty.AllBytes(), Bytes({0, 0, 0, 0, 0}));

  sorted_list.AddOne(5);
  sorted_list.AddOne(-2);
  sorted_list.SortAscendingDefault();
  ByteStream two;
  EXPECT_TRUE(sorted_list.SaveToStream(two));
  // After the sort the flag byte is 1 and the records follow in order, -2 then 5.
  EXPECT_EQ(two.AllBytes(), Le32(2) + Bytes({1}) + Le32(-2) + Le32(5));

  TIntegerAnd3CardinalsList plain;  // no flag byte
  plain.AddOne({-1, {1, 2, 0xFFFFFFFF}});
  ByteStream p;
  EXPECT_TRUE(plain.SaveToStream(p));
  // 0xFFFFFFFF is written as the same four bytes as Le32(-1).
  EXPECT_EQ(p.AllBytes(), Le32(1) + Le32(-1) + Le32(1) + Le32(2) + Le32(-1));

  ByteStream in(Le32(2) + Bytes({1}) + Le32(-2) + Le32(5));
  TZVLongintList back;
  ASSERT_TRUE(back.ReadFromStream(in));
  EXPECT_TRUE(back.sorted);
  EXPECT_EQ(back.GetAValue(0), -2);
  EXPECT_EQ(back.GetAValue(1), 5);
  // Reading must take exactly the bytes that were written, no more.
  EXPECT_EQ(in.Position(), in.Size());
}

TEST(BaseListStream, ReadingAppendsAndCallsTheYieldHookPerElement) {
  static int yields;
  yields = 0;
  // The hook is a function plus a context pointer; it is cleared straight after the read so later
  // tests do not count yields.
  AYieldProcessProc = {[](void*) { ++yields; }, nullptr};
  TrackedList list;
  list.AddValue(1);
  list.AddValue(2);
  // Count 3, flag 0, three records: the two held elements stay, the three read ones go after them,
  // and each one read calls the hook once.
  ByteStream in(Le32(3) + Bytes({0}) + Le32(7) + Le32(8) + Le32(9));
  EXPECT_TRUE(list.ReadFromStream(in));
  AYieldProcessProc = {};
  EXPECT_EQ(list.Values(), (std::vector<int32_t>{1, 2, 7, 8, 9}));
  EXPECT_EQ(yields, 3);
  // AnInstance is left pointing at the last element read, at index 4.
  EXPECT_EQ(list.AnInstance, list.Get(4));
}

// A count or flag that cannot be read fails with nothing added, and a negative count reads as
// nothing and succeeds. INT32_MAX is refused before anything is created, but a count of 1000
// creates elements until the data runs out and keeps them, the last at 0.
TEST(BaseListStream, DamagedAndHostileStreams) {
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    std::vector<int32_t> values;  // what the list holds afterwards
  } cases[] = {
      {"empty stream", "", false, {}},
      {"short count", Bytes({1, 0}), false, {}},
      {"count without flag", Le32(1), false, {}},
      {"negative count", Le32(-3) + Bytes({0}) + Le32(1), true, {}},
      {"count INT32_MIN", Le32(INT32_MIN) + Bytes({0}), true, {}},
      // The element cut short stays with default contents, not the half-read bytes.
      {"ends mid-record", Le32(3) + Bytes({0}) + Le32(4) + Le32(5) + Bytes({9, 9}), false,
       {4, 5, 0}},
      {"absurd count", Le32(INT32_MAX) + Bytes({0}) + Le32(4) + Le32(5), false, {}},
      {"count beyond data", Le32(1000) + Bytes({1}) + Le32(4), false, {4, 0}},
  };
  // Each case gets a fresh list so nothing read in one case carries into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackedList list;
    ByteStream in(c.bytes);
    EXPECT_EQ(list.ReadFromStream(in), c.ok);
    EXPECT_EQ(list.Values(), c.values);
  }
}

// Elements with no record of their own write only the count and flag, and reading creates that
// many default elements.
TEST(BaseListStream, RecordlessElementsKeepOnlyTheCount) {
  T2LongintList l;
  l.AddOne({1, 2});
  l.AddOne({3, 4});
  l.AddOne({5, 6});
  ByteStream out;
  ASSERT_TRUE(l.SaveToStream(out));
  // Three elements but only five bytes: the count 3 and flag 0.
  EXPECT_EQ(out.AllBytes(), Le32(3) + Bytes({0}));
  out.SetPosition(0);
  T2LongintList back;
  ASSERT_TRUE(back.ReadFromStream(out));
  ASSERT_EQ(back.Count(), 3);
  // The element read back holds zeros, not the 5 and 6 that were saved.
  EXPECT_EQ(back.GetADouble(2).long0, 0);
  EXPECT_EQ(back.GetADouble(2).long1, 0);

  // A count no stream of such a list could mean is refused before anything is created.
  ByteStream hostile(Le32(INT32_MAX) + Bytes({0}));
  T2LongintList none;
  EXPECT_FALSE(none.ReadFromStream(hostile));
  EXPECT_EQ(none.Count(), 0);
}

// Writing stops at the first failing element: the count, the flag and element 0's record go out,
// element 1 writes nothing and element 2 is never reached.
TEST(BaseListStream, WritingStopsAtTheFirstFailure) {
  TrackedList list;
  list.AddValue(1);
  list.AddValue(2);
  list.AddValue(3);
  list.At(1)->fail_save = true;
  ByteStream out;
  EXPECT_FALSE(list.SaveToStream(out));
  EXPECT_EQ(out.AllBytes(), Le32(3) + Bytes({0}) + Le32(1));

  TrackedList ok;
  ok.AddValue(1);
  // The names suggest these streams take 6 and 4 bytes: enough for the count and flag but not the
  // record, and not even the flag. Both saves must report false.
  testing::ShortWriteStream tight(6);
  EXPECT_FALSE(ok.SaveToStream(tight));
  testing::ShortWriteStream no_flag(4);
  EXPECT_FALSE(ok.SaveToStream(no_flag));
}

// An element of another class in a typed list makes SaveToStream raise zv::Exception with this
// message rather than return false.
TEST(BaseListStream, ForeignElementsRaise) {
  TZVLongintList list;
  list.AddOne(1);
  list.Add(new TCardinalHolder);
  ByteStream out;
  try {
    list.SaveToStream(out);
    // Reached only if SaveToStream came back without raising.
    ADD_FAILURE() << "no exception";
  } catch (const zv::Exception& e) {
    EXPECT_STREQ(e.what(), "Invalid class typecast");
  }
}

// A slot emptied by FreeOne once went out as a zero record, so a sorted [1, 3, 5] less its 3
// came back as "sorted [1, 0, 5]" and the 1 could no longer be found.
TEST(BaseListStream, FreedSlotsNeverReachTheStream) {
  TZVLongintList sorted_list;
  for (int32_t v : {1, 3, 5}) sorted_list.AddOne(v);
  sorted_list.SortAscendingDefault();
  sorted_list.FreeOne(1);
  ByteStream out;
  ASSERT_TRUE(sorted_list.SaveToStream(out));
  // The freed slot is skipped and not counted: count 2, flag still 1, then records 1 and 5.
  EXPECT_EQ(out.AllBytes(), Le32(2) + Bytes({1}) + Le32(1) + Le32(5));
  out.SetPosition(0);
  TZVLongintList back;
  ASSERT_TRUE(back.ReadFromStream(out));
  EXPECT_TRUE(back.sorted);
  EXPECT_EQ(back.Count(), 2);
  // A binary-style lookup on the read list finds both values only because the flag matches the
  // real order.
  EXPECT_EQ(back.IndexOf(1), 0);
  EXPECT_EQ(back.IndexOf(5), 1);

  // The layout without a flag, and a list whose every slot was freed.
  TIntegerAnd3CardinalsList plain;
  plain.AddOne({7, {1, 2, 3}});
  plain.AddOne({8, {4, 5, 6}});
  plain.FreeOne(0);
  ByteStream p;
  ASSERT_TRUE(plain.SaveToStream(p));
  // The flagless layout skips the freed first slot too: count 1 and only the record 8, 4, 5, 6.
  EXPECT_EQ(p.AllBytes(), Le32(1) + Le32(8) + Le32(4) + Le32(5) + Le32(6));
  TZVLongintList gone;
  gone.AddOne(4);
  gone.FreeOne(0);
  ByteStream g;
  ASSERT_TRUE(gone.SaveToStream(g));
  EXPECT_EQ(g.AllBytes(), Le32(0) + Bytes({0}));
}

// The flag a stream carries is believed by whoever reads it, so it is written only over
// elements that are in order, and read only as far as the elements bear it out.
TEST(BaseListStream, SortedFlagOnlyOverElementsInOrder) {
  // After a read, sorted stays set only when the list was flagged or empty, the stream says 1 and
  // its values are in order. The first value read must also not be below the list's last one; an
  // equal value is allowed, as 2 after 1, 2 shows.
  struct Case {
    const char* name;
    std::vector<int32_t> held;  // AddOne'd in this order, unsorted
    bool held_sorted;           // flag set on them by hand
    std::string stream;
    std::vector<int32_t> values;
    bool sorted;
  } cases[] = {
      {"into an empty list", {}, false, Le32(2) + Bytes({1}) + Le32(1) + Le32(4), {1, 4}, true},
      {"unsorted stream", {}, false, Le32(1) + Bytes({0}) + Le32(1), {1}, false},
      {"unsorted list gets a sorted stream", {5, 1}, false, Le32(1) + Bytes({1}) + Le32(7),
       {5, 1, 7}, false},
      {"sorted list, stream below it", {1, 2}, true, Le32(1) + Bytes({1}) + Le32(0), {1, 2, 0},
       false},
      {"sorted list, stream after it", {1, 2}, true, Le32(2) + Bytes({1}) + Le32(2) + Le32(9),
       {1, 2, 2, 9}, true},
      {"sorted list, unsorted stream", {1, 2}, true, Le32(1) + Bytes({0}) + Le32(3), {1, 2, 3},
       false},
      // What a list damaged by the old writer stored: flagged, yet out of order.
      {"flag over disorder", {}, false, Le32(3) + Bytes({1}) + Le32(1) + Le32(0) + Le32(5),
       {1, 0, 5}, false},
      {"empty stream keeps a sorted list", {3}, true, Le32(0) + Bytes({1}), {3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZVLongintList list;
    for (int32_t v : c.held) list.AddOne(v);
    // The flag is forced after the adds so each case starts in the state it names.
    list.sorted = c.held_sorted;
    ByteStream in(c.stream);
    ASSERT_TRUE(list.ReadFromStream(in));
    std::vector<int32_t> got;
    for (int32_t i = 0; i < list.Count(); ++i) got.push_back(list.GetAValue(i));
    EXPECT_EQ(got, c.values);
    EXPECT_EQ(list.sorted, c.sorted);
    // IndexOf must find every value whichever way the flag ended, so a flag wrongly kept would
    // show here.
    for (int32_t v : c.values) EXPECT_EQ(list.GetAValue(list.IndexOf(v)), v) << v;
  }

  // Writing: a flag set by hand over [3, 1] is not stored.
  TZVLongintList by_hand;
  by_hand.AddOne(3);
  by_hand.AddOne(1);
  by_hand.sorted = true;
  ByteStream out;
  ASSERT_TRUE(by_hand.SaveToStream(out));
  // SaveToStream checks the order itself, so the flag set by hand over 3, 1 goes out as 0.
  EXPECT_EQ(out.AllBytes(), Le32(2) + Bytes({0}) + Le32(3) + Le32(1));
}

// Every list that reads a flag: those kept in one order check it; the ones sorted on a
// field chosen per call cannot, so they keep a flag only when they read into an empty list.
TEST(BaseListStream, EveryFlaggedListChecksWhatItCan) {
  // Read as signed, 9 then -1 is out of order.
  const std::string disorder = Le32(2) + Bytes({1}) + Le32(9) + Le32(-1) ;
  TCardinalList cards;  // 9 and 0xFFFFFFFF are in order unsigned
  ByteStream c_in(disorder);
  ASSERT_TRUE(cards.ReadFromStream(c_in));
  EXPECT_TRUE(cards.sorted);
  TZVInt64List wide;
  // Two 64-bit records built from 32-bit halves: 9, then all bits set, which is -1 signed, so the
  // flag is dropped.
  ByteStream w_in(Le32(2) + Bytes({1}) + Le32(9) + Le32(0) + Le32(-1) + Le32(-1));
  ASSERT_TRUE(wide.ReadFromStream(w_in));
  EXPECT_FALSE(wide.sorted);
  TIntegerAndSingleList floats;
  floats.AddOne({1, 2.0F});
  floats.SortAscendingDefault();
  const float one = 1.0F;
  // An 8-byte record of integer 0 and float 1.0, below the held {1, 2.0} in both fields, so the
  // flag drops.
  std::string rec(8, '\0');
  std::memcpy(&rec[4], &one, 4);
  ByteStream f_in(Le32(1) + Bytes({1}) + rec);
  ASSERT_TRUE(floats.ReadFromStream(f_in));
  EXPECT_FALSE(floats.sorted);

  // A read into an empty list of records with no data keeps the flag; the second read, into three
  // held elements, drops it.
  T2LongintList pairs;
  ByteStream p_in(Le32(2) + Bytes({1}));
  ASSERT_TRUE(pairs.ReadFromStream(p_in));
  EXPECT_TRUE(pairs.sorted);
  ByteStream p_more(Le32(1) + Bytes({1}));
  ASSERT_TRUE(pairs.ReadFromStream(p_more));
  EXPECT_FALSE(pairs.sorted);
  // These lists are sorted on a field chosen per call, so any read into a list that already holds
  // elements drops the flag.
  TCardinalAndFreqList freqs;
  freqs.AddOneOrIncFreq({5, 1});
  freqs.SortOnCardinals();
  ByteStream cf_in(Le32(1) + Bytes({1}) + Le32(2) + Le32(1));
  ASSERT_TRUE(freqs.ReadFromStream(cf_in));
  EXPECT_FALSE(freqs.sorted);
  // The read record is appended after the held 5, at index 1, and IndexOf still finds it with the
  // flag dropped.
  EXPECT_EQ(freqs.IndexOf(2), 1);
}

TEST(BaseListStream, NeighbouringDataInTheSameStreamIsUntouched) {
  // Lists sit between other records in a results file: reading ahead and writing behind
  // must leave the stream exactly after the list.
  zv::testing::ScratchDir dir;
  {
    // The writing stream lives in its own block so the file is closed before it is opened again
    // for reading.
    platform::TFileStream f(dir.UPath("mixed.bin"), platform::fmCreate);
    WriteAString(f, u"head");
    TZVLongintList list;
    // Enough records that the list is far larger than the strings on either side of it.
    for (int32_t i = 0; i < 50000; ++i) list.AddOne(i);
    ASSERT_TRUE(list.SaveToStream(f));
    WriteAString(f, u"tail");
  }
  platform::TFileStream f(dir.UPath("mixed.bin"), platform::fmOpenRead);
  UnicodeString s;
  ReadAString(f, s);
  EXPECT_EQ(s, u"head");
  TZVLongintList back;
  ASSERT_TRUE(back.ReadFromStream(f));
  EXPECT_EQ(back.Count(), 50000);
  ReadAString(f, s);
  EXPECT_EQ(s, u"tail");
  // Nothing may remain after the tail string.
  EXPECT_EQ(f.Position(), f.Size());
}

// SaveToFile must leave the existing file untouched when a save fails, whether it returns false or
// raises, and must leave no other file behind.
TEST(BaseListFiles, SaveReplacesOnlyWhenComplete) {
  zv::testing::ScratchDir dir;
  const UnicodeString path = dir.UPath("list.bin");
  TZVLongintList list;
  list.AddOne(42);
  ASSERT_TRUE(list.SaveToFile(path));
  // The file holds exactly the stream layout: count, flag 0, record 42.
  EXPECT_EQ(dir.Read("list.bin"), Le32(1) + Bytes({0}) + Le32(42));

  TZVLongintList back;
  ASSERT_TRUE(back.LoadFromFile(path));
  EXPECT_EQ(back.GetAValue(0), 42);

  TrackedList failing;
  failing.AddValue(7);
  failing.At(0)->fail_save = true;
  EXPECT_FALSE(failing.SaveToFile(path));
  list.Add(new TCardinalHolder);
  EXPECT_THROW(list.SaveToFile(path), zv::Exception);
  EXPECT_EQ(dir.Read("list.bin"), Le32(1) + Bytes({0}) + Le32(42));
  // Only list.bin remains, and it still holds the first save after both failures.
  EXPECT_EQ(dir.List(), std::vector<std::string>{"list.bin"});

  // A missing file makes LoadFromFile raise rather than return false.
  EXPECT_THROW(back.LoadFromFile(dir.UPath("missing.bin")), zv::Exception);
}

TEST(BaseListFiles, ManyRecordsRoundTripThroughAFile) {
  zv::testing::ScratchDir dir;
  TZVInt64List list;
  for (int64_t i = 0; i < 200000; ++i) list.AddOne(i * 7919 - 5);
  ASSERT_TRUE(list.SaveToFile(dir.UPath("big.bin")));
  TZVInt64List back;
  ASSERT_TRUE(back.LoadFromFile(dir.UPath("big.bin")));
  ASSERT_EQ(back.Count(), list.Count());
  // Spot checks at every 997th index, plus the last element just after.
  for (int32_t i = 0; i < back.Count(); i += 997) EXPECT_EQ(back.GetAValue(i), list.GetAValue(i));
  EXPECT_EQ(back.GetAValue(back.Count() - 1), list.GetAValue(list.Count() - 1));
}

// Trace: {1, 1, 2, 2, 2, 3} loses three duplicates, giving 3 destructions; FreeOne adds one more
// for 4; Clear destroys the last two for 6; the 9 added afterwards goes with the list for 7.
TEST(BaseListOwnership, ClearFreeOneAndDuplicatesDestroyAndForget) {
  Tracked::destroyed = 0;
  {
    TrackedList list;
    for (int v : {1, 1, 2, 2, 2, 3}) list.AddValue(v);
    // Points at a duplicate that RemoveDuplicates destroys, so the list must forget it.
    list.AnInstance = list.At(1);
    list.RemoveDuplicates();
    EXPECT_EQ(list.Values(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Tracked::destroyed, 3);
    EXPECT_EQ(list.AnInstance, nullptr);

    list.AnInstance = list.At(0);
    // FreeOne destroys the element and leaves an empty slot, so Count stays 3 until Pack.
    list.FreeOne(0);
    EXPECT_EQ(list.AnInstance, nullptr);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_FALSE(list.IndexAssignedOK(0));
    list.FreeOne(0);  // already empty: nothing happens
    list.FreeOne(-1);
    list.FreeOne(3);
    // Only the first FreeOne destroyed anything; the freed slot and the out-of-range indexes are
    // ignored.
    EXPECT_EQ(Tracked::destroyed, 4);
    // Pack drops the empty slot, closing the gap.
    list.Pack();
    EXPECT_EQ(list.Values(), (std::vector<int32_t>{2, 3}));

    list.sorted = true;
    list.AnInstance = list.At(1);
    // Clear also resets sorted and forgets AnInstance.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.sorted);
    EXPECT_EQ(list.AnInstance, nullptr);
    EXPECT_EQ(Tracked::destroyed, 6);
    list.AddValue(9);
  }
  // The list's destructor destroyed the element added after Clear.
  EXPECT_EQ(Tracked::destroyed, 7);
}

// The list owns its slots' elements: putting another element in a slot, or deleting the
// slot, once left the old element behind.
TEST(BaseListOwnership, PutAndDeleteDestroyWhatTheyReplace) {
  Tracked::destroyed = 0;
  {
    TrackedList list;
    list.AddValue(1);
    list.AddValue(2);
    auto* fresh = new Tracked;
    fresh->value = 3;
    // Putting into an occupied slot destroys the element it held, the 1.
    list.Put(0, fresh);
    EXPECT_EQ(Tracked::destroyed, 1);
    list.Put(0, fresh);  // the same element: kept
    EXPECT_EQ(Tracked::destroyed, 1);
    // Delete destroys the 2 and removes its slot.
    list.Delete(1);
    EXPECT_EQ(Tracked::destroyed, 2);
    // Indexes outside the list do nothing, and the null is never stored.
    list.Put(5, nullptr);
    list.Delete(-1);
    EXPECT_EQ(list.Values(), std::vector<int32_t>{3});
  }
  // The list's destructor destroyed fresh, the only element left.
  EXPECT_EQ(Tracked::destroyed, 3);
}

// Without a ComparedValues override no two elements count as equal, so both holders stay.
TEST(BaseListOwnership, BaseComparisonRemovesNothing) {
  TUsefulBaseListSorts list(EntriesClassOf<TLongIntHolder>());
  list.Add(new TLongIntHolder);
  list.Add(new TLongIntHolder);
  list.RemoveDuplicates();
  EXPECT_EQ(list.Count(), 2);
}

TEST(BaseListOrder, ReverseTheSort) {
  // Empty, single, even and odd lengths, so a middle element, when there is one, must stay put.
  for (int n : {0, 1, 2, 5, 6}) {
    TrackedList list;
    std::vector<int32_t> want;
    for (int i = 0; i < n; ++i) {
      list.AddValue(i);
      want.insert(want.begin(), i);
    }
    list.sorted = true;
    list.ReverseTheSort();
    EXPECT_EQ(list.Values(), want);
    // Reversing a sorted list keeps sorted set.
    EXPECT_TRUE(list.sorted);
  }
}

// Builds keys of a named shape, and an unknown name gives zeros. "organ" rises then falls, e.g. n
// = 5 gives 0, 1, 2, 2, 1; only "random" and "few" draw from rng.
std::vector<int32_t> Pattern(const std::string& kind, int n, std::mt19937& rng) {
  std::vector<int32_t> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (kind == "random") v[static_cast<size_t>(i)] = static_cast<int32_t>(rng());
    if (kind == "few") v[static_cast<size_t>(i)] = static_cast<int32_t>(rng() % 3);
    if (kind == "sorted") v[static_cast<size_t>(i)] = i;
    if (kind == "reversed") v[static_cast<size_t>(i)] = n - i;
    if (kind == "equal") v[static_cast<size_t>(i)] = 7;
    if (kind == "organ") v[static_cast<size_t>(i)] = std::min(i, n - i);
    if (kind == "extremes") v[static_cast<size_t>(i)] = (i % 2) ? INT32_MIN : INT32_MAX;
  }
  return v;
}

TEST(BaseListOrder, SortAgreesWithStdSortOnEveryPattern) {
  std::mt19937 rng(12345);
  for (const char* kind : {"random", "few", "sorted", "reversed", "equal", "organ", "extremes"}) {
    for (int n : {0, 1, 2, 3, 15, 16, 17, 100, 129, 5000}) {
      SCOPED_TRACE(std::string(kind) + " " + std::to_string(n));
      std::vector<int32_t> v = Pattern(kind, n, rng);
      TrackedList list;
      for (int32_t x : v) list.AddValue(x);
      // Sort must match std::sort and set sorted for every shape and size.
      list.Sort(CompareTracked);
      std::sort(v.begin(), v.end());
      EXPECT_EQ(list.Values(), v);
      EXPECT_TRUE(list.sorted);
    }
  }
}

TEST(BaseListOrder, SortStaysLinearithmicOnAdversarialKeys) {
  // Comparisons are counted: a quadratic sort of 20,000 equal or organ-pipe keys would need
  // about 10^8 of them.
  static long comparisons;
  auto counting = [](void* a, void* b) -> int32_t {
    ++comparisons;
    return CompareTracked(a, b);
  };
  std::mt19937 rng(1);
  for (const char* kind : {"equal", "organ", "sorted", "reversed", "few"}) {
    SCOPED_TRACE(kind);
    TrackedList list;
    for (int32_t x : Pattern(kind, 20000, rng)) list.AddValue(x);
    comparisons = 0;
    list.Sort(counting);
    // The bound is 20000 × 15 × 3 = 900,000, with 15 just above log2 20000 ≈ 14.3, far below the
    // 10^8 of a quadratic sort.
    EXPECT_LT(comparisons, 20000L * 15 * 3);
  }
}

// A comparison answering at random must still leave a permutation of 0..2999: nothing lost,
// repeated or taken from outside the list.
TEST(BaseListOrder, InconsistentComparisonNeverLeavesTheArray) {
  static std::mt19937 noise(99);
  TrackedList list;
  for (int i = 0; i < 3000; ++i) list.AddValue(i);
  list.Sort([](void*, void*) -> int32_t { return static_cast<int32_t>(noise() % 3) - 1; });
  std::vector<int32_t> v = list.Values();
  std::sort(v.begin(), v.end());
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(v[static_cast<size_t>(i)], i);
}

TEST(BaseListOrder, EmptySlotsSortToTheEndUnseen) {
  TrackedList list;
  for (int v : {5, 3, 9, 1}) list.AddValue(v);
  // Freeing index 1 drops the 3, and its empty slot must end last without being passed to the
  // comparison.
  list.FreeOne(1);
  list.Sort(CompareTracked);  // would crash on a null element
  EXPECT_EQ(list.Values(), (std::vector<int32_t>{1, 5, 9, INT32_MIN}));
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// Random and damaged streams into every reader: lists answer true or false and never
// raise; the string readers raise only their own exception. The sanitizers watch for reads
// out of bounds and allocations sized by a count.
TEST(HostileStreams, ReadersSurviveRandomBytes) {
  std::mt19937 rng(4242);
  const int32_t extremes[] = {0, 1, -1, 2, 255, 65535, 65536, INT32_MAX, INT32_MIN, -65536};
  for (int round = 0; round < 2000; ++round) {
    // The count is either one of the extremes or, half the time, a small value below 64, followed
    // by up to 39 random bytes.
    std::string bytes = Le32(extremes[rng() % 10]);
    if (rng() % 2) bytes = Le32(static_cast<int32_t>(rng() % 64));
    const size_t extra = rng() % 40;
    for (size_t i = 0; i < extra; ++i) bytes.push_back(static_cast<char>(rng()));
    SCOPED_TRACE(round);

    // Each list reader must not raise and must not move the position past the end.
    auto list_reader = [&](TUsefulBaseList& list) {
      ByteStream in(bytes);
      EXPECT_NO_THROW(list.ReadFromStream(in));
      EXPECT_LE(in.Position(), in.Size());
    };
    TZVLongintList a;
    TIntegerAnd3CardinalsList b;
    TCardinalAndFreqList c;
    list_reader(a);
    list_reader(b);
    list_reader(c);

    // Only zv::Exception is caught, so any other exception escapes and fails the test.
    auto string_reader = [&](auto read) {
      ByteStream in(bytes);
      try {
        read(in);
      } catch (const zv::Exception&) {
      }
    };
    string_reader([](platform::TStream& s) {
      UnicodeString out;
      ReadAString(s, INT32_MAX, out);
    });
    string_reader([](platform::TStream& s) { StrDisposeW(ReadWidePchar(s)); });
    string_reader([](platform::TStream& s) { StrDisposeA(ReadAnsiPchar(s)); });
    string_reader([](platform::TStream& s) {
      StrDisposeA(static_cast<char*>(ReadUnknownLengthPointerMaxSize(s, false, INT32_MAX)));
    });
    string_reader([](platform::TStream& s) {
      AnsiString out;
      ReadShortString(s, out);
    });
    string_reader([](platform::TStream& s) {
      TMySaveStringList l(true);
      l.LoadFromStream(s);
    });
  }
}

}  // namespace
}  // namespace zv

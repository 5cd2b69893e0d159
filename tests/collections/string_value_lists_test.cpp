/*
 * Tests string lists that pair each string with a value (an int32, a float, an int-and-float
 * record, an int32 pair or a list of pairs), the frequency-sorted list, index and key=value
 * helpers, and record lists that store UTF-16 fields in streams. Most tests build a list with
 * AddOne or SetTextStr, sort or edit it, and compare Strings(l) with the values read through
 * GetOne. Out-of-range reads are checked to give zero or empty values, and writes to be refused.
 * Compile-time asserts check that the owning lists cannot be copied or converted to
 * platform::TStringList.
 */
#include "runtime/collections/string_value_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/exception.h"
#include "tests/support/byte_fixtures.h"

namespace zv {
namespace {

using testing::ByteStream;
using testing::Le32;

// Copies only the strings, so comparisons of its result ignore the attached values.
template <class List>
std::vector<UnicodeString> Strings(const List& l) {
  std::vector<UnicodeString> v;
  for (int i = 0; i < l.Count(); ++i) v.push_back(l[i]);
  return v;
}

std::string U16Bytes(std::u16string_view s) { return testing::Utf16LeBytes(s); }

// The cases fix the line rules: lines end at \r\n, \n or \r; a trailing break adds no empty line,
// though an empty line in between is kept; a NUL ends the text. A line splits at its first tab
// only when the key is non-empty and the rest (spaces trimmed, $ hex allowed) parses as an int32.
// Otherwise, as with "x", "1\t2" or 99999999999, the whole line is kept with the value -1.
TEST(StringListWithALongint, SetTextStrReadsStringTabNumberLines) {
  struct Case {
    std::u16string text;
    std::vector<UnicodeString> strings;
    std::vector<int32_t> values;
  } cases[] = {
      {u"word\t12\r\nword2\tx", {u"word", u"word2\tx"}, {12, -1}},
      {u"\t5\nlast\t-3\n", {u"\t5", u"last"}, {-1, -3}},
      {u"a\t1\t2\rb\r\n\r\nc\t 7 ", {u"a\t1\t2", u"b", u"", u"c"}, {-1, -1, -1, 7}},
      {u"big\t99999999999\nz\t$1F", {u"big\t99999999999", u"z"}, {-1, 31}},
      {std::u16string(u"one\t1\ntwo\0three", 15), {u"one", u"two"}, {1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    TStringListWithALongint l;
    // "old" is added first, so each case also shows that SetTextStr replaces the list's contents.
    l.AddOne(u"old", 4);
    l.SetTextStr(c.text);
    ASSERT_EQ(Strings(l), c.strings);
    for (int i = 0; i < l.Count(); ++i) EXPECT_EQ(l.GetOne(i), c.values[static_cast<size_t>(i)]);
  }
}

TEST(StringListWithALongint, SetTextStrWithOtherLineBreak) {
  TStringListWithALongint l;
  l.LineBreak = u"||";
  // With "||" as the break, \r\n is plain text, so "b\r\nc\t2" becomes one line that splits at its
  // tab into "b\r\nc" and 2.
  l.SetTextStr(u"a\t1||b\r\nc\t2||");
  EXPECT_EQ(Strings(l), (std::vector<UnicodeString>{u"a", u"b\r\nc"}));
  EXPECT_EQ(l.GetOne(1), 2);
}

// Loading into a sorted list must give what adding the lines one by one gives.
TEST(StringListWithALongint, SortedBulkLoadMatchesOneByOne) {
  const std::u16string text = u"pear\t1\nApple\t2\napple\t3\nfig\t4\nPear\t5\napple\t6\nzed\t7";
  const std::vector<UnicodeString> lines = {u"pear", u"Apple", u"apple", u"fig",
                                            u"Pear", u"apple", u"zed"};
  // Covers both duplicate policies at both case settings; with dupIgnore and case-insensitive,
  // "pear"/"Pear" and the three apples collide, and the bulk load must keep the same survivor's
  // value as adding one by one.
  for (auto dup : {platform::dupIgnore, platform::dupAccept}) {
    for (bool cs : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "dup " << dup << " case " << cs);
      TStringListWithALongint bulk, single;
      for (auto* l : {&bulk, &single}) {
        l->SetDuplicates(dup);
        l->SetCaseSensitive(cs);
        l->SetSorted(true);
      }
      bulk.SetTextStr(text);
      // The values k + 1 match the numbers in the text, so both lists receive identical pairs.
      for (size_t k = 0; k < lines.size(); ++k) single.AddOne(lines[k], static_cast<int>(k + 1));
      ASSERT_EQ(Strings(bulk), Strings(single));
      for (int i = 0; i < bulk.Count(); ++i) EXPECT_EQ(bulk.GetOne(i), single.GetOne(i)) << i;
    }
  }
}

// The list is case-insensitive by default, so "B" duplicates "b" and raises; the lines before it
// stay, sorted, and "c" is never loaded.
TEST(StringListWithALongint, SortedBulkLoadRaisesOnDuplicateWhenPolicyIsError) {
  TStringListWithALongint l;
  l.SetDuplicates(platform::dupError);
  l.SetSorted(true);
  EXPECT_THROW(l.SetTextStr(u"b\t1\na\t2\nB\t3\nc\t4"), Exception);
  EXPECT_EQ(Strings(l), (std::vector<UnicodeString>{u"a", u"b"}));
  EXPECT_EQ(l.GetOne(1), 1);
}

TEST(StringListWithALongint, TypedAccessAndIgnoredDuplicateKeepsOldValue) {
  TStringListWithALongint l;
  l.SetSorted(true);
  // On a sorted list AddOne returns the insert index, so "a" goes in at 0, in front of "b".
  EXPECT_EQ(l.AddOne(u"b", 5), 0);
  EXPECT_EQ(l.AddOne(u"a", 9), 0);
  // The index returned is that of the existing "b", which shows the defaults here are dupIgnore
  // and case-insensitive.
  EXPECT_EQ(l.AddOne(u"B", 7), 1);  // ignored duplicate: no second holder, none leaked
  EXPECT_EQ(l.Count(), 2);
  EXPECT_EQ(l.GetOne(1), 5);
  // Out-of-range reads give 0, and SetOne out of range returns false.
  EXPECT_EQ(l.GetOne(2), 0);
  EXPECT_EQ(l.GetOne(-1), 0);
  EXPECT_FALSE(l.SetOne(2, 1));
  EXPECT_TRUE(l.SetOne(0, 11));
  EXPECT_EQ(l.HighestFrequency(), 11);
  l.Delete(0);
  EXPECT_EQ(l.GetOne(0), 5);
  TStringListWithALongint negatives;
  negatives.AddOne(u"x", -4);
  // A list whose only value is -4 reports 0, so the highest frequency never goes below zero.
  EXPECT_EQ(negatives.HighestFrequency(), 0);
}

TEST(StringListWithALongint, SortOnFreqDescendingAndNoOpOnSortedList) {
  TStringListWithALongint l;
  // The extremes INT32_MIN and INT32_MAX check that the descending order is right across the whole
  // int32 range.
  const int32_t values[] = {3, INT32_MIN, 9, -1, INT32_MAX, 3};
  for (int i = 0; i < 6; ++i) l.AddOne(UnicodeString(1, static_cast<char16_t>(u'a' + i)), values[i]);
  l.SortOnFreq();
  std::vector<int32_t> got;
  for (int i = 0; i < l.Count(); ++i) got.push_back(l.GetOne(i));
  EXPECT_EQ(got, (std::vector<int32_t>{INT32_MAX, 9, 3, 3, -1, INT32_MIN}));
  // "e" holds INT32_MAX and "b" holds INT32_MIN.
  EXPECT_EQ(l[0], u"e");
  EXPECT_EQ(l[5], u"b");

  TStringListWithALongint sorted;
  sorted.SetSorted(true);
  sorted.AddOne(u"a", 1);
  sorted.AddOne(u"b", 2);
  // The existing comment explains the no-op; Find then still succeeds because the order by string
  // is unchanged.
  sorted.SortOnFreq();  // the order of a sorted list belongs to its strings
  EXPECT_EQ(sorted[0], u"a");
  int index = -1;
  EXPECT_TRUE(sorted.Find(u"b", index));
}

TEST(StringListWithASingle, SortOnFreqPutsNanLast) {
  TStringListWithASingle l;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float values[] = {1.5f, nan, 7.0f, nan, -2.0f, 7.5f};
  // Forty rounds of six values make 240 entries, 80 of them NaN.
  for (int r = 0; r < 40; ++r) {
    for (int i = 0; i < 6; ++i) l.AddOne(u"w", values[i]);
  }
  l.SortOnFreq();
  ASSERT_EQ(l.Count(), 240);
  for (int i = 0; i < 160; ++i) ASSERT_FALSE(std::isnan(l.GetOne(i))) << i;
  for (int i = 160; i < 240; ++i) ASSERT_TRUE(std::isnan(l.GetOne(i))) << i;
  for (int i = 1; i < 160; ++i) ASSERT_GE(l.GetOne(i - 1), l.GetOne(i));
  // Index 240 is out of range and reads as 0.0f.
  EXPECT_EQ(l.GetOne(240), 0.0f);
}

TEST(StringListWithIntAndSingle, SortsWithTheirTieBreaks) {
  struct Entry {
    const char16_t* s;
    int32_t i;
    float f;
  };
  // Int ties: a(1) twice and b, c(2); float ties: none; string ties: the two "a" entries.
  const Entry entries[] = {{u"b", 2, 1.0f}, {u"a", 1, 5.0f}, {u"c", 2, 3.0f}, {u"a", 1, 2.0f}};
  struct Case {
    const char* name;
    void (*sort)(TStringListWithIntAndSingle&);
    std::vector<float> floats;
  } cases[] = {
      {"int asc", [](TStringListWithIntAndSingle& l) { l.SortOnInt(true); }, {5, 2, 3, 1}},
      {"int desc", [](TStringListWithIntAndSingle& l) { l.SortOnInt(false); }, {1, 3, 2, 5}},
      {"single asc", [](TStringListWithIntAndSingle& l) { l.SortOnSingle(true); }, {1, 2, 3, 5}},
      {"single desc", [](TStringListWithIntAndSingle& l) { l.SortOnSingle(false); }, {5, 3, 2, 1}},
      {"strings true", [](TStringListWithIntAndSingle& l) { l.SortOnStrings(true); }, {3, 1, 5, 2}},
      {"strings false", [](TStringListWithIntAndSingle& l) { l.SortOnStrings(false); }, {2, 5, 1, 3}},
  };
  // In every case the false direction is the exact reverse of the true one, ties included; for
  // example SortOnStrings(true) gives c, b, a, a (floats 3, 1, 5, 2).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStringListWithIntAndSingle l;
    for (const Entry& e : entries) l.AddOne(e.s, TIntegerAndSingleRec{e.i, e.f});
    c.sort(l);
    std::vector<float> got;
    for (int i = 0; i < l.Count(); ++i) got.push_back(l.GetOne(i).s);
    EXPECT_EQ(got, c.floats);
  }
  TStringListWithIntAndSingle l;
  // On an empty list GetOne gives a zeroed record and SetOne refuses.
  EXPECT_EQ(l.GetOne(0).int_, 0);
  EXPECT_FALSE(l.SetOne(0, {1, 1}));
}

TEST(StringListWithIntAndSingle, SingleTiesBreakOnInt) {
  TStringListWithIntAndSingle l;
  l.AddOne(u"x", {1, 2.0f});
  l.AddOne(u"y", {3, 2.0f});
  l.SortOnSingle(true);
  EXPECT_EQ(l[0], u"y");  // ascending float, ties by int descending
  // Descending reverses the whole order, tie-break included, so "x" comes first.
  l.SortOnSingle(false);
  EXPECT_EQ(l[0], u"x");
}

TEST(StringListWith2LongintList, PairsAndTheirSort) {
  TStringListWith2LongintList l;
  l.AddOne(u"a", {3, 9});
  l.AddOne(u"b", {5, 1});
  l.AddOne(u"c", {3, 2});
  l.AddOne(u"d", {1, 4});
  // Index 3 is "d": long0 goes from 1 to 11 and IncOne raises its long1 from 4 to 5.
  l.AddToOneFreq(3, 10, t2_long0);
  l.IncOne(3, t2_long1);
  // Index 9 is out of range and is ignored.
  l.AddToOneFreq(9, 1, t2_long0);
  EXPECT_EQ(l.GetOne(3).long0, 11);
  EXPECT_EQ(l.GetOne(3).long1, 5);
  // Counts entries whose field is above 1: long0 values 3, 5, 3, 11 give 4; long1 values 9, 1, 2,
  // 5 give 3.
  EXPECT_EQ(l.Repeateds(t2_long0), 4);
  EXPECT_EQ(l.Repeateds(t2_long1), 3);
  l.SortOnFreq();
  // long0 descending (11, 5, 3, 3); the tie at 3 puts "c" (long1 2) before "a" (long1 9).
  EXPECT_EQ(Strings(l), (std::vector<UnicodeString>{u"d", u"b", u"c", u"a"}));
  l.Delete(0);
  EXPECT_EQ(l.GetOne(0).long0, 5);
}

// A string whose value is a list of pairs (or no value of this list at all) must never be
// read or written as a pair.
TEST(StringListWith2LongintList, PairOperationsCheckTheValueKind) {
  TStringListWith2LongintList l;
  // Both calls return index 0: the second call on "w" adds to the same entry, whose value becomes
  // a list of two pairs.
  EXPECT_EQ(l.AddOrIncOne(u"w", {1, 2}), 0);
  EXPECT_EQ(l.AddOrIncOne(u"w", {3, 4}), 0);
  l.AddObject(u"plain", 12345);  // a frequency in the slot, as a tool may put it
  ASSERT_NE(l.GetPairList(0), nullptr);
  EXPECT_EQ(l.GetPairList(0)->Count(), 2);
  EXPECT_EQ(l.GetPairList(0)->GetADouble(1).long1, 4);
  // Index 0 holds a pair list and index 1 a bare frequency; every pair accessor must read zeros,
  // refuse SetOne and leave both slots alone.
  for (int i : {0, 1}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(l.GetOne(i).long0, 0);
    EXPECT_FALSE(l.SetOne(i, {7, 7}));
    l.AddToOneFreq(i, 5, t2_long0);
    l.IncOne(i, t2_long1);
  }
  // Neither entry counts as a pair, so no long0 is above 1.
  EXPECT_EQ(l.Repeateds(t2_long0), 0);
  l.AddOne(u"pair", {2, 2});
  l.SortOnFreq();
  EXPECT_EQ(l[0], u"pair");
  // After sorting, "w" is found by name again, and its list must still hold both pairs.
  EXPECT_EQ(l.GetPairList(l.IndexOf(u"w"))->Count(), 2);
  l.Delete(l.IndexOf(u"w"));
  EXPECT_EQ(l.Count(), 2);
}

// The owning lists once stayed copyable (a copy deleted every value a second time) and
// published the platform's Clear, SetText, Assign, LoadFromFile and SetCommaText, which
// dropped the values without deleting them. No copy is possible and no such member is
// reachable; every way that removes strings is exercised here under the leak checker.
template <class List>
constexpr bool kSafeByConstruction =
    !std::is_copy_constructible_v<List> && !std::is_copy_assignable_v<List> &&
    !std::is_convertible_v<List*, platform::TStringList*>;
// Checked at compile time, so copying or upcasting to the platform list cannot build.
static_assert(kSafeByConstruction<TStringListWithALongint>);
static_assert(kSafeByConstruction<TStringListWithASingle>);
static_assert(kSafeByConstruction<TStringListWithIntAndSingle>);
static_assert(kSafeByConstruction<TStringListWith2LongintList>);

TEST(OwningStringLists, EveryRemovalDestroysItsValues) {
  TStringListWithALongint longs;
  longs.SetTextStr(u"a\t1\nb\t2\nc\t3");
  longs.SetTextStr(u"d\t4\ne\t5");  // replaces: the three values go
  longs.Delete(0);
  longs.Delete(7);  // invalid: nothing
  longs.SetSorted(true);
  longs.SetDuplicates(platform::dupIgnore);
  longs.AddOne(u"e", 9);  // ignored duplicate: its value is not kept
  EXPECT_EQ(Strings(longs), (std::vector<UnicodeString>{u"e"}));
  // "e" keeps the 5 loaded from the text, not the ignored 9.
  EXPECT_EQ(longs.GetOne(0), 5);
  longs.Clear();
  longs.AddOne(u"left for the destructor", 1);

  TStringListWithASingle singles;
  singles.AddOne(u"x", 1.5f);
  singles.AddOne(u"y", 2.5f);
  singles.Delete(1);
  EXPECT_EQ(singles.GetOne(0), 1.5f);

  TStringListWithIntAndSingle mixed;
  mixed.AddOne(u"x", {1, 1.0f});
  mixed.Clear();
  mixed.AddOne(u"y", {2, 2.0f});

  TStringListWith2LongintList pairs;
  pairs.AddOne(u"p", {1, 2});
  pairs.AddOrIncOne(u"q", {3, 4});
  // The second call grows q's list, and the Delete that follows must free that list.
  pairs.AddOrIncOne(u"q", {5, 6});
  pairs.Delete(pairs.IndexOf(u"q"));
  EXPECT_EQ(pairs.Count(), 1);
  pairs.AddOrIncOne(u"r", {7, 8});
}

TEST(StringListWithFreqPointers, SortOnFreqBreaksTiesOnOrdinalStrings) {
  TStringListWithFreqPointers l;
  l.AddObject(u"b", 3);
  l.AddObject(u"a", 3);
  l.AddObject(u"c", 7);
  l.AddObject(u"B", 3);
  l.SortOnFreq();
  // 7 comes first; the ties at 3 follow ordinal code order, where 'B' (0x42) comes before 'a'
  // (0x61) and 'b'.
  EXPECT_EQ(Strings(l), (std::vector<UnicodeString>{u"c", u"B", u"a", u"b"}));
}

TEST(IndexCheckStringlist, ReverseTheSort) {
  // Sizes 0, 1, 2 and 5 cover empty, single, odd and even reversals.
  for (int n : {0, 1, 2, 5}) {
    TIndexCheckStringlist l;
    for (int i = 0; i < n; ++i) l.Add(UnicodeString(1, static_cast<char16_t>(u'a' + i)));
    l.ReverseTheSort();
    for (int i = 0; i < n; ++i) EXPECT_EQ(l[i][0], u'a' + n - 1 - i);
    // Index n is one past the end.
    EXPECT_FALSE(l.IndexAssignedOK(n));
  }
}

TEST(KeyPlusValue, SplitsAtTheFirstEqualsSign) {
  struct Case {
    std::u16string text;
    UnicodeString key;
    int32_t value;
  } cases[] = {
      {u"name = 5", u"name", 5}, {u"name=five", u"name", 0}, {u"no sign", u"", 0},
      {u" a = b = 3", u"a", 0},  {u"=-12", u"", -12},         {u"x=4294967296", u"x", 0},
  };
  // The key is trimmed and the text splits at the first '=': " a = b = 3" has value text "b = 3",
  // which is not a number and gives 0, as do "five" and 4294967296 (beyond int32). Without '=' the
  // key is empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(KeyOfKeyPlusValue(c.text), c.key);
    EXPECT_EQ(ValueOfKeyPlusValue(c.text), c.value);
  }
}

// ---- record lists with string fields --------------------------------------------------------

TEST(StringColumnAndColourList, StoredFormAndRoundTrip) {
  TStringColumnAndColourList l;
  l.AddOne({2, 0xFF00, u"Hi"});
  l.AddOne({-1, 7, u""});
  ByteStream out;
  ASSERT_TRUE(l.SaveToStream(out));
  // Layout: record count, then per record its column, colour and counted UTF-16 string; an empty
  // string is a zero count only.
  const std::string expected = Le32(2) + Le32(2) + Le32(0xFF00) + Le32(2) + U16Bytes(u"Hi") +
                               Le32(-1) + Le32(7) + Le32(0);
  EXPECT_EQ(out.AllBytes(), expected);

  ByteStream in(expected);
  TStringColumnAndColourList back;
  ASSERT_TRUE(back.ReadFromStream(in));
  EXPECT_EQ(back.GetAString(0), u"Hi");
  EXPECT_EQ(back.GetABackgroundColour(0), 0xFF00);
  // Out-of-range reads give column -1, colour -1 and an empty string; SetAString out of range does
  // nothing.
  EXPECT_EQ(back.GetAColumn(1), -1);
  EXPECT_EQ(back.GetAColumn(2), -1);
  EXPECT_EQ(back.GetABackgroundColour(-1), -1);
  EXPECT_EQ(back.GetAString(5), u"");
  back.SetAString(5, u"ignored");
  back.SetAColumn(0, 9);
  EXPECT_EQ(back.GetAStringColumnAndColour(0).column_number, 9);
}

TEST(StringColumnAndColourList, HostileStreamsStopTheReader) {
  const std::string good_head = Le32(1) + Le32(3) + Le32(4);
  const std::string cases[] = {
      good_head + Le32(-1),                    // negative string length
      good_head + Le32(5) + U16Bytes(u"ab"),   // string ends early
      good_head + Le32(0x7FFFFFFF),            // length no stream holds
      Le32(1) + Le32(3),                       // record cut inside its integers
  };
  for (const std::string& bytes : cases) {
    ByteStream in(bytes);
    TStringColumnAndColourList l;
    EXPECT_FALSE(l.ReadFromStream(in));
    // A record may or may not be kept before the stop, but its string is never filled in.
    EXPECT_LE(l.Count(), 1);
    EXPECT_EQ(l.GetAString(0), u"");
  }
}

TEST(T2StringsAnd2IntegersList, StoredFormRoundTripAndShortStreams) {
  T2StringsAnd2IntegersList l;
  l.AddOne({1, -2, u"x", u"yz"});
  ByteStream out;
  ASSERT_TRUE(l.SaveToStream(out));
  const std::string expected =
      Le32(1) + Le32(1) + Le32(-2) + Le32(1) + U16Bytes(u"x") + Le32(2) + U16Bytes(u"yz");
  ASSERT_EQ(out.AllBytes(), expected);
  ByteStream in(expected);
  T2StringsAnd2IntegersList back;
  ASSERT_TRUE(back.ReadFromStream(in));
  EXPECT_EQ(back.GetTwoStringsAndInt(0).s2, u"yz");
  EXPECT_EQ(back.GetTwoStringsAndInt(0).int2, -2);
  // Index 1 is out of range and reads as empty.
  EXPECT_EQ(back.GetTwoStringsAndInt(1).s1, u"");
  // Cuts at 5, 8, …, 23 of the 26 bytes land inside counts, integers and string units; every
  // prefix must fail.
  for (size_t cut = 5; cut < expected.size(); cut += 3) {
    ByteStream partial(expected.substr(0, cut));
    T2StringsAnd2IntegersList p;
    EXPECT_FALSE(p.ReadFromStream(partial)) << cut;
  }
  testing::ShortWriteStream tight(10);
  EXPECT_FALSE(l.SaveToStream(tight));
}

}  // namespace
}  // namespace zv

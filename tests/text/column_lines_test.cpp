/*
 * Tests the helpers that treat a line as TAB-separated columns: a path and file name first, then a
 * date or an integer. They cover splitting lines, reading a stored day/month/year date, and
 * sorting a string list with comparators. Each comparator takes its direction from the shared
 * Global_ColumnSortDescending flag, which SetSortDescendingAndSort sets, and the last test resets
 * that flag.
 */
#include "runtime/text/column_lines.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/formatting.h"
#include "platform/utf16.h"

namespace zv {
namespace {

// Copies the list into a vector so a whole order can be compared in one EXPECT.
std::vector<UnicodeString> LinesOf(const platform::TStringList& list) {
  std::vector<UnicodeString> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

TEST(ColumnLines, Parts) {
  // Both parts split at the first TAB only, and a line without a TAB gives empty parts.
  EXPECT_EQ(PreTabPart(u"/d/a.txt\t12\tx"), u"/d/a.txt");
  EXPECT_EQ(AfterTabPart(u"/d/a.txt\t12\tx"), u"12\tx");
  EXPECT_EQ(PreTabPart(u"no tab"), u"");
  EXPECT_EQ(AfterTabPart(u"no tab"), u"");
  EXPECT_EQ(PreTabPathAndFilenameOf(u"/d/a.txt\t1"), u"/d/a.txt");
  EXPECT_EQ(PreTabFilenameOf(u"/d/e/a.txt\t1"), u"a.txt");
  EXPECT_EQ(PreTabFilenameOf(u"a.txt\t1"), u"a.txt");
  // A comma is accepted as a thousands separator; text that is not an integer, or a missing TAB,
  // gives -1.
  EXPECT_EQ(AfterTabIntegerOf(u"f\t1,234"), 1234);
  EXPECT_EQ(AfterTabIntegerOf(u"f\t-7"), -7);
  EXPECT_EQ(AfterTabIntegerOf(u"f\tnone"), -1);
  EXPECT_EQ(AfterTabIntegerOf(u"f"), -1);
  EXPECT_EQ(AddWithTab(u"a", u"b"), u"a\tb");
  // An empty first part gives the second part without a leading TAB.
  EXPECT_EQ(AddWithTab(u"", u"b"), u"b");
  platform::TStringList list;
  list.Add(u"a.txt\t1");
  list.Add(u"b.txt\t2");
  list.Add(u"b.txt");
  // Returns the first line whose pre-TAB part equals the name; the match is case-sensitive.
  EXPECT_EQ(IndexOfPreTabFnameOnly(list, u"b.txt"), 1);
  EXPECT_EQ(IndexOfPreTabFnameOnly(list, u"B.txt"), -1);
}

TEST(ColumnLines, StoredDates) {
  platform::TDateTime t = 0;
  // Day comes first, spaces around the value are ignored and the time is optional.
  ASSERT_TRUE(TryReadStoredDateTime(u"31/12/2024 23:59:58", t));
  EXPECT_DOUBLE_EQ(t, platform::EncodeDate(2024, 12, 31) + platform::EncodeTime(23, 59, 58, 0));
  ASSERT_TRUE(TryReadStoredDateTime(u" 1/2/2003 ", t));
  EXPECT_DOUBLE_EQ(t, platform::EncodeDate(2003, 2, 1));
  // Rejected: empty text, a day past the month's end, dashes, no year, hour 25 and trailing text.
  for (const char16_t* bad : {u"", u"31/02/2024", u"12-01-2024", u"1/2", u"1/2/2003 25:00", u"1/2/2003x"}) {
    SCOPED_TRACE(Utf16ToUtf8(bad));
    EXPECT_FALSE(TryReadStoredDateTime(bad, t));
  }
  const platform::TDateTime before = platform::Now();
  // An unreadable date falls back to the current time, so the result is at least the time taken
  // just before.
  EXPECT_GE(AfterTabDateOf(u"f\tnot a date"), before);
}

TEST(ColumnLines, SortsInTheSharedDirection) {
  platform::TStringList list;
  for (const char16_t* line : {u"/x/b.txt\t02/01/2020\t10", u"/y/A.txt\tjunk\t9", u"/x/c.txt\t01/01/2020\t100"})
    list.Add(line);
  SetSortDescendingAndSort(false, list, &StringListCompareStringsFilenamePreTab);
  // Only the file name is compared, so A.txt under /y/ sorts before b.txt under /x/.
  EXPECT_EQ(LinesOf(list)[0], u"/y/A.txt\tjunk\t9");
  SetSortDescendingAndSort(true, list, &StringListCompareStringsFilenamePreTab);
  EXPECT_EQ(LinesOf(list)[0], u"/x/c.txt\t01/01/2020\t100");
  EXPECT_TRUE(Global_ColumnSortDescending);
  // Dates: a line without one counts as now, so it comes last ascending.
  SetSortDescendingAndSort(false, list, &StringListCompareStringsDateAfterTab);
  // c holds 1 January and b holds 2 January; the junk line counts as now, so it comes last.
  EXPECT_EQ(LinesOf(list), (std::vector<UnicodeString>{u"/x/c.txt\t01/01/2020\t100", u"/x/b.txt\t02/01/2020\t10",
                                                      u"/y/A.txt\tjunk\t9"}));
  // Integers come from the digits after the first TAB.
  platform::TStringList numbers;
  for (const char16_t* line : {u"a\t30", u"b\t4", u"c\tnone"}) numbers.Add(line);
  SetSortDescendingAndSort(true, numbers, &StringListCompareStringsIntegerAfterTab);
  // "none" reads as -1, so it is last when descending and first when ascending.
  EXPECT_EQ(LinesOf(numbers), (std::vector<UnicodeString>{u"a\t30", u"b\t4", u"c\tnone"}));
  SetSortDescendingAndSort(false, numbers, &StringListCompareStringsIntegerAfterTab);
  EXPECT_EQ(LinesOf(numbers)[0], u"c\tnone");
  // Resets the shared flag so later tests start ascending.
  Global_ColumnSortDescending = false;
}

}  // namespace
}  // namespace zv

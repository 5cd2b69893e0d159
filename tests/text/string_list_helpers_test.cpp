/*
 * Tests helpers that split texts into string lists, join lists back, and reorder, filter, trim and
 * sort lists. Lists are built with each line's input index as its object, so the tests can see
 * whether objects move with their lines. Callbacks are passed as pairs of a plain function and a
 * context pointer. The last two tests cover a list that reports progress while its text is set,
 * and a list reduced to the names of existing files in a scratch folder.
 */
#include "runtime/text/string_list_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/utf16.h"
#include "tests/support/scratch_dir.h"

namespace zv {
namespace {

using Lines = std::vector<UnicodeString>;

// Copies the lines into a vector so that a whole list compares at once.
Lines LinesOf(const platform::TStringList& list) {
  Lines out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

platform::TStringList ListOf(const Lines& lines) {
  platform::TStringList list;
  // Each line's object is its index, which traces moves and removals.
  for (size_t i = 0; i < lines.size(); ++i) list.AddObject(lines[i], static_cast<intptr_t>(i));
  return list;
}

TEST(StringListHelpers, SplittingTexts) {
  // A trailing CRLF yields an empty last line, a lone CR also splits, and empty text still gives
  // one empty line.
  EXPECT_EQ(LinesOf(*StringListFromString(u"a\r\nb\r\n")), (Lines{u"a", u"b", u""}));
  EXPECT_EQ(LinesOf(*StringListFromString(u"a\rb")), (Lines{u"a", u"b"}));
  // The line break after a separator is dropped from the next field, and two separators at the end
  // give two empty fields.
  EXPECT_EQ(LinesOf(*StringListFromString(u';', u"x;\ny;;")), (Lines{u"x", u"y", u"", u""}));
  EXPECT_EQ(LinesOf(*StringListFromString(u"")), (Lines{u""}));
  EXPECT_EQ(LinesOf(*CommaSeparatedStrings(u"a, b,c")), (Lines{u"a", u"b", u"c"}));
  // Fields are trimmed; an empty first field is kept, while the empty last one is not.
  EXPECT_EQ(LinesOf(*CommaSeparatedStrings(u" , x ,  ")), (Lines{u"", u"x"}));

  const struct {
    const char16_t* text;
    char16_t separator;
    int32_t count;
    Lines fields;
  } cases[] = {
      {u"x\ty", u'\t', 2, {u"x", u"y"}},
      {u"\"a,b\",c", u',', 3, {u"a", u"b", u"c"}},  // the separator splits inside quotes too
      {u"\"ab\",c", u',', 2, {u"ab", u"c"}},
      {u"a,", u',', 2, {u"a", u""}},
      {u"\"open,x", u',', -2, {u"open", u"x"}},
      {u"", u',', 0, {}},
      {u"\"q\"", u',', 1, {u"q"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    platform::TStringList list;
    list.Add(u"old");
    // The return is the field count, negative when a quote is left open. The list's old content is
    // replaced, and quotes are removed from the fields.
    EXPECT_EQ(StringToStringList(c.separator, c.text, list), c.count);
    EXPECT_EQ(LinesOf(list), c.fields);
  }
}

TEST(StringListHelpers, JoiningLists) {
  const platform::TStringList list = ListOf({u"a", u"", u"b"});
  // Empty lines are skipped.
  EXPECT_EQ(StringListToString(u",", list), u"a,b");
  // Arguments three and four are start and count, and items left out are marked " etc.". Start 1
  // lands on the empty line, so "b" follows, and out-of-range values are clamped.
  EXPECT_EQ(StringListToString(u",", list, 0, 1), u"a etc.");
  EXPECT_EQ(StringListToString(u",", list, 1, 1), u"b");
  EXPECT_EQ(StringListToString(u",", list, -4, 100), u"a,b");
  std::vector<std::unique_ptr<platform::TStringList>> arrays;
  // Each line is split at tabs into its own list, and the empty line gives no list.
  ArrayOfStringlists(ListOf({u"a\tb", u"", u"c"}), u'\t', arrays);
  ASSERT_EQ(arrays.size(), 2u);
  EXPECT_EQ(LinesOf(*arrays[0]), (Lines{u"a", u"b"}));
  // The last folder name of each path is joined with '+'; a limit of 0 still gives the first name.
  EXPECT_EQ(FolderNamesAsText(ListOf({u"/x/y/", u"/z", u"w"}), 5), u"y+z+w");
  EXPECT_EQ(FolderNamesAsText(ListOf({u"/x/y/", u"/z"}), 0), u"y");
  // Blank and whitespace-only lines are removed, and each kept line keeps its own line end.
  EXPECT_EQ(RemovedEmptyLinesOf(u"a\r\n \t\r\n\r\nb\n  \nc"), u"a\r\nb\nc");
}

TEST(StringListHelpers, ChangingLists) {
  platform::TStringList list = ListOf({u"a", u"b", u"c"});
  ReverseAStringList(list);
  EXPECT_EQ(LinesOf(list), (Lines{u"c", u"b", u"a"}));
  // Objects move with their lines.
  EXPECT_EQ(list.Objects(0), 2);

  platform::TStringList many = ListOf({u"1", u"2", u"3", u"4", u"5", u"6"});
  // Returns the new count, and items keep their order, as the increasing objects show. A negative
  // target returns 0.
  EXPECT_EQ(RandomReduceStringlist(many, 4), 4);
  for (int i = 1; i < many.Count(); ++i) EXPECT_LT(many.Objects(i - 1), many.Objects(i));  // order kept
  EXPECT_EQ(RandomReduceStringlist(many, -1), 0);

  const struct {
    Lines items;
    int32_t n;
    Lines expected;
  } forced[] = {
      {{u"1", u"3", u"5"}, 4, {u"1", u"3", u"4", u"5"}},
      {{u"1", u"3", u"5"}, 3, {u"1", u"3", u"5"}},
      {{u"3", u"5"}, 1, {u"3", u"5", u"1"}},
      {{u"1", u"3"}, 9, {u"1", u"3", u"9"}},
  };
  // The number's text is inserted after 3 when 5 follows it, left alone when it is already
  // present, and otherwise appended, even when it is smaller than every item, as 1 is.
  for (const auto& c : forced) {
    platform::TStringList numbers = ListOf(c.items);
    ForceItemsToInclude(numbers, c.n);
    EXPECT_EQ(LinesOf(numbers), c.expected);
  }

  platform::TStringList lines = ListOf({u"keep", u"drop 1", u"keep too", u"drop 2"});
  // Lines for which the callback returns true are removed, and the remaining lines keep their
  // objects.
  StringListRemoveLinesMeetingCondition(
      lines, {[](void*, const UnicodeString& line) { return line.rfind(u"drop", 0) == 0; }, nullptr});
  EXPECT_EQ(LinesOf(lines), (Lines{u"keep", u"keep too"}));
  EXPECT_EQ(lines.Objects(1), 2);

  // Returns a new list: chuck drops a line, and convert_it swaps in converted, which is set on
  // every call but used only for "b".
  const auto converted = StringListRemovingAnyLines(
      ListOf({u"a", u"x", u"b"}), {[](void*, const UnicodeString& line, TConvertedStringAnd2BooleansRec& out) {
                                    out.chuck = line == u"x";
                                    out.convert_it = line == u"b";
                                    out.converted = u"B";
                                  },
                                  nullptr});
  EXPECT_EQ(LinesOf(*converted), (Lines{u"a", u"B"}));
}

TEST(StringListHelpers, TrimAStringlist) {
  const struct {
    Lines lines;
    bool keep_single;
    Lines expected;
  } cases[] = {
      {{u"a", u"", u"", u"b"}, true, {u"a", u"", u"b"}},
      {{u"a", u"", u" \t", u"b"}, false, {u"a", u"b"}},
      {{u" a ", u"b", u"\tc"}, false, {u"a ", u"b", u"c "}},
      {{u"", u""}, true, {u""}},
      {{}, true, {}},
  };
  for (const auto& c : cases) {
    platform::TStringList list = ListOf(c.lines);
    // going starts false, and the call sets it to true.
    bool going = false;
    // keep_single leaves one blank line from a run; otherwise blank and whitespace-only lines are
    // all removed. In the third case, " a " and "\tc" each come out as their text followed by one
    // space.
    TrimAStringlist(list, c.keep_single, {}, going);
    EXPECT_TRUE(going);
    EXPECT_EQ(LinesOf(list), c.expected);
  }
  // Progress may stop the walk: the lines not reached stay as they were.
  platform::TStringList list = ListOf({u" a", u" b", u" c"});
  bool going = true;
  // The callback clears going after the first line, so only " a" is trimmed.
  TrimAStringlist(list, {[](void* ctx, int32_t) { *static_cast<bool*>(ctx) = false; }, &going}, going);
  EXPECT_EQ(LinesOf(list), (Lines{u"a ", u" b", u" c"}));
}

TEST(StringListHelpers, CustomOrder) {
  // Items are trimmed and empty ones dropped. "ch" is put ahead of "c", and its object, 1, is its
  // input index.
  const auto prepared = CustomSortPreparedStringlist(u"c, ch,,d");
  EXPECT_EQ(LinesOf(*prepared), (Lines{u"ch", u"c", u"d"}));
  EXPECT_EQ(prepared->Objects(0), 1);
  // Lines follow the order of their matching keys, so "ca" and "cz" under "c" come before "ch";
  // within a key the order here is alphabetic.
  const auto sorted = CustomLinesSorted(ListOf({u"ch", u"cz", u"d", u"ca"}), *prepared);
  EXPECT_EQ(LinesOf(*sorted), (Lines{u"ca", u"cz", u"ch", u"d"}));
  EXPECT_EQ(sorted->Objects(0), 3);  // each line keeps its input index
  const auto ba = CustomLinesSorted(ListOf({u"a", u"b"}), *CustomSortPreparedStringlist(u"b,a"));
  EXPECT_EQ(LinesOf(*ba), (Lines{u"b", u"a"}));
}

TEST(StringListHelpers, TNotifyStringlistReportsCounts) {
  std::vector<int32_t> told;
  // The callback's context collects each count the list reports.
  TNotifyStringlist list({[](void* ctx, int32_t n) { static_cast<std::vector<int32_t>*>(ctx)->push_back(n); }, &told});
  UnicodeString text;
  // Builds 600 lines with CRLF, LF and lone CR endings, all of which split.
  for (int i = 0; i < 600; ++i) text += (i % 3 == 0 ? u"x\r\n" : i % 3 == 1 ? u"y\n" : u"z\r");
  list.SetTextStr(text);
  EXPECT_EQ(list.Count(), 600);
  // Counts are reported after 255 and 511 lines, and once more at the end.
  EXPECT_EQ(told, (std::vector<int32_t>{255, 511, 600}));
  // With a custom break only "||" splits, and the CRLF stays inside the item.
  list.LineBreak = u"||";
  list.SetTextStr(u"a||b\r\nc");
  EXPECT_EQ(LinesOf(list), (Lines{u"a", u"b\r\nc"}));
  // Without a callback the list still splits.
  TNotifyStringlist silent;
  silent.SetTextStr(u"a\r\nb");
  EXPECT_EQ(silent.Count(), 2);
}

TEST(StringListHelpers, TFilenamesStringlist) {
  zv::testing::ScratchDir dir;
  dir.Write("real.txt", "x");
  TFilenamesStringlist list;
  list.Add(u"missing\t" + dir.UPath("real.txt") + u"\t12");
  list.Add(u"nothing here\t3");
  list.Add(dir.UPath("real.txt"));
  // Each line is split at tabs and its first existing file is kept; a line with no existing file
  // is dropped.
  list.ReduceToExistingFilenames();
  EXPECT_EQ(LinesOf(list), (Lines{dir.UPath("real.txt"), dir.UPath("real.txt")}));
  EXPECT_FALSE(TFilenamesStringlist::IsAnExistingFilename(u""));
  // A folder does not count as an existing filename, and neither does empty text.
  EXPECT_FALSE(TFilenamesStringlist::IsAnExistingFilename(Utf8ToUtf16(dir.dir())));  // a folder
}

}  // namespace
}  // namespace zv

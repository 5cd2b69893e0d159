/*
 * Tests loading search terms from a UTF-8 word file into TSimpleSearchlist, the notation it gives
 * each term and its bulk copy, and the folder-sharing file-name list. The WordFile fixture writes
 * the text after a byte-order mark into a scratch file and hands back the path as UTF-16; Entries
 * flattens the loaded records for comparison. The file-name tests build records with File and
 * check indexing, deletion, renaming and two-key sorting.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "runtime/collections/file_name_lists.h"
#include "runtime/collections/search_lists.h"
#include "tests/support/scratch_dir.h"

namespace zv {
namespace {

// Widens each byte to one char16_t, which matches only for ASCII text.
UnicodeString U16(const std::string& s) { return UnicodeString(s.begin(), s.end()); }

class WordFile : public ::testing::Test {
 protected:
  UnicodeString Write(const std::string& utf8) {
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // LoadFromFile reads it.
    std::ofstream(path_, std::ios::binary) << "\xEF\xBB\xBF" << utf8;
    return U16(path_.string());
  }
  testing::ScratchDir scratch_;
  std::filesystem::path path_ = scratch_ / "words.txt";
};

struct Entry {
  UnicodeString seek;
  int32_t n_wanted;
  TMySearchFlags flags;
};

std::vector<Entry> Entries(const TSimpleSearchlist& l) {
  std::vector<Entry> v;
  for (int i = 0; i < l.Count(); ++i) {
    TSimpleSearch_rec r;
    l.GetAValue(i, r);
    v.push_back({r.seek, r.n_wanted, r.flags});
  }
  return v;
}

// The flags of a plain word: bounded on both sides and case-insensitive.
constexpr TMySearchFlags kBounded{myLeftBounded, myRightBounded};

// Cases: ==word== keeps case and is case-sensitive, a leading * drops the left bound, ";" and "//"
// lines and blank lines are skipped, "," and a spaced " -> " separate terms, "word = n" sets the
// count when required, a line without "=" is then skipped, and a count below 1 becomes 1.
TEST_F(WordFile, PiecesCommentsFlagsAndCounts) {
  struct Case {
    const char* text;
    bool require_equals;
    std::vector<Entry> entries;
  } cases[] = {
      {"==Cat==\n", false, {{u"Cat", 1, {myLeftBounded, myRightBounded, myCaseIsSensitive}}}},
      {"cat = 3\n", true, {{u"CAT", 3, kBounded}}},
      {"*ing", false, {{u"ING", 1, {myRightBounded}}}},
      {"; note\n// other\n\nA -> B, c\n", false,
       {{u"A", 1, kBounded}, {u"B", 1, kBounded}, {u"C", 1, kBounded}}},
      // Empty pieces would match everywhere: none of them gives an entry.
      {"a,,b,\n , -> \n*\n", false, {{u"A", 1, kBounded}, {u"B", 1, kBounded}}},
      {"dog\nmouse = 2, rat = -4\n", true, {{u"MOUSE", 2, kBounded}, {u"RAT", 1, kBounded}}},
      {"\xC3\xA9t\xC3\xA9 = 0\n", false, {{u"\u00C9T\u00C9 = 0", 1, kBounded}}},
      {"x->y, a - > b\n", false, {{u"X->Y", 1, kBounded}, {u"A - > B", 1, kBounded}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TSimpleSearchSettings settings;
    DefaultSimpleSearchSettings(settings);
    TSimpleSearchlist l(settings);
    // The stale entry must be gone after loading, so loading replaces the contents instead of
    // adding to them.
    l.AddOne({u"stale", 1, {}});
    ASSERT_TRUE(l.LoadFromFile(Write(c.text), c.require_equals));
    const auto got = Entries(l);
    ASSERT_EQ(got.size(), c.entries.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].seek, c.entries[i].seek) << i;
      EXPECT_EQ(got[i].n_wanted, c.entries[i].n_wanted) << i;
      EXPECT_EQ(got[i].flags.bits, c.entries[i].flags.bits) << i;
    }
  }
}

TEST_F(WordFile, MissingFileClearsAndAnswersFalse) {
  // Zero settings and no file written: loading fails and still empties the list.
  TSimpleSearchSettings settings{};
  TSimpleSearchlist l(settings);
  l.AddOne({u"x", 1, {}});
  EXPECT_FALSE(l.LoadFromFile(U16(path_.string()), false));
  EXPECT_EQ(l.Count(), 0);
}

TEST(SimpleSearchlist, TypedFormTextAndAddAll) {
  TSimpleSearchSettings settings;
  DefaultSimpleSearchSettings(settings);
  EXPECT_EQ(settings.spare_wordcount_multiplier, 1000);
  EXPECT_EQ(settings.markup_search_span, 200);
  TSimpleSearchlist a(settings);
  a.AddOne({u"ING", 1, {myRightBounded}});
  a.AddOne({u"Cat", 2, {myLeftBounded, myRightBounded, myCaseIsSensitive}});
  // The typed form rebuilds the notation from the flags; an out-of-range index gives an empty
  // string.
  EXPECT_EQ(a.GetATypedInSW(0), u"*ING");
  EXPECT_EQ(a.GetATypedInSW(1), u"==Cat==");
  EXPECT_EQ(a.GetATypedInSW(2), u"");
  EXPECT_EQ(a.AsText(u", "), u"ING, Cat");
  // A failed get must also reset the record, clearing the junk placed in it first.
  TSimpleSearch_rec r{u"junk", 5, {}};
  EXPECT_FALSE(a.GetAValue(-1, r));
  EXPECT_EQ(r.seek, u"");
  EXPECT_EQ(r.n_wanted, 0);

  TSimpleSearchlist b(TSimpleSearchSettings{1, 2});
  b.AddOne({u"first", 1, {}});
  // The answer is the sum of the indexes the added entries get, 1 + 2; the source's settings are
  // taken over too.
  EXPECT_EQ(b.AddAll(a), 1 + 2);
  EXPECT_EQ(b.Settings.spare_wordcount_multiplier, 1000);
  EXPECT_EQ(b.AsText(u"/"), u"first/ING/Cat");
  // Adding a list to itself copies the three entries it had at the start into indexes 3, 4 and 5,
  // summing to 12.
  EXPECT_EQ(b.AddAll(b), 3 + 4 + 5);  // itself: its entries as they were, once
  EXPECT_EQ(b.Count(), 6);
}

// ---- file-name lists ---------------------------------------------------------------------

TMySimpleSearchRec File(const char16_t* name, double date, int32_t size) {
  // Only name, date and size are set; the folder comes from the list call that adds the record.
  TMySimpleSearchRec r;
  r.ShortName = name;
  r.DateTime = date;
  r.Size = size;
  return r;
}

TEST(FolderEfficientFileStringlist, FoldersStoredOnceAndFullNames) {
  TFolderEfficientFileStringlist l;
  EXPECT_EQ(l.Add(u"/x/a.txt"), 0);
  EXPECT_EQ(l.AddOne(u"/y/b.txt"), 1);
  EXPECT_EQ(l.AddOne(u"/x", File(u"c.txt", 1, 2)), 2);
  EXPECT_EQ(l.AddOne(u"plain.txt"), 3);
  // /x is reused for c.txt, so the three folders are /x, /y and the one for the name that has
  // none.
  EXPECT_EQ(l.folders.Count(), 3);
  EXPECT_EQ(l.GetFullFilename(1), u"/y/b.txt");
  EXPECT_EQ(l.GetFullFilename(2), u"/x/c.txt");
  EXPECT_EQ(l.GetFullFilename(3), u"plain.txt");
  EXPECT_EQ(l.GetFullFilename(4), u"");
  // Folder number 99 does not exist, so the full name is just the short name.
  EXPECT_EQ(l.AddOne(99, File(u"lost.txt", 0, 0)), 4);
  EXPECT_EQ(l.GetFullFilename(4), u"lost.txt");
  EXPECT_EQ(l.GetASimpleSearchRec(2).folder_number, 0);
  EXPECT_EQ(l.files.Get(7), u"");
  EXPECT_EQ(l.files.GetAFolderNumber(1), 1);

  // GetAsStringlist hands back a new list that the caller owns, hence the unique_ptr.
  std::unique_ptr<platform::TStringList> all(l.GetAsStringlist());
  ASSERT_EQ(all->Count(), 5);
  EXPECT_EQ((*all)[0], u"/x/a.txt");
  EXPECT_EQ((*all)[3], u"plain.txt");
}

TEST(FolderEfficientFileStringlist, IndexOfMatchesFolderAndName) {
  TFolderEfficientFileStringlist l;
  l.Add(u"/x/a.txt");
  l.Add(u"/y/b.txt");
  l.Add(u"/y/a.txt");
  l.Add(u"/y/a.txt");
  struct Case {
    const char16_t* name;
    int32_t index;
  } cases[] = {{u"/x/a.txt", 0}, {u"/y/a.txt", 2}, {u"/x/b.txt", -1}, {u"/z/a.txt", -1},
               {u"/y/A.txt", -1}, {u"/Y/a.txt", -1}, {u"a.txt", -1}};
  // Matching is case-sensitive in both folder and name, the first of two equal entries wins, and a
  // bare name does not match a file in a folder.
  for (const Case& c : cases) EXPECT_EQ(l.IndexOf(c.name), c.index) << std::string(c.name, c.name + 8).c_str();
  // Deleting index 0 shifts the later entries down by one.
  l.Delete(0);
  EXPECT_EQ(l.IndexOf(u"/y/a.txt"), 1);
  EXPECT_EQ(l.IndexOf(u"/x/a.txt"), -1);
  l.Add(u"/x/a.txt");
  EXPECT_EQ(l.IndexOf(u"/x/a.txt"), 3);
  l.SetFullFilename(3, u"/elsewhere/renamed.txt");
  EXPECT_EQ(l.IndexOf(u"/x/renamed.txt"), 3);  // the string moved, the folder stayed
  EXPECT_EQ(l.GetFullFilename(3), u"/x/a.txt");
  l.Clear();
  EXPECT_EQ(l.IndexOf(u"/y/b.txt"), -1);
  // Clear empties the folder table as well as the files.
  EXPECT_EQ(l.folders.Count(), 0);
}

TEST(FolderEfficientFileStringlist, TwoKeySorts) {
  struct Case {
    TMySimpleSearchRecSort how1, how2;
    bool ascending;
    std::vector<UnicodeString> order;
  } cases[] = {
      // newest first; equal dates by size
      {ss_date, ss_size, true, {u"d", u"b", u"a", u"c"}},
      // reversed: the oldest first, equal dates in descending size
      {ss_date, ss_size, false, {u"c", u"a", u"b", u"d"}},
      {ss_size, ss_size, true, {u"c", u"b", u"a", u"d"}},
      {ss_folder, ss_shortname, true, {u"a", u"c", u"b", u"d"}},
      {ss_shortname, ss_none, false, {u"d", u"c", u"b", u"a"}},
      {ss_none, ss_size, false, {u"a", u"b", u"c", u"d"}},
      {static_cast<TMySimpleSearchRecSort>(7), ss_size, false, {u"d", u"c", u"b", u"a"}},
  };
  // Records: a (/p, date 5, size 30), b (/q, 5, 20), c (/p, 1, -5), d (/q, 9, 40); ascending true
  // puts dates newest first but sizes smallest first, false reverses the whole order, and ss_none
  // keeps insertion order without using the second key.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.how1) << " " << int(c.how2) << " " << c.ascending);
    TFolderEfficientFileStringlist l;
    l.AddOne(u"/p/", File(u"a", 5.0, 30));
    l.AddOne(u"/q/", File(u"b", 5.0, 20));
    l.AddOne(u"/p/", File(u"c", 1.0, -5));
    l.AddOne(u"/q/", File(u"d", 9.0, 40));
    l.DoASort(c.how1, c.how2, c.ascending);
    EXPECT_EQ(l.sort_1, c.how1);
    EXPECT_EQ(l.sort_2, c.how2);
    std::vector<UnicodeString> got;
    for (int i = 0; i < l.Count(); ++i) got.push_back(l.files.Get(i));
    EXPECT_EQ(got, c.order);
    // IndexOf must follow the new positions, finding c wherever the sort moved it.
    EXPECT_EQ(l.IndexOf(u"/p/c"), static_cast<int>(std::find(got.begin(), got.end(), u"c") - got.begin()));
  }
}

}  // namespace
}  // namespace zv

/*
 * Tests TMySearchRecList, a list of file records held in one of several sort orders, and
 * TFolderful, which pairs a folder name with such a list. TFolderful reads and writes a fixed
 * binary layout, fills from a TPeruseDir walk and renames its files. StoredFolderList builds that
 * layout by hand, so reading and writing are each checked against known bytes instead of only
 * against each other.
 */
#include "runtime/files/folder_walk_lists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/exception.h"
#include "platform/files.h"
#include "platform/formatting.h"
#include "platform/streams.h"
#include "platform/utf16.h"
#include "runtime/files/folder_walk.h"
#include "tests/support/scratch_dir.h"

namespace zv {
namespace {

TMySearchRec Rec(const char16_t* name, double date, int32_t size, int32_t attr, int32_t number = 0) {
  TMySearchRec r;
  r.ShortName = name;
  r.DateTime = date;
  r.Size = size;
  r.Attr = attr;
  r.Number_Within_Zip = number;
  return r;
}

std::vector<std::u16string> Names(const TMySearchRecList& list) {
  std::vector<std::u16string> out;
  for (int32_t i = 0; i < list.Count(); ++i) out.push_back(list.GetAMySearchRec(i).ShortName);
  return out;
}

// Dates, sizes, attributes and extensions each give a different order, and names and extensions
// mix letter case.
void Fill(TMySearchRecList& list) {
  list.AddRec(Rec(u"b.TXT", 44000, 300, 0x20));
  list.AddRec(Rec(u"a.htm", 45000, 100, 0x21));
  list.AddRec(Rec(u"C.doc", 43000, 200, 0x22));
  list.AddRec(Rec(u"d.Aa", 46000, 50, 0x23));
}

TEST(SearchRecList, SortsByEachKey) {
  struct Case {
    TMySearchRecSort order;
    std::vector<std::u16string> want;
  } cases[] = {
      {sr_sort_by_name, {u"a.htm", u"b.TXT", u"C.doc", u"d.Aa"}},
      {sr_sort_by_date, {u"d.Aa", u"a.htm", u"b.TXT", u"C.doc"}},  // newest first
      {sr_sort_by_size, {u"d.Aa", u"a.htm", u"C.doc", u"b.TXT"}},
      {sr_sort_by_attr, {u"b.TXT", u"a.htm", u"C.doc", u"d.Aa"}},
      {sr_sort_by_extension, {u"d.Aa", u"C.doc", u"a.htm", u"b.TXT"}},
  };
  // Name and extension order ignore case, so "C.doc" sits between b and d and ".Aa" comes before
  // ".doc". Dates run newest first, 46000 down to 43000; size and attribute run ascending.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.order));
    TMySearchRecList list;
    Fill(list);
    list.SetSort(c.order);
    EXPECT_EQ(Names(list), c.want);
    EXPECT_EQ(list.Sort(), c.order);
    // Every entry is found again by the binary search of its order.
    for (int32_t i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Find(list.GetAMySearchRec(i)), i);
    list.SetSort(sr_sort_none);
    EXPECT_EQ(Names(list), c.want);  // none only forgets the order
  }
}

TEST(SearchRecList, FindNeedsSizeDateAndExactNameAndFallsBackToAScan) {
  TMySearchRecList list;
  Fill(list);
  list.AddRec(Rec(u"e.txt", 44000, 10, 0x20));  // the date of b.TXT
  list.SetSort(sr_sort_by_date);
  // Equal date met on another entry first: the scan still finds it.
  EXPECT_EQ(list.GetAMySearchRec(list.Find(Rec(u"e.txt", 44000, 10, 0))).ShortName, u"e.txt");
  // Find matches on size, date and exact name but ignores the attribute, so 0 and 7 both find
  // b.TXT.
  EXPECT_EQ(list.IndexOF(Rec(u"b.TXT", 44000, 300, 0)), list.Find(Rec(u"b.TXT", 44000, 300, 7)));
  EXPECT_EQ(list.Find(Rec(u"B.txt", 44000, 300, 0x20)), -1);  // name compared with case
  EXPECT_EQ(list.Find(Rec(u"b.TXT", 44000, 301, 0x20)), -1);
  EXPECT_EQ(list.Find(Rec(u"z.txt", 10, 1, 0)), -1);
  // An index out of range gives an empty record.
  const TMySearchRec none = list.GetAMySearchRec(99);
  EXPECT_TRUE(none.ShortName.empty());
  EXPECT_EQ(none.Size, 0);
  EXPECT_EQ(list.GetAMySearchRec(-1).DateTime, 0);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Sort(), sr_sort_none);
}

// The bytes of a folder list as written by hand from the stored layout.
std::string StoredFolderList(uint8_t sort, const std::u16string& dir, int32_t count,
                             const std::vector<std::pair<TMySearchRec, uint16_t>>& entries) {
  // put copies raw memory, so numbers go in host byte order. The header is one sort byte, three
  // int32 fields, the folder name and an int32 count. Each entry is an 8-byte date, int32 size and
  // attribute, the low then high 16 bits of the number within the zip, and the short name. A
  // string is an int32 count of UTF-16 units followed by the units.
  std::string s;
  const auto put = [&s](const void* p, size_t n) { s.append(static_cast<const char*>(p), n); };
  const auto put_string = [&](const std::u16string& t) {
    const auto n = static_cast<int32_t>(t.size());
    put(&n, 4);
    put(t.data(), 2 * t.size());
  };
  int32_t starts = 11, ends = 22, dirnum = 33;
  put(&sort, 1);
  put(&starts, 4);
  put(&ends, 4);
  put(&dirnum, 4);
  put_string(dir);
  put(&count, 4);
  for (const auto& [r, high] : entries) {
    put(&r.DateTime, 8);
    put(&r.Size, 4);
    put(&r.Attr, 4);
    const auto low = static_cast<uint16_t>(r.Number_Within_Zip);
    put(&low, 2);
    put(&high, 2);
    put_string(r.ShortName);
  }
  return s;
}

std::unique_ptr<platform::TMemoryStream> StreamOf(const std::string& bytes) {
  auto m = std::make_unique<platform::TMemoryStream>();
  m->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  m->SetPosition(0);
  return m;
}

TEST(Folderful, ReadsTheStoredLayoutAndWritesItBack) {
  // Sort byte 2 reads as by date. The second entry stores a full path as its short name, and the
  // folder name from the stream replaces the one given to the constructor.
  const std::string stored = StoredFolderList(
      2, u"/corpus/", 2, {{Rec(u"a.txt", 44000.5, 12, 0x20, 0), 0}, {Rec(u"/corpus/c.zip/b.txt", 43000, 7, 0x21, 7), 0}});
  auto in = StreamOf(stored);
  TFolderful f(u"/elsewhere");
  ASSERT_TRUE(f.ReadFromStream(*in));
  EXPECT_EQ(f.DirName(), u"/corpus/");
  EXPECT_EQ(f.Sort(), sr_sort_by_date);
  EXPECT_EQ(f.fstarts, 11);
  EXPECT_EQ(f.fends, 22);
  EXPECT_EQ(f.fdirnum, 33);
  ASSERT_EQ(f.TotalFiles(), 2);
  EXPECT_EQ(f.Fullname(0), u"/corpus/a.txt");
  EXPECT_FALSE(f.IsZipfile(0));
  EXPECT_TRUE(f.IsZipfile(1));
  EXPECT_EQ(f.SearchRec(1).Number_Within_Zip, 7);
  EXPECT_EQ(f.SimpleSearchRec(0).DateTime, 44000.5);
  EXPECT_EQ(f.SimpleSearchRec(0).folder_number, 0);
  EXPECT_EQ(f.GetAFileSize(1), 7);
  // Index 2 is past both entries.
  EXPECT_EQ(f.GetAFileSize(2), -1);
  EXPECT_EQ(f.ShortName(2), u"");
  platform::TMemoryStream out;
  ASSERT_TRUE(f.SaveToStream(out));
  // Saving must give back exactly the bytes that were read, including the three header fields.
  EXPECT_EQ(std::string(static_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size())), stored);
}

TEST(Folderful, EntryNumbersPast32767KeepTheirHighHalfInTheSpareBytes) {
  TFolderful f(u"/c");
  f.fstarts = 11;
  f.fends = 22;
  f.fdirnum = 33;
  f.List()->AddRec(Rec(u"/c/big.zip/e", 1, 1, 0, 70000));
  platform::TMemoryStream out;
  f.SaveToStream(out);
  const std::string bytes(static_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size()));
  // 70000 is 0x11170: the low half 0x1170 (4464) goes in the usual slot and the high half 1 in the
  // spare bytes, and the folder "/c" is saved as "/c/".
  EXPECT_EQ(bytes, StoredFolderList(0, u"/c/", 1, {{Rec(u"/c/big.zip/e", 1, 1, 0, 70000 & 0xFFFF), 70000 >> 16}}));
  out.SetPosition(0);
  TFolderful back(u"/x");
  back.ReadFromStream(out);
  EXPECT_EQ(back.SearchRec(0).Number_Within_Zip, 70000);
}

TEST(Folderful, DamagedStreamsRaiseAndAnOutOfRangeOrderReadsAsNone) {
  const std::string good = StoredFolderList(9, u"/d/", 1, {{Rec(u"a", 1, 2, 3), 0}});
  {
    auto in = StreamOf(good);
    TFolderful f(u"/x");
    ASSERT_TRUE(f.ReadFromStream(*in));
    EXPECT_EQ(f.Sort(), sr_sort_none);
    EXPECT_EQ(f.List()->Sort(), sr_sort_none);
  }
  struct Bad {
    const char* what;
    std::string bytes;
  } bad[] = {
      {"cut in the header", good.substr(0, 7)},
      {"cut in an entry", good.substr(0, good.size() - 3)},
      {"count beyond the stream", StoredFolderList(0, u"/d/", 100000000, {{Rec(u"a", 1, 2, 3), 0}})},
  };
  // The bytes before the folder name take 13, so a cut at 7 stops inside the int32 fields. The
  // second cut reaches into the entry's name, and a count of 100000000 runs out of bytes.
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    auto in = StreamOf(b.bytes);
    TFolderful f(u"/x");
    EXPECT_THROW(f.ReadFromStream(*in), Exception);
    EXPECT_LE(f.TotalFiles(), 1);
  }
  // A count of zero or below reads no entry.
  auto in = StreamOf(StoredFolderList(1, u"/d/", -5, {}));
  TFolderful f(u"/x");
  EXPECT_TRUE(f.ReadFromStream(*in));
  EXPECT_TRUE(f.Empty());
}

TEST(Folderful, FillsFromTheWalkAndSavesToAFile) {
  testing::ScratchDir dir;
  dir.Write("b.txt", "bb");
  dir.Write("a.txt", "a");
  TPeruseDir walk(u"*.txt", u"*", u"*", u"", u"", true, false, false, false, false);
  TFolderful f(Utf8ToUtf16(dir.dir()));
  // By size, a.txt (1 byte) comes before b.txt (2 bytes).
  EXPECT_TRUE(f.FillList(walk));
  ASSERT_EQ(f.TotalFiles(), 2);
  f.SetSort(sr_sort_by_size);
  EXPECT_EQ(f.ShortName(0), u"a.txt");
  ASSERT_TRUE(f.SaveToFile(dir.UPath("list.bin")));
  TFolderful back(u"/nowhere");
  ASSERT_TRUE(back.ReadFromFile(dir.UPath("list.bin")));
  // Read from the file, the folder name and sort replace those the reader was built with.
  EXPECT_EQ(back.Fullname(1), Utf8ToUtf16(dir.Path("b.txt")));
  EXPECT_EQ(back.Sort(), sr_sort_by_size);
  f.fProcessing_files = false;
  EXPECT_EQ(f.TotalFiles(), 0);
  back.Clear();
  EXPECT_TRUE(back.Empty());
  EXPECT_EQ(back.Fullname(0), u"");
}

TEST(Folderful, RenamingNeverReplacesAFile) {
  testing::ScratchDir dir;
  dir.Write("a.txt", "first");
  dir.Write("b.txt", "second");
  TPeruseDir walk(u"a.txt", u"*", u"*", u"", u"", true, false, false, false, false);
  TFolderful f(Utf8ToUtf16(dir.dir()));
  f.FillList(walk);
  ASSERT_EQ(f.TotalFiles(), 1);
  // Renaming onto an existing name raises with the old path in the message and leaves both files
  // as they were. A free name renames the file on disk and updates the entry's short name.
  try {
    f.SetFullname(0, dir.UPath("b.txt"));
    FAIL() << "replaced b.txt";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "cannot rename " + dir.Path("a.txt"));
  }
  EXPECT_EQ(dir.Read("a.txt"), "first");
  EXPECT_EQ(dir.Read("b.txt"), "second");
  f.SetFullname(0, dir.UPath("c.txt"));
  EXPECT_EQ(f.ShortName(0), u"c.txt");
  EXPECT_EQ(dir.Read("c.txt"), "first");
  f.SetFullname(5, dir.UPath("d.txt"));  // out of range: nothing
  EXPECT_FALSE(platform::FileExists(dir.UPath("d.txt")));
}

}  // namespace
}  // namespace zv

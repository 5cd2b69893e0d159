/*
 * Tests ListOfAllFilesIn and ListOfAllFilesMatchingExt, which list full paths, and
 * SortListOfFiles, which orders a TStringList by name or by last access while keeping each
 * string's object with it. Names converts a list to UTF-8 and drops strip leading units, so
 * scratch paths compare as bare names.
 */
#include "runtime/files/file_listing.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/utf16.h"
#include "runtime/core/yield_hook.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/special_files.h"

namespace zv {
namespace {

using zv::testing::ScratchDir;

std::vector<std::string> Names(const platform::TStringList& list, size_t strip = 0) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(Utf16ToUtf8(list[i]).substr(strip));
  return out;
}

TEST(FileListing, OnlyVisibleRegularFiles) {
  ScratchDir dir;
  for (const char* f : {"b.txt", "a.bak", "a.txt", ".hidden", "C.doc"}) dir.Write(f, "x");
  ASSERT_EQ(::mkdir(dir.Path("sub").c_str(), 0777), 0);
  dir.Write("sub/inner.txt", "x");
  ASSERT_TRUE(zv::testing::MakeFifo(dir.Path("pipe.txt")));
  ASSERT_EQ(::symlink(dir.Path("a.txt").c_str(), dir.Path("link.txt").c_str()), 0);

  int yields = 0;
  // The hook counts calls through its context pointer; it is cleared right after the listing,
  // while yields is still in scope.
  AYieldProcessProc = TYieldProcessProc{[](void* ctx) { ++*static_cast<int*>(ctx); }, &yields};
  std::unique_ptr<platform::TStringList> all(ListOfAllFilesIn(Utf8ToUtf16(dir.dir() + "/")));
  AYieldProcessProc = TYieldProcessProc{};
  const size_t strip = dir.dir().size() + 1;
  // Only visible regular files and links to them are listed, in code unit order, so capital
  // "C.doc" comes first. The dot file, folder, FIFO and the subfolder's file are left out, and the
  // yield count matches the five names.
  EXPECT_EQ(Names(*all, strip),
            (std::vector<std::string>{"C.doc", "a.bak", "a.txt", "b.txt", "link.txt"}));
  EXPECT_EQ(Utf16ToUtf8((*all)[0]), dir.Path("C.doc"));
  EXPECT_EQ(yields, 5);

  std::unique_ptr<platform::TStringList> others(
      ListOfAllFilesMatchingExt(dir.UPath("a.txt"), u".*", false));
  EXPECT_EQ(Names(*others, strip), (std::vector<std::string>{"a.bak"}));
  std::unique_ptr<platform::TStringList> both(
      ListOfAllFilesMatchingExt(dir.UPath("a.txt"), u".*", true));
  EXPECT_EQ(Names(*both, strip), (std::vector<std::string>{"a.bak", "a.txt"}));
  // A missing folder gives an empty list, not a null one.
  std::unique_ptr<platform::TStringList> none(ListOfAllFilesIn(dir.UPath("missing")));
  EXPECT_EQ(none->Count(), 0);
}

TEST(FileListing, SortByNameFoldsOnlyAToZ) {
  platform::TStringList list;
  const char16_t* names[] = {u"/z/b.txt", u"/a/B.txt", u"/y/a.txt", u"/x/\u00e9.txt",
                             u"/x/\u00c9.txt", u"/m/_.txt"};
  for (int i = 0; i < 6; ++i) list.AddObject(names[i], i);
  SortListOfFiles(list, false, true);
  // Name parts first ("_" 0x5F lies between "Z" and "a" once folded to capitals, so after
  // A and B), then the whole names; accented letters by code unit.
  const std::vector<std::string> ascending = {"/y/a.txt",         "/a/B.txt",        "/z/b.txt",
                                              "/m/_.txt",         "/x/\u00c9.txt", "/x/\u00e9.txt"};
  EXPECT_EQ(Names(list), ascending);
  // Each object still holds the index of its own name after sorting.
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list[i], names[list.Objects(i)]);
  SortListOfFiles(list, false, false);
  EXPECT_EQ(Names(list), std::vector<std::string>(ascending.rbegin(), ascending.rend()));
}

TEST(FileListing, SortByLastAccess) {
  ScratchDir dir;
  const char* files[] = {"old", "new", "mid"};
  const time_t times[] = {1000000, 3000000, 2000000};
  platform::TStringList list;
  for (int i = 0; i < 3; ++i) {
    dir.Write(files[i], "x");
    // Modification times run the other way, so only the access time can give this order.
    struct timespec ts[2] = {{times[i], 0}, {4000000 - times[i], 0}};
    // The first timespec is the access time and the second the modification time.
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.Path(files[i]).c_str(), ts, 0), 0);
    list.AddObject(dir.UPath(files[i]), i);
  }
  list.Add(dir.UPath("missing"));
  const size_t strip = dir.dir().size() + 1;
  SortListOfFiles(list, true, true);
  // The missing file has no access time, so it comes before all others in ascending order and
  // after them in descending order; Objects(0) being 1 shows "new" kept its object.
  EXPECT_EQ(Names(list, strip), (std::vector<std::string>{"missing", "old", "mid", "new"}));
  SortListOfFiles(list, true, false);
  EXPECT_EQ(Names(list, strip), (std::vector<std::string>{"new", "mid", "old", "missing"}));
  EXPECT_EQ(list.Objects(0), 1);
}

}  // namespace
}  // namespace zv

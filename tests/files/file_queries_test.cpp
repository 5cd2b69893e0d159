/*
 * Tests the file and folder queries on real entries in a scratch folder: existence by kind, size
 * by name or mask, read-only checks, the writeable-folder probe, empty-folder tests and removal,
 * and whether two paths expand to the same folder.
 */
#include "runtime/files/file_queries.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/utf16.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/special_files.h"

namespace zv {
namespace {

using zv::testing::ScratchDir;

TEST(FileQueries, ExistenceAndSize) {
  ScratchDir dir;
  dir.Write("a.txt", "12345");
  ASSERT_EQ(::mkdir(dir.Path("sub").c_str(), 0777), 0);
  ASSERT_TRUE(zv::testing::MakeFifo(dir.Path("pipe")));
  ASSERT_EQ(::symlink(dir.Path("sub").c_str(), dir.Path("to_sub").c_str()), 0);

  // The file test accepts only a regular file, while the folder test follows links, so to_sub
  // counts as a folder but never as a file.
  EXPECT_TRUE(DriveAndFileExist(dir.UPath("a.txt")));
  EXPECT_FALSE(DriveAndFileExist(dir.UPath("sub")));
  EXPECT_FALSE(DriveAndFileExist(dir.UPath("to_sub")));
  EXPECT_FALSE(DriveAndFileExist(dir.UPath("missing")));
  EXPECT_TRUE(DriveAndFolderExist(dir.UPath("sub")));
  EXPECT_TRUE(DriveAndFolderExist(dir.UPath("to_sub")));
  EXPECT_FALSE(DriveAndFolderExist(dir.UPath("a.txt")));

  EXPECT_EQ(FileSize(dir.UPath("a.txt")), 5);
  EXPECT_EQ(FileSize(dir.UPath("A.TXT")), 5);  // found as a mask, ignoring case
  EXPECT_EQ(FileSize(dir.UPath("*.txt")), 5);
  EXPECT_EQ(FileSize(dir.UPath("missing")), -1);
  // A FIFO has size 0, while -1 means nothing matched.
  EXPECT_EQ(FileSize(dir.UPath("pipe")), 0);
  EXPECT_FALSE(ReadOnlyFileW(dir.UPath("missing")));
  EXPECT_FALSE(ReadOnlyFolderW(dir.UPath("a.txt")));
}

TEST(FileQueries, ReadOnlyAttributes) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anything";
  ScratchDir dir;
  dir.Write("ro.txt", "x");
  ASSERT_EQ(::chmod(dir.Path("ro.txt").c_str(), 0444), 0);
  ASSERT_EQ(::mkdir(dir.Path("ro").c_str(), 0555), 0);
  EXPECT_TRUE(ReadOnlyFileW(dir.UPath("ro.txt")));
  EXPECT_TRUE(ReadOnlyFolderW(dir.UPath("ro")));
  EXPECT_TRUE(ReadOnlyFolderW(dir.UPath("ro/")));
  EXPECT_FALSE(ReadOnlyFolderW(dir.UPath("ro.txt")));
  EXPECT_FALSE(IsDirectoryWriteable(dir.UPath("ro")));
  ::chmod(dir.Path("ro").c_str(), 0755);
}

TEST(FileQueries, WriteableFolderProbeLeavesNothingBehind) {
  ScratchDir dir;
  EXPECT_TRUE(IsDirectoryWriteable(Utf8ToUtf16(dir.dir())));
  EXPECT_TRUE(IsDirectoryWriteable(Utf8ToUtf16(dir.dir() + "/")));
  // The probe leaves no file behind, with or without a trailing slash.
  EXPECT_TRUE(dir.List().empty());
  // An existing "chk.tmp" is neither replaced nor removed.
  dir.Write("chk.tmp", "keep");
  EXPECT_FALSE(IsDirectoryWriteable(Utf8ToUtf16(dir.dir())));
  EXPECT_EQ(dir.Read("chk.tmp"), "keep");
  EXPECT_FALSE(IsDirectoryWriteable(dir.UPath("missing")));
}

TEST(FileQueries, EmptyFoldersAndTheirRemoval) {
  ScratchDir dir;
  for (const char* f : {"empty", "dotted", "full", "nested", "nested/inner", "target"}) {
    ASSERT_EQ(::mkdir(dir.Path(f).c_str(), 0777), 0);
  }
  dir.Write("dotted/.keep", "k");
  dir.Write("full/a.txt", "a");
  ASSERT_EQ(::symlink(dir.Path("target").c_str(), dir.Path("link").c_str()), 0);

  // Dot files are ignored, so "dotted" counts as empty; a subfolder makes "nested" not empty; a
  // missing folder counts as empty.
  EXPECT_TRUE(FolderIsEmpty(dir.UPath("empty")));
  EXPECT_TRUE(FolderIsEmpty(dir.UPath("dotted")));
  EXPECT_FALSE(FolderIsEmpty(dir.UPath("full")));
  EXPECT_FALSE(FolderIsEmpty(dir.UPath("nested")));
  EXPECT_TRUE(FolderIsEmpty(dir.UPath("missing")));

  EXPECT_TRUE(RemovedEmptyFolder(dir.UPath("empty/")));
  EXPECT_FALSE(::access(dir.Path("empty").c_str(), F_OK) == 0);
  // Empty as far as names go, but its dot file is never deleted to get it removed.
  EXPECT_FALSE(RemovedEmptyFolder(dir.UPath("dotted")));
  EXPECT_EQ(dir.Read("dotted/.keep"), "k");
  // A folder holding a visible file also returns true, and its file stays; a missing folder
  // returns true too.
  EXPECT_TRUE(RemovedEmptyFolder(dir.UPath("full")));
  EXPECT_EQ(dir.Read("full/a.txt"), "a");
  EXPECT_TRUE(RemovedEmptyFolder(dir.UPath("missing")));
  // A link to an empty folder is no folder to remove, and its target stays.
  EXPECT_FALSE(RemovedEmptyFolder(dir.UPath("link")));
  EXPECT_TRUE(::access(dir.Path("target").c_str(), F_OK) == 0);
}

TEST(FileQueries, SameFolderOnceExpanded) {
  ScratchDir dir;
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  // Relative paths below resolve against the scratch folder; the caller's working folder is
  // restored at the end.
  ASSERT_EQ(::chdir(dir.dir().c_str()), 0);
  const UnicodeString here = Utf8ToUtf16(std::string(dir.dir()));
  EXPECT_TRUE(FolderProposedIsOriginalFolder(u"a.txt", here + u"/b.txt"));
  // "x/../a.txt" and "./b.txt" both expand into the scratch folder, whereas "sub/a.txt" expands
  // into a subfolder.
  EXPECT_TRUE(FolderProposedIsOriginalFolder(u"x/../a.txt", u"./b.txt"));
  EXPECT_FALSE(FolderProposedIsOriginalFolder(u"sub/a.txt", u"b.txt"));
  EXPECT_FALSE(FolderProposedIsOriginalFolder(u"", u""));
  ASSERT_EQ(::chdir(cwd), 0);
}

}  // namespace
}  // namespace zv

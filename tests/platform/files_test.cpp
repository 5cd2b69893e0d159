/*
 * Checks the file-system helpers: wildcard matching, listing through FindFirst, FindNext and
 * FindClose with attribute filters, date conversion, guarded reading, and file operations that
 * refuse to overwrite. The listing tests share a fixture that fills a scratch folder with four
 * regular files, one folder and one FIFO. Each attribute filter can then be checked against a
 * known set.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "platform/exception.h"
#include "tests/support/scratch_dir.h"

namespace zv::platform {
namespace {

using zv::testing::ScratchDir;

TEST(MatchesMaskCI, WildcardsAndCase) {
  struct Case {
    std::u16string name, mask;
    bool match;
  };
  // Matching ignores case beyond ASCII and does not require a dot for *.*. The long backtracking
  // case at the end must still fail.
  const Case cases[] = {
      {u"Report.TXT", u"*.txt", true},      {u"report.txt", u"R?PORT.*", true},
      {u"report.txt", u"*.doc", false},     {u"a", u"?", true},
      {u"", u"?", false},                   {u"abc", u"a*b*c", true},
      {u"abcbc", u"a*bc", true},            {u"ab", u"a*b*c", false},
      {u"noext", u"*.*", true},             {u"\u00C9T\u00C9.txt", u"\u00E9t\u00E9*", true},
      {u"\u0416\u0443\u043A", u"\u0436*", true}, {u"file.txt", u"file.txt", true},
      {u"file.txt", u"file.tx", false},     {u"aaaaaaaaaaaaaaaaaaaaaaaab", u"*a*a*a*a*a*c", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.name) + " ~ " + Utf16ToUtf8(c.mask));
    EXPECT_EQ(MatchesMaskCI(c.name, c.mask), c.match);
  }
}

class FindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("a.txt", "12345");
    dir_.Write("B.TXT", "");
    dir_.Write("c.doc", "x");
    dir_.Write(".hidden.txt", "h");
    mkdir(dir_.Path("sub.txt").c_str(), 0777);
    mkfifo(dir_.Path("pipe.txt").c_str(), 0666);
  }
  // name -> attributes of every hit
  std::map<std::string, int32_t> Find(const std::string& mask, int32_t attr) {
    std::map<std::string, int32_t> hits;
    TSearchRec rec;
    // Calls FindNext while the last call returned 0, then closes the search whatever the outcome.
    for (int r = FindFirst(dir_.UPath(mask), attr, rec); r == 0; r = FindNext(rec)) {
      hits[Utf16ToUtf8(rec.Name)] = rec.Attr;
    }
    FindClose(rec);
    return hits;
  }
  ScratchDir dir_;
};

TEST_F(FindTest, AttributesDecideWhatIsListed) {
  using M = std::map<std::string, int32_t>;
  // With no attribute bits, only visible regular files are listed. The hidden file, the folder and
  // the FIFO drop out, and the mask matches B.TXT regardless of case.
  EXPECT_EQ(Find("*.txt", 0), (M{{"a.txt", faArchive}, {"B.TXT", faArchive}}));
  const auto all = Find("*", faAnyFile);
  // Six entries means . and .. are not reported.
  EXPECT_EQ(all.size(), 6u);
  EXPECT_EQ(all.at(".hidden.txt"), faHidden | faArchive);
  EXPECT_EQ(all.at("sub.txt"), faDirectory);
  EXPECT_EQ(all.at("pipe.txt"), faSysFile);
  // Asking for folders adds sub.txt but still leaves out the hidden file.
  EXPECT_EQ(Find("*.TXT", faDirectory).count("sub.txt"), 1u);
  EXPECT_EQ(Find("*.TXT", faDirectory).count(".hidden.txt"), 0u);
}

TEST_F(FindTest, RecordCarriesSizeAndTime) {
  TSearchRec rec;
  ASSERT_EQ(FindFirst(dir_.UPath("A.TXT"), 0, rec), 0);
  // The record carries the name as stored, not as the mask spelled it.
  EXPECT_EQ(rec.Name, u"a.txt");
  EXPECT_EQ(rec.Size, 5);
  const double now = UnixTimeToDateTime(time(nullptr));
  // The tolerance is one hour, 1/24 of a day.
  EXPECT_NEAR(rec.Time, now, 1.0 / 24);
  EXPECT_NE(FindNext(rec), 0);
  FindClose(rec);
  EXPECT_NE(FindFirst(dir_.UPath("*.pdf"), faAnyFile, rec), 0);
  EXPECT_NE(FindFirst(dir_.UPath("missing/*"), faAnyFile, rec), 0);
}

TEST_F(FindTest, ReadOnlyIsAboutWritePermission) {
  // Root passes permission checks, which would hide the missing write bit.
  if (geteuid() == 0) GTEST_SKIP() << "root may write anything";
  chmod(dir_.Path("a.txt").c_str(), 0444);
  EXPECT_EQ(Find("a.txt", 0).at("a.txt"), faReadOnly | faArchive);
  EXPECT_EQ(FileGetAttr(dir_.UPath("a.txt")), faReadOnly | faArchive);
}

TEST(UnixTimeToDateTime, EpochIsDay25569InUtc) {
  // Fixing TZ to UTC makes the expected values independent of the host zone.
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_DOUBLE_EQ(UnixTimeToDateTime(0), 25569.0);
  // -43200 seconds is half a day, and 86400 + 21600 seconds is 1.25 days, giving 25570.25 below.
  EXPECT_DOUBLE_EQ(UnixTimeToDateTime(-43200), 25568.5);  // noon on 31 Dec 1969
  EXPECT_DOUBLE_EQ(UnixTimeToDateTime(86400 + 21600), 25570.25);
}

TEST(ReadRegularFile, RefusesWhatIsNotARegularFile) {
  ScratchDir dir;
  dir.Write("ok", "content");
  mkfifo(dir.Path("fifo").c_str(), 0666);
  std::string out = "stale";
  EXPECT_TRUE(ReadRegularFile(dir.UPath("ok"), 100, out));
  EXPECT_EQ(out, "content");
  // A FIFO without a writer would block a plain open; it must be refused at once.
  EXPECT_FALSE(ReadRegularFile(dir.UPath("fifo"), 100, out));
  // A refused read also clears the output instead of leaving the stale value.
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(ReadRegularFile(Utf8ToUtf16("/dev/null"), 100, out));
  EXPECT_FALSE(ReadRegularFile(Utf8ToUtf16(dir.dir()), 100, out));
  EXPECT_FALSE(ReadRegularFile(dir.UPath("missing"), 100, out));
  // Over the cap: refused, not cut short.
  EXPECT_FALSE(ReadRegularFile(dir.UPath("ok"), 6, out));
  // "content" is 7 bytes against a cap of 6, so the read fails with EFBIG.
  EXPECT_EQ(errno, EFBIG);
  EXPECT_TRUE(out.empty());
}

TEST(FileOperations, NothingIsOverwrittenUnasked) {
  ScratchDir dir;
  dir.Write("a", "A");
  dir.Write("b", "B");
  EXPECT_FALSE(RenameFile(dir.UPath("a"), dir.UPath("b")));
  EXPECT_EQ(dir.Read("b"), "B");
  EXPECT_TRUE(RenameFile(dir.UPath("a"), dir.UPath("c")));
  EXPECT_FALSE(FileExists(dir.UPath("a")));
  // With true the copy fails because the target exists; with false it replaces the target.
  EXPECT_FALSE(CopyFile(dir.UPath("c"), dir.UPath("b"), true));
  EXPECT_EQ(dir.Read("b"), "B");
  EXPECT_TRUE(CopyFile(dir.UPath("c"), dir.UPath("b"), false));
  EXPECT_EQ(dir.Read("b"), "A");
  // A failed copy leaves no target behind.
  EXPECT_FALSE(CopyFile(dir.UPath("missing"), dir.UPath("d"), false));
  EXPECT_FALSE(FileExists(dir.UPath("d")));
  EXPECT_EQ(FileSizeOf(dir.UPath("b")), 1);
  EXPECT_EQ(FileSizeOf(dir.UPath("missing")), -1);
  EXPECT_EQ(FileAge(dir.UPath("missing")), -1);
}

TEST(FileOperations, FoldersAreCreatedAndRemoved) {
  ScratchDir dir;
  // A trailing slash is accepted, and every missing level is created.
  EXPECT_TRUE(ForceDirectories(dir.UPath("x/y/z/")));
  EXPECT_TRUE(DirectoryExists(dir.UPath("x/y/z")));
  EXPECT_FALSE(FileExists(dir.UPath("x/y")));
  EXPECT_FALSE(DeleteFile(dir.UPath("x/y/z")));  // a folder is not a file
  EXPECT_FALSE(RemoveDir(dir.UPath("x/y")));     // not empty
  EXPECT_TRUE(RemoveDir(dir.UPath("x/y/z")));
  // CreateDir makes only the last level, so a missing parent fails.
  EXPECT_FALSE(CreateDir(dir.UPath("q/r")));
  dir.Write("f", "");
  // A regular file in the path blocks creation.
  EXPECT_FALSE(ForceDirectories(dir.UPath("f/g")));
}

TEST(HostServices, UserNameFreeSpaceAndEnvironment) {
  EXPECT_FALSE(EffectiveUserName().empty());
  EXPECT_GT(DiskFree(u"/tmp"), 0);
  // A path that does not exist gives -1 rather than 0.
  EXPECT_EQ(DiskFree(u"/no/such/folder"), -1);
  setenv("ZV_FILES_TEST", "w\xC3\xA9rt", 1);
  // The variable's UTF-8 bytes come back decoded to UTF-16.
  EXPECT_EQ(GetEnvironment(u"ZV_FILES_TEST"), u"w\u00E9rt");
  EXPECT_EQ(GetEnvironment(u"ZV_FILES_TEST_UNSET"), u"");
  EXPECT_EQ(TempDirectory().back(), u'/');
}

}  // namespace
}  // namespace zv::platform

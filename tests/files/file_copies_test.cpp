/*
 * Tests copying a file along with its modification time, making a ".bak" copy beside a file,
 * refusing copies onto the source itself, and setting a file's date from text, numbers or a
 * TYearMonthDay. Times are set and read directly through utimensat and stat, so the checks do not
 * rely on the code under test.
 */
#include "runtime/files/file_copies.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "platform/utf16.h"
#include "tests/support/scratch_dir.h"

namespace zv {
namespace {

using zv::testing::ScratchDir;

struct timespec MTime(const std::string& path) {
  // Zero-initialised, so a path stat cannot read reports time 0.
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mtim;
}

void SetMTime(const std::string& path, time_t seconds, long nanoseconds) {
  // UTIME_OMIT leaves the access time as it is; the second entry sets the modification time down
  // to the nanosecond.
  struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(FileCopies, CopyKeepsTheSourceDate) {
  ScratchDir dir;
  dir.Write("src.txt", "content");
  dir.Write("dst.txt", "old and longer");
  SetMTime(dir.Path("src.txt"), 1000000000, 123456789);
  EXPECT_TRUE(CopyFileRetainingDate(dir.UPath("src.txt"), dir.UPath("dst.txt")));
  EXPECT_EQ(dir.Read("dst.txt"), "content");
  EXPECT_EQ(MTime(dir.Path("dst.txt")).tv_sec, 1000000000);
  EXPECT_EQ(MTime(dir.Path("dst.txt")).tv_nsec, 123456789);

  EXPECT_FALSE(CopyFileRetainingDate(dir.UPath("missing"), dir.UPath("dst.txt")));
  EXPECT_FALSE(CopyFileRetainingDate(dir.UPath("src.txt"), dir.UPath("no/such/folder/x")));
  EXPECT_FALSE(CopyDateOfFile(dir.UPath("src.txt"), dir.UPath("missing")));
  EXPECT_EQ(dir.Read("dst.txt"), "content");
}

TEST(FileCopies, BackupBesideTheFileReplacesTheOldOne) {
  ScratchDir dir;
  dir.Write("notes.txt", "new");
  dir.Write("notes.bak", "older backup");
  CopyAFileWithBackup(dir.UPath("notes.txt"));
  EXPECT_EQ(dir.Read("notes.bak"), "new");
  ASSERT_EQ(::mkdir(dir.Path("v1.2").c_str(), 0777), 0);
  dir.Write("v1.2/readme", "r");
  // The backup name replaces the extension, as notes.txt gave notes.bak, but the dot in the folder
  // name "v1.2" is not taken as one, so the copy is readme.bak.
  CopyAFileWithBackup(dir.UPath("v1.2/readme"));
  EXPECT_EQ(dir.Read("v1.2/readme.bak"), "r");
}

// A copy whose target is its source, by name or through a link, must leave the source whole.
TEST(FileCopies, SelfCopiesNeverTruncate) {
  ScratchDir dir;
  dir.Write("x.bak", "backup content");
  dir.Write("a.txt", "a content");
  dir.Write("y.txt", "y content");
  ASSERT_EQ(::symlink(dir.Path("y.txt").c_str(), dir.Path("y.bak").c_str()), 0);
  ASSERT_EQ(::symlink(dir.Path("a.txt").c_str(), dir.Path("to_a").c_str()), 0);

  // The backup of x.bak would be x.bak itself, and y.bak is a link back to y.txt. The copies below
  // reach a.txt both by name and through to_a.
  CopyAFileWithBackup(dir.UPath("x.bak"));
  CopyAFileWithBackup(dir.UPath("y.txt"));
  EXPECT_TRUE(CopyFileRetainingDate(dir.UPath("a.txt"), dir.UPath("a.txt")));
  EXPECT_TRUE(CopyFileRetainingDate(dir.UPath("a.txt"), dir.UPath("to_a")));
  EXPECT_TRUE(CopyFileRetainingDate(dir.UPath("to_a"), dir.UPath("a.txt")));

  EXPECT_EQ(dir.Read("x.bak"), "backup content");
  EXPECT_EQ(dir.Read("y.txt"), "y content");
  EXPECT_EQ(dir.Read("a.txt"), "a content");
}

TEST(FileCopies, FileDates) {
  ScratchDir dir;
  dir.Write("f.txt", "x");
  const UnicodeString f = dir.UPath("f.txt");
  struct Case {
    const char16_t* text;
    bool ok;
  };
  // Dates are day/month/year with two-digit day and month. 31 April, 29 February 2021, day 0 and
  // month 13 fail, as do 1979 and 2107, while 1980 and mid-2106 pass.
  const Case cases[] = {
      {u"31/04/2020", false}, {u"01/01/1979", false}, {u"15/06/2106", true},
      {u"01/01/2107", false}, {u"29/02/2021", false}, {u"29/02/2024", true},
      {u"1/1/2000", false},   {u"01-01-2000x", false}, {u"aa/01/2000", false},
      {u"00/01/2000", false}, {u"01/13/2000", false}, {u"01.01.1980", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(SetFileDate(f, UnicodeString(c.text)), c.ok);
  }
  EXPECT_FALSE(SetFileDate(dir.UPath("missing"), 1, 1, 2000));
  EXPECT_FALSE(SetFileDate(f, u"1", u"x", u"2000"));
  EXPECT_FALSE(SetFileDate(f, u"1", u"1", u"99999999999"));

  // Noon, local time, of the day given.
  TYearMonthDay date;
  date.year = 2003;
  date.month = 7;
  date.day = 14;
  ASSERT_TRUE(SetFileDate(f, date));
  const time_t t = MTime(dir.Path("f.txt")).tv_sec;
  struct tm lt {};
  ASSERT_NE(::localtime_r(&t, &lt), nullptr);
  EXPECT_EQ(lt.tm_year + 1900, 2003);
  EXPECT_EQ(lt.tm_mon + 1, 7);
  EXPECT_EQ(lt.tm_mday, 14);
  EXPECT_EQ(lt.tm_hour, 12);
  EXPECT_EQ(lt.tm_min, 0);
  ASSERT_TRUE(SetFileDate(f, u"14", u"7", u"2004"));
  // Noon on 14 July 2003 to noon on 14 July 2004 spans 29 February 2004, so 366 days.
  EXPECT_EQ(MTime(dir.Path("f.txt")).tv_sec - t, 366 * 86400);
}

}  // namespace
}  // namespace zv

/*
 * Tests the path-name helpers. It covers counting "/" delimiters and cutting a name at the nth
 * one, and the subfolder of a file below a base folder. It also covers stripping dots and unwanted
 * characters from names, taking the filter out of a file-dialog filter text, quoting a name only
 * when the file exists, and resolving a path to the letter case stored on disk.
 */
#include "runtime/files/path_names.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/utf16.h"
#include "tests/support/scratch_dir.h"

namespace zv {
namespace {

using zv::testing::ScratchDir;

TEST(PathNames, DelimitersAndPrefixes) {
  // Three slashes in "/a/b/c.txt", none in a bare name.
  EXPECT_EQ(PathDelimiterCount(u"/a/b/c.txt"), 3);
  EXPECT_EQ(PathDelimiterCount(u"c.txt"), 0);
  struct Case {
    const char16_t* s;
    int32_t n;
    const char16_t* prefix;
  };
  // The prefix is the text before the nth "/". With n=1 that is the empty text before the leading
  // slash, and with n=2 it is "/a". An n past the count, zero or negative gives an empty result,
  // and a doubled slash "x//y" with n=2 keeps "x/".
  const Case cases[] = {
      {u"/a/b/c.txt", 1, u""},      {u"/a/b/c.txt", 2, u"/a"}, {u"/a/b/c.txt", 3, u"/a/b"},
      {u"/a/b/c.txt", 4, u""},      {u"/a/b/c.txt", 0, u""},   {u"/a/b/c.txt", -1, u""},
      {u"x//y", 2, u"x/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(NameUpToXPathDelimiters(c.s, c.n), c.prefix);
  }
}

TEST(PathNames, SubFolderRelativeToBase) {
  // A trailing slash on the base makes no difference, and the result always ends in "/".
  EXPECT_EQ(NewSubFolderFrom(u"/corpus/a/b/x.txt", u"/corpus"), u"a/b/");
  EXPECT_EQ(NewSubFolderFrom(u"/corpus/a/b/x.txt", u"/corpus/"), u"a/b/");
  EXPECT_EQ(NewSubFolderFrom(u"/corpus/a/x.txt", u"/corpus"), u"a/");
  // Directly in the base, or shorter than it: nothing left.
  EXPECT_EQ(NewSubFolderFrom(u"/corpus/x.txt", u"/corpus"), u"");
  EXPECT_EQ(NewSubFolderFrom(u"/c/x.txt", u"/corpus/deeper"), u"");
}

TEST(PathNames, CleanedNamesAndFilters) {
  // Every dot goes, the one before the extension included.
  EXPECT_EQ(RemoveDotsFromFilename(u"v1.2/my.file.txt"), u"v12/myfiletxt");
  // The folder part is dropped, and so are the listed punctuation, control and tab characters. The
  // name's letters and the extension's dot stay.
  EXPECT_EQ(CleanedUpFilename(u"/some/folder/a<b>|c?*\"d[1]^+=:\\e\u0007\tf.txt"), u"abcd1ef.txt");
  struct Case {
    const char16_t* text;
    const char16_t* filter;
  };
  // The filter is the trimmed text between "(" and ")". Empty or blank brackets give "*.*", and
  // text with no bracket pair in that order comes back unchanged.
  const Case cases[] = {
      {u"Text files (*.txt)", u"*.txt"}, {u"", u"*.*"},           {u")(", u")("},
      {u"All ( )", u"*.*"},              {u"  *.doc  ", u"*.doc"}, {u"open (no close", u"open (no close"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(FileFilterWithinFilterText(c.text), c.filter);
  }
}

TEST(PathNames, QuotedOnlyWhenTheFileExists) {
  ScratchDir dir;
  dir.Write("a b.txt", "x");
  // A name with a space is quoted only because the file exists; a missing file's name comes back
  // as given.
  EXPECT_EQ(FormattedFNAsParameter(dir.UPath("a b.txt")), u"\"" + dir.UPath("a b.txt") + u"\"");
  EXPECT_EQ(FormattedFNAsParameter(dir.UPath("missing.txt")), dir.UPath("missing.txt"));
  EXPECT_EQ(FormattedFNAsParameter(u""), u"");
}

TEST(PathNames, LongNameTakesTheStoredSpelling) {
  ScratchDir dir;
  // The stored spelling is mixed case, while the lookups below use other cases.
  ASSERT_EQ(::mkdir(dir.Path("Corpus").c_str(), 0777), 0);
  dir.Write("Corpus/Novel.TXT", "x");
  const UnicodeString base = Utf8ToUtf16(dir.dir());
  EXPECT_EQ(GetLongPathNameW(base + u"/corpus/novel.txt"), base + u"/Corpus/Novel.TXT");
  // Resolved by name, and a missing part keeps the rest as given.
  EXPECT_EQ(GetLongPathNameW(base + u"/CORPUS/./x/../novel.txt"), base + u"/Corpus/Novel.TXT");
  EXPECT_EQ(GetLongPathNameW(base + u"/CORPUS/missing/Novel.txt"),
            base + u"/Corpus/missing/Novel.txt");
  EXPECT_EQ(GetLongPathNameW(base + u"/CORPUS/"), base + u"/Corpus/");
  // A wildcard is no name to look up.
  EXPECT_EQ(GetLongPathNameW(base + u"/corpus/*.txt"), base + u"/Corpus/*.txt");
  // Relative names are taken from the working folder.
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  // The working folder is process-wide, so it is restored right after the lookup; EXPECT does not
  // stop the test, so the restore always runs.
  ASSERT_EQ(::chdir(dir.dir().c_str()), 0);
  EXPECT_EQ(GetLongPathNameW(u"corpus/novel.txt"), base + u"/Corpus/Novel.TXT");
  ASSERT_EQ(::chdir(cwd), 0);
}

}  // namespace
}  // namespace zv

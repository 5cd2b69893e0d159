/*
 * Tests the free functions for combined names and for archive entries. A combined name is a path
 * that goes on past an archive into an entry inside it. ZipFileFullFileName and
 * ZipFileWantedFileNameWithin split such a name into the archive and the entry. The two
 * ContentsOfFileWithinZipFile overloads decode an entry chosen by name, or return an entry's name
 * chosen by number. OpenedAZipFileToTempDir extracts an entry into a new file under my_temp_path.
 * The archives are written during each test with platform::WriteZipArchive inside a ScratchDir.
 */
#include "runtime/files/folder_walk_zips.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/archive.h"
#include "platform/exception.h"
#include "platform/files.h"
#include "platform/utf16.h"
#include "runtime/core/search_globals.h"
#include "tests/support/scratch_dir.h"

namespace zv {
namespace {

using testing::ScratchDir;

TEST(CombinedNames, SplitAfterTheArchiveAndTestNames) {
  struct Case {
    const char16_t* name;
    const char16_t* archive;
    const char16_t* entry;
  } cases[] = {
      {u"/d/A.ZIP/x/y.txt", u"/d/A.ZIP", u"x/y.txt"},
      {u"/d/a.zip/b.zip/c.txt", u"/d/a.zip", u"b.zip/c.txt"},  // nothing on disk: the first
      {u"/d/a.txt", u"", u""},
      {u"/d/a.zip", u"", u""},
      {u"/d/a.zipper/x", u"", u""},
      {u"a.zip/", u"a.zip", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.name));
    // With no such file on disk, the name splits at the first ".zip" part that is followed by a
    // slash. A bare archive name, a name with no archive in it, or "a.zipper" gives two empty
    // strings.
    EXPECT_EQ(ZipFileFullFileName(c.name), c.archive);
    EXPECT_EQ(ZipFileWantedFileNameWithin(c.name), c.entry);
  }
  EXPECT_TRUE(IsZipExtension(u".ZiP"));
  // The extension must include its dot.
  EXPECT_FALSE(IsZipExtension(u"zip"));
  EXPECT_TRUE(IsAZipFile(u"/d/x.Zip"));
  // IsAZipFile looks only at the final part of the path.
  EXPECT_FALSE(IsAZipFile(u"/d.zip/x"));
  EXPECT_TRUE(IsWithinAZipFile(u"/d/A.ZIP/x"));
  // There must be something after the archive name for IsWithinAZipFile to be true.
  EXPECT_FALSE(IsWithinAZipFile(u"/d/A.ZIP"));
}

TEST(CombinedNames, SplitAtTheFirstPrefixThatIsARealArchive) {
  ScratchDir dir;
  // backup.zip is a folder holding the archive corpus.zip.
  std::filesystem::create_directories(dir.Path("backup.zip"));
  platform::WriteZipArchive(dir.UPath("backup.zip/corpus.zip"), {{u"t/a.txt", "caf\xC3\xA9\n"}}, "");
  const UnicodeString combined = dir.UPath("backup.zip/corpus.zip/t/a.txt");
  // backup.zip is a folder, so the split passes it and stops at corpus.zip, the first prefix that
  // is an archive file.
  EXPECT_EQ(ZipFileFullFileName(combined), dir.UPath("backup.zip/corpus.zip"));
  EXPECT_EQ(ZipFileWantedFileNameWithin(combined), u"t/a.txt");
  EXPECT_TRUE(IsWithinAZipFile(combined));
  UnicodeString text;
  ContentsOfFileWithinZipFile(combined, text);
  EXPECT_EQ(text, u"caf\u00e9\n");
}

TEST(ZipContents, TextsNamesAndErrors) {
  ScratchDir dir;
  // The UTF-16 text starts with a byte-order mark and puts the low byte of each character first.
  const std::string utf16 = std::string("\xFF\xFE", 2) + std::string("h\0i\0", 4);
  platform::WriteZipArchive(dir.UPath("c.zip"),
                            {{u"u8.txt", "na\xC3\xAFve"}, {u"u16.txt", utf16}, {u"ansi.txt", "na\xEFve"}}, "");
  struct Case {
    const char* entry;
    const char16_t* want;
  } cases[] = {{"u8.txt", u"na\u00efve"}, {"u16.txt", u"hi"}, {"ansi.txt", u"na\u00efve"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // s is preset to "old" to show that each call replaces its contents.
    UnicodeString s = u"old";
    ContentsOfFileWithinZipFile(dir.UPath(std::string("c.zip/") + c.entry), s);
    EXPECT_EQ(s, c.want);
  }
  UnicodeString s = u"old";
  // The numbered overload counts entries from 1 and returns the entry's name.
  ContentsOfFileWithinZipFile(dir.UPath("c.zip"), 2, s);
  EXPECT_EQ(s, u"u16.txt");  // the entry's name, not its text
  // Asking for an entry number past the 3 entries gives an empty string, not an exception.
  ContentsOfFileWithinZipFile(dir.UPath("c.zip"), 4, s);
  EXPECT_EQ(s, u"");
  EXPECT_THROW(ContentsOfFileWithinZipFile(dir.UPath("c.zip/none.txt"), s), Exception);
  EXPECT_THROW(ContentsOfFileWithinZipFile(dir.UPath("missing.zip/a.txt"), s), Exception);
  dir.Write("bad.zip", "not an archive");
  EXPECT_THROW(ContentsOfFileWithinZipFile(dir.UPath("bad.zip"), 1, s), Exception);
}

TEST(ZipContents, ExtractionToTheTemporaryFolderIsPrivateAndNeverFollowsAPlantedName) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.Path("tmp"));
  platform::WriteZipArchive(dir.UPath("c.zip"), {{u"a.txt", "one\ntwo\r\nthree"}}, "");
  // my_temp_path is global, so it is saved here and restored once the extractions are done.
  const UnicodeString kept = my_temp_path;
  my_temp_path = Utf8ToUtf16(dir.Path("tmp/"));
  // What a fixed name would have written through: a link planted in the shared folder.
  dir.Write("victim", "keep me");
  std::filesystem::create_symlink(dir.Path("victim"), dir.Path("tmp/tempzip.txt"));
  UnicodeString name, second;
  OpenedAZipFileToTempDir(dir.UPath("c.zip"), 1, name);
  // Extracting the same entry twice must give two different files.
  OpenedAZipFileToTempDir(dir.UPath("c.zip"), 1, second);
  UnicodeString none = u"x";
  // The archive has no entry 2, so the name is expected to come back empty.
  OpenedAZipFileToTempDir(dir.UPath("c.zip"), 2, none);
  my_temp_path = kept;
  EXPECT_EQ(dir.Read("victim"), "keep me");
  EXPECT_NE(name, second);
  EXPECT_EQ(none, u"");
  const std::string path = Utf16ToUtf8(name);
  EXPECT_EQ(path.rfind(dir.Path("tmp/tempzip-"), 0), 0u) << path;
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // Only the owner may read or write the extracted file.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The extracted text is UTF-16 with a byte-order mark and CR LF line ends. The last line gets
  // one as well, even though the entry had none.
  const std::u16string lines = u"\uFEFFone\r\ntwo\r\nthree\r\n";
  std::string want;
  // Builds the expected bytes with the low byte of each character first.
  for (char16_t c : lines) want += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  // Read takes a path relative to the scratch folder, so the folder and its slash are cut off.
  EXPECT_EQ(dir.Read(path.substr(dir.dir().size() + 1)), want);
  // Only the two files and the planted link: no temporary left behind.
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path("tmp"))) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2u + 1u);  // the link counts as a regular file through its target
}

}  // namespace
}  // namespace zv

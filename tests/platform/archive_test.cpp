/*
 * Exercises ZipArchive against archives built in two ways. WriteZipArchive makes ordinary archives
 * from name and content pairs plus a comment. RawZip assembles entries field by field, so a test
 * can set stamps, the name flag, the host and the external attributes directly. Each test writes
 * into a ScratchDir, opens the file with the ZipArchive constructor, and reads Count, Comment and
 * Entry before Extract, ExtractHead or FindEntry. A file that cannot be read as an archive fails
 * in the constructor, while a damaged entry body only fails at Extract.
 */
#include "platform/archive.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/formatting.h"
#include "platform/utf16.h"
#include "tests/support/raw_zip.h"
#include "tests/support/scratch_dir.h"

namespace zv::platform {
namespace {

using zv::testing::RawZip;
using zv::testing::RawZipEntry;
using zv::testing::ScratchDir;

TEST(ZipArchiveTest, RoundTripsEntriesInOrderWithTheirCommentAndSizes) {
  ScratchDir dir;
  // 200000 identical bytes compress far below the 10000-byte bound checked on entry 1, so the test
  // sees real compression rather than stored data.
  const std::string big(200000, 'x');
  WriteZipArchive(dir.UPath("a.zip"),
                  {{u"word/document.xml", "<w:t>AT&amp;T</w:t>"}, {u"big.txt", big},
                   {u"Ärger/ü.txt", "ü"}},
                  "Zentrova Batch file \xE9");
  ZipArchive zip(dir.UPath("a.zip"));
  EXPECT_EQ(zip.Comment(), "Zentrova Batch file \xE9");  // raw bytes, not re-encoded
  ASSERT_EQ(zip.Count(), 3);
  EXPECT_EQ(Utf16ToUtf8(zip.Entry(0).name), "word/document.xml");
  EXPECT_EQ(Utf16ToUtf8(zip.Entry(2).name), "Ärger/ü.txt");
  EXPECT_EQ(zip.Entry(1).size, 200000);
  EXPECT_LT(zip.Entry(1).compressed_size, 10000);
  EXPECT_EQ(zip.Entry(1).attr & faDirectory, 0);
  EXPECT_GT(zip.Entry(0).date, 40000.0);
  EXPECT_EQ(zip.Extract(0), "<w:t>AT&amp;T</w:t>");
  EXPECT_EQ(zip.Extract(1), big);
  // Index 3 equals Count, one past the last entry, and both ends of the range throw.
  EXPECT_THROW(zip.Extract(3), std::exception);
  EXPECT_THROW(zip.Entry(-1), std::exception);
}

TEST(ZipArchiveTest, ExtractionStopsAtTheCap) {
  ScratchDir dir;
  // 1 << 20 is 1048576 zero bytes, which is 256 times the 4096-byte cap used below.
  WriteZipArchive(dir.UPath("bomb.zip"), {{u"zeros", std::string(1 << 20, '\0')}}, "");
  ZipArchive zip(dir.UPath("bomb.zip"));
  try {
    zip.Extract(0, 4096);
    FAIL() << "no error over the cap";
  } catch (const std::exception& e) {
    // The error names the limit, the entry and the archive.
    const std::string what = e.what();
    EXPECT_NE(what.find("larger than 4096 bytes"), std::string::npos) << what;
    EXPECT_NE(what.find("zeros"), std::string::npos) << what;
    EXPECT_NE(what.find(dir.Path("bomb.zip")), std::string::npos) << what;
  }
  // A cap equal to the entry size succeeds, so an entry is refused only when it is strictly larger
  // than the cap.
  EXPECT_EQ(zip.Extract(0, 1 << 20).size(), size_t{1} << 20);
}

TEST(ZipArchiveTest, AnArchiveWithoutEntriesKeepsItsComment) {
  ScratchDir dir;
  WriteZipArchive(dir.UPath("empty.zip"), {}, "just a comment");
  ZipArchive zip(dir.UPath("empty.zip"));
  EXPECT_EQ(zip.Count(), 0);
  EXPECT_EQ(zip.Comment(), "just a comment");
}

TEST(ZipArchiveTest, DamagedOrForeignFilesRaiseAClearError) {
  ScratchDir dir;
  std::string noise(5000, '\0');
  uint32_t seed = 12345;
  // Each byte is the top byte of a linear congruential step, giving noise that barely compresses.
  // The entry body therefore spans about 5000 bytes, so bytes 200 to 239 fall inside it, and
  // cutting the file in half drops the directory that a zip keeps at its end.
  for (char& c : noise) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 24);
  WriteZipArchive(dir.UPath("good.zip"), {{u"a.txt", noise}}, "c");
  const std::string good = dir.Read("good.zip");
  dir.Write("text.zip", "this is plain text, not an archive\n");
  dir.Write("truncated.zip", good.substr(0, good.size() / 2));
  dir.Write("empty.zip", "");
  // A damaged entry body: the directory is intact, the compressed data is not.
  std::string corrupt = good;
  for (size_t i = 200; i < 240; ++i) corrupt[i] = static_cast<char>(~corrupt[i]);
  dir.Write("corrupt.zip", corrupt);
  // Each of these must fail inside the constructor: text, an archive without its tail, a
  // zero-length file, an absent path and an empty name.
  for (const char* name : {"text.zip", "truncated.zip", "empty.zip", "missing.zip", ""}) {
    SCOPED_TRACE(name);
    try {
      ZipArchive zip(dir.UPath(name));
      FAIL() << "opened";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find("Cannot open archive"), std::string::npos) << e.what();
    }
  }
  // Opening succeeds because only entry data was damaged, and the error appears when that data is
  // decompressed.
  ZipArchive zip(dir.UPath("corrupt.zip"));
  EXPECT_THROW(zip.Extract(0), std::exception);
}

TEST(ZipArchiveTest, DatesComeFromTheStoredStampAndImpossibleOnesReadAs1970) {
  struct Case {
    uint16_t date, time;
    int year, month, day, hour, minute, second;  // year 0: 1 Jan 1970
  };
  // stamp packs year minus 1980 into bits 9 to 15, month into bits 5 to 8 and day into bits 0 to
  // 4, so stamp(2020, 6, 15) is 40 << 9 | 6 << 5 | 15 = 20687.
  const auto stamp = [](int y, int m, int d) { return static_cast<uint16_t>((y - 1980) << 9 | m << 5 | d); };
  // clock stores seconds halved in five bits, so only even seconds survive: clock(10, 30, 42) is
  // 10 << 11 | 30 << 5 | 21 = 21461, which is why the cases use 42 and 58.
  const auto clock = [](int h, int n, int s) { return static_cast<uint16_t>(h << 11 | n << 5 | s / 2); };
  // 2107 is the largest year seven bits hold (127 + 1980). Hour 24 and minute 60 fit their fields
  // yet name no real time, so they fall back like the bad dates.
  const Case cases[] = {
      {stamp(2020, 6, 15), clock(10, 30, 42), 2020, 6, 15, 10, 30, 42},
      {stamp(1980, 1, 1), 0, 1980, 1, 1, 0, 0, 0},
      {stamp(2107, 12, 31), clock(23, 59, 58), 2107, 12, 31, 23, 59, 58},
      {0, 0, 0, 0, 0, 0, 0, 0},                      // the common empty stamp
      {stamp(1999, 13, 1), 0, 0, 0, 0, 0, 0, 0},     // month 13
      {stamp(2001, 2, 29), 0, 0, 0, 0, 0, 0, 0},     // no 29 Feb in 2001
      {stamp(2000, 4, 31), 0, 0, 0, 0, 0, 0, 0},     // 31 April
      {stamp(2000, 4, 0), 0, 0, 0, 0, 0, 0, 0},      // day 0
      {stamp(2000, 4, 3), clock(24, 0, 0), 0, 0, 0, 0, 0, 0},  // hour 24
      {stamp(2000, 4, 3), clock(1, 60, 0), 0, 0, 0, 0, 0, 0},  // minute 60
  };
  std::vector<RawZipEntry> entries;
  for (const Case& c : cases) {
    RawZipEntry e;
    e.name = "e" + std::to_string(entries.size());
    e.data = "x";
    e.dos_date = c.date;
    e.dos_time = c.time;
    entries.push_back(e);
  }
  ScratchDir dir;
  dir.Write("dates.zip", RawZip(entries));
  ZipArchive zip(dir.UPath("dates.zip"));
  ASSERT_EQ(zip.Count(), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    // Every fallback case expects exactly 1 Jan 1970 with no time part, while valid cases add the
    // time fraction to the day.
    const double want = c.year == 0 ? EncodeDate(1970, 1, 1)
                                    : EncodeDate(c.year, c.month, c.day) + EncodeTime(c.hour, c.minute, c.second, 0);
    EXPECT_NEAR(zip.Entry(static_cast<int>(i)).date, want, 1e-9);
  }
}

TEST(ZipArchiveTest, NamesAreUtf8WhenFlaggedOrValidElseCodePage437) {
  // Entries 2 and 3 begin with a bare continuation byte, so they are not well-formed UTF-8 and
  // take the code page 437 path.
  std::vector<RawZipEntry> entries(4);
  entries[0].name = "caf\xC3\xA9.txt";  // flagged UTF-8
  entries[0].utf8_flag = true;
  entries[1].name = "\xC3\xBC" "ber.txt";   // unflagged but well-formed UTF-8
  entries[2].name = "caf\x82.txt";        // unflagged 8-bit: code page 437, 0x82 = e acute
  entries[3].name = "\x81\x94.txt";      // code page 437 u and o with diaeresis
  for (auto& e : entries) e.data = "x";
  ScratchDir dir;
  dir.Write("names.zip", RawZip(entries));
  ZipArchive zip(dir.UPath("names.zip"));
  ASSERT_EQ(zip.Count(), 4);
  EXPECT_EQ(Utf16ToUtf8(zip.Entry(0).name), "caf\xC3\xA9.txt");
  EXPECT_EQ(Utf16ToUtf8(zip.Entry(1).name), "\xC3\xBC" "ber.txt");
  EXPECT_EQ(Utf16ToUtf8(zip.Entry(2).name), "caf\xC3\xA9.txt");
  EXPECT_EQ(Utf16ToUtf8(zip.Entry(3).name), "\xC3\xBC\xC3\xB6.txt");
  // FindEntry matches decoded names, so entry 2, spelled with a code page 437 byte, collides with
  // entry 0.
  EXPECT_EQ(zip.FindEntry(u"caf\u00e9.txt"), 0);  // the first of two entries with one name
  EXPECT_EQ(zip.FindEntry(u"none"), -1);
}

TEST(ZipArchiveTest, AttributesFromTheDosByteOrTheUnixMode) {
  std::vector<RawZipEntry> entries(4);
  entries[0].host = 0;  // DOS: read-only and hidden
  entries[0].external = 0x03;
  entries[1].host = 0;  // DOS: system and the archive bit
  entries[1].external = 0x24;
  entries[2].host = 3;  // Unix, no write permission
  // For host 3 the Unix mode sits in the upper 16 bits of the external field.
  entries[2].external = 0100444u << 16;
  entries[3].host = 3;  // Unix, writable
  entries[3].external = 0100644u << 16;
  for (size_t i = 0; i < entries.size(); ++i) entries[i].name = "f" + std::to_string(i), entries[i].data = "x";
  ScratchDir dir;
  dir.Write("attrs.zip", RawZip(entries));
  ZipArchive zip(dir.UPath("attrs.zip"));
  // Every non-directory entry reports faArchive, even when the DOS byte lacks that bit, as in
  // entry 0.
  EXPECT_EQ(zip.Entry(0).attr, faArchive | faReadOnly | faHidden);
  EXPECT_EQ(zip.Entry(1).attr, faArchive | faSysFile);
  EXPECT_EQ(zip.Entry(2).attr, faArchive | faReadOnly);
  EXPECT_EQ(zip.Entry(3).attr, faArchive);
}

TEST(ZipArchiveTest, ExtractHeadReadsOnlyTheStartOfALongEntry) {
  ScratchDir dir;
  WriteZipArchive(dir.UPath("long.zip"), {{u"long.txt", std::string(1 << 20, 'a') + "end"}}, "");
  ZipArchive zip(dir.UPath("long.zip"));
  EXPECT_EQ(zip.ExtractHead(0, 10), "aaaaaaaaaa");
  // A limit of 100 << 20, above the entry size, returns the whole 1048579 bytes instead of
  // throwing as Extract does over its cap.
  EXPECT_EQ(zip.ExtractHead(0, 100 << 20).size(), (size_t{1} << 20) + 3);
}

}  // namespace
}  // namespace zv::platform

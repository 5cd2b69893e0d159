/*
 * Tests InsertIntoFileA and InsertIntoFileW: where text lands for a given index, which encoding
 * the rewritten file uses, the optional backup taken first, and how unreadable files fail. Le
 * gives the UTF-16 little-endian bytes to compare with what InsertIntoFileW writes.
 */
#include "runtime/files/file_insertion.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/exception.h"
#include "platform/utf16.h"
#include "tests/support/byte_fixtures.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/special_files.h"

namespace zv {
namespace {

using zv::testing::ScratchDir;

std::string Le(std::u16string_view text) { return zv::testing::Utf16LeBytes(text); }

TEST(FileInsertion, PositionsInTheFileText) {
  struct Case {
    int32_t index;
    const char* after;
  };
  // Lines are joined with CR LF after each, the last one too (text appended becomes a line).
  const Case cases[] = {
      {-5, "<>one\r\ntwo\r\n"}, {1, "<>one\r\ntwo\r\n"},  {2, "o<>ne\r\ntwo\r\n"},
      {6, "one\r\n<>two\r\n"},  {11, "one\r\ntwo\r\n<>\r\n"}, {1000, "one\r\ntwo\r\n<>\r\n"},
  };
  // The index is 1-based over text with CR LF breaks. In "one\r\ntwo\r\n", index 6 falls after the
  // five units of "one\r\n" and 11 is the end. An index of 1 or below goes to the start, and one
  // past the end goes to the end.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    ScratchDir dir;
    dir.Write("t.txt", "one\ntwo");
    EXPECT_TRUE(InsertIntoFileA(dir.UPath("t.txt"), u"<>", false, c.index));
    EXPECT_EQ(dir.Read("t.txt"), c.after);
  }
}

TEST(FileInsertion, EncodingKeptOrUtf16) {
  ScratchDir dir;
  const std::string utf8_bom = "\xEF\xBB\xBF";
  // A UTF-8 file keeps its byte order mark. A file without one is rewritten one byte per
  // character. The W form writes an FF FE mark and UTF-16LE, with index 4 falling after "caf".
  dir.Write("u8.txt", utf8_bom + "caf\xC3\xA9\r\n");
  EXPECT_TRUE(InsertIntoFileA(dir.UPath("u8.txt"), u"\u00e0 ", false, 1));
  EXPECT_EQ(dir.Read("u8.txt"), utf8_bom + "\xC3\xA0 caf\xC3\xA9\r\n");

  dir.Write("ansi.txt", "caf\xE9\r\n");
  EXPECT_TRUE(InsertIntoFileA(dir.UPath("ansi.txt"), u"\u00e0", false, 1));
  EXPECT_EQ(dir.Read("ansi.txt"), "\xE0" "caf\xE9\r\n");

  dir.Write("w.txt", "caf\xE9\r\n");
  EXPECT_TRUE(InsertIntoFileW(dir.UPath("w.txt"), u"\u0416", false, 4));
  EXPECT_EQ(dir.Read("w.txt"), "\xFF\xFE" + Le(u"caf\u0416\u00e9\r\n"));
}

TEST(FileInsertion, BackupFirstAndFailures) {
  ScratchDir dir;
  dir.Write("t.txt", "body\r\n");
  dir.Write("t.bak", "stale");
  EXPECT_TRUE(InsertIntoFileA(dir.UPath("t.txt"), u"head ", true, 1));
  EXPECT_EQ(dir.Read("t.bak"), "body\r\n");
  EXPECT_EQ(dir.Read("t.txt"), "head body\r\n");

  // A backup that cannot be made stops the insertion.
  ASSERT_EQ(::mkdir(dir.Path("u.bak").c_str(), 0777), 0);
  dir.Write("u.txt", "keep\r\n");
  EXPECT_FALSE(InsertIntoFileA(dir.UPath("u.txt"), u"x", true, 1));
  EXPECT_EQ(dir.Read("u.txt"), "keep\r\n");

  // A file that cannot be read raises; a FIFO neither hangs nor is replaced.
  EXPECT_THROW(InsertIntoFileA(dir.UPath("missing.txt"), u"x", false, 1), zv::Exception);
  ASSERT_TRUE(zv::testing::MakeFifo(dir.Path("pipe")));
  const std::string pipe = dir.Path("pipe");
  EXPECT_EQ(zv::testing::RunWithin(5, [&] { InsertIntoFileW(Utf8ToUtf16(pipe), u"x", false, 1); }),
            zv::testing::Outcome::kThrew);
  EXPECT_TRUE(zv::testing::IsFifo(pipe));
}

}  // namespace
}  // namespace zv

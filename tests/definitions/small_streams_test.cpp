/*
 * Checks how the streamable string list and the section-starts list write themselves, read
 * themselves back, and stop on truncated or oversized input. Expected bytes are built from Le32
 * counts and Counted strings, loaded into memory streams with Fill, and compared with StreamBytes
 * of what the lists wrote. The section list is also saved to and read from files that carry a
 * results header.
 */
#include "runtime/definitions/small_streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/streams.h"
#include "tests/support/byte_fixtures.h"
#include "platform/utf16.h"
#include "tests/support/scratch_dir.h"

namespace zv {
namespace {

using platform::TMemoryStream;
using testing::RecordBytes;
using testing::StreamBytes;
using testing::Fill;
using testing::Le32;
using zv::testing::ScratchDir;

// A 32-bit length in UTF-16 units, then the units as they sit in memory, which matches the written
// form on a little-endian machine.
std::string Counted(std::u16string_view s) {
  return Le32(static_cast<int32_t>(s.size())) +
         std::string(reinterpret_cast<const char*>(s.data()), s.size() * 2);
}

TEST(StreamableStringList, WritesANegatedCountAndCountedStrings) {
  TMyStreamableStringlist list;
  list.Add(u"one");
  list.Add(u"twö");
  list.Add(u"");
  TMemoryStream out;
  ASSERT_TRUE(list.SaveToStream(out));
  const std::string bytes = StreamBytes(out);
  // A negative count marks wide strings: three entries give -3, whose little-endian bytes are FD
  // FF FF FF.
  EXPECT_EQ(bytes, Le32(-3) + Counted(u"one") + Counted(u"twö") + Counted(u""));
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFD\xFF\xFF\xFF", 4));

  TMyStreamableStringlist back;
  // The stale entry must be gone after reading, so reading replaces the list's contents rather
  // than appending to them.
  back.Add(u"stale");
  out.SetPosition(0);
  ASSERT_TRUE(back.ReadFromStream(out));
  ASSERT_EQ(back.Count(), 3);
  EXPECT_EQ(back[1], u"twö");

  TMyStreamableStringlist empty;
  TMemoryStream out2;
  ASSERT_TRUE(empty.SaveToStream(out2));
  EXPECT_EQ(StreamBytes(out2), Le32(0));
}

TEST(StreamableStringList, PositiveCountsReadShortAnsiStrings) {
  TMemoryStream in;
  // A positive count means each string is one length byte followed by that many single-byte
  // characters; byte E9 must come back as é.
  Fill(in, Le32(2) + std::string("\x04" "caf\xE9", 5) + std::string("\x02" "ok", 3));
  TMyStreamableStringlist list;
  ASSERT_TRUE(list.ReadFromStream(in));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], u"café");
}

TEST(StreamableStringList, DamagedStreamsStopAtTheFirstFailure) {
  struct Case {
    const char* name;
    std::string bytes;
    // kept is how many entries must remain: strings read before the failure stay, and nothing
    // after it is added.
    int kept;
  } const kCases[] = {
      {"empty", "", 0},
      {"two billion wide strings, one present", Le32(-2000000000) + Counted(u"a"), 1},
      {"most negative count", Le32(INT32_MIN) + Counted(u"a"), 1},
      {"two billion short strings", Le32(2000000000) + std::string("\x01x", 2), 1},
      {"string cut short", Le32(-2) + Counted(u"ab") + Le32(5) + std::string("x\0", 2), 1},
      {"negative string length", Le32(-1) + Le32(-7), 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TMemoryStream in;
    Fill(in, c.bytes);
    TMyStreamableStringlist list;
    EXPECT_FALSE(list.ReadFromStream(in));
    EXPECT_EQ(list.Count(), c.kept);
  }
}

TEST(SectionStarts, StreamRoundTripAndDamagedStreams) {
  TSectionStartsList list;
  list.AddSection(0, u"<chapter 1>");
  list.AddSection(5120, u"<chapter 2>");
  TMemoryStream out;
  ASSERT_TRUE(list.SaveToStream(out));
  EXPECT_EQ(StreamBytes(out), Le32(2) + Le32(0) + Counted(u"<chapter 1>") + Le32(5120) +
                               Counted(u"<chapter 2>"));
  out.SetPosition(0);
  TSectionStartsList back;
  ASSERT_TRUE(back.ReadFromStream(out));
  EXPECT_EQ(back.GetASection(1).start_byte_position, 5120);
  EXPECT_EQ(back.GetASection(1).w, u"<chapter 2>");
  // Indexes out of range answer position -1 and an empty name instead of failing.
  EXPECT_EQ(back.GetASection(2).start_byte_position, -1);
  EXPECT_EQ(back.GetASection(-1).w, u"");

  const std::string full = StreamBytes(out);
  // The cuts fall inside the count (2), the first position (6), the first string's length (10) and
  // the last character.
  for (size_t cut : {size_t{2}, size_t{6}, size_t{10}, full.size() - 1}) {
    SCOPED_TRACE(cut);
    TMemoryStream in;
    Fill(in, full.substr(0, cut));
    TSectionStartsList partial;
    EXPECT_FALSE(partial.ReadFromStream(in));
    EXPECT_LE(partial.Count(), 1);  // nothing appended after the data ran out
  }
  TMemoryStream huge;
  // A count of two billion with one section present fails after reading that one section.
  Fill(huge, Le32(2000000000) + Le32(1) + Counted(u"s"));
  TSectionStartsList h;
  EXPECT_FALSE(h.ReadFromStream(huge));
  EXPECT_EQ(h.Count(), 1);
}

TEST(SectionStarts, FileCarriesAResultsHeaderAndRejectsAnother) {
  ScratchDir dir;
  TSectionStartsList list;
  list.AddSection(10, u"<s>");
  ASSERT_TRUE(list.SaveToFile(dir.UPath("a.sec")));
  // The 57-byte results header, then the count, the position, the string length and three UTF-16
  // units.
  EXPECT_EQ(dir.Read("a.sec").size(), 57u + 4 + 4 + 4 + 6);
  TSectionStartsList back;
  ASSERT_TRUE(back.ReadFromFile(dir.UPath("a.sec")));
  EXPECT_EQ(back.GetASection(0).w, u"<s>");

  std::string damaged = dir.Read("a.sec");
  damaged[20] ^= 0x20;  // the header's text no longer names the sections list
  dir.Write("b.sec", damaged);
  TSectionStartsList rejected;
  EXPECT_FALSE(rejected.ReadFromFile(dir.UPath("b.sec")));
  EXPECT_FALSE(rejected.ReadFromFile(dir.UPath("missing.sec")));
  EXPECT_FALSE(list.SaveToFile(dir.UPath("no/such/folder/x.sec")));
}

TEST(SectionStarts, SectionHoldingAPosition) {
  TSectionStartsList list;
  list.AddSection(0, u"A");
  list.AddSection(100, u"B");
  list.AddSection(250, u"C");
  // A position belongs to the last section starting at or before it: 99 is still in A because B
  // starts at 100. Searching from section 2, 120 lies before C's 250 and gives -1, as does a
  // negative position.
  struct Case {
    int from;
    int32_t pos;
    int number;
  } const kCases[] = {{0, 0, 0}, {0, 99, 0}, {0, 100, 1}, {0, 9999, 2}, {2, 120, -1}, {1, -5, -1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pos);
    EXPECT_EQ(list.SectionFromBytePosition(c.from, c.pos).section_number, c.number);
  }
  EXPECT_EQ(list.SectionFromBytePosition(0, 120).section, u"B");
}

}  // namespace
}  // namespace zv

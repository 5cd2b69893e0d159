/*
 * Tests reading and writing extra font ranges. A list read at version 19 from records of the old
 * 28-byte layout is written back at version 20 as 8 bytes ahead of 72-byte records, which also
 * sets the list's version to 3. Damaged streams must throw without the list growing to the stored
 * count. Queries find ranges by exact start or by overlap with a span. Old records carrying
 * italics, or a record set with a bold highlight, turn insert_space_between_words on, while ranges
 * added with no typefaces leave it off.
 */
#include "runtime/definitions/extra_font_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/streams.h"
#include "tests/support/byte_fixtures.h"

namespace zv {
namespace {

using platform::TMemoryStream;
using testing::RecordBytes;
using testing::StreamBytes;
using testing::Fill;
using testing::Le32;

// Builds a zeroed record with only the character range and the applies_to kind set; an off value
// of -1 marks an open end.
TExtraFontRec Range(int32_t on, int32_t off, uint8_t applies_to = efc_tag) {
  TExtraFontRec r;
  std::memset(&r, 0, sizeof r);
  r.basics.switch_on_at_char = on;
  r.basics.switch_off_at_char = off;
  r.applies_to = applies_to;
  return r;
}

// A 28-byte record of the old layout.
std::string OldRecord(int32_t on, int32_t off, uint8_t typefaces) {
  // The old layout is on, off, the text colour 0xFF, three further 32-bit values, the typeface
  // byte and three zero bytes, 28 in all.
  std::string b = Le32(on) + Le32(off) + Le32(0xFF) + Le32(0) + Le32(0xFFFFFF) + Le32(0);
  b += static_cast<char>(typefaces);
  b += std::string(3, '\0');
  return b;
}

TEST(ExtraFontList, OldStreamIsReadAndWrittenBackInTheCurrentLayout) {
  TMemoryStream in;
  const std::string old =
      Le32(2) + OldRecord(3, 9, TypefaceBit(tf_italics)) + OldRecord(12, 20, 0);
  in.WriteBuffer(old.data(), static_cast<int64_t>(old.size()));
  in.SetPosition(0);
  TExtraFontList list;
  // Version 19 selects the old layout, and the whole stream, count included, must be consumed.
  ASSERT_TRUE(list.XReadFromStream(in, 19));
  EXPECT_EQ(in.Position(), static_cast<int64_t>(old.size()));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetEFVersion(), 0);
  // The single old typeface byte fills both default_typeface and highlight_typeface.
  EXPECT_EQ(list.GetAFontFrec(0).default_typeface, TypefaceBit(tf_italics));
  EXPECT_EQ(list.GetAFontFrec(0).highlight_typeface, TypefaceBit(tf_italics));
  EXPECT_EQ(list.GetAFontFrec(0).basics.colour_rec[tct_text], 0xFFu);
  EXPECT_TRUE(list.insert_space_between_words);

  TMemoryStream out;
  ASSERT_TRUE(list.XSaveToStream(out, 20));
  EXPECT_EQ(out.Size(), 8 + 2 * 72);
  EXPECT_EQ(list.GetEFVersion(), 3);
  out.SetPosition(0);
  TExtraFontList back;
  ASSERT_TRUE(back.XReadFromStream(out, 20));
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.GetAFontFrec(1).basics.switch_off_at_char, 20);
  EXPECT_EQ(back.GetEFVersion(), 3);
}

// A count of 2000000000, a negative count at version 20 and streams shorter than their records
// must all throw, and the list may hold at most one record afterwards.
TEST(ExtraFontList, DamagedStreamsRaiseWithoutSizingByTheCount) {
  for (const std::string& bytes :
       {Le32(2000000000) + Le32(3) + std::string(72, '\0'), Le32(-5) + Le32(3),
        Le32(1) + Le32(3) + std::string(71, '\0'), std::string("\x01\x00", 2)}) {
    TMemoryStream in;
    in.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    in.SetPosition(0);
    TExtraFontList list;
    EXPECT_THROW(list.XReadFromStream(in, 20), std::exception);
    EXPECT_LE(list.Count(), 1);
  }
  // Before version 20 a negative count reads nothing.
  TMemoryStream in;
  const std::string neg = Le32(-3);
  in.WriteBuffer(neg.data(), 4);
  in.SetPosition(0);
  TExtraFontList list;
  EXPECT_TRUE(list.XReadFromStream(in, 19));
  EXPECT_EQ(list.Count(), 0);
}

TEST(ExtraFontList, QueriesAndSorting) {
  TExtraFontList list;
  list.AddOne(Range(40, 45));
  list.AddOne(Range(10, -1));
  list.AddOne(Range(25, 30, efc_sort2));
  list.AddOne(Range(10, 12));
  EXPECT_FALSE(list.insert_space_between_words);
  // IndexOfStart wants an exact start, so 26 finds nothing.
  EXPECT_EQ(list.IndexOfStart(25), 2);
  EXPECT_EQ(list.IndexOfStart(26), -1);
  // IndexOfStartAndEnd gives the first range overlapping the span, and an open end counts as
  // reaching past it.
  EXPECT_EQ(list.IndexOfStartAndEnd(5, 11), 1);   // open end
  EXPECT_EQ(list.IndexOfStartAndEnd(20, 44), 2);  // 40..45 ends outside
  EXPECT_EQ(list.IndexOfStartAndEnd(50, 60), -1);

  list.SortOnStartpoints();
  std::vector<int32_t> starts;
  for (int i = 0; i < list.Count(); ++i) starts.push_back(list.GetAFontFrec(i).basics.switch_on_at_char);
  EXPECT_EQ(starts, (std::vector<int32_t>{10, 10, 25, 40}));
  EXPECT_EQ(list.IndexOfStart(12), -1);  // sorted: stops at 25

  // An out-of-range index reads as a zeroed record rather than throwing.
  EXPECT_EQ(list.GetAFontFrec(99).basics.switch_on_at_char, 0);
  list.SetAFontFrec(99, Range(1, 2));  // ignored
  TExtraFontRec bold = Range(1, 2);
  bold.highlight_typeface = TypefaceBit(tf_bold);
  list.SetAFontFrec(0, bold);
  EXPECT_TRUE(list.insert_space_between_words);
  // Delete(0) removes one record and Delete(-1) does nothing, leaving three.
  list.Delete(0);
  list.Delete(-1);
  EXPECT_EQ(list.Count(), 3);
}

}  // namespace
}  // namespace zv

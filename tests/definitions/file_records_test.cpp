/*
 * Tests the readers and writers for chosen-file records, extra statistics, grid headings and
 * text-selection conditions, feeding hand-laid little-endian bytes through memory streams. The
 * chosen-file and extra-stats readers tell old from current layouts from the leading bytes, widen
 * old fields and leave the stream just past the record. Truncated input makes them answer false.
 * Pointer and in-memory text slots are never taken from the bytes and are written back as zero.
 * The last tests cover small string, typeface, DOS date-time and statistics helpers.
 */
#include "runtime/definitions/file_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/streams.h"
#include "tests/support/byte_fixtures.h"
#include "platform/utf16.h"
#include "runtime/dates/julian_dates.h"

namespace zv {
namespace {

using platform::TMemoryStream;
using testing::RecordBytes;
using testing::StreamBytes;
using testing::Fill;
using testing::Le32;

std::string Utf8(const UnicodeString& s) { return Utf16ToUtf8(s); }

// A negative first value marks the current 64-byte layout, and -1 reads back as folder 0. Writing
// must reproduce the same bytes except the pointer slot at offset 60, which is written as zero.
TEST(ChosenFileRecord, CurrentLayoutRoundTripsAndStoresTheFolderNegated) {
  RecordBytes r(64);
  r.Put<int32_t>(0, -1);  // folder 0
  r.Put<int32_t>(4, 3);
  r.Put<double>(8, 45000.25);
  r.Put<int64_t>(16, int64_t{5} << 32);  // a size beyond 32 bits
  r.Put<int32_t>(24, 1234);
  r.Put<uint8_t>(28, 1);
  r.Put<uint8_t>(32, cf_unwanted);
  r.Put<uint8_t>(33, 0x24);
  r.Put<int32_t>(36, 7);
  r.Put<double>(40, 4000000.5);
  r.Put<int32_t>(48, 99);
  r.Put<uint32_t>(60, 0xDEADBEEF);  // a pointer's place: meaningless, never read
  TMemoryStream in;
  Fill(in, r.b);
  TChosenFile_BaseRec rec;
  ASSERT_TRUE(TChosenFileRecFromStream(in, rec));
  EXPECT_EQ(in.Position(), 64);
  EXPECT_EQ(rec.FolderData, 0);
  EXPECT_EQ(rec.Size, int64_t{5} << 32);
  EXPECT_EQ(rec.Wanted, cf_unwanted);
  EXPECT_EQ(rec.TextualDateAndTime, 4000000.5);
  EXPECT_EQ(rec.hits, 99);
  // jump_to is never taken from the stream, so it is null however its slot is filled.
  EXPECT_EQ(rec.jump_to, nullptr);

  TMemoryStream out;
  TChosenFileRecToStream(out, rec);
  RecordBytes expected = r;
  expected.Put<uint32_t>(60, 0);
  EXPECT_EQ(StreamBytes(out), expected.b);
}

// A positive first value selects the oldest, 49-byte layout. It holds the folder, a 16-bit zip
// number, a 32-bit size widened with its sign, and a platform date-time that the reader turns into
// a Julian number.
TEST(ChosenFileRecord, OldestLayoutIsWidenedAndGetsAJulianDate) {
  RecordBytes r(49 + 4);
  r.Put<int32_t>(0, 12);
  r.Put<int16_t>(4, -2);
  const double date = platform::EncodeDate(2001, 9, 11) + 0.5;
  r.Put<double>(6, date);
  r.Put<int32_t>(14, -5);  // widened with its sign
  r.Put<int32_t>(18, 800);
  r.Put<uint8_t>(23, cf_wanted);
  r.Put<uint8_t>(24, 0x02);
  r.Put<int32_t>(49, 0x55555555);  // what follows the record
  TMemoryStream in;
  Fill(in, r.b);
  TChosenFile_BaseRec rec;
  ASSERT_TRUE(TChosenFileRecFromStream(in, rec));
  // The reader stops at 49 and leaves the four following bytes unread.
  EXPECT_EQ(in.Position(), 49);
  EXPECT_EQ(rec.FolderData, 12);
  EXPECT_EQ(rec.Zip_Num, -2);
  EXPECT_EQ(rec.Size, -5);
  EXPECT_EQ(rec.Words, 800);
  EXPECT_EQ(rec.KindOfFile, 0x02);
  // 11 Sep 6501 in the shifted calendar: Julian day 4095754.5.
  EXPECT_EQ(rec.TextualDateAndTime, DateTimeToJulianAddingConst(date));
  EXPECT_EQ(rec.TextualDateAndTime, 4095754.5);
}

// Lengths below 49 are read as the old layout and 63 bytes as the current one, since only n >= 49
// gets the negative marker; every prefix is too short, and the reader answers false.
TEST(ChosenFileRecord, TruncatedStreamsAnswerFalse) {
  for (size_t n : {0, 3, 48, 63}) {
    SCOPED_TRACE(n);
    RecordBytes r(64);
    r.Put<int32_t>(0, n >= 49 ? -3 : 4);
    TMemoryStream in;
    Fill(in, r.b.substr(0, n));
    TChosenFile_BaseRec rec;
    EXPECT_FALSE(TChosenFileRecFromStream(in, rec));
  }
}

// The old 16-byte layout holds 32-bit fields, so -10 is kept as a signed total. The current
// 40-byte layout holds a 64-bit total, so 1 << 40 survives, and 30 of its bytes answer false.
TEST(ExtraStatsRecord, OldAndCurrentLayouts) {
  RecordBytes old(16);
  old.Put<int32_t>(0, -10);
  old.Put<int32_t>(4, 2);
  old.Put<int32_t>(8, 1);
  TMemoryStream in;
  Fill(in, old.b);
  TFileInfoExtraStatsRec rec;
  ASSERT_TRUE(ExtraStatsRecFromStream(in, rec));
  EXPECT_EQ(rec.total_bytes, -10);
  EXPECT_EQ(rec.zips_added, 2);
  EXPECT_EQ(in.Position(), 16);

  RecordBytes cur(40);
  cur.Put<int64_t>(0, int64_t{1} << 40);
  cur.Put<int32_t>(8, 4);
  cur.Put<int32_t>(12, 2);  // the fourth 32-bit value of the first 16 bytes is 2
  TMemoryStream in2;
  Fill(in2, cur.b);
  ASSERT_TRUE(ExtraStatsRecFromStream(in2, rec));
  EXPECT_EQ(rec.total_bytes, int64_t{1} << 40);
  EXPECT_EQ(in2.Position(), 40);
  TMemoryStream in3;
  Fill(in3, cur.b.substr(0, 30));
  EXPECT_FALSE(ExtraStatsRecFromStream(in3, rec));
}

// Layout 0 reads 40 bytes and layout 1 reads 60. Both take alignment, minimum, visibility, width
// and localization number from the same offsets, drop the text colour and set span to 101. Only
// layout 1 carries the total and standard-deviation values.
TEST(GridHeadings, OldLayoutsConvertAndCurrentRoundTrips) {
  RecordBytes old(60);
  old.Put<uint8_t>(0, right_aligned);
  old.Put<float>(3, 1.5f);
  old.Put<uint8_t>(7, 2);
  old.Put<uint32_t>(8, 0x123456);  // TextColour: not carried over
  old.Put<uint8_t>(19, 1);         // visible
  old.Put<int16_t>(22, 120);
  old.Put<int32_t>(36, 77);
  old.Put<float>(40, 10.0f);
  old.Put<float>(56, 50.0f);
  for (int layout : {0, 1}) {
    SCOPED_TRACE(layout);
    TMemoryStream in;
    Fill(in, old.b);
    bool ok = false;
    const grid_head_type32 h = ReadOldGridHeadings(in, layout, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(in.Position(), layout == 0 ? 40 : 60);
    EXPECT_EQ(h.alignment, right_aligned);
    EXPECT_EQ(h.minimum, 1.5f);
    EXPECT_EQ(h.heading_visible, 1);
    EXPECT_EQ(h.pixel_width96, 120);
    EXPECT_EQ(h.localization_number, 77);
    EXPECT_EQ(h.vestigial_TextColour, 0u);
    EXPECT_EQ(h.span, 101);
    EXPECT_EQ(h.column_data[gc_total], layout == 0 ? 0.0f : 10.0f);
    EXPECT_EQ(h.column_data[gc_sd], layout == 0 ? 0.0f : 50.0f);
  }
  TMemoryStream empty;
  bool ok = true;
  // An empty stream sets ok to false.
  ReadOldGridHeadings(empty, 1, ok);
  EXPECT_FALSE(ok);

  // The current 204-byte heading is copied as it is, so a visibility byte of 200 is not
  // normalised.
  RecordBytes cur(204);
  cur.Put<uint8_t>(2, tanto_faz);
  cur.Put<uint8_t>(23, 0xC8);  // a boolean stored as 200 stays 200
  cur.Put<float>(44 + 4 * 16, 3.25f);
  cur.Put<uint8_t>(116, 5);
  cur.Put<uint32_t>(136, 0xABCDEF);
  cur.Put<uint32_t>(196, 0x11111111);  // in-memory texts' places
  TMemoryStream in;
  Fill(in, cur.b);
  grid_head_type32 h;
  ASSERT_TRUE(ReadGridHeading(in, h));
  EXPECT_EQ(h.heading_visible, 0xC8);
  EXPECT_EQ(h.column_data[gc_12], 3.25f);
  // hint is not read from the bytes, so it stays empty, and its slot at 196 is written back as
  // zero.
  EXPECT_TRUE(h.hint.empty());
  TMemoryStream out;
  WriteGridHeading(out, h);
  cur.Put<uint32_t>(196, 0);
  EXPECT_EQ(StreamBytes(out), cur.b);
}

// Each number maps to one kind for the whole text and one for within it; 0 maps to the same kinds
// as 2.
TEST(SelectionConditions, NumbersToKindsAndRecordToText) {
  struct Case {
    int n;
    text_select_type at_all, within;
  } const kCases[] = {
      {1, incluir_and, excluir_and},  {2, incluir_or, excluir_or},   {4, incluir_and, excluir_or},
      {10, incluir_and, excluir_or},  {13, excluir_and, excluir_and}, {14, excluir_or, excluir_or},
      {15, excluir_or, incluir_and},  {16, excluir_or, incluir_or},  {0, incluir_or, excluir_or},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(SelectAtAllTypeFromNumber(c.n), c.at_all);
    EXPECT_EQ(SelectWithinTypeFromNumber(c.n), c.within);
  }
  // The text is split at its wildcard into start, wildcard and end parts, so <S*> gives <S, * and
  // >, with length_of_seek 2 for the start part and the wildcard flagged.
  const TSelectTextFile_RecW rec = StringToTSelectTextFile_RecW(u"<S*>");
  EXPECT_EQ(Utf8(FixedWideToString(&rec.seekStart, 81)), "<S");
  EXPECT_EQ(FixedWideToString(&rec.seek_wilds, 81).size(), 1u);
  EXPECT_EQ(Utf8(FixedWideToString(&rec.seekEnd, 81)), ">");
  EXPECT_EQ(rec.contains_wildcard, 1);
  EXPECT_EQ(rec.length_of_seek, 2);
  EXPECT_EQ(rec.ato_necessario, incluir_and);
  EXPECT_EQ(Utf8(TSelectTextFile_RecWToString(rec)), "<S*>");
  // A quoted wildcard stands for itself; a long text is cut to 80 characters per part.
  const TSelectTextFile_RecW plain = StringToTSelectTextFile_RecW(u"\"*\"" + UnicodeString(100, u'x'));
  EXPECT_EQ(plain.contains_wildcard, 0);
  EXPECT_EQ(plain.length_of_seek, 80);
  EXPECT_EQ(FixedWideToString(&plain.seekStart, 81), u"*" + UnicodeString(79, u'x'));
  // An empty text gives a seek length of zero.
  const TSelectTextFile_RecW empty = StringToTSelectTextFile_RecW(u"");
  EXPECT_EQ(empty.length_of_seek, 0);
}

TEST(SmallRoutines, Table) {
  // 5 against 3, 5, 8 gives 2, while 9, past the last value, and an empty list give -1.
  EXPECT_EQ(CorrectDivision(5, std::vector<int64_t>{3, 5, 8}), 2);
  EXPECT_EQ(CorrectDivision(9, std::vector<int64_t>{3, 5, 8}), -1);
  EXPECT_EQ(CorrectDivision(0, {}), -1);
  const bool flags[] = {false, true, false, true, false};
  EXPECT_EQ(FirstChosenInArrayOfBoolean(flags), 1);
  EXPECT_EQ(LastChosenInArrayOfBoolean(flags), 3);
  // An empty array gives 0 as the last chosen index.
  EXPECT_EQ(LastChosenInArrayOfBoolean({}), 0);
  // MaxCardinal compares unsigned values, so 0xFFFFFFFF is the larger.
  EXPECT_EQ(MaxCardinal(0xFFFFFFFFu, 1), 0xFFFFFFFFu);

  struct TextCase {
    const char16_t* in;
    const char* out;
  };
  for (const auto& c : std::initializer_list<TextCase>{
           {u"abcabc", "cc"}, {u"aabbcc", "cc"}, {u"abcab", "c"}, {u"", ""}}) {
    SCOPED_TRACE(Utf8(c.in));
    // Removing "ab" from "aabbcc" leaves "abcc", whose new "ab" goes too.
    EXPECT_EQ(Utf8(SubStrClearedFromString(u"ab", c.in)), c.out);
  }
  // An empty pattern leaves the text unchanged.
  EXPECT_EQ(Utf8(SubStrClearedFromString(u"", u"keep me")), "keep me");
  EXPECT_EQ(Utf8(ChrClearedFromString(u'-', u"a-b--c")), "abc");
  EXPECT_EQ(Utf8(CutOutsideQuotes(u"\"quoted\"")), "quoted");
  EXPECT_EQ(Utf8(CutOutsideQuotes(u"\"")), "\"");
  // CorrectedPathname trims spaces, turns C:data into C:/data and puts a slash after a bare drive.
  EXPECT_EQ(Utf8(CorrectedPathname(u" C:data ")), "C:/data");
  EXPECT_EQ(Utf8(CorrectedPathname(u"C:")), "C:/");
  EXPECT_EQ(Utf8(CorrectedPathname(u" /home/corpus ")), "/home/corpus");
  // A letter after any non-letter, an apostrophe or hyphen included, is capitalised, and accented
  // letters are handled too.
  EXPECT_EQ(Utf8(TitleCasedString(u"the OLD man's boat-house")), "The Old Man'S Boat-House");
  EXPECT_EQ(Utf8(TitleCasedString(u"ébène à")), "Ébène À");
  EXPECT_EQ(Utf8(Type_Mode_Str(setting_categories)), "Set");
  // Typefaces are bit flags: toggling italics into a set holding bold gives 0x03, toggling bold
  // out of it gives 0, and strikeout is 0x08.
  EXPECT_EQ(ToggledTypeface(tf_italics, TypefaceBit(tf_bold)), 0x03);
  EXPECT_EQ(ToggledTypeface(tf_bold, TypefaceBit(tf_bold)), 0x00);
  Ttypeface_Set set = 0;
  IncludeOrExcludeATypeface(tf_strikeout, set, true);
  EXPECT_EQ(set, 0x08);
  IncludeOrExcludeATypeface(tf_strikeout, set, false);
  EXPECT_EQ(set, 0x00);
  uint32_t a = 0x80000005, b = 7;
  // After the swap b holds 0x80000005: its top bit marks a text end and stripping that bit leaves
  // 5, while a, now 7, carries no marker.
  ExchangeTwoTTypeRecs(a, b);
  EXPECT_TRUE(TypeRecIsTextEnd(b));
  EXPECT_EQ(TypeRecWithoutTextMarker(b), 5u);
  EXPECT_TRUE(TypeRecIsUnmarked(a));
}

TEST(SmallRoutines, DosDateTimes) {
  // 2026-12-12 13:45:30 as DOS date and time.
  const uint16_t date = static_cast<uint16_t>(((2026 - 1980) << 9) | (12 << 5) | 12);
  // DOS dates keep years from 1980 in the top seven bits with month and day below; times keep
  // hours, minutes and seconds halved, so 15 stands for 30 seconds.
  const uint16_t time = static_cast<uint16_t>((13 << 11) | (45 << 5) | 15);
  EXPECT_DOUBLE_EQ(LastModTimeAndDateToDateTime(time, date),
                   platform::EncodeDate(2026, 12, 12) + platform::EncodeTime(13, 45, 30, 0));
  // An invalid field, such as month 0, hour 31 or 30 February, gives 25569.0 instead of a real
  // date.
  EXPECT_EQ(LastModTimeAndDateToDateTime(0, 0), 25569.0);         // month 0
  EXPECT_EQ(LastModTimeAndDateToDateTime(0xFFFF, date), 25569.0);  // hour 31
  EXPECT_EQ(LastModTimeAndDateToDateTime(0, (44 << 9) | (2 << 5) | 30), 25569.0);  // 30 Feb
}

TEST(TextStats, ChunksAddUp) {
  // Clearing first makes the global sums start from zero, so two chunks of 10 words give 20.
  ClearGlobalOneTextStats();
  TSearchStatsRec s = {};
  s.number[word_stats] = 10;
  s.out_of[section_stats] = 2;
  CopyAChunkTextStats(s);
  CopyAChunkTextStats(s);
  EXPECT_EQ(GlobalOneFilesStats.number[word_stats], 20);
  EXPECT_EQ(GlobalOneFilesStats.out_of[section_stats], 4);
  one_text_stats_rec_old old;
  std::memset(&old.base, 0, sizeof old.base);
  old.base.word_lengths[50] = 3;
  old.filename = u"x.txt";
  TOne_text_stats_rec rec;
  rec.filename = u"kept";
  // OneTextStatsRecFromOld copies the base statistics but keeps the target's own filename.
  OneTextStatsRecFromOld(old, rec);
  EXPECT_EQ(rec.base.word_lengths[50], 3);
  EXPECT_EQ(Utf8(rec.filename), "kept");
}

}  // namespace
}  // namespace zv

/*
 * Checks reading, writing and converting the fixed-size text settings and language records.
 * RecordBytes fixtures place values at byte offsets in three layouts: the current 3028-byte
 * layout, the older 2500-byte layout with its 632-byte language record, and a first 32-bit layout.
 * ReadInTextSettings and Readfixed_lang_details_rec must choose the layout from the version and
 * the record's own bytes, convert older ones, and refuse short input. Further tests cover
 * ignore-tag pairs, bounded copies into fixed wide buffers and the standard colour sets.
 */
#include "runtime/definitions/text_settings_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/streams.h"
#include "tests/support/byte_fixtures.h"
#include "platform/utf16.h"

namespace zv {
namespace {

using platform::TMemoryStream;
using testing::RecordBytes;
using testing::StreamBytes;
using testing::Fill;
using testing::Le32;

std::string Utf8(const UnicodeString& s) { return Utf16ToUtf8(s); }

// A current-layout text settings record with a value in every area that matters.
RecordBytes CurrentTextSettings() {
  // The first 1040 bytes are the language record. After it come the tag treatment, the SGML flag,
  // ignore-tag pairs at 1048, the 204-byte standard markers from 1072, and max_texts at 2704.
  RecordBytes r(3028);
  r.U8(0, 1);          // allow_middles_at_right
  r.U8(1, 0x7F);       // a boolean stored as 0x7F must come back as 0x7F
  r.U8(2, 1);          // is_32_version
  r.U32(4, 0x041F);    // Turkish
  r.U8(43, 3);         // lang_a_preferida
  r.U16(46, 1254);
  r.U16(48, 857);
  r.Wide(50, u"'-");
  r.U8(330, 162);      // charset
  r.U8(331, 11);       // size
  r.Wide(332, u"Arial Unicode MS");
  r.U32(536, -7);
  r.U32(544, 0x112233);  // text
  r.U32(548, 0xFFFFFF);
  r.U32(552, 0xFFFFFF);  // background
  r.U32(556, 0x660000);
  r.U32(560, 42);
  r.Wide(936, u"Türkçe");
  r.U8(1040, 2);       // wltt_list_tags_only
  r.U8(1041, 1);
  r.U8(1045, 1);       // using_SGML
  r.U16(1048, u'<');   // pair 0 opens ...
  r.U16(1048 + 12, u'>');  // ... and closes at unit 6
  r.Wide(1072 + 1 * 204, u"auto");  // sentence end
  r.Wide(1072 + 2 * 204, u"<p>");
  r.U32(2704, 500);
  return r;
}

TEST(TextSettingsRecords, CurrentLayoutReadsEveryFieldAndWritesBackIdentical) {
  const RecordBytes fixture = CurrentTextSettings();
  // Versions 6, 7 and 18 must all read this layout the same way.
  for (int version : {6, 7, 18}) {
    SCOPED_TRACE(version);
    TMemoryStream in;
    Fill(in, fixture.b);
    textsett_rec32 rec;
    ASSERT_TRUE(ReadInTextSettings(in, rec, version));
    const fixed_lang_details_rec32& lang = rec.language_info;
    EXPECT_EQ(lang.allow_middles_at_left, 0x7F);
    EXPECT_EQ(lang.lcid, 0x041Fu);
    EXPECT_EQ(lang.preference, lang_a_preferida);
    EXPECT_EQ(lang.win_codepage, 1254);
    EXPECT_EQ(Utf8(FixedWideToString(&lang.allowable_middle_letters, 11)), "'-");
    EXPECT_EQ(Utf8(FixedWideToString(&lang.new_win_font.fontname, 101)), "Arial Unicode MS");
    EXPECT_EQ(lang.cores[tct_text], 0x112233u);
    EXPECT_EQ(lang.custom_sort_string_number, -7);
    EXPECT_EQ(lang.language_number, 42);
    EXPECT_EQ(Utf8(FixedWideToString(&lang.nome, 51)), "Türkçe");
    EXPECT_EQ(rec.tag_treatment, wltt_list_tags_only);
    EXPECT_EQ(rec.using_SGML, 1);
    EXPECT_EQ(Utf8(IgnoreTag_TypeToString(rec.ignore_tags)), "<*>");
    EXPECT_EQ(rec.standard_markers[1].auto_process, 1);
    EXPECT_EQ(Utf8(FixedWideToString(&rec.standard_markers[2].marker, 100)), "<p>");
    EXPECT_EQ(rec.max_texts, 500);

    TMemoryStream out;
    WriteTextSettings(out, rec);
    RecordBytes expected = fixture;
    // 1072 + 204 + 201 = 1477 is marker 1's flag byte. The fixture left it zero, so the written
    // record differs from the input at that byte alone.
    expected.U8(1072 + 204 + 201, 1);  // auto_process is derived from the marker on reading
    ASSERT_EQ(out.Size(), 3028);
    EXPECT_EQ(std::string(static_cast<const char*>(out.Memory()), 3028), expected.b);
  }
}

TEST(TextSettingsRecords, ShortReadsAnswerFalseWithoutOverrunning) {
  const RecordBytes fixture = CurrentTextSettings();
  for (int version : {5, 9, 18}) {
    // The fixture's byte 2 is 1, which selects the 1040-byte language record, so every cut is
    // short. Cuts 0 and 2 end before byte 2, 1039 ends inside the language record, and the rest
    // end inside the text settings.
    for (size_t cut : {size_t{0}, size_t{2}, size_t{1039}, size_t{1040}, size_t{2499}, size_t{3027}}) {
      SCOPED_TRACE(std::to_string(version) + "/" + std::to_string(cut));
      TMemoryStream in;
    Fill(in, fixture.b.substr(0, cut));
      textsett_rec32 rec;
      EXPECT_FALSE(ReadInTextSettings(in, rec, version));
      TMemoryStream lang_in;
    // Capped at 1039, so the language record on its own is always at least one byte short.
    Fill(lang_in, fixture.b.substr(0, std::min<size_t>(cut, 1039)));
      fixed_lang_details_rec32 lang;
      EXPECT_FALSE(Readfixed_lang_details_rec(lang_in, lang, version));
    }
  }
}

// The 16-bit generation: a 632-byte language record inside a 2500-byte text settings record.
RecordBytes OldTextSettings() {
  // Byte 2 stays zero, so version 9 reads this as the old layout. The language fields run to 632,
  // followed by tag treatment, the flags, ignore-tag pairs at 638 and the 204-byte markers from
  // 662.
  RecordBytes r(2500);
  r.U8(0, 1);
  r.U32(8, 0x0409);
  r.U8(12, 0);        // charset
  r.U8(13, 10);       // size
  r.Short(14, "Times New Roman");
  r.U8(47, 1);
  r.U8(49, 1);        // hyphen_breaks_word
  r.U16(50, 1252);
  r.U16(52, 437);
  std::memcpy(&r.b[75], "' -\x92", 4);  // apostrophe, blank, hyphen, right single quote
  r.Wide(86, u"XYZ");                    // never read by the converter
  r.Short(600, "English");
  r.U8(632, 1);       // tag_treatment
  r.U8(633, 1);       // must_use_Unicode
  r.U8(634, 1);       // spare3: dropped
  r.U8(635, 1);       // using_SGML
  r.U16(638, u'[');
  r.U16(638 + 12, u']');
  r.Wide(662 + 1 * 204, u"Auto");  // capital A: not automatic
  r.Wide(662 + 4 * 204, u"<h>");
  return r;
}

TEST(TextSettingsRecords, OldestLayoutIsConvertedWithStandardColours) {
  TMemoryStream in;
    Fill(in, OldTextSettings().b);
  textsett_rec32 rec;
  ASSERT_TRUE(ReadInTextSettings(in, rec, 9));
  EXPECT_EQ(in.Position(), 2500);
  const fixed_lang_details_rec32& lang = rec.language_info;
  EXPECT_EQ(lang.is_32_version, 0);
  EXPECT_EQ(lang.lcid, 0x0409u);
  EXPECT_EQ(lang.new_win_font.fontsize, 10);
  EXPECT_EQ(Utf8(FixedWideToString(&lang.new_win_font.fontname, 101)), "Times New Roman");
  // The expected middle letters hold no blank, and the byte 0x92 arrives as U+2019.
  EXPECT_EQ(Utf8(FixedWideToString(&lang.allowable_middle_letters, 11)), "'-\u2019");
  EXPECT_EQ(Utf8(FixedWideToString(&lang.nome, 51)), "English");
  EXPECT_EQ(lang.hyphen_breaks_word, 1);
  EXPECT_EQ(lang.dos_codepage, 437);
  // The old record holds no colours; the text and selected background match the standard set,
  // whose selected background is 0x660000 in the ColourSets test.
  EXPECT_EQ(lang.cores[tct_text], 0x000000u);
  EXPECT_EQ(lang.cores[tct_selected_background], 0x660000u);
  EXPECT_EQ(rec.tag_treatment, 1);
  EXPECT_EQ(rec.must_use_Unicode, 1);
  EXPECT_EQ(rec.RequirePrecomposedCharacters, 0);
  EXPECT_EQ(rec.using_SGML, 1);
  EXPECT_EQ(Utf8(IgnoreTag_TypeToString(rec.ignore_tags)), "[*]");
  // Marker matching is case-sensitive: "Auto" leaves the flag at 0, while "auto" sets it.
  EXPECT_EQ(rec.standard_markers[1].auto_process, 0);
  EXPECT_EQ(Utf8(FixedWideToString(&rec.standard_markers[4].marker, 100)), "<h>");
}

TEST(TextSettingsRecords, FirstThirtyTwoBitLayoutIsRecognisedUnderAnOldVersion) {
  // The 1040-byte layout (byte 2 set, bytes 73, 74, 84, 85 zero) then the current rest.
  RecordBytes r(3028);
  r.U8(2, 1);
  r.U32(4, 0x0407);
  r.U8(9, 9);
  r.Short(10, "Courier");
  r.Wide(50, u"'");
  r.Short(72, "");   // ANSI_lowers, length 0 so byte 73 stays zero
  r.Wide(936, u"Deutsch");
  r.U8(1045, 1);
  r.Wide(1072 + 204, u"auto");
  // Versions 5 and 9 still choose the 1040-byte language record here, and the read must consume
  // the full 3028 bytes.
  for (int version : {5, 9}) {
    SCOPED_TRACE(version);
    TMemoryStream in;
    Fill(in, r.b);
    textsett_rec32 rec;
    ASSERT_TRUE(ReadInTextSettings(in, rec, version));
    EXPECT_EQ(in.Position(), 3028);
    EXPECT_EQ(rec.language_info.lcid, 0x0407u);
    EXPECT_EQ(rec.language_info.is_32_version, 1);
    EXPECT_EQ(Utf8(FixedWideToString(&rec.language_info.new_win_font.fontname, 101)), "Courier");
    EXPECT_EQ(rec.language_info.new_win_font.fontsize, 9);
    EXPECT_EQ(Utf8(FixedWideToString(&rec.language_info.nome, 51)), "Deutsch");
    EXPECT_EQ(rec.language_info.old_win_font.fontsize_old, 0);  // not carried over
    EXPECT_EQ(rec.using_SGML, 1);
    EXPECT_EQ(rec.standard_markers[1].auto_process, 1);
    // Every colour byte in this fixture is zero, yet the background comes back white;
    // LanguageRecordAloneFollowsTheThirdByte shows that non-zero colours are kept.
    EXPECT_EQ(rec.language_info.cores[tct_background], 0xFFFFFFu);  // repaired
  }
}

TEST(TextSettingsRecords, OversizedLengthBytesAreClampedToTheirField) {
  RecordBytes r(632);
  r.U8(2, 0);
  // A length byte of 255 claims more than either field holds; the read must stay within 632 bytes
  // and clamp each string.
  r.Short(14, std::string(32, 'F'), 255);
  r.Short(600, std::string(31, 'n'), 255);  // the record's last field
  TMemoryStream in;
    Fill(in, r.b);
  fixed_lang_details_rec32 lang;
  ASSERT_TRUE(Readfixed_lang_details_rec(in, lang, 3));
  EXPECT_EQ(in.Position(), 632);
  EXPECT_EQ(FixedWideToString(&lang.nome, 51), UnicodeString(31, u'n'));
  // 29 name characters survive the copy of the first 32 bytes; the length byte says more.
  EXPECT_EQ(FixedWideToString(&lang.new_win_font.fontname, 101), UnicodeString(29, u'F'));
}

// Version 18 with byte 2 set reads the 1040-byte language record, and writing it back must
// reproduce the input exactly.
TEST(TextSettingsRecords, LanguageRecordAloneFollowsTheThirdByte) {
  RecordBytes cur(1040);
  cur.U8(2, 1);
  cur.U32(4, 0x0419);
  cur.U32(544, 0x0000FF);
  cur.U32(552, 0x00FF00);
  TMemoryStream in;
    Fill(in, cur.b);
  fixed_lang_details_rec32 lang;
  ASSERT_TRUE(Readfixed_lang_details_rec(in, lang, 18));
  EXPECT_EQ(lang.cores[tct_text], 0x0000FFu);  // visible colours are kept
  TMemoryStream out;
  Writefixed_lang_details_rec(out, lang);
  EXPECT_EQ(std::string(static_cast<const char*>(out.Memory()), 1040), cur.b);
}

TEST(IgnoreTags, TextToPairsAndBack) {
  // Pieces are split at commas, and each holds an opener and a closer around '*'. A lone character
  // serves as both, and "{}" pairs its two characters. A blank-padded '*' yields no pair, and only
  // six slots exist.
  struct Case {
    const char16_t* text;
    const char* pairs;
  } const kCases[] = {
      {u"<*>, [*]", "<*>,[*]"},
      {u"", ""},
      {u" * ", ""},
      {u"{}", "{*}"},
      {u"#", "#*#"},
      {u",<*>", ",*,,<*>"},  // a leading comma gives the comma as the first pair
      {u"<*>,", "<*>"},
      {u"a,b,c,d,e,f,g", "a*a,b*b,c*c,d*d,e*e,g*g"},  // the seventh piece overwrites slot 5
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Utf8(c.text));
    TIgnore_tag_type tags;
    // Prefilling with 0x55 shows that the conversion sets every byte: an empty result must equal
    // Global_Blank_ignoreTags byte for byte.
    std::memset(&tags, 0x55, sizeof tags);
    StringToIgnoreTag_Type(c.text, tags);
    EXPECT_EQ(Utf8(IgnoreTag_TypeToString(tags)), c.pairs);
    if (*c.pairs == 0) {
      EXPECT_EQ(std::memcmp(&tags, &Global_Blank_ignoreTags, sizeof tags), 0);
    }
  }
}

TEST(FixedBuffers, CopyAtMostTheRoomAndStopAtZero) {
  char16_t ten[11];
  // Copies at most ten characters and writes the terminating zero at index 10.
  StringToTenWidechar(u"abcdefghijklmnop", ten);
  EXPECT_EQ(Utf8(TenWideCharTostring(ten)), "abcdefghij");
  EXPECT_EQ(ten[10], 0);
  char16_t thirty[31];
  StringToThirtyWideChar(UnicodeString(40, u'x'), thirty);
  EXPECT_EQ(FixedWideToString(thirty, 31), UnicodeString(30, u'x'));
  // A field with no terminating zero is read within its room.
  char16_t full[11];
  for (char16_t& c : full) c = u'z';
  EXPECT_EQ(TenWideCharTostring(full), UnicodeString(11, u'z'));
  fixed_character_format_rec32 font;
  // The 0x41 prefill shows that a 150-character name is cut to 100 units and terminated there.
  std::memset(&font, 0x41, sizeof font);
  SetARecFontname(font, UnicodeString(150, u'f'));
  EXPECT_EQ(FixedWideToString(&font.fontname, 101), UnicodeString(100, u'f'));
}

TEST(ColourSets, StandardSets) {
  EXPECT_EQ(BogStandardColours()[tct_selected_background], 0x660000u);
  EXPECT_EQ(StyleSearchColours()[tct_selected_text], 0x000080u);
  EXPECT_EQ(StyleSearchColoursAndTypeface().highlight_typeface, TypefaceBit(tf_bold));
  EXPECT_EQ(BogStandardColoursAndTypeface().default_typeface, 0);
}

}  // namespace
}  // namespace zv

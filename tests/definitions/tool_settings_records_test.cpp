/*
 * Checks how the concordance, association and keywords settings records are read from streams or
 * converted from older in-memory layouts. Stream tests build raw bytes with RecordBytes. They
 * expect ReadInConcSettRec and TMutual_info_settings32FromStream to choose the layout from the
 * version and a byte inside the record, consume exactly that layout, convert old fields and refuse
 * short input. The remaining tests call the converters between old and current structures
 * directly.
 */
#include "runtime/definitions/tool_settings_records.h"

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

// An older concordance record (1368 bytes) with its version byte at 1355.
RecordBytes OldConcRecord(uint8_t saved_version) {
  // At version 9, a byte 1355 of 2 or below keeps this 1368-byte layout, while a value above 2
  // switches the reader to the 2580-byte one, as the next test shows.
  RecordBytes r(1368);
  r.Wide(0, u"ship*");
  r.Wide(324, u"<tag>");  // tag_context_word
  r.Put<int32_t>(652, 321);
  r.Put<int16_t>(1296, -5);  // colloc_horizons.to_left
  r.Put<int16_t>(1298, 5);
  r.Put<uint8_t>(1315, 1);   // plot_computed -> spare_plot_computed
  r.Put<uint8_t>(1319, 1);   // with_tagcontext: dropped
  r.Put<uint8_t>(1322, 1);   // show_raw_numbers: negated
  r.Put<uint8_t>(1331, 1);   // SW_has_defined_tags: dropped
  r.Put<uint16_t>(1332, 500);
  r.Put<uint8_t>(1337, cs_right2);
  r.Put<int16_t>(1350, 2);
  r.Put<int16_t>(1352, 4);
  r.Put<uint8_t>(1354, MI_Z);
  r.Put<uint8_t>(1355, saved_version);
  r.Put<uint8_t>(1362, 1);   // merge_sws_for_collocs
  r.Put<int32_t>(1364, 77);  // spare_int4: dropped
  return r;
}


TEST(ConcSettings, OlderLayoutIsConvertedFieldByField) {
  TMemoryStream in;
  Fill(in, OldConcRecord(2).b);
  TConcSettingsRec32 rec;
  ASSERT_TRUE(ReadInConcSettRec(in, rec, 9));
  EXPECT_EQ(in.Position(), 1368);
  EXPECT_EQ(Utf8(FixedWideToString(&rec.concordance_word, 81)), "ship*");
  EXPECT_EQ(Utf8(FixedWideToString(&rec.spare_tag_context_word, 81)), "<tag>");
  EXPECT_EQ(rec.entries, 321);
  EXPECT_EQ(rec.tag_string_only_on_number, 0);  // the old language record is not carried
  EXPECT_EQ(rec.colloc_horizons.to_left, -5);
  EXPECT_EQ(rec.spare_plot_computed, 1);
  EXPECT_EQ(rec.spare_trim_textfile_output, 0);
  // show_raw_numbers at 1322 is negated: 1 there gives 0 here, and the second read below checks
  // that 0 gives 1.
  EXPECT_EQ(rec.show_percents_not_raw_numbers, 0);
  EXPECT_EQ(rec.SW_padded, 0);
  EXPECT_EQ(rec.characters_to_save_on_disk, 500);
  EXPECT_EQ(rec.Treblesort[main_sort], cs_right2);
  EXPECT_EQ(rec.cluster_n_max, 4);
  EXPECT_EQ(rec.spare_RelationshipsProc, MI_Z);
  EXPECT_EQ(rec.merge_sws_for_collocs, 1);
  // characters_for_textonly_display has no place in the old layout and is expected as 60.
  EXPECT_EQ(rec.characters_for_textonly_display, 60);
  EXPECT_EQ(rec.avoid_hits_within_X_words, 0);

  RecordBytes raw_off = OldConcRecord(1);
  raw_off.Put<uint8_t>(1322, 0);
  TMemoryStream in2;
  Fill(in2, raw_off.b);
  // Version 3 with saved version 1 takes the old conversion as well.
  ASSERT_TRUE(ReadInConcSettRec(in2, rec, 3));
  EXPECT_EQ(rec.show_percents_not_raw_numbers, 1);
}

TEST(ConcSettings, CurrentLayoutUnderAnyVersion) {
  RecordBytes cur(2580);
  cur.Wide(0, u"whale");
  cur.Put<uint8_t>(1355 + 408, 3);  // saved_concrec_version_number of the current layout
  cur.Put<int32_t>(1772, 80);
  cur.Put<int32_t>(1788, 4);
  // Version 9 with a version byte above 2 at the old place: read again as current.
  RecordBytes as_old = cur;
  as_old.Put<uint8_t>(1355, 3);
  for (int version : {5, 9, 18}) {
    SCOPED_TRACE(version);
    TMemoryStream in;
    Fill(in, version == 9 ? as_old.b : cur.b);
    TConcSettingsRec32 rec;
    ASSERT_TRUE(ReadInConcSettRec(in, rec, version));
    EXPECT_EQ(in.Position(), 2580);
    EXPECT_EQ(Utf8(FixedWideToString(&rec.concordance_word, 81)), "whale");
    EXPECT_EQ(rec.characters_for_textonly_display, 80);
    EXPECT_EQ(rec.column_for_relationships_computation, 4);
    // The current layout arrives unchanged: the record's first 2580 bytes equal the input.
    EXPECT_EQ(std::memcmp(&rec, (version == 9 ? as_old : cur).b.data(), 2580), 0);
  }
  // 1367 bytes is one short of even the older layout. 2000 bytes that select the current layout
  // fail too, because it needs 2580.
  TMemoryStream short_in;
  Fill(short_in, cur.b.substr(0, 1367));
  TConcSettingsRec32 rec;
  EXPECT_FALSE(ReadInConcSettRec(short_in, rec, 9));
  TMemoryStream short_cur;
  Fill(short_cur, as_old.b.substr(0, 2000));
  EXPECT_FALSE(ReadInConcSettRec(short_cur, rec, 9));
  treble_sort_type sort = {9, 9, 9};
  // {9, 9, 9} is overwritten: the main sort becomes cs_left1 and the third cs_right1.
  SetConcSortToDefault(sort);
  EXPECT_EQ(sort[main_sort], cs_left1);
  EXPECT_EQ(sort[third_sort], cs_right1);
  EXPECT_EQ(Utf8(sort_str_arr[cs_byte_position]), "position in file");
}

TEST(AssociationSettings, OldAndCurrentLayoutsByTheirFirstByte) {
  // The first byte decides the layout: below 6 the reader takes the 32-byte old layout and leaves
  // the fixture's extra 8 bytes unread, while 6 or more selects the 180-byte current one.
  RecordBytes old(32 + 8);
  old.Put<uint8_t>(0, 5);   // spare_stop below 6: the old layout
  old.Put<uint8_t>(1, coll_stop_sentence);
  old.Put<uint8_t>(6, 1);   // two_way
  old.Put<uint8_t>(7, 9);   // spare7: not copied
  old.Put<int32_t>(12, 4);  // span
  old.Put<int32_t>(16, 3);  // min_freq: not carried
  old.Put<float>(20, 3.0f);
  old.Put<float>(24, 50.0f);
  TMemoryStream in;
  Fill(in, old.b);
  TMutual_info_settings32 rec;
  ASSERT_TRUE(TMutual_info_settings32FromStream(in, rec));
  EXPECT_EQ(in.Position(), 32);
  EXPECT_EQ(rec.spare_stop, 0);
  EXPECT_EQ(rec.stop_at, coll_stop_sentence);
  EXPECT_EQ(rec.two_way, 1);
  EXPECT_EQ(rec.MIStopListOption, 0);
  EXPECT_EQ(rec.MI_span, 4);
  EXPECT_EQ(rec.spare_MI_min_freq, 0);
  EXPECT_EQ(rec.MI_min_texts, 1);
  EXPECT_EQ(rec.MI_max_percent, 50.0f);
  // Only the MI_MI minimum comes from the old float at 20; every other minimum gets -999999, and
  // MI_min_texts defaults to 1.
  for (int i = 0; i < kMutualInfoStatsCount; ++i)
    EXPECT_EQ(rec.minima[i], i == MI_MI ? 3.0f : -999999.0f) << i;

  TMutual_info_settings_old back;
  // Converting back keeps the span and the mutual-information minimum but not spare7, which was 9
  // in the source bytes.
  TMutual_info_settingsOldFrom32(rec, back);
  EXPECT_EQ(back.span, 4);
  EXPECT_EQ(back.min_mutual_info, 3.0f);
  EXPECT_EQ(back.spare7, 0);

  RecordBytes cur(180);
  cur.Put<uint8_t>(0, 6);
  cur.Put<int32_t>(96, 12);
  TMemoryStream in2;
  Fill(in2, cur.b);
  ASSERT_TRUE(TMutual_info_settings32FromStream(in2, rec));
  EXPECT_EQ(in2.Position(), 180);
  EXPECT_EQ(rec.MI_min_texts, 12);
  TMemoryStream in3;
  // 100 bytes cannot hold the 180-byte current layout.
  Fill(in3, cur.b.substr(0, 100));
  EXPECT_FALSE(TMutual_info_settings32FromStream(in3, rec));
}

TEST(AssociationRecords, OldScoresMoveUp) {
  TMutualInfo_recOld old;
  std::memset(&old, 0, sizeof old);
  old.joint = 7;
  old.spareLL = 9.0f;
  // Old score 0 lands in MI_Dice and old score 5 in MI_T_Score; MI_Log_Ratio has no old source and
  // stays 0.
  for (int i = 0; i < 6; ++i) old.scores[i] = static_cast<float>(i + 1);
  old.w2 = 42;
  TMutualInfo_recFeb2016 rec;
  TMutual_info_Rec32FromOld(old, rec);
  EXPECT_EQ(rec.joint, 7);
  EXPECT_EQ(rec.scores[MI_Dice], 1.0f);
  EXPECT_EQ(rec.scores[MI_T_Score], 6.0f);
  EXPECT_EQ(rec.scores[MI_Log_Ratio], 0.0f);
  EXPECT_EQ(rec.w2, 42u);
}

TEST(KeywordsSettings, FromVersionFourAndOldVersionFive) {
  ZV4_keywords_settings_type v4;
  std::memset(&v4, 0, sizeof v4);
  v4.language.lcid = 0x040C;
  v4.min_x2 = 6.63f;
  v4.min_freq = 3;
  v4.max_wanted = 500;
  v4.source_text_running_words[reference_corpus] = 1000000;
  // Only the 9 counted bytes are taken, so \x01 is kept, \x02 is dropped, and E9 arrives as é.
  v4.source_text_filename.length = 9;
  std::memcpy(v4.source_text_filename.chars, "caf\xE9.txt\x01\x02", 10);  // 1252 bytes
  v4.ref_corpus_wordlist_filename.length = 255;  // the whole short string
  std::memset(v4.ref_corpus_wordlist_filename.chars, 'r', 255);
  v4.both_ways = 1;
  v4.max_kw_links = 40;
  v4.version_number = 4;
  ZV_keywords_settings_type32 rec;
  ZV_keywords_settings_type32FromV4(v4, rec);
  EXPECT_EQ(rec.settings_language.lcid, 0x040Cu);
  EXPECT_EQ(rec.min_LL_P_value, 6.63f);
  EXPECT_EQ(rec.max_wanted, 500);
  EXPECT_EQ(rec.source_text_running_words[reference_corpus], 1000000);
  EXPECT_EQ(Utf8(FixedWideToString(&rec.source_text_filename, 261)), "caf\u00e9.txt\x01");
  EXPECT_EQ(FixedWideToString(&rec.ref_corpus_wordlist_filename, 261), UnicodeString(255, u'r'));
  // max_kw_links becomes links_max_min.max_links; the other link limits stay 0 when converting
  // from version 4.
  EXPECT_EQ(rec.links_max_min.max_links, 40);
  EXPECT_EQ(rec.links_max_min.min_cluster_freq, 0);
  EXPECT_EQ(rec.links_max_min.max_span, 0);
  EXPECT_EQ(rec.handle_amount, 0);

  ZV_keywords_settings_type_old v5;
  std::memset(&v5, 0, sizeof v5);
  v5.min_LL_P_value = 0.001f;
  v5.handle_amount = KW_each_word_in_both;
  v5.percent_little_wds_found_in_rc = 88;
  // The old short-string filename is ignored; the wide source_text_filename is copied instead.
  v5.useless_old_source_text_filename.length = 3;
  std::memcpy(v5.useless_old_source_text_filename.chars, "old", 3);
  const std::u16string wide = u"/corpus/Ελληνικά.txt";
  std::memcpy(v5.source_text_filename, wide.data(), wide.size() * 2);
  v5.max_kw_links = 25;
  ZV_keywords_settings_type32FromV5OLd(v5, rec);
  EXPECT_EQ(rec.min_LL_P_value, 0.001f);
  EXPECT_EQ(rec.handle_amount, KW_each_word_in_both);
  EXPECT_EQ(rec.percent_little_wds_found_in_rc, 88);
  EXPECT_EQ(FixedWideToString(&rec.source_text_filename, 261), wide);
  const TLinksMaxMinRec& l = rec.links_max_min;
  // From the old version-5 record, max_links comes from max_kw_links (25), and the other five
  // limits take 3, 1, 3, 1 and 5.
  EXPECT_EQ((std::vector<int32_t>{l.min_cluster_freq, l.min_linked_KW_types, l.max_links,
                                  l.min_strength, l.min_span, l.max_span}),
            (std::vector<int32_t>{3, 1, 25, 3, 1, 5}));
}

}  // namespace
}  // namespace zv

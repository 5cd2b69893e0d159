/*
 * Converts the older settings layouts of the concordancer, the mutual-information tool and the
 * key-words tool into the current ones. It also reads concordance and mutual-information settings
 * from a stream and decides which layout is there. Those two readers first read the shorter older
 * layout and inspect one byte of it; then they either convert it or go back and read the current
 * layout. Because each converter zeroes its target, any field with no older counterpart stays zero
 * unless a default is assigned explicitly below.
 */
#include "runtime/definitions/tool_settings_records.h"

#include <cstring>

#include "platform/streams.h"
#include "runtime/definitions/record_io_internal.h"

namespace zv {

namespace {

using detail::ReadFully;

// Each entry of minima gets this value when older mutual-information settings are converted,
// except the MI_MI entry, which takes the single old minimum.
constexpr float kNoMinimum = -999999.0f;

// The run flags from colloc_horizons to merge_sws_for_collocs sit in one block in both
// concordance layouts.
constexpr size_t kConcRunFlagsSize = offsetof(TConcSettingsRec32, merge_sws_for_collocs) + 1 -
                                     offsetof(TConcSettingsRec32, colloc_horizons);
// Both ends are included: 1770 + 1 - 1704 = 67 bytes in the current layout and 1362 + 1 - 1296 =
// 67 in the old one. If a field inside the block changes size in only one layout, compilation
// stops here instead of one memcpy moving misaligned bytes.
static_assert(kConcRunFlagsSize == offsetof(conc_settings_rec_old, merge_sws_for_collocs) + 1 -
                                       offsetof(conc_settings_rec_old, colloc_horizons));

// The old language details are not converted. So spare_language_details, the two tag-string
// numbers and context_exact_gap_required stay zero.
void ConcSettingsFromOld(const conc_settings_rec_old& o, TConcSettingsRec32& rec) {
  std::memset(&rec, 0, sizeof rec);
  // The four search texts and the four counters keep their offsets.
  std::memcpy(&rec, &o, offsetof(conc_settings_rec_old, language_details));
  // The block copy also moves old bytes into fields under new names: sort into Treblesort,
  // cluster_n_from and cluster_n_to into cluster_n_min and cluster_n_max, mutual_info_proc into
  // spare_RelationshipsProc, and the old version byte. Any assignment to a field inside the block
  // must therefore come after this copy.
  std::memcpy(&rec.colloc_horizons, &o.colloc_horizons, kConcRunFlagsSize);
  rec.spare_trim_textfile_output = 0;  // was with_tagcontext: dropped
  rec.SW_padded = 0;                   // was SW_has_defined_tags: dropped
  // Replaces the byte the block copy just put here with its inverse: a stored 0 becomes 1, and any
  // non-zero value becomes 0.
  rec.show_percents_not_raw_numbers = o.show_raw_numbers ? 0 : 1;
  // This field lies past the copied block, so without this line it would stay zero. The old
  // spare_int4 is not carried over.
  rec.characters_for_textonly_display = 60;
}

// Fills only the fields that both older key-words layouts share with the current one, so callers
// clear rec first. The old max_kw_links goes into links_max_min.max_links, which leaves
// spare_max_kw_links at zero.
void KeywordsCommon(const fixed_lang_details_rec_old& language, int16_t min_freq,
                    int32_t max_wanted, const int32_t (&running_words)[2],
                    uint8_t exclude_negatives, uint8_t plot_computed, uint8_t links_computed,
                    int32_t max_kw_links, uint8_t multiple_source_texts,
                    uint8_t full_lemma_processing, int32_t version_number,
                    ZV_keywords_settings_type32& rec) {
  LangDetNewFromOld(language, rec.settings_language);
  rec.min_freq = min_freq;
  rec.max_wanted = max_wanted;
  rec.source_text_running_words[0] = running_words[0];
  rec.source_text_running_words[1] = running_words[1];
  rec.exclude_negatives = exclude_negatives;
  rec.plot_computed = plot_computed;
  rec.links_computed = links_computed;
  rec.links_max_min.max_links = max_kw_links;
  rec.multiple_source_texts = multiple_source_texts;
  rec.full_lemma_processing = full_lemma_processing;
  rec.version_number = version_number;
}

}  // namespace

// Entry i is the display name of concordance_sort_type value i, so the order must follow the
// enumeration: index 4 (cs_left1) is "L1", 5 (cs_centre) is "Centre", and 30 (cs_byte_position) is
// "position in file".
const char16_t* const sort_str_arr[kConcordanceSortTypeCount] = {
    u"L5", u"L4", u"L3", u"L2", u"L1", u"Centre", u"R1", u"R2", u"R3", u"R4", u"R5",
    u"Context word", u"Set order", u"Filename", u"Date", u"Tag order", u"Tag distance",
    u"File %", u"Word number", u"Sentence number", u"Sentence position",
    u"Paragraph number", u"Paragraph position", u"Heading number", u"Heading position",
    u"Section number", u"Section position", u"Contextual frequency",
    u"Highlighted collocate", u"Whole concordance line", u"position in file",
};

// Versions 5, 6, 7 and 18 take the current 2580-byte layout straight away. For any other version,
// the first 1368 bytes are read as the old layout, and its byte 1355 (saved_concrec_version_number
// there) decides. A value of 2 or less means the old layout, which is converted; anything higher
// means the current layout, so the reader rewinds and reads that.
bool ReadInConcSettRec(TStream& stream, TConcSettingsRec32& rec, int32_t version) {
  std::memset(&rec, 0, sizeof rec);
  if (version == 5 || version == 6 || version == 7 || version == 18)
    return ReadFully(stream, &rec, sizeof rec);
  conc_settings_rec_old old_rec;
  std::memset(&old_rec, 0, sizeof old_rec);
  // A short read returns false here, with rec still all zeros.
  if (!ReadFully(stream, &old_rec, sizeof old_rec)) return false;
  if (old_rec.saved_concrec_version_number <= 2) {
    ConcSettingsFromOld(old_rec, rec);
    return true;
  }
  // This seek is relative and moves back over the 1368 bytes just read, to the start of the
  // record.
  stream.Seek(-static_cast<int64_t>(sizeof old_rec), platform::SeekOrigin::kCurrent);
  return ReadFully(stream, &rec, sizeof rec);
}

// Byte 0 decides the layout. The 32-byte old layout is read first; when it is complete and byte 0
// is 6 or more, the stream returns to start and the 180-byte current layout is read instead.
// Otherwise, including after a short read, the old fields are converted and the old read's result
// is returned. So false still comes with a converted record.
bool TMutual_info_settings32FromStream(TStream& stream, TMutual_info_settings32& rec) {
  std::memset(&rec, 0, sizeof rec);
  const int64_t start = stream.Position();
  TMutual_info_settings_old old_rec;
  std::memset(&old_rec, 0, sizeof old_rec);
  const bool ok = ReadFully(stream, &old_rec, sizeof old_rec);
  if (ok && old_rec.spare_stop >= 6) {
    stream.SetPosition(start);
    return ReadFully(stream, &rec, sizeof rec);
  }
  // Bytes 1 to 6 (stop_at to two_way) have the same offsets in both layouts. Byte 0 stays zero,
  // and the old min_freq is not carried over.
  std::memcpy(reinterpret_cast<uint8_t*>(&rec) + 1, reinterpret_cast<const uint8_t*>(&old_rec) + 1,
              6);
  rec.MI_span = old_rec.span;
  rec.MI_min_texts = 1;
  rec.MI_max_percent = old_rec.max_percent;
  // For example, an old min_mutual_info of 3.0 gives minima[1] = 3.0 and -999999 in the other six
  // entries.
  for (float& m : rec.minima) m = kNoMinimum;
  rec.minima[MI_MI] = old_rec.min_mutual_info;
  return ok;
}

// spare_stop stays zero, so TMutual_info_settings32FromStream reading this record back takes the
// old-layout path. Minima other than MI_MI, MI_min_texts and the newer flags are dropped.
void TMutual_info_settingsOldFrom32(const TMutual_info_settings32& rec,
                                    TMutual_info_settings_old& old_rec) {
  std::memset(&old_rec, 0, sizeof old_rec);
  std::memcpy(reinterpret_cast<uint8_t*>(&old_rec) + 1, reinterpret_cast<const uint8_t*>(&rec) + 1,
              6);
  old_rec.span = rec.MI_span;
  old_rec.min_freq = rec.spare_MI_min_freq;
  old_rec.max_percent = rec.MI_max_percent;
  old_rec.min_mutual_info = rec.minima[MI_MI];
}

// Keeps the five counts, w1, w2, p1 and p2, and puts the six old scores in scores[0] to scores[5].
// scores[6] stays zero, and spareMI, spareZ and spareLL are dropped.
void TMutual_info_Rec32FromOld(const TMutualInfo_recOld& o, TMutualInfo_recFeb2016& rec) {
  std::memset(&rec, 0, sizeof rec);
  rec.n_files = o.n_files;
  rec.f1 = o.f1;
  rec.f2 = o.f2;
  rec.joint = o.joint;
  rec.commonest_gap_size = o.commonest_gap_size;
  for (int i = 0; i < 6; ++i) rec.scores[i] = o.scores[i];
  rec.w1 = o.w1;
  rec.w2 = o.w2;
  rec.p1 = o.p1;
  rec.p2 = o.p2;
}

// The filenames are ANSI short strings of up to 255 characters, and the 261-unit UTF-16 arrays
// hold 260, so all of them fit. handle_amount, the percentage and the link minima other than
// max_links stay zero, and keyness_proc and both_ways are dropped.
void ZV_keywords_settings_type32FromV4(const ZV4_keywords_settings_type& o,
                                       ZV_keywords_settings_type32& rec) {
  std::memset(&rec, 0, sizeof rec);
  KeywordsCommon(o.language, o.min_freq, o.max_wanted, o.source_text_running_words,
                 o.exclude_negatives, o.plot_computed, o.links_computed, o.max_kw_links,
                 o.multiple_source_texts, o.full_lemma_processing, o.version_number, rec);
  rec.min_LL_P_value = o.min_x2;
  StringToFixedWide(ShortStringToUnicode(&o.source_text_filename, 255), &rec.source_text_filename,
                    261);
  StringToFixedWide(ShortStringToUnicode(&o.ref_corpus_wordlist_filename, 255),
                    &rec.ref_corpus_wordlist_filename, 261);
}

// The UTF-16 filename arrays are 261 units in both layouts and are copied byte for byte; the
// useless_old short strings are ignored.
void ZV_keywords_settings_type32FromV5OLd(const ZV_keywords_settings_type_old& o,
                                          ZV_keywords_settings_type32& rec) {
  std::memset(&rec, 0, sizeof rec);
  KeywordsCommon(o.language, o.min_freq, o.max_wanted, o.source_text_running_words,
                 o.exclude_negatives, o.plot_computed, o.links_computed, o.max_kw_links,
                 o.multiple_source_texts, o.full_lemma_processing, o.version_number, rec);
  rec.min_LL_P_value = o.min_LL_P_value;
  rec.handle_amount = o.handle_amount;
  rec.percent_little_wds_found_in_rc = o.percent_little_wds_found_in_rc;
  std::memcpy(&rec.source_text_filename, &o.source_text_filename, sizeof rec.source_text_filename);
  std::memcpy(&rec.ref_corpus_wordlist_filename, &o.ref_corpus_wordlist_filename,
              sizeof rec.ref_corpus_wordlist_filename);
  // These link minima have no old counterpart and get defaults; max_links has already come from
  // max_kw_links.
  rec.links_max_min.min_cluster_freq = 3;
  rec.links_max_min.min_linked_KW_types = 1;
  rec.links_max_min.min_strength = 3;
  rec.links_max_min.min_span = 1;
  rec.links_max_min.max_span = 5;
}

// Stores 4 for the main level and 6 for the other two, which are the indexes of "L1" and "R1" in
// sort_str_arr. The Wanted flags and sort features are not touched.
void SetConcSortToDefault(treble_sort_type& sort) {
  sort[main_sort] = cs_left1;
  sort[second_sort] = cs_right1;
  sort[third_sort] = cs_right1;
}

}  // namespace zv

/*
 * Converts the language-details and text-settings records between their stored layouts and the
 * current 32-bit ones, and between fixed-size character fields and strings. The readers choose a
 * layout by results-format version: 5 is the earlier 32-bit layout, 6, 7 and 18 are the current
 * one read raw, and any other version is told apart by inspecting leading bytes and rewinding the
 * stream before the real read. Every read ends by replacing invisible colours, and the
 * text-settings read also refreshes the sentence-end marker's auto flag. The writers zero padding
 * in a copy before writing. The helpers at the end convert the ignore-tag table to and from its
 * comma-separated text.
 */
#include "runtime/definitions/text_settings_records.h"

#include <cstring>

#include "platform/code_pages.h"
#include "platform/streams.h"
#include "runtime/definitions/record_io_internal.h"

namespace zv {

namespace {

using detail::ReadFully;

using platform::SeekOrigin;

// Widens 8-bit characters through the process's ANSI code page, one unit per byte.
UnicodeString WidenAnsi(const uint8_t* bytes, size_t n) {
  return platform::AnsiToUnicode(
      std::string_view(reinterpret_cast<const char*>(bytes), n), platform::kCpAcp);
}

// Text is invisible when its colour is the background's: then the standard set replaces
// all four colours.
void RepairInvisibleColours(fixed_lang_details_rec32& rec) {
  if (rec.cores.colours[tct_text] == rec.cores.colours[tct_background])
    rec.cores = BogStandardColours();
}

void SetAutoSentenceEnd(textsett_rec32& rec) {
  // The sentence-end marker's auto_process follows its text: it is 1 exactly when the marker reads
  // "auto".
  text_segment_rec& end = rec.standard_markers[kSentenceEndMarker - kFirstStandardMarker];
  end.auto_process = MarkerIsAuto(end) ? 1 : 0;
}

void CopyMiddleLetters(const char16_t (&from)[11], char16_t (&to)[11]) {
  for (int i = 0; i < 11; ++i) to[i] = from[i];
}

}  // namespace

const TIgnore_tag_type Global_Blank_ignoreTags = {};

// Each unit is copied through memcpy, so the field needs no char16_t alignment. The first zero
// unit ends the text; a field without one yields all `units` units.
UnicodeString FixedWideToString(const void* field, size_t units) {
  const auto* p = static_cast<const unsigned char*>(field);
  UnicodeString out;
  for (size_t i = 0; i < units; ++i) {
    char16_t c;
    std::memcpy(&c, p + 2 * i, 2);
    if (c == 0) break;
    out += c;
  }
  return out;
}

void StringToFixedWide(std::u16string_view text, void* field, size_t units) {
  if (units == 0) return;
  // The whole field is cleared first, so the text always keeps at least one zero unit after it;
  // with units 11, a 15-character text keeps 10 characters and unit 10 stays 0.
  std::memset(field, 0, units * 2);
  const size_t n = std::min(text.size(), units - 1);
  std::memcpy(field, text.data(), n * 2);
}

UnicodeString ShortStringToUnicode(const void* field, size_t room) {
  const auto* p = static_cast<const uint8_t*>(field);
  // The first byte is the stored length, capped at `room`; for example, length byte 200 with room
  // 32 widens 32 bytes.
  return WidenAnsi(p + 1, std::min<size_t>(p[0], room));
}

fixed_character_format_rec32 New_WinFontFromOldWin_Font(
    const old_fixed_character_format_rec& old_font) {
  fixed_character_format_rec32 rec;
  // Zeroed so that fields the old font record lacks stay 0.
  std::memset(&rec, 0, sizeof rec);
  rec.charset = old_font.charset_old;
  rec.fontsize = old_font.fontsize_old;
  // The old 8-bit name is widened and stored in the 101-unit field, which holds at most 100
  // characters before the zero.
  const UnicodeString name = ShortStringToUnicode(&old_font.fontname_old, 32);
  StringToFixedWide(name, &rec.fontname, 101);
  return rec;
}

void SetARecFontname(fixed_character_format_rec32& rec, std::u16string_view name) {
  StringToFixedWide(name.substr(0, 100), &rec.fontname, 101);
}

void LangDetNewFromOld32(const fixed_lang_details_rec32old& o, fixed_lang_details_rec32& rec) {
  std::memset(&rec, 0, sizeof rec);
  rec.allow_middles_at_right = o.allow_middles_at_right;
  rec.allow_middles_at_left = o.allow_middles_at_left;
  rec.is_32_version = o.is_32_version;
  rec.lcid = o.lcid;
  rec.preference = o.preference;
  rec.custom_language = o.custom_language;
  rec.hyphen_breaks_word = o.hyphen_breaks_word;
  rec.win_codepage = o.win_codepage;
  rec.dos_codepage = o.dos_codepage;
  CopyMiddleLetters(o.allowable_middle_letters, rec.allowable_middle_letters);
  // Only the wide font is filled in; rec.old_win_font keeps the zeros from the memset.
  rec.new_win_font = New_WinFontFromOldWin_Font(o.old_win_font);
  std::memcpy(&rec.nome, &o.nome, sizeof rec.nome);
}

void LangDetNewFromOld(const fixed_lang_details_rec_old& o, fixed_lang_details_rec32& rec) {
  std::memset(&rec, 0, sizeof rec);
  rec.allow_middles_at_right = o.allow_middles_at_right;
  rec.allow_middles_at_left = o.allow_middles_at_left;
  rec.lcid = o.lcid;
  // Character set, size, length byte and the first 29 name characters.
  std::memcpy(&rec.old_win_font, &o.old_win_font, 32);
  // The new font is built from the copy just made, so both font fields describe the same face.
  rec.new_win_font = New_WinFontFromOldWin_Font(rec.old_win_font);
  rec.preference = o.preference;
  rec.custom_language = o.custom_language;
  rec.hyphen_breaks_word = o.hyphen_breaks_word;
  rec.win_codepage = o.win_codepage;
  rec.dos_codepage = o.dos_codepage;
  UnicodeString middles;
  for (uint8_t b : o.old_allowable_middle_letters) {
    // Bytes up to 32 (control characters and space) are dropped before widening, so only the other
    // middle letters remain.
    if (b > 32) middles += WidenAnsi(&b, 1);
  }
  // At most 10 middle letters are kept, followed by a zero unit.
  StringToFixedWide(middles, &rec.allowable_middle_letters, 11);
  // The old name's length byte is capped at 31, and the result is widened into the 51-unit field,
  // which holds at most 50 characters.
  StringToFixedWide(ShortStringToUnicode(&o.nome, 31), &rec.nome, 51);
}

bool Readfixed_lang_details_rec(TStream& stream, fixed_lang_details_rec32& rec, int32_t version) {
  std::memset(&rec, 0, sizeof rec);
  // ok stays false unless the chosen layout read all its bytes; the colours are repaired even when
  // it does not.
  bool ok = false;
  auto read_32old = [&] {
    fixed_lang_details_rec32old o;
    std::memset(&o, 0, sizeof o);
    ok = ReadFully(stream, &o, sizeof o);
    if (ok) LangDetNewFromOld32(o, rec);
  };
  if (version == 5) {
    read_32old();
  } else if (version == 6 || version == 7 || version == 18) {
    ok = ReadFully(stream, &rec, sizeof rec);
  } else {
    // For any other version the first three bytes decide the layout: a non-zero third byte selects
    // the earlier 32-bit layout, while a zero one or a short read selects the oldest.
    uint8_t head[3] = {0, 0, 0};
    const int64_t got = stream.Read(head, 3);
    // Seeking back by the count actually read returns the stream to where it was, even after a
    // short read.
    stream.Seek(-got, SeekOrigin::kCurrent);
    if (got == 3 && head[2] != 0) {
      read_32old();
    } else {
      fixed_lang_details_rec_old o;
      std::memset(&o, 0, sizeof o);
      ok = ReadFully(stream, &o, sizeof o);
      if (ok) LangDetNewFromOld(o, rec);
    }
  }
  RepairInvisibleColours(rec);
  return ok;
}

bool ReadInTextSettings(TStream& stream, textsett_rec32& rec, int32_t version) {
  std::memset(&rec, 0, sizeof rec);
  bool ok = false;
  auto read_as_version5 = [&] {
    fixed_lang_details_rec32old o;
    std::memset(&o, 0, sizeof o);
    constexpr int64_t kRest = sizeof(textsett_rec32) - sizeof(fixed_lang_details_rec32);
    const bool first = ReadFully(stream, &o, sizeof o);
    const bool second =
        first && ReadFully(stream, reinterpret_cast<unsigned char*>(&rec) + sizeof(o), kRest);
    ok = first && second;
    // The old language record is converted into rec.language_info only after both reads succeeded.
    if (ok) LangDetNewFromOld32(o, rec.language_info);
  };
  if (version == 5) {
    read_as_version5();
  } else if (version == 6 || version == 7 || version == 18) {
    ok = ReadFully(stream, &rec, sizeof rec);
  } else {
    // start lets the stream rewind when the bytes turn out not to be the oldest layout.
    const int64_t start = stream.Position();
    textsett_rec_old o;
    std::memset(&o, 0, sizeof o);
    if (ReadFully(stream, &o, sizeof o)) {
      const auto* b = reinterpret_cast<const uint8_t*>(&o);
      // In the raw oldest-layout record, a zero at byte 2 or a non-zero byte at 73, 74, 84 or 85
      // selects the oldest layout; otherwise the same bytes are reread as version 5.
      const bool old_layout = b[2] == 0 || b[73] != 0 || b[74] != 0 || b[84] != 0 || b[85] != 0;
      if (old_layout) {
        LangDetNewFromOld(o.language_info, rec.language_info);
        rec.tag_treatment = o.tag_treatment;
        rec.must_use_Unicode = o.must_use_Unicode;
        rec.using_SGML = o.using_SGML;
        rec.clear_default_markup = o.clear_default_markup;
        rec.numbers_included = o.numbers_included;
        std::memcpy(&rec.ignore_tags, &o.ignore_tags, sizeof rec.ignore_tags);
        std::memcpy(&rec.standard_markers, &o.standard_markers, sizeof rec.standard_markers);
        // Fields that the oldest layout lacks stay zero from the memset.
        ok = true;
      } else {
        stream.SetPosition(start);
        read_as_version5();
      }
    }
  }
  // This runs for whichever layout was read, and also when the read failed.
  RepairInvisibleColours(rec.language_info);
  SetAutoSentenceEnd(rec);
  return ok;
}

void Writefixed_lang_details_rec(TStream& stream, const fixed_lang_details_rec32& rec) {
  fixed_lang_details_rec32 out = rec;
  // Padding is zeroed in a copy, so rec is untouched and equal records write equal bytes.
  out.padding1 = 0;
  std::memset(out.padding2, 0, sizeof out.padding2);
  std::memset(out.padding3, 0, sizeof out.padding3);
  stream.WriteBuffer(&out, sizeof out);
}

void WriteTextSettings(TStream& stream, const textsett_rec32& rec) {
  textsett_rec32 out = rec;
  out.language_info.padding1 = 0;
  std::memset(out.language_info.padding2, 0, sizeof out.language_info.padding2);
  std::memset(out.language_info.padding3, 0, sizeof out.language_info.padding3);
  for (text_segment_rec& m : out.standard_markers) m.padding = 0;
  stream.WriteBuffer(&out, sizeof out);
}

void StringToIgnoreTag_Type(std::u16string_view text, TIgnore_tag_type& tags) {
  std::memset(&tags, 0, sizeof tags);
  UnicodeString kept;
  // Stars and every character up to space are dropped first, so "< * >" and "<*>" both give the
  // piece "<>".
  for (char16_t c : text)
    if (c != u'*' && c > u' ') kept += c;
  // An empty or all-blank text leaves every slot zero.
  if (kept.empty()) return;
  int slot = 0;
  size_t start = 0;
  for (;;) {
    const size_t comma = kept.find(u',', start);
    const size_t end = comma == UnicodeString::npos ? kept.size() : comma;
    // An empty piece (as before a leading comma) stands for the comma itself.
    const std::u16string_view piece =
        end > start ? std::u16string_view(kept).substr(start, end - start) : std::u16string_view(u",");
    const bool last_piece = comma == UnicodeString::npos;
    // A trailing comma leaves an empty last piece, which is skipped; an empty piece anywhere else
    // becomes a ',' pair, so ",," fills two slots with ','.
    if (!(last_piece && end == start && start > 0)) {
      // A piece's first character becomes the opening tag and its last character the closing tag:
      // "<>" gives '<' and '>', and a one-character piece uses the same character for both.
      tags[tag_on][slot] = piece.front();
      tags[tag_off][slot] = piece.back();
      // slot stops at 5, so the seventh piece and any later ones overwrite slot 5.
      if (slot < 5) ++slot;
    }
    if (last_piece) break;
    start = comma + 1;
  }
}

UnicodeString IgnoreTag_TypeToString(const TIgnore_tag_type& tags) {
  UnicodeString out;
  for (int i = 0; i < 6; ++i) {
    // Slots with either side zero are skipped, so an all-zero table gives an empty string; '<' and
    // '>' in slot 0 give "<*>".
    if (tags[tag_on][i] == 0 || tags[tag_off][i] == 0) continue;
    if (!out.empty()) out += u',';
    out += tags[tag_on][i];
    out += u'*';
    out += tags[tag_off][i];
  }
  return out;
}

void StringToTenWidechar(std::u16string_view text, char16_t* buffer) {
  StringToFixedWide(text, buffer, 11);
}

UnicodeString TenWideCharTostring(const char16_t* buffer) { return FixedWideToString(buffer, 11); }

void StringToThirtyWideChar(std::u16string_view text, char16_t* buffer) {
  StringToFixedWide(text, buffer, 31);
}

TMyCanvasColourRec BogStandardColours() { return {{0x000000, 0xFFFFFF, 0xFFFFFF, 0x660000}}; }

TMyCanvasColourRec StyleSearchColours() { return {{0xFFFFFF, 0x000080, 0x000080, 0xFFFFFF}}; }

TMyCanvasColourRecAndTypeface BogStandardColoursAndTypeface() {
  // The standard set carries 0 in both typeface fields, where the search set carries the bold bit.
  return {BogStandardColours(), 0, 0, {0, 0}};
}

TMyCanvasColourRecAndTypeface StyleSearchColoursAndTypeface() {
  return {StyleSearchColours(), TypefaceBit(tf_bold), TypefaceBit(tf_bold), {0, 0}};
}

bool MarkerIsAuto(const text_segment_rec& marker) {
  // At most 100 units of the marker are compared with "auto", case-sensitively, so "Auto" does not
  // count.
  return FixedWideToString(&marker.marker, 100) == u"auto";
}

}  // namespace zv

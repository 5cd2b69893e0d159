/*
 * Reads and writes the packed per-text and per-column records of results files, converting older
 * layouts into the current in-memory records. It also holds small string, date, index and typeface
 * helpers. Readers copy raw bytes into zeroed buffers and then into the stored base part of each
 * record, so stream bytes never touch in-memory fields such as names and hint texts. The layout is
 * told apart in one of three ways: by the sign of the first int32 for chosen texts, by the value
 * in bytes 12 to 15 for extra statistics, and by a caller-given layout for old headings.
 * GlobalOneFilesStats and Global_StartTime are module state shared by the statistics and timing
 * routines.
 */
#include "runtime/definitions/file_records.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "platform/case_mapping.h"
#include "platform/char_types.h"
#include "platform/streams.h"
#include "runtime/core/search_words.h"
#include "runtime/dates/julian_dates.h"
#include "runtime/definitions/record_io_internal.h"

namespace zv {

namespace {

using detail::ReadFully;

using platform::SeekOrigin;

// A letter is any character with the C1_ALPHA flag in the platform's character types, not just A
// to Z.
bool IsLetter(char16_t c) { return (platform::CharType1(c) & platform::C1_ALPHA) != 0; }

}  // namespace

const char16_t* const TBaseDescriptivesStrings[kBaseDescriptivesCount] = {
    u"Total", u"Max",   u"Min",   u"Mean",  u"Sd.",   u"%d/%d", u"%d/%d", u"%d/%d", u"%d/%d",
    u"%d/%d", u"%d/%d", u"%d/%d", u"%d/%d", u"%d/%d", u"%d/%d", u"%d/%d", u"%d/%d",
};

// Running totals: CopyAChunkTextStats adds into it and ClearGlobalOneTextStats zeroes it.
TSearchStatsRec GlobalOneFilesStats = {};
// Set by StartTiming and, when asked to restart, by ElapsedTime.
platform::TDateTime Global_StartTime = 0;

TChosenFile_BaseRec::TChosenFile_BaseRec() {
  // Only the stored base is zeroed; a memset over the whole object would wreck the string members.
  std::memset(static_cast<TChosenFile_StoredFields*>(this), 0, sizeof(TChosenFile_StoredFields));
}

grid_head_type32::grid_head_type32() {
  std::memset(static_cast<grid_head_fields32*>(this), 0, sizeof(grid_head_fields32));
}

// ---------------------------------------------------------------------------------------
// Chosen texts

bool TChosenFileRecFromStream(TStream& stream, TChosenFile_BaseRec& rec) {
  // Resetting first leaves the in-memory fields empty and the stored ones zero whatever the read
  // brings.
  rec = TChosenFile_BaseRec();
  const int64_t start = stream.Position();
  unsigned char bytes[kChosenFileStoredSize] = {};
  // 49 bytes are enough to tell the layouts apart and to read the oldest one whole; the zeroed
  // buffer fills in any short read.
  const int64_t got = stream.Read(bytes, 49);
  bool ok;
  int32_t first;
  std::memcpy(&first, bytes, 4);
  // The current layout stores the folder as -(number + 1), which is negative for every folder from
  // 0 up, so a non-negative first word marks the oldest layout.
  if (first >= 0) {  // an empty stream reads as a zero: the oldest layout, incomplete
    TChosenFile_OldestRec old;
    std::memcpy(&old, bytes, sizeof old);
    // The narrower old fields widen here: Zip_Num from 16 bits, Size from 32.
    rec.FolderData = old.FolderData;
    rec.Zip_Num = old.Zip_Num;
    rec.Date = old.Date;
    rec.Size = old.Size;
    rec.Words = old.Words;
    rec.encrypted = old.encrypted;
    rec.Wanted = old.Wanted;
    rec.KindOfFile = old.KindOfFile;
    ok = got == 49;
  } else {
    // Rewinding rereads those bytes as part of the full 64-byte record; only the first 60 land in
    // rec and the last four are skipped.
    stream.SetPosition(start);
    const int64_t n = stream.Read(bytes, kChosenFileStoredSize);
    std::memcpy(static_cast<TChosenFile_StoredFields*>(&rec), bytes,
                sizeof(TChosenFile_StoredFields));
    ok = n == static_cast<int64_t>(kChosenFileStoredSize);
    // Stored as -(folder + 1). The most negative value has no absolute value in 32 bits.
    const int64_t folder = std::llabs(static_cast<int64_t>(rec.FolderData)) - 1;
    // A stored -6 gives folder 5; INT32_MIN gives 2147483647 after the cap.
    rec.FolderData = static_cast<int32_t>(std::min<int64_t>(folder, INT32_MAX));
  }
  // Old records, and new ones saved with this field zero, get the textual date derived from Date.
  if (rec.TextualDateAndTime == 0) rec.TextualDateAndTime = DateTimeToJulianAddingConst(rec.Date);
  return ok;
}

void TChosenFileRecToStream(TStream& stream, const TChosenFile_BaseRec& rec) {
  unsigned char bytes[kChosenFileStoredSize] = {};
  TChosenFile_StoredFields stored;
  std::memcpy(&stored, static_cast<const TChosenFile_StoredFields*>(&rec), sizeof stored);
  // Folder 0 stores as -1 and folder 5 as -6; doing the step in 64 bits keeps INT32_MAX from
  // overflowing on the negation.
  stored.FolderData = static_cast<int32_t>(-(static_cast<int64_t>(rec.FolderData) + 1));
  std::memset(stored.padding, 0, sizeof stored.padding);
  std::memcpy(bytes, &stored, sizeof stored);
  // The buffer was zeroed, so the four bytes after the stored fields are always written as zeros.
  stream.WriteBuffer(bytes, sizeof bytes);
}

bool ExtraStatsRecFromStream(TStream& stream, TFileInfoExtraStatsRec& rec) {
  std::memset(&rec, 0, sizeof rec);
  const int64_t start = stream.Position();
  TFileInfoExtraStatsRecOld old;
  std::memset(&old, 0, sizeof old);
  // The 16-byte old layout is read first because it is the shorter of the two.
  const bool ok = ReadFully(stream, &old, sizeof old);
  int32_t fourth;
  std::memcpy(&fourth, old.spare, 4);
  // Bytes 12 to 15 are spare in the old layout and hold version in the new one, so a value of 2 or
  // more there selects the 40-byte record, which is reread from the start.
  if (ok && fourth >= 2) {
    stream.SetPosition(start);
    return ReadFully(stream, &rec, sizeof rec);
  }
  // Otherwise the old fields are widened in and the new spare bytes stay zero; a short old read
  // answers false.
  rec.total_bytes = old.total_bytes;
  rec.zips_added = old.zips_added;
  rec.version = old.version;
  return ok;
}

void OneTextStatsRecFromOld(const one_text_stats_rec_old& old_rec, TOne_text_stats_rec& rec) {
  // Only the stored block is copied; rec's spare bytes and filename keep whatever they held.
  rec.base = old_rec.base;
}

// ---------------------------------------------------------------------------------------
// Grid headings

grid_head_type32 ReadOldGridHeadings(TStream& stream, int layout, bool& ok) {
  grid_head_type32 h;
  grid_head_type_old old;
  std::memset(&old, 0, sizeof old);
  // The oldest headings end just before column_data at offset 40, so column_data then stays zero.
  const int64_t want = layout == 0 ? 40 : 60;
  // Any positive byte count counts as success, so a partial heading still converts, with its
  // missing tail at zero.
  ok = stream.Read(&old, want) > 0;
  if (!ok) return h;
  // The old colours are not carried over; the new colour fields stay zero from the constructor.
  h.alignment = old.alignment;
  h.typefaces = old.typefaces;
  h.editable = old.editable;
  h.minimum = old.minimum;
  h.decimals = old.decimals;
  h.allow_case_change = old.allow_case_change;
  h.extra_computed = old.extra_computed;
  h.numerical = old.numerical;
  h.heading_visible = old.visible;
  h.original_column = old.original_column;
  h.pixel_width96 = old.pixel_width96;
  h.output_case = old.output_case;
  h.previous_decimals = old.previous_decimals;
  h.wordwrap = old.wordwrap;
  h.has_custom_heading = old.has_custom_heading;
  h.percent_data = old.percent_data;
  h.version = old.version;
  h.HelpContext = old.HelpContext;
  h.localization_number = old.localization_number;
  for (int i = 0; i < 5; ++i) h.column_data[i] = old.column_data[i];
  h.span = 101;
  return h;
}

bool ReadGridHeading(TStream& stream, grid_head_type32& heading) {
  // The reset leaves hint and heading empty; only the first 196 of the 204 bytes are copied.
  heading = grid_head_type32();
  unsigned char bytes[kGridHeadStoredSize] = {};
  const bool ok = ReadFully(stream, bytes, kGridHeadStoredSize);
  std::memcpy(static_cast<grid_head_fields32*>(&heading), bytes, sizeof(grid_head_fields32));
  return ok;
}

void WriteGridHeading(TStream& stream, const grid_head_type32& heading) {
  unsigned char bytes[kGridHeadStoredSize] = {};
  grid_head_fields32 f;
  std::memcpy(&f, static_cast<const grid_head_fields32*>(&heading), sizeof f);
  // Padding is cleared so the written bytes do not depend on memory contents; the trailing eight
  // bytes stay zero from the buffer.
  f.padding1 = 0;
  std::memset(f.padding2, 0, sizeof f.padding2);
  std::memcpy(bytes, &f, sizeof f);
  stream.WriteBuffer(bytes, sizeof bytes);
}

void ExchangeTwoHeadings(int i, int j, std::vector<grid_head_type32>& headings) {
  const auto n = static_cast<int>(headings.size());
  // An index out of range makes the call do nothing.
  if (i < 0 || j < 0 || i >= n || j >= n) return;
  std::swap(headings[static_cast<size_t>(i)], headings[static_cast<size_t>(j)]);
}

void ClearGlobalOneTextStats() { std::memset(&GlobalOneFilesStats, 0, sizeof GlobalOneFilesStats); }

void CopyAChunkTextStats(const TSearchStatsRec& s) {
  // For each of the kTextStatsCount segments, its count, position and out_of are added to the
  // running totals.
  for (int i = 0; i < kTextStatsCount; ++i) {
    GlobalOneFilesStats.number[i] += s.number[i];
    GlobalOneFilesStats.position[i] += s.position[i];
    GlobalOneFilesStats.out_of[i] += s.out_of[i];
  }
}

// ---------------------------------------------------------------------------------------
// Text-selection conditions

TSelectTextFile_RecW StringToTSelectTextFile_RecW(const UnicodeString& text) {
  TSelectTextFile_RecW rec;
  std::memset(&rec, 0, sizeof rec);
  // After the conversion, any character below 32 is a wildcard code.
  const UnicodeString s = TagWildcardConverted(text);
  UnicodeString start, wilds, end;
  // Once the first code appears, every later code goes to wilds and every other character to end.
  // So "a*b*c", with both stars converted, yields start "a", two codes in seek_wilds and "bc" in
  // seekEnd.
  for (char16_t c : s) {
    if (c < 32) {
      rec.contains_wildcard = 1;
      wilds += c;
    } else if (wilds.empty()) {
      start += c;
    } else {
      end += c;
    }
  }
  StringToFixedWide(start, &rec.seekStart, 81);
  StringToFixedWide(wilds, &rec.seek_wilds, 81);
  StringToFixedWide(end, &rec.seekEnd, 81);
  // length_of_seek counts only the start text, capped at 80.
  rec.length_of_seek = static_cast<int32_t>(std::min<size_t>(start.size(), 80));
  return rec;
}

UnicodeString TSelectTextFile_RecWToString(const TSelectTextFile_RecW& rec) {
  UnicodeString out = FixedWideToString(&rec.seekStart, 81);
  // Each code is turned back into the user's mark through its row in tag_wildcards_converters; the
  // last matching row wins, and a code with no row is kept as it is.
  for (char16_t c : FixedWideToString(&rec.seek_wilds, 81)) {
    char16_t user = c;
    for (const auto& row : tag_wildcards_converters)
      if (row[1] == c) user = row[0];
    out += user;
  }
  out += FixedWideToString(&rec.seekEnd, 81);
  return out;
}

text_select_type SelectAtAllTypeFromNumber(int32_t n) {
  // For example, 13 gives excluir_and, 20 excluir_or, 7 incluir_and, and 0, 2 or any negative
  // number incluir_or.
  if (n == 13) return excluir_and;
  if (n >= 14) return excluir_or;
  if (n == 1 || n == 4 || n == 7 || n == 10) return incluir_and;
  return incluir_or;
}

text_select_type SelectWithinTypeFromNumber(int32_t n) {
  // The C++ remainder keeps its sign, so -3 counts as odd too. For example, 3 gives excluir_and,
  // 14 excluir_or, 15 incluir_and and 16 incluir_or.
  const bool odd = (n % 2) != 0;
  if (n <= 14) return odd ? excluir_and : excluir_or;
  return odd ? incluir_and : incluir_or;
}

// ---------------------------------------------------------------------------------------
// Small routines

void ExchangeTwoIntegers(int32_t& a, int32_t& b) { std::swap(a, b); }
void ExchangeTwoStrings(UnicodeString& a, UnicodeString& b) { a.swap(b); }
void ExchangeTwoPointers(void*& a, void*& b) { std::swap(a, b); }
void ExchangeTwoTTypeRecs(uint32_t& a, uint32_t& b) { std::swap(a, b); }
uint32_t MaxCardinal(uint32_t a, uint32_t b) { return a > b ? a : b; }
uint32_t MinCardinal(uint32_t a, uint32_t b) { return a < b ? a : b; }

int32_t FirstChosenInArrayOfBoolean(std::span<const bool> a) {
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i]) return static_cast<int32_t>(i);
  // A lone true at index 0 also answers 0, so callers cannot tell it from none.
  return 0;
}

int32_t LastChosenInArrayOfBoolean(std::span<const bool> a) {
  for (size_t i = a.size(); i > 0; --i)
    if (a[i - 1]) return static_cast<int32_t>(i - 1);
  return 0;
}

int32_t CorrectDivision(int64_t x, std::span<const int64_t> bounds) {
  // With bounds {10, 20, 30}, x 15 gives 1, x 10 gives 1, and x 30 gives -1.
  for (size_t i = 0; i < bounds.size(); ++i)
    if (bounds[i] > x) return static_cast<int32_t>(i);
  return -1;
}

UnicodeString ChrClearedFromString(char16_t c, std::u16string_view s) {
  UnicodeString out;
  out.reserve(s.size());
  for (char16_t ch : s)
    if (ch != c) out += ch;
  return out;
}

UnicodeString SubStrClearedFromString(std::u16string_view sub, std::u16string_view s) {
  UnicodeString out(s);
  if (sub.empty()) return out;
  // Removing an occurrence can only create a new one that overlaps where it was, so the
  // search resumes sub.size() - 1 units before the cut: linear in practice, never endless.
  size_t from = 0;
  for (;;) {
    const size_t at = out.find(sub, from);
    if (at == UnicodeString::npos) break;
    out.erase(at, sub.size());
    // Removing "ab" from "aabb": the cut at 1 leaves "ab", the search resumes at 0 and removes
    // that too, leaving "".
    from = at >= sub.size() - 1 ? at - (sub.size() - 1) : 0;
  }
  return out;
}

UnicodeString CutOutsideQuotes(std::u16string_view s) {
  // Only one enclosing pair is removed; a string of just two quote marks gives an empty string,
  // and a single quote mark stays as it is.
  if (s.size() >= 2 && s.front() == u'"' && s.back() == u'"')
    return UnicodeString(s.substr(1, s.size() - 2));
  return UnicodeString(s);
}

UnicodeString CorrectedPathname(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  UnicodeString out(s.substr(b, e - b));
  auto is_drive_letter = [](char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
  };
  // "C:" becomes "C:/" and "C:dir" becomes "C:/dir", while "C:\dir" and "C:/dir" stay as they are.
  if (out.size() >= 2 && is_drive_letter(out[0]) && out[1] == u':') {
    if (out.size() == 2) out += u'/';
    else if (out[2] != u'/' && out[2] != u'\\') out.insert(2, 1, u'/');
  }
  return out;
}

UnicodeString TitleCasedString(std::u16string_view s) {
  // Lowercasing first means only a letter at the start or after a non-letter is raised, so "o'NEIL
  // smith" gives "O'Neil Smith".
  UnicodeString out = platform::LowerCase(s);
  bool at_start = true;
  for (char16_t& c : out) {
    if (IsLetter(c)) {
      if (at_start) c = platform::UpperChar(c);
      at_start = false;
    } else {
      at_start = true;
    }
  }
  return out;
}

platform::TDateTime LastModTimeAndDateToDateTime(uint16_t time, uint16_t date) {
  // The year has 7 bits counted from 1980, the month 4 and the day 5; the hour has 5 bits, the
  // minute 6, and the seconds are stored halved in 5 bits.
  const int year = 1980 + (date >> 9);
  const int month = (date >> 5) & 0x0F;
  const int day = date & 0x1F;
  const int hour = time >> 11;
  const int minute = (time >> 5) & 0x3F;
  const int second = (time & 0x1F) * 2;
  platform::TDateTime d, t;
  // Date 0 has month and day 0, and a seconds field of 30 or 31 gives 60 or more, so both fall
  // back to the epoch.
  if (!platform::TryEncodeDate(year, month, day, d) ||
      !platform::TryEncodeTime(hour, minute, second, 0, t))
    return platform::kUnixEpochDateTime;
  return d + t;
}

void StartTiming() { Global_StartTime = platform::Now(); }

platform::TDateTime ElapsedTime(bool restart) {
  const platform::TDateTime now = platform::Now();
  // The result is a TDateTime difference; restart makes the next call measure from now.
  const platform::TDateTime elapsed = now - Global_StartTime;
  if (restart) Global_StartTime = now;
  return elapsed;
}

UnicodeString Type_Mode_Str(TKeyPressMode mode) {
  switch (mode) {
    case typing_in: return u"Type-in";
    case setting_categories: return u"Set";
    case editing_data: return u"Edit";
  }
  // Any value outside the three modes gives an empty string.
  return UnicodeString();
}

Ttypeface_Set ToggledTypeface(Ttypeface face, Ttypeface_Set set) {
  // XOR flips only the face's bit, so toggling twice restores the set.
  return static_cast<Ttypeface_Set>(set ^ TypefaceBit(face));
}

void IncludeOrExcludeATypeface(Ttypeface face, Ttypeface_Set& set, bool include) {
  set = static_cast<Ttypeface_Set>(include ? (set | TypefaceBit(face)) : (set & ~TypefaceBit(face)));
}

}  // namespace zv

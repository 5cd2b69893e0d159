/*
 * Attaches a zero-terminated text buffer (8-bit in a code page, or UTF-16) together with one
 * details entry per character, and runs the matcher over it repeatedly for one search word,
 * reporting each hit through a callback. The details are either supplied by the caller and kept,
 * or built here into fOwnedDetails. PrepareFirst or PrepareForConcordancing must come first: they
 * set the buffer and callbacks, and fReady stays false without a found-event. SearchAndDo loops
 * FindWanted from StartPosition, turning each hit into a TSearchFound_Rec with the running chunk
 * counters. fCache is shared across calls and cleared whenever the buffer, the details or the scan
 * start changes.
 */
#include "runtime/search/search_engine.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string_view>

#include "platform/code_pages.h"
#include "platform/exception.h"
#include "platform/formatting.h"
#include "platform/normalization.h"
#include "platform/utf16.h"
#include "runtime/core/logging.h"
#include "runtime/core/search_globals.h"
#include "runtime/definitions/yield_and_wait.h"
#include "runtime/search/character_classes.h"
#include "runtime/search/matcher_internal.h"
#include "runtime/text/case_and_conversions.h"

namespace zv {

namespace {

// Number of buffer units quoted in each log entry after the seeking line or a hit.
constexpr int32_t kLoggedCharacters = 50;

// Formats an offset as a six-digit hexadecimal string for the hit log.
UnicodeString Hex6(uint64_t value) { return platform::IntToHex(value, 6); }

UnicodeString TrueFalse(bool b) { return b ? u"True" : u"False"; }

UnicodeString Decimal(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return Utf8ToUtf16(buffer);
}

// An 8-bit copy of a search-word copy for a buffer in code page cp, one byte per unit:
// composed first, so that a decomposed accent becomes the one byte the text holds.
UnicodeString NarrowedCopy(const UnicodeString& copy, int32_t cp) {
  const AnsiString bytes =
      platform::UnicodeToAnsi(platform::FoldPrecomposed(copy), static_cast<uint32_t>(cp));
  UnicodeString units(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) units[i] = static_cast<uint8_t>(bytes[i]);
  return units;
}

// Counts units up to the first zero unit, so the buffer must be zero-terminated or this reads past
// it.
template <typename Unit>
int32_t LengthToZero(const Unit* p) {
  int32_t n = 0;
  while (p[n] != 0) ++n;
  return n;
}

}  // namespace

// ---- Construction and buffers -----------------------------------------------------------

TSearchAndDoEngine::TSearchAndDoEngine(bool ABufferInUnicode, bool /*ASearchWordsInUnicode*/,
                                       uint32_t AnLCID, uint16_t* ABufferDetails)
    : fBufferDetails(ABufferDetails),
      fBufferDetailsStart(ABufferDetails),
      fPreAssigned(ABufferDetails != nullptr),
      fBufferInUnicode(ABufferInUnicode),
      fLCID(AnLCID),
      fCodepage(LCIDToCodePage(AnLCID)) {}

TSearchAndDoEngine::~TSearchAndDoEngine() = default;

// Caller-supplied details are never dropped here; only owned ones are cleared.
void TSearchAndDoEngine::ReleaseOwnedDetails() {
  if (!fPreAssigned) {
    // The memory is kept for the next buffer (a word-list search attaches one short text
    // after another); SetABuffer(nullptr) frees it.
    fOwnedDetails.clear();
    fBufferDetails = nullptr;
    fBufferDetailsStart = nullptr;
    fBufferDetailsEnd = nullptr;
  }
}

// Two entries beyond the characters match the matcher's details[0, remaining + 2); the end pointer
// sits at characters + 1. For example, 10 characters give 12 entries, with the end at entry 11.
void TSearchAndDoEngine::BuildOwnedDetails(int32_t characters) {
  fOwnedDetails.assign(static_cast<size_t>(characters) + 2, 0);
  if (fBufferInUnicode)
    FillBufferDetailsW(static_cast<const char16_t*>(fBuffer), characters, fOwnedDetails.data());
  else
    FillBufferDetailsA(static_cast<const char*>(fBuffer), characters,
                       static_cast<uint32_t>(fCodepage), fOwnedDetails.data());
  fBufferDetails = fOwnedDetails.data();
  fBufferDetailsStart = fBufferDetails;
  fBufferDetailsEnd = fBufferDetails + characters + 1;
}

// The cache is cleared first because its run ends are offsets into the previous details.
void TSearchAndDoEngine::SetABuffer(const void* b) {
  fBuffer = b;
  fCache.Clear();
  ReleaseOwnedDetails();
  if (b == nullptr) {
    // Swapping with an empty vector releases the capacity, which clear() in ReleaseOwnedDetails
    // keeps.
    if (!fPreAssigned) std::vector<uint16_t>().swap(fOwnedDetails);
    fBuffer_Characters = 0;
    if (!fPreAssigned) fBufferDetails = nullptr;
    return;
  }
  fBuffer_Characters = fBufferInUnicode ? LengthToZero(static_cast<const char16_t*>(b))
                                        : LengthToZero(static_cast<const char*>(b));
  // Caller-supplied details are assumed to hold at least length + 2 entries; only their bounds are
  // reset here.
  if (fPreAssigned) {
    fBufferDetailsStart = fBufferDetails;
    fBufferDetailsEnd = fBufferDetails + fBuffer_Characters + 1;
  } else {
    BuildOwnedDetails(fBuffer_Characters);
  }
}

// SetABuffer runs after the callbacks are stored; readiness depends only on the found-event.
void TSearchAndDoEngine::PrepareFirst(const void* ABuffer, int32_t AComplete_file_Size,
                                      uint32_t ABufferStartPosInFile,
                                      TSearchFoundEvent ASearchFoundEvent,
                                      TWordCountEvent AWordCountEvent) {
  FileBytePos = ABufferStartPosInFile;
  fSearchFoundEvent = ASearchFoundEvent;
  fWordCountEvent = AWordCountEvent;
  SetABuffer(ABuffer);
  fComplete_file_size = AComplete_file_Size;
  fReady = fSearchFoundEvent.Assigned();
}

void TSearchAndDoEngine::PrepareForConcordancing(
    const UnicodeString& AFilename, const void* AStartOfText, uint16_t* ABufferDetails,
    const uint16_t* ABufferDetailsEnd, int32_t AComplete_file_Size, int32_t ABuffer_Characters,
    uint32_t ABufferStartPosInFile, bool ASkipPunctuation, TSearchFoundEvent ASearchFoundEvent,
    TWordCountEvent AWordCountEvent) {
  fFilename = AFilename;
  fComplete_file_size = AComplete_file_Size;
  fSkipPunctuation = ASkipPunctuation;
  FileBytePos = ABufferStartPosInFile;
  fSearchFoundEvent = ASearchFoundEvent;
  fWordCountEvent = AWordCountEvent;
  // Dropping the pre-assigned state before SetABuffer(nullptr) frees any owned details and clears
  // the pointers. Then the length comes from the caller, not from a terminator, and a negative
  // count becomes 0.
  fPreAssigned = false;
  SetABuffer(nullptr);
  fBuffer = AStartOfText;
  fBuffer_Characters = AStartOfText == nullptr ? 0 : std::max(ABuffer_Characters, 0);
  if (ABufferDetails != nullptr) {
    fPreAssigned = true;
    fBufferDetails = ABufferDetails;
    fBufferDetailsStart = ABufferDetails;
    // Without an explicit end, entries up to index characters may be read, matching
    // BuildOwnedDetails.
    fBufferDetailsEnd = ABufferDetailsEnd != nullptr ? ABufferDetailsEnd
                                                     : ABufferDetails + fBuffer_Characters + 1;
  } else if (fBuffer != nullptr) {
    BuildOwnedDetails(fBuffer_Characters);
  }
  fReady = fSearchFoundEvent.Assigned();
}

void TSearchAndDoEngine::HandleAllowables(const UnicodeString& wide_allowables,
                                          bool allow_middles_at_right,
                                          bool allow_middles_at_left) {
  MyYieldProcess();
  if (fBuffer == nullptr || fBufferDetails == nullptr) return;
  // For 8-bit text the allowed characters are narrowed to the buffer's code page so they compare
  // byte for byte.
  const UnicodeString allowables =
      fBufferInUnicode ? wide_allowables : NarrowedCopy(wide_allowables, fCodepage);
  HandleMiddleChars(fBuffer, fBufferDetails, allowables.data(),
                    static_cast<int32_t>(allowables.size()), fBuffer_Characters,
                    fBufferInUnicode, allow_middles_at_right, allow_middles_at_left);
  // HandleMiddleChars rewrites the details, so remembered run ends no longer hold.
  fCache.Clear();
}

void TSearchAndDoEngine::SetArrayOfTagsFound(const TTagsFoundArray& anArrayOfTagsFound) {
  std::copy(std::begin(anArrayOfTagsFound), std::end(anArrayOfTagsFound),
            std::begin(Arr_OfTextMarkersFound));
}

// The code page is recomputed only when the LCID actually changes.
void TSearchAndDoEngine::SetLCID(uint32_t lcid) {
  if (lcid == fLCID) return;
  fLCID = lcid;
  fCodepage = LCIDToCodePage(lcid);
}

// Chunk counters otherwise accumulate across every SearchAndDo call on this engine.
void TSearchAndDoEngine::ClearChunkTextStats() { ThisFileChunk_Stats = TSearchStatsRec{}; }

void TSearchAndDoEngine::Cancel() {
  fCancelled = true;
  MyYieldProcess();
}

// ---- Searching --------------------------------------------------------------------------

const uint8_t* TSearchAndDoEngine::StartPosition() {
  // Moving the start invalidates cached runs. Global_LowestJumpTo is a byte offset clamped to the
  // buffer, so for UTF-16 an offset of 7 becomes 3 units, which is byte 6.
  fLowestJumpToChanged = false;
  fCache.Clear();
  const auto* start = static_cast<const uint8_t*>(fBuffer);
  if (Global_LowestJumpTo <= 0) return start;
  // The offset is in bytes; a UTF-16 buffer moves by whole units only.
  const int64_t unit = fBufferInUnicode ? 2 : 1;
  const int64_t units = std::min<int64_t>(Global_LowestJumpTo / unit, fBuffer_Characters);
  return start + units * unit;
}

UnicodeString TSearchAndDoEngine::BufferText(const void* at, int32_t max_units) const {
  const auto* base = static_cast<const uint8_t*>(fBuffer);
  const int32_t unit = fBufferInUnicode ? 2 : 1;
  // The unit index comes from the byte distance to the buffer start; count is clamped to [0,
  // max_units] so text past the end is never read.
  const int32_t index = static_cast<int32_t>((static_cast<const uint8_t*>(at) - base) / unit);
  const int32_t count = std::clamp(fBuffer_Characters - index, 0, max_units);
  if (fBufferInUnicode) return UnicodeString(static_cast<const char16_t*>(at), count);
  return platform::AnsiToUnicode(std::string_view(static_cast<const char*>(at), count),
                                 static_cast<uint32_t>(fCodepage));
}

void TSearchAndDoEngine::LogSeeking(const TSearch_word_format_rec& item, const void* p) const {
  UnicodeString entry = u"seeking \r\n";
  // Copies 1 to 3 are the upper, lower and title forms. For 8-bit text they hold one byte per
  // unit, so they are turned back into bytes and decoded through the code page.
  for (int k = 1; k <= 3; ++k) {
    UnicodeString copy = item.copies[k];
    if (!fBufferInUnicode) {
      std::string bytes(copy.begin(), copy.end());
      copy = platform::AnsiToUnicode(bytes, static_cast<uint32_t>(fCodepage));
    }
    entry += u"\"" + copy + u"\"\r\n";
  }
  entry += u"and file begins \"" + BufferText(p, kLoggedCharacters) + u"...\"";
  AddToLogFile(entry);
}

void TSearchAndDoEngine::LogHit(const TSearchFound_Rec& rec, int32_t done,
                                int32_t remaining) const {
  UnicodeString shown = BufferText(rec.where_hit_started, kLoggedCharacters);
  // Control characters are blanked for the log, except 24 and 25, which CleanToTagOnOff writes in
  // place of '>' and '<'.
  for (char16_t& c : shown) {
    if (c >= 0x20) continue;
    c = c == 24 ? u'>' : c == 25 ? u'<' : u' ';
  }
  const int32_t unit = fBufferInUnicode ? 2 : 1;
  // Absolute byte equals the chunk start plus units times unit size. For example, chunk 0x100 and
  // index 5 in UTF-16 give 0x10A.
  const uint64_t byte_in_file =
      static_cast<uint64_t>(rec.FileBytePos) + static_cast<uint64_t>(rec.hit_pos_in_wchar_kinds) * unit;
  UnicodeString entry = UnicodeString(u"(") + platform::IntToStr(fHits_found) + u") \"" + shown + u"\"" +
                        u" at chunk " + Hex6(rec.FileBytePos) + u"+" +
                        Hex6(static_cast<uint32_t>(rec.hit_pos_in_wchar_kinds)) + u"= byte " +
                        Hex6(byte_in_file) + u"\tdone: " + Hex6(static_cast<uint32_t>(done)) +
                        u"\tto go: " + Hex6(static_cast<uint32_t>(remaining)) + u"\t" +
                        Decimal(rec.percent_of_file) + u"%" + u" words = " +
                        platform::IntToStr(rec.count_stats.number[word_stats]);
  AddToLogFile(entry);
}

bool TSearchAndDoEngine::SearchAndDo(TSearch_word_format_rec* item, int32_t item_num) {
  current_search_number = item_num;
  return SearchAndDo(item);
}

bool TSearchAndDoEngine::SearchAndDo(TSearch_word_format_rec* item) {
  // Each refusal returns false before any callback runs.
  if (!fReady || fBuffer == nullptr || item == nullptr || item->search_text.empty() ||
      fBufferDetails == nullptr) {
    if (keeping_log)
      AddToLogFile(u"item = nil " + TrueFalse(item == nullptr) + u"buffer = nil " +
                   TrueFalse(fBuffer == nullptr));
    return false;
  }
  fCancelled = false;
  fChega = false;
  // n_to_find below 1 means no limit on reported hits.
  const int32_t wanted = item->n_to_find < 1 ? std::numeric_limits<int32_t>::max() : item->n_to_find;
  int32_t L = static_cast<int32_t>(item->search_text.size());

  // Narrowing happens once per item (copies_converted); the pattern length then follows the lower
  // copy.
  if (!fBufferInUnicode) {
    if (!item->copies_converted) {
      for (auto& copy : item->copies) copy = NarrowedCopy(copy, fCodepage);
      item->copies_converted = true;
    }
    L = static_cast<int32_t>(item->copies[2].size());
    // A code page may narrow the case forms to different lengths; such a word is matched
    // as typed rather than read past a shorter copy.
    for (int k : {1, 3})
      if (static_cast<int32_t>(item->copies[k].size()) != L) item->copies[k] = item->copies[2];
  }
  const bool case_sensitive = item->flags.Contains(myCaseIsSensitive);
  // Case-sensitive search matches the word as typed through all three forms.
  if (case_sensitive) {
    item->copies[1] = item->copies[0];
    item->copies[2] = item->copies[0];
    item->copies[3] = item->copies[0];
    L = static_cast<int32_t>(item->copies[0].size());
  }
  // Shorter copies are padded with zero units so the matcher can read L units from each one.
  for (auto& copy : item->copies)
    if (static_cast<int32_t>(copy.size()) < L) copy.resize(static_cast<size_t>(L), u'\0');

  const uint8_t* p = StartPosition();
  if (keeping_log && !fIsAdditionalEngine) LogSeeking(*item, p);

  const int32_t unit = fBufferInUnicode ? 2 : 1;
  const auto* base = static_cast<const uint8_t*>(fBuffer);
  detail::MatchRequest request{};
  request.details_start = fBufferDetailsStart;
  request.details_end = fBufferDetailsEnd;
  request.upper = item->copies[1].data();
  request.lower = item->copies[2].data();
  request.title = item->copies[3].data();
  request.pattern_length = L;
  request.case_sensitive = case_sensitive;
  request.left_bounded = item->flags.Contains(myLeftBounded);
  request.right_bounded = item->flags.Contains(myRightBounded);
  request.is_unicode = fBufferInUnicode;
  request.skip_punctuation = fSkipPunctuation;
  for (int k = 0; k < 4; ++k) request.end_markers[k] = EndMarkerInUse(k);

  try {
    int32_t found = 0;
    do {
      MyYieldProcess();
      // Units already passed; the text and details pointers below advance together by this amount.
      const int32_t done = static_cast<int32_t>((p - base) / unit);
      const int32_t remaining = fBuffer_Characters - done;
      if (remaining < 1) {
        p = nullptr;
        break;
      }
      request.text = p;
      request.remaining = remaining;
      request.details = fBufferDetails + done;
      const detail::MatchResult hit =
          detail::FindWanted(request, ThisFileChunk_Stats, Global_in_heading, &fCache);
      if (hit.hit == nullptr) {
        p = nullptr;
        break;
      }
      p = static_cast<const uint8_t*>(hit.hit);
      const int32_t index = static_cast<int32_t>((p - base) / unit);
      TSearchFound_Rec rec;
      rec.start_of_text = fBuffer;
      rec.start_of_memory = fBuffer;
      rec.where_hit_started = p;
      // The percentage counts bytes into the file. For example, index 50 in UTF-16 with
      // FileBytePos 900 and a file of 2000 bytes gives (100 + 900) * 100 / 2000 = 50.
      rec.percent_of_file =
          fComplete_file_size <= 0
              ? 0.0f
              : static_cast<float>((static_cast<double>(index) * unit + FileBytePos) * 100.0 /
                                   fComplete_file_size);
      rec.hit_pos_in_wchar_kinds = index;
      rec.FileBytePos = FileBytePos;
      rec.exact_hit_len = hit.exact_length;
      rec.hit_characters = hit.hit_characters;
      rec.search_number = current_search_number;
      rec.hit_pos_in_characters = index;
      rec.count_stats = ThisFileChunk_Stats;
      // Heading counters are reported as -1 when the hit is not inside a heading.
      if (!Global_in_heading) {
        rec.count_stats.number[heading_stats] = -1;
        rec.count_stats.position[heading_stats] = -1;
      }
      ++fHits_found;
      ++found;
      if (keeping_log && !fIsAdditionalEngine) LogHit(rec, done, remaining);
      // A callback that answers false reports the hit, but it does not count toward wanted.
      if (!fSearchFoundEvent(this, rec)) --found;
      // If the callback moved the jump target, the scan restarts there; otherwise it steps one
      // unit, so overlapping hits are still found.
      if (fLowestJumpToChanged) p = StartPosition();
      else p += unit;
    } while (found < wanted && p != nullptr && !fChega && !fCancelled);
    // The word-count callback runs after the loop, even when nothing was found.
    if (fWordCountEvent.Assigned()) fWordCountEvent(this, ThisFileChunk_Stats);
  } catch (...) {
    // Any exception from the matcher or the callbacks is replaced by one naming the file and the
    // typed word.
    throw Exception(u"problem searching " + fFilename + u" for \"" + item->typed_in_text + u"\"");
  }
  return true;
}

// ---- Engines beside the main one --------------------------------------------------------

TAdditionalSearchAndDoEngine::TAdditionalSearchAndDoEngine(bool ABufferInUnicode,
                                                           bool ASearchWordsInUnicode,
                                                           uint32_t AnLCID,
                                                           uint16_t* ABufferDetails)
    : TSearchAndDoEngine(ABufferInUnicode, ASearchWordsInUnicode, AnLCID, ABufferDetails) {
  // Marking the engine as additional stops it from writing to the seeking and hit log.
  fIsAdditionalEngine = true;
}

// Builds the three forms the matcher compares; "cat" gives "CAT", "cat" and "Cat". Case-sensitive
// words use the word as typed for all three.
void TWLSearchAndDo::SetSearchWord(const UnicodeString& aSearchWord, TMySearchFlags AFlags) {
  flags = AFlags;
  if (AFlags.Contains(myCaseIsSensitive)) {
    search_text = aSearchWord;
    lo_copy = aSearchWord;
    title_copy = aSearchWord;
    return;
  }
  search_text = Uppercase(aSearchWord);
  lo_copy = Lowercase(aSearchWord);
  title_copy = lo_copy;
  if (!title_copy.empty()) title_copy[0] = search_text[0];
}

bool TWLSearchAndDo::QuickSearchFoundIgnoringTags() {
  int32_t L = static_cast<int32_t>(search_text.size());
  // A trailing unit 29 is not part of the pattern the matcher compares.
  if (L > 0 && search_text.back() == 29) --L;
  if (L <= 0 || fBuffer == nullptr || fBuffer_Characters < L) return false;
  // Lower or title copies shorter than the upper one are rejected so the matcher never reads past
  // them.
  if (lo_copy.size() < search_text.size() || title_copy.size() < search_text.size()) return false;
  const int32_t n = fBuffer_Characters;
  // Fresh details are built on each call, and there is no cache, so earlier texts cannot leak into
  // this one.
  fBufferPWChar.assign(static_cast<size_t>(n) + 2, 0);
  if (fBufferInUnicode)
    FillBufferDetailsW(static_cast<const char16_t*>(fBuffer), n, fBufferPWChar.data());
  else
    FillBufferDetailsA(static_cast<const char*>(fBuffer), n, static_cast<uint32_t>(fCodepage),
                       fBufferPWChar.data());
  detail::MatchRequest request{};
  request.text = fBuffer;
  request.remaining = n;
  request.details = fBufferPWChar.data();
  request.details_start = fBufferPWChar.data();
  request.details_end = fBufferPWChar.data() + n + 1;
  request.upper = search_text.data();
  request.lower = lo_copy.data();
  request.title = title_copy.data();
  request.pattern_length = L;
  request.case_sensitive = flags.Contains(myCaseIsSensitive);
  request.left_bounded = flags.Contains(myLeftBounded);
  request.right_bounded = flags.Contains(myRightBounded);
  request.is_unicode = fBufferInUnicode;
  request.skip_punctuation = fSkipPunctuation;
  for (int k = 0; k < 4; ++k) request.end_markers[k] = EndMarkerInUse(k);
  // Counters are discarded; only whether a hit exists is answered, although Global_in_heading is
  // still updated.
  TSearchStatsRec counters{};
  return detail::FindWanted(request, counters, Global_in_heading, nullptr).hit != nullptr;
}

// Scans right to left. Each '<' that has a '>' somewhere after it becomes 25, and the nearest such
// '>' becomes 24. For "a<b>c", positions 1 and 3 change, and in "<<b>" both '<' pair with the one
// '>'.
UnicodeString CleanToTagOnOff(const UnicodeString& s) {
  UnicodeString result = s;
  ptrdiff_t next_close = -1;
  for (ptrdiff_t i = static_cast<ptrdiff_t>(s.size()) - 1; i >= 0; --i) {
    if (s[i] == u'>') {
      next_close = i;
    } else if (s[i] == u'<' && next_close >= 0) {
      result[i] = 25;
      result[next_close] = 24;
    }
  }
  return result;
}

}  // namespace zv

#pragma once
// The search-and-do engine: given a text buffer (8-bit or UTF-16) with its buffer details and
// one parsed search word, it finds every occurrence in one forward pass and hands each hit,
// with its position and word, sentence, paragraph, heading and section counters, to the
// caller's found-event, which decides whether the hit counts. The engine never owns the
// text; it owns the details only when it built them itself. One calling thread; the loop
// calls the yield hook before every step, and a handler running there may call Cancel or
// FoundEnough.
//
// Also TWLSearchAndDo (does one short text contain a search word?) and CleanToTagOnOff.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/callback.h"
#include "platform/export.h"
#include "platform/types.h"
#include "runtime/definitions/file_records.h"
#include "runtime/search/search_word_syntax.h"

namespace zv {

namespace detail {
struct MatchCache;
struct MatchRequest;
}  // namespace detail

// One hit. The addresses point into the searched buffer and are valid while it lives.
struct TSearchFound_Rec {
  const void* start_of_text = nullptr;
  const void* start_of_memory = nullptr;
  const void* where_hit_started = nullptr;
  float percent_of_file = 0;          // share of the whole file before the hit, 0..100
  int32_t hit_pos_in_wchar_kinds = 0; // units from the buffer start (bytes or UTF-16 units)
  uint32_t FileBytePos = 0;           // byte position in the file of the buffer start
  int32_t exact_hit_len = 0;          // units matched by the search word
  int32_t hit_characters = 0;         // exact_hit_len plus the rest of the word when not right-bounded
  int32_t search_number = 0;
  int32_t hit_pos_in_characters = 0;
  uint8_t spare[20] = {};
  TSearchStatsRec count_stats{};      // heading number and position -1 outside a heading
};

class TSearchAndDoEngine;

// True: the hit counts toward the number wanted.
using TSearchFoundEvent = Callback<bool(TSearchAndDoEngine* Sender, const TSearchFound_Rec& SearchFound)>;
using TWordCountEvent = Callback<void(TSearchAndDoEngine* Sender, const TSearchStatsRec& Word_count)>;

class ZV_EXPORT TSearchAndDoEngine {
 public:
  // ABufferDetails, when given, belongs to the caller and must stay at least two entries
  // longer than every buffer attached later.
  TSearchAndDoEngine(bool ABufferInUnicode, bool ASearchWordsInUnicode, uint32_t AnLCID,
                     uint16_t* ABufferDetails = nullptr);
  virtual ~TSearchAndDoEngine();
  TSearchAndDoEngine(const TSearchAndDoEngine&) = delete;
  TSearchAndDoEngine& operator=(const TSearchAndDoEngine&) = delete;

  // ABuffer ends at its first zero character.
  void PrepareFirst(const void* ABuffer, int32_t AComplete_file_Size,
                    uint32_t ABufferStartPosInFile, TSearchFoundEvent ASearchFoundEvent,
                    TWordCountEvent AWordCountEvent);
  // Buffer and details together; without details the engine builds its own for
  // ABuffer_Characters characters.
  void PrepareForConcordancing(const UnicodeString& AFilename, const void* AStartOfText,
                               uint16_t* ABufferDetails, const uint16_t* ABufferDetailsEnd,
                               int32_t AComplete_file_Size, int32_t ABuffer_Characters,
                               uint32_t ABufferStartPosInFile, bool ASkipPunctuation,
                               TSearchFoundEvent ASearchFoundEvent,
                               TWordCountEvent AWordCountEvent);
  // Attaches a zero-terminated buffer (or none) and, unless the details are the caller's,
  // builds them from the platform's character classes.
  void SetABuffer(const void* b);
  void HandleAllowables(const UnicodeString& wide_allowables, bool allow_middles_at_right,
                        bool allow_middles_at_left);
  void SetArrayOfTagsFound(const TTagsFoundArray& anArrayOfTagsFound);
  void SetLCID(uint32_t lcid);
  void ClearChunkTextStats();
  void ClearCancel() { fCancelled = false; }
  void Cancel();
  void FoundEnough() { fChega = true; }

  // Finds the occurrences of *item (whose copies the engine may narrow or replace). False
  // without searching when not ready, without a buffer or item, or with an empty search
  // text. Throws zv::Exception "problem searching <file> for "<typed>"" when anything
  // inside the loop (the events included) throws.
  bool SearchAndDo(TSearch_word_format_rec* item);
  bool SearchAndDo(TSearch_word_format_rec* item, int32_t item_num);

  // Set by the found-event to restart the scan from Global_LowestJumpTo.
  bool fLowestJumpToChanged = false;
  UnicodeString fReplace_text;
  TSearchStatsRec ThisFileChunk_Stats{};
  int32_t current_search_number = 0;
  TTagsFoundArray Arr_OfTextMarkersFound{};
  uint32_t FileBytePos = 0;

  bool IsAdditionalEngine() const { return fIsAdditionalEngine; }
  int32_t HitsFound() const { return fHits_found; }
  bool Ready() const { return fReady; }
  bool Cancelled() const { return fCancelled; }
  bool BufferInUnicode() const { return fBufferInUnicode; }
  int32_t BufferCharacters() const { return fBuffer_Characters; }
  const void* Buffer() const { return fBuffer; }
  uint16_t* BufferDetails() const { return fBufferDetails; }
  const uint16_t* BufferDetailsEnd() const { return fBufferDetailsEnd; }
  uint32_t LCID() const { return fLCID; }
  int32_t Codepage() const { return fCodepage; }
  bool SkipPunctuation() const { return fSkipPunctuation; }
  void SetSkipPunctuation(bool skip) { fSkipPunctuation = skip; }
  const UnicodeString& Filename() const { return fFilename; }

 protected:
  void ReleaseOwnedDetails();
  void BuildOwnedDetails(int32_t characters);
  bool EndMarkerInUse(int k) const { return Arr_OfTextMarkersFound[2 * k + 1] > 0; }
  UnicodeString BufferText(const void* at, int32_t max_units) const;
  // The matcher's request for item copies upper, lower and title of pattern_length units
  // over this engine's buffer and details; the text and position are set per step.
  detail::MatchRequest MakeRequest(const char16_t* upper, const char16_t* lower,
                                   const char16_t* title, int32_t pattern_length,
                                   TMySearchFlags flags, const uint16_t* details_start,
                                   const uint16_t* details_end) const;

  TWordCountEvent fWordCountEvent;
  TSearchFoundEvent fSearchFoundEvent;
  uint16_t* fBufferDetails = nullptr;
  const uint16_t* fBufferDetailsStart = nullptr;
  const uint16_t* fBufferDetailsEnd = nullptr;
  const void* fBuffer = nullptr;
  int32_t fHits_found = 0;
  int32_t fComplete_file_size = 0;
  int32_t fBuffer_Characters = 0;
  bool fChega = false;
  bool fSkipPunctuation = false;
  bool fCancelled = false;
  bool fPreAssigned = false;
  bool fReady = false;
  bool fBufferInUnicode = true;
  bool fIsAdditionalEngine = false;
  uint32_t fLCID = 0;
  int32_t fCodepage = 0;
  UnicodeString fFilename;
  std::vector<uint16_t> fOwnedDetails;
  // Run ends remembered between the matcher's attempts over the attached buffer.
  std::unique_ptr<detail::MatchCache> fCache;

 private:
  const uint8_t* StartPosition();
  void LogSeeking(const TSearch_word_format_rec& item, const void* p) const;
  void LogHit(const TSearchFound_Rec& rec, int32_t done, int32_t remaining) const;
};

// A second engine working beside the main one: it writes no log lines for seeking and hits.
class ZV_EXPORT TAdditionalSearchAndDoEngine : public TSearchAndDoEngine {
 public:
  TAdditionalSearchAndDoEngine(bool ABufferInUnicode, bool ASearchWordsInUnicode,
                               uint32_t AnLCID, uint16_t* ABufferDetails = nullptr);
  void SetContext_exact_gap_required(int32_t gap) { context_exact_gap_required = gap; }
  int32_t context_exact_gap_required = 0;
};

// Whether one short text (a word-list entry) contains a search word.
class ZV_EXPORT TWLSearchAndDo : public TSearchAndDoEngine {
 public:
  using TSearchAndDoEngine::TSearchAndDoEngine;
  // aSearchWord in the internal form of the search-word syntax.
  void SetSearchWord(const UnicodeString& aSearchWord, TMySearchFlags AFlags);
  // Over the buffer attached with SetABuffer, with fresh platform classes (markup bits and
  // markers of the engine's own details play no part).
  bool QuickSearchFoundIgnoringTags();

  UnicodeString lo_copy;
  UnicodeString title_copy;
  UnicodeString search_text;
  TMySearchFlags flags;

 private:
  std::vector<uint16_t> fBufferPWChar;  // scratch details, reused between calls
};

// Every "<" with a ">" somewhere after it becomes mark 25 and the first ">" after it mark 24
// (positions from s, so pairs may share a ">"). One pass.
ZV_EXPORT UnicodeString CleanToTagOnOff(const UnicodeString& s);

}  // namespace zv

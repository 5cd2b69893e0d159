#include "runtime/search/matcher.h"

#include <bit>

#include "runtime/search/character_classes.h"
#include "runtime/search/matcher_internal.h"
#include "runtime/search/search_word_syntax.h"
#include "runtime/search/text_sections.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zv {

namespace detail {

namespace {

// The marks the search-word parser puts in a search text.
constexpr char16_t kTagClose = sw_tag_close_mark;
constexpr char16_t kTagOpen = sw_tag_open_mark;
constexpr char16_t kAnyWord = sw_any_word_mark;
constexpr char16_t kDigits = sw_digits_mark;
constexpr char16_t kAnyChar = sw_any_char_mark;
constexpr char16_t kStar = sw_star_mark;
constexpr char16_t kAnyLetter = sw_any_letter_mark;

enum class Kind : uint8_t {
  kOrdinary,
  kSpace,
  kAnyWord,
  kDigits,
  kAnyChar,
  kAnyLetter,
  kStarBeforeSpace,
  kStarBeforeChar,
};

// Class tests on a details entry. A marker's low bits are its code, not classes, so the
// letter, digit and alphabetic tests never see one; the spacing tests read the stored bits.
inline bool IsMarker(uint16_t e) { return (e & bd_marker) != 0; }
inline bool IsDigit(uint16_t e) { return (e & (bd_marker | bd_digit)) == bd_digit; }
inline bool IsAlpha(uint16_t e) { return (e & (bd_marker | bd_alpha)) == bd_alpha; }
inline bool IsLetterOrDigit(uint16_t e) { return !IsMarker(e) && (e & bd_letter_or_digit) != 0; }
inline bool IsLetterDigitPunct(uint16_t e) {
  return !IsMarker(e) && (e & bd_letter_digit_punct) != 0;
}
inline bool IsSpaceLike(uint16_t e) { return (e & bd_space_like) != 0; }
inline bool IsSpaceOrPunct(uint16_t e) { return (e & bd_space_or_punct) != 0; }
inline bool InMarkup(uint16_t e) { return (e & bd_in_markup) != 0; }
// A word starts at this letter although a letter stands before it (dictionary word breaks).
inline bool WordStart(uint16_t e) { return (e & (bd_marker | bd_word_start)) == bd_word_start; }

// Lanes set in a byte mask of eight 16-bit lanes (two bits per lane). Inline arithmetic:
// without a popcount instruction in the baseline ISA, std::popcount becomes a library call.
inline int LanesSet(uint32_t mask) {
  uint32_t x = mask & 0x5555u;
  x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
  x = (x + (x >> 4)) & 0x0F0Fu;
  return static_cast<int>((x + (x >> 8)) & 0x1Fu);
}

template <typename Unit>
class Matcher {
 public:
  Matcher(const MatchRequest& r, MatchCache& cache)
      : r_(r),
        text_(static_cast<const Unit*>(r.text)),
        d_(r.details),
        n_(r.remaining),
        base_(r.details - r.details_start),
        spacing_mask_(r.skip_punctuation ? bd_space_or_punct : bd_space_like),
        cache_(cache) {}

  MatchResult Run(TSearchStatsRec& stats, bool& in_heading) {
    MatchResult result;
    SectionCounters counters(stats, in_heading, r_.end_markers[0], r_.end_markers[1],
                             r_.end_markers[2], r_.end_markers[3]);
    if (r_.pattern_length > 0 && n_ > 0) Scan(counters, result);
    counters.WriteBack(stats, in_heading);
    return result;
  }

 private:
  char16_t At(int32_t i) const { return static_cast<char16_t>(text_[i]); }
  char16_t Pat(int32_t pi) const { return r_.lower[pi]; }

  bool Equal(char16_t t, int32_t pi) const {
    return t == r_.lower[pi] || (!r_.case_sensitive && (t == r_.upper[pi] || t == r_.title[pi]));
  }

  Kind KindAt(int32_t pi) const {
    switch (Pat(pi)) {
      case u' ': return Kind::kSpace;
      case kAnyWord: return Kind::kAnyWord;
      case kDigits: return Kind::kDigits;
      case kAnyChar: return Kind::kAnyChar;
      case kAnyLetter: return Kind::kAnyLetter;
      case kStar:
        return (pi + 1 >= r_.pattern_length || Pat(pi + 1) == u' ') ? Kind::kStarBeforeSpace
                                                                      : Kind::kStarBeforeChar;
      default: return Kind::kOrdinary;
    }
  }

  bool OptionalHere(int32_t pi, uint16_t e) const {
    return pi + 1 < r_.pattern_length && Pat(pi + 1) == u' ' && IsSpaceOrPunct(e);
  }

  // ---- Runs, remembered between attempts ---------------------------------------------

  template <typename Stops>
  int32_t RunEndFrom(RunEnd& memo, int32_t x, Stops stops) {
    const ptrdiff_t ax = base_ + x;
    if (memo.Covers(ax)) return static_cast<int32_t>(memo.to - base_);
    int32_t k = x;
    while (k < n_ && !stops(d_[k])) ++k;
    memo.from = ax;
    memo.to = base_ + k;
    return k;
  }

  // The end of an any-word run whose later characters start at x: the next space-like
  // entry, markup runs stepped over whole when not in markup mode.
  int32_t AnyWordEnd(int32_t x, bool markup_mode) {
    if (!markup_mode && cache_.any_word.Covers(base_ + x))
      return static_cast<int32_t>(cache_.any_word.to - base_);
    int32_t k = x;
    bool saw_markup = false;
    while (k < n_) {
      const uint16_t e = d_[k];
      if (!markup_mode && InMarkup(e)) {
        saw_markup = true;
        while (k < n_ && InMarkup(d_[k])) ++k;
        continue;
      }
      if (IsSpaceLike(e)) break;
      ++k;
    }
    if (!markup_mode && !saw_markup) cache_.any_word = RunEnd{base_ + x, base_ + k};
    return k;
  }

  // The next occurrence at or after x of the character that follows the star at pi, or -1
  // when a character at or below U+0020 (or the end) comes first.
  int32_t NextStarChar(int32_t pi, int32_t x) {
    RunEnd& memo = cache_.star_char;
    const bool mine = cache_.star_index == pi;
    int32_t k;
    if (mine && memo.Covers(base_ + x)) {
      k = static_cast<int32_t>(memo.to - base_);
    } else {
      k = x;
      while (k < n_ && At(k) > 0x20 && !Equal(At(k), pi + 1)) ++k;
      if (!mine) {
        cache_.star_index = pi;
        cache_.star_failed_upto = -1;
      }
      memo = RunEnd{base_ + x, base_ + k};
    }
    if (k >= n_ || At(k) <= 0x20) return -1;
    return k;
  }

  int32_t SkipMarkup(int32_t ti) const {
    while (ti < n_ && InMarkup(d_[ti])) ++ti;
    return ti;
  }

  // After a space matched: the rest of the spacing, and markup runs that only separate
  // spacing from spacing.
  int32_t SkipSpacing(int32_t ti, bool markup_mode) const {
    for (;;) {
      while (ti < n_ && (d_[ti] & spacing_mask_) != 0 && (markup_mode || !InMarkup(d_[ti]))) ++ti;
      if (markup_mode || ti >= n_ || !InMarkup(d_[ti])) return ti;
      const int32_t after = SkipMarkup(ti);
      if (after >= n_ || (d_[after] & spacing_mask_) == 0) return ti;
      ti = after;
    }
  }

  // ---- One attempt ------------------------------------------------------------------

  // Tries the pattern from text index s; on success sets end (one past the last consumed
  // character).
  bool Attempt(int32_t s, int32_t& end) {
    const int32_t L = r_.pattern_length;
    int32_t pi = 0;
    int32_t ti = s;
    bool markup = false;
    // The backtrack point: the last star before a character, where its character was
    // found, and the markup mode on entering the star.
    int32_t star_pi = -1;
    int32_t star_at = -1;
    bool star_markup = false;
    bool reached_end = false;

    for (;;) {
      bool failed = false;
      int32_t fail_at = ti;
      if (pi == L) {
        if (ti >= n_) {
          if (ti - s == L) break;
          return false;
        }
        if (r_.right_bounded && IsLetterOrDigit(d_[ti]) && !WordStart(d_[ti])) {
          failed = true;
        } else {
          break;
        }
      } else {
        if (pi > 0 && !markup && ti < n_ && InMarkup(d_[ti])) ti = SkipMarkup(ti);
        if (ti >= n_) return false;
        const char16_t t = At(ti);
        const uint16_t e = d_[ti];
        switch (KindAt(pi)) {
          case Kind::kOrdinary:
            if (!Equal(t, pi)) { failed = true; break; }
            if (Pat(pi) == kTagOpen) markup = true;
            else if (Pat(pi) == kTagClose) markup = false;
            ++ti;
            ++pi;
            break;
          case Kind::kSpace:
            if (!(t == u' ' || Equal(t, pi) || (!markup && IsSpaceOrPunct(e)))) {
              failed = true;
              break;
            }
            ++ti;
            if ((e & spacing_mask_) != 0) ti = SkipSpacing(ti, markup);
            ++pi;
            break;
          case Kind::kAnyWord:
            ti = AnyWordEnd(ti + 1, markup);
            ++pi;
            break;
          case Kind::kDigits:
            if (!IsDigit(e)) { failed = true; break; }
            ti = RunEndFrom(cache_.digits, ti + 1, [](uint16_t x) { return !IsDigit(x); });
            ++pi;
            break;
          case Kind::kAnyChar:
          case Kind::kAnyLetter:
            if (OptionalHere(pi, e)) {
              ++pi;
              break;
            }
            if (KindAt(pi) == Kind::kAnyChar ? !IsLetterDigitPunct(e) : !IsAlpha(e)) {
              failed = true;
              break;
            }
            ++ti;
            ++pi;
            break;
          case Kind::kStarBeforeSpace:
            if (!IsSpaceOrPunct(e))
              ti = RunEndFrom(cache_.word_end, ti + 1,
                              [](uint16_t x) { return IsSpaceOrPunct(x) || WordStart(x); });
            ++pi;
            break;
          case Kind::kStarBeforeChar: {
            const int32_t k = NextStarChar(pi, ti + 1);
            if (k < 0) return false;
            star_pi = pi;
            star_markup = markup;
            star_at = k;
            if (cache_.star_failed_upto >= base_ + k && cache_.star_index == pi) {
              // Occurrences up to there were tried by an earlier attempt and failed.
              failed = true;
              fail_at = -1;
              break;
            }
            ApplyTagMark(pi + 1, markup);
            ti = k + 1;
            pi += 2;
            break;
          }
        }
        if (ti >= n_) reached_end = true;
      }
      if (!failed) continue;

      // Back to the star: its character further on, unless the failure was at a space.
      if (star_pi < 0) return false;
      if (fail_at >= 0 && (fail_at >= n_ || At(fail_at) == u' ')) return false;
      if (fail_at >= 0 && !reached_end && cache_.star_index == star_pi &&
          base_ + star_at > cache_.star_failed_upto)
        cache_.star_failed_upto = base_ + star_at;
      int32_t from = star_at + 1;
      if (cache_.star_index == star_pi && cache_.star_failed_upto >= base_ + from)
        from = static_cast<int32_t>(cache_.star_failed_upto - base_) + 1;
      const int32_t k = NextStarChar(star_pi, from);
      if (k < 0) return false;
      star_at = k;
      markup = star_markup;
      ApplyTagMark(star_pi + 1, markup);
      ti = k + 1;
      pi = star_pi + 2;
      reached_end = ti >= n_;
    }
    end = ti;
    return true;
  }

  void ApplyTagMark(int32_t pi, bool& markup) const {
    if (Pat(pi) == kTagOpen) markup = true;
    else if (Pat(pi) == kTagClose) markup = false;
  }

  bool LeftBoundaryHolds(int32_t s) const {
    if (!r_.left_bounded || d_ + s == r_.details_start) return true;
    const uint16_t before = d_[s - 1];
    return InMarkup(before) || IsMarker(before) || (before & bd_letter_or_digit) == 0 ||
           WordStart(d_[s]);
  }

  // Whether the first pattern element can start at i (the full test; the block filter
  // below only narrows the positions it is asked about).
  bool CanStart(int32_t i) const {
    const uint16_t e = d_[i];
    if (InMarkup(e) && Pat(0) != kTagOpen) return false;
    switch (KindAt(0)) {
      case Kind::kOrdinary: return Equal(At(i), 0);
      case Kind::kSpace: return At(i) == u' ' || IsSpaceOrPunct(e);
      case Kind::kDigits: return IsDigit(e);
      case Kind::kAnyChar: return OptionalHere(0, e) || IsLetterDigitPunct(e);
      case Kind::kAnyLetter: return OptionalHere(0, e) || IsAlpha(e);
      default: return true;
    }
  }

  void Step(SectionCounters& counters, int32_t i) const { counters.Entry(d_[i], d_[i + 1]); }

  // ---- The scan ---------------------------------------------------------------------

  struct Filter {
    bool chars = false;  // candidates are the three first-character values
    char16_t v[3] = {};
    uint16_t cls = 0;    // or entries with one of these class bits
    bool cls_excludes_markers = false;
    bool everything = false;
    bool left_bounded = false;  // candidates also need a left boundary before them
  };

  Filter MakeFilter() const {
    Filter f;
    f.left_bounded = r_.left_bounded;
    switch (KindAt(0)) {
      case Kind::kOrdinary:
        f.chars = true;
        f.v[0] = r_.lower[0];
        f.v[1] = r_.case_sensitive ? r_.lower[0] : r_.upper[0];
        f.v[2] = r_.case_sensitive ? r_.lower[0] : r_.title[0];
        break;
      case Kind::kSpace:
        f.chars = true;
        f.v[0] = f.v[1] = f.v[2] = u' ';
        f.cls = bd_space_or_punct;
        break;
      case Kind::kDigits:
        f.cls = bd_digit;
        f.cls_excludes_markers = true;
        break;
      case Kind::kAnyChar:
      case Kind::kAnyLetter:
        if (r_.pattern_length > 1 && Pat(1) == u' ') {
          f.everything = true;
        } else {
          f.cls = KindAt(0) == Kind::kAnyChar ? bd_letter_digit_punct : bd_alpha;
          f.cls_excludes_markers = true;
        }
        break;
      default:
        f.everything = true;
        break;
    }
    return f;
  }

  // Events in the 8 positions from i: bit k of *events for a candidate or a marker at i + k;
  // *words the word starts among positions before the first event.
  static constexpr int kBlock = 8;

#if defined(__SSE2__)
  struct Vectors {
    __m128i v0, v1, v2, cls, mask68, mask8000, zero, word_mask, markup_or_marker, word_start;
  };
  Vectors MakeVectors(const Filter& f) const {
    Vectors v;
    v.v0 = _mm_set1_epi16(static_cast<short>(f.v[0]));
    v.v1 = _mm_set1_epi16(static_cast<short>(f.v[1]));
    v.v2 = _mm_set1_epi16(static_cast<short>(f.v[2]));
    v.cls = _mm_set1_epi16(static_cast<short>(f.cls));
    v.mask68 = _mm_set1_epi16(static_cast<short>(bd_space_like));
    v.mask8000 = _mm_set1_epi16(static_cast<short>(bd_marker));
    v.zero = _mm_setzero_si128();
    v.word_mask = _mm_set1_epi16(static_cast<short>(bd_letter_or_digit));
    v.markup_or_marker = _mm_set1_epi16(static_cast<short>(bd_marker | bd_in_markup));
    v.word_start = _mm_set1_epi16(static_cast<short>(bd_word_start));
    return v;
  }

  void Block(const Filter& f, const Vectors& v, int32_t i, uint32_t& events,
             uint32_t& word_starts) const {
    __m128i t;
    if constexpr (sizeof(Unit) == 2) {
      t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_ + i));
    } else {
      t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(text_ + i)),
                            v.zero);
    }
    const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d_ + i));
    const __m128i en = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d_ + i + 1));
    const __m128i marker = _mm_srai_epi16(e, 15);
    // A dictionary word start here (never on a marker).
    const __m128i word_start = _mm_andnot_si128(
        _mm_or_si128(marker, _mm_cmpeq_epi16(_mm_and_si128(e, v.word_start), v.zero)),
        _mm_set1_epi16(-1));
    __m128i cand = v.zero;
    if (f.chars)
      cand = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(t, v.v0), _mm_cmpeq_epi16(t, v.v1)),
                          _mm_cmpeq_epi16(t, v.v2));
    if (f.cls != 0) {
      __m128i has = _mm_andnot_si128(_mm_cmpeq_epi16(_mm_and_si128(e, v.cls), v.zero),
                                     _mm_set1_epi16(-1));
      if (f.cls_excludes_markers) has = _mm_andnot_si128(marker, has);
      cand = _mm_or_si128(cand, has);
    }
    if (f.left_bounded && i > 0) {
      // The entry before each position: no letter or digit there, or markup or a marker.
      const __m128i ep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d_ + i - 1));
      const __m128i free_left = _mm_or_si128(
          _mm_or_si128(_mm_cmpeq_epi16(_mm_and_si128(ep, v.word_mask), v.zero),
                       _mm_andnot_si128(_mm_cmpeq_epi16(_mm_and_si128(ep, v.markup_or_marker), v.zero),
                                        _mm_set1_epi16(-1))),
          word_start);
      cand = _mm_and_si128(cand, free_left);
    }
    const __m128i space_here = _mm_cmpeq_epi16(_mm_and_si128(e, v.mask68), v.zero);
    const __m128i space_next = _mm_cmpeq_epi16(_mm_and_si128(en, v.mask68), v.zero);
    // word start: not a marker, space-like here, not space-like next
    const __m128i ws =
        _mm_or_si128(_mm_andnot_si128(_mm_or_si128(marker, space_here), space_next), word_start);
    const uint32_t ev = static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(cand, marker)));
    const uint32_t wm = static_cast<uint32_t>(_mm_movemask_epi8(ws));
    // two mask bits per 16-bit lane
    events = ev;
    word_starts = wm;
  }
#endif

  void Scan(SectionCounters& counters, MatchResult& result) {
    const Filter f = MakeFilter();
#if defined(__SSE2__)
    const Vectors v = MakeVectors(f);
#endif
    int32_t i = 0;
    while (i < n_) {
#if defined(__SSE2__)
      if (!f.everything) {
        // Jump over positions that neither hold a marker nor can start a hit, counting
        // their word starts eight at a time.
        while (i + kBlock <= n_) {
          uint32_t events, words;
          Block(f, v, i, events, words);
          if (events == 0) {
            counters.Words(LanesSet(words));
            i += kBlock;
            continue;
          }
          const int first = std::countr_zero(events);  // even: the low byte of a lane
          const uint32_t before = (1u << first) - 1;
          counters.Words(LanesSet(words & before));
          i += first / 2;
          break;
        }
        if (i >= n_) break;
      }
#endif
      Step(counters, i);
      if (CanStart(i) && LeftBoundaryHolds(i)) {
        int32_t end = 0;
        if (Attempt(i, end)) {
          result.hit = text_ + i;
          result.exact_length = end - i;
          int32_t stop = end;
          if (!r_.right_bounded)
            stop = RunEndFrom(cache_.extension, end, [](uint16_t x) {
              return !(IsLetterOrDigit(x) || x == bd_defined) || WordStart(x);
            });
          result.hit_characters = stop - i;
          return;
        }
      }
      ++i;
    }
  }

  const MatchRequest& r_;
  const Unit* text_;
  const uint16_t* d_;
  int32_t n_;
  ptrdiff_t base_;
  uint16_t spacing_mask_;
  MatchCache& cache_;
};

}  // namespace

MatchResult FindWanted(const MatchRequest& request, TSearchStatsRec& stats, bool& in_heading,
                       MatchCache* cache) {
  MatchCache local;
  MatchCache& use = cache != nullptr ? *cache : local;
  if (request.is_unicode) return Matcher<char16_t>(request, use).Run(stats, in_heading);
  return Matcher<uint8_t>(request, use).Run(stats, in_heading);
}

}  // namespace detail

const void* NewFindWantedInBuffer(const void* text, int32_t remaining, const uint16_t* details,
                                  const uint16_t* details_start, const uint16_t* details_end,
                                  const char16_t* upper, const char16_t* lower,
                                  const char16_t* title, int32_t pattern_length,
                                  bool case_sensitive, bool left_bounded, bool right_bounded,
                                  bool is_unicode, bool skip_punctuation, bool /*skip_markup*/,
                                  int32_t& hit_characters, int32_t& exact_length,
                                  TSearchStatsRec& stats, bool& in_heading, bool sentence_ends,
                                  bool paragraph_ends, bool heading_ends, bool section_ends) {
  hit_characters = 0;
  exact_length = 0;
  if (text == nullptr || details == nullptr || upper == nullptr || lower == nullptr ||
      title == nullptr || remaining < 0) {
    return nullptr;
  }
  detail::MatchRequest request{text,           remaining,       details,      details_start,
                               details_end,    upper,           lower,        title,
                               pattern_length, case_sensitive,  left_bounded, right_bounded,
                               is_unicode,     skip_punctuation,
                               {sentence_ends, paragraph_ends, heading_ends, section_ends}};
  const detail::MatchResult result = detail::FindWanted(request, stats, in_heading, nullptr);
  hit_characters = result.hit_characters;
  exact_length = result.exact_length;
  return result.hit;
}

}  // namespace zv

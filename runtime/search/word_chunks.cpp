/*
 * Splits a line into word chunks and provides the helpers the drawer lays them out with. LoadFrom
 * walks the line's characters by bidirectional class and cuts chunks at direction changes, blanks,
 * separators, neutrals and tags. AddChunk records each chunk's text, 1-based start, direction,
 * colours and typefaces, and its pixel width. The free functions fit chunks into a width, reverse
 * left-to-right runs in right-to-left lines and find bounded search-word ranges. They also write
 * and measure text and map typefaces to font styles. The list owns each chunk through a
 * TWordChunkHolder, and Clear frees them.
 */
#include "runtime/search/word_chunks.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/char_category.h"
#include "platform/char_types.h"
#include "platform/exception.h"
#include "runtime/search/search_items.h"
#include "runtime/text/case_and_conversions.h"

namespace zv {
namespace {

constexpr char16_t kZeroWidthJoiner = 0x200D;
constexpr char16_t kZeroWidthNonJoiner = 0x200C;
constexpr uint16_t kOtherNeutral = platform::C2_OTHERNEUTRAL;

bool IsLead(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsTrail(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The code point at i and its length in units (a lone surrogate stands for itself).
char32_t CodePointAt(std::u16string_view s, size_t i, size_t& units) {
  // A valid pair gives one code point: 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
  // 0x1F600.
  if (IsLead(s[i]) && i + 1 < s.size() && IsTrail(s[i + 1])) {
    units = 2;
    return 0x10000 + ((char32_t(s[i]) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
  }
  units = 1;
  return s[i];
}

// Units that never start a chunk: they belong to the character before them.
bool Attaches(char32_t c) {
  // A trail surrogate counts only as a lone unit, because code points at or above 0x10000 are
  // tested as 0, which is not a trail.
  return c == kZeroWidthJoiner || IsTrail(static_cast<char16_t>(c < 0x10000 ? c : 0)) ||
         platform::IsAttachingMark(c);
}

// One character of the line: a base code point with the units attached to it.
struct Character {
  // Unit indices into the line, end exclusive, with end also covering the attached units that
  // follow.
  size_t begin, end;
  char32_t cp;
  uint16_t cls;  // bidirectional class in the Windows numbering
  uint16_t ct3;  // type-3 flags (right-to-left lines only)
};

// Characters start at unit `from`; the type-3 flags are looked up only when want_ct3 is set.
std::vector<Character> CharactersFrom(std::u16string_view s, size_t from, bool want_ct3) {
  std::vector<Character> out;
  out.reserve(s.size() - from);
  size_t i = from;
  while (i < s.size()) {
    size_t units;
    const char32_t cp = CodePointAt(s, i, units);
    Character c{i, i + units, cp, 0, 0};
    if (Attaches(cp)) {
      c.cls = kOtherNeutral;  // nothing before it in the line to attach to
    } else {
      c.cls = cp == kZeroWidthNonJoiner ? kOtherNeutral : platform::CodePointType2(cp);
      if (want_ct3) c.ct3 = platform::CodePointType3(cp);
    }
    i += units;
    // Following attaching units join this character, so a chunk boundary never falls between a
    // base and its marks.
    while (i < s.size()) {
      const char32_t next = CodePointAt(s, i, units);
      if (!Attaches(next)) break;
      i += units;
    }
    c.end = i;
    out.push_back(c);
  }
  return out;
}

// Classes 7 to 9 count as separators here, and classes 0 and 10 as blanks.
bool IsSeparatorClass(uint16_t c) { return c >= 7 && c <= 9; }
bool IsBlankClass(uint16_t c) { return c == 0 || c == 10; }
bool IsAsciiDigit(char32_t c) { return c >= u'0' && c <= u'9'; }

// Every byte of the record is set to zero, including the colours and both typefaces.
TExtraFontRec Zeroed() {
  TExtraFontRec r;
  std::memset(&r, 0, sizeof r);
  return r;
}

}  // namespace

// The range runs from switch_on inclusive to switch_off exclusive, and a negative switch_off
// leaves it open-ended: on 5 and off 9 covers 5 to 8.
bool RangeCovers(const TExtraFontRec& range, int32_t position) {
  const TExtraFontRecOld& b = range.basics;
  return b.switch_on_at_char <= position &&
         (b.switch_off_at_char < 0 || position < b.switch_off_at_char);
}

// ---- TWordChunkList ----------------------------------------------------------------------

TWordChunkList::TWordChunkList(const TMyCanvasColourRecAndTypeface& e, bool is_concordancing,
                               char16_t APad_character)
    : fdefault(e), searchword_padding_character(APad_character), concordancing(is_concordancing) {}

TWordChunkList::~TWordChunkList() { Clear(); }

void TWordChunkList::Clear() {
  for (void* p : items_) delete static_cast<TWordChunkHolder*>(p);
  TPointerList::Clear();
}

// An index with no chunk gives an empty chunk whose colours and font are all zero.
TWordChunk TWordChunkList::GetAWordChunk(int32_t i) const {
  const TWordChunk* c = Chunk(i);
  if (c) return *c;
  TWordChunk zero;
  zero.colourAndFont = Zeroed();
  return zero;
}

// Numbers that name no chunk add nothing to the sum.
int32_t TWordChunkList::LineWidth(const std::vector<int32_t>& wordnums) const {
  int32_t sum = 0;
  for (int32_t n : wordnums)
    if (const TWordChunk* c = Chunk(n)) sum += c->pixel_width;
  return sum;
}

// from and to are 0-based unit indices with to exclusive; an empty span adds nothing.
void TWordChunkList::AddChunk(std::u16string_view the_lot, int32_t from, int32_t to,
                              TBiDiDirection dir, int32_t midpoint, int32_t hit_characters,
                              const TExtraFontList* ranges, TCanvas& canvas, bool pad,
                              int32_t& result) {
  if (to <= from) return;
  TWordChunk chunk;
  chunk.start = from + 1;
  chunk.length = to - from;
  chunk.w = UnicodeString(the_lot.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
  // Example: from 4 and to 9 give start 5, length 5 and chunk_end 10.
  const int32_t chunk_end = chunk.start + chunk.length;  // first position after the chunk

  // A hit counts as at least one character: midpoint 12 with 3 characters gives hit_last 14.
  // result takes the index this chunk will get, Count() before the Add. Padding goes before the
  // chunk holding the hit's start and after the one holding its end, or both when one chunk holds
  // the whole hit. start and length keep the unpadded span.
  if (concordancing && midpoint > 0) {
    const int32_t hit_last = midpoint + std::max(hit_characters, 1) - 1;
    const bool holds_hit = chunk.start <= midpoint && midpoint < chunk_end;
    const bool holds_hit_end = chunk.start <= hit_last && hit_last < chunk_end;
    if (holds_hit) result = Count();
    if (pad && holds_hit) chunk.w.insert(chunk.w.begin(), searchword_padding_character);
    if (pad && holds_hit_end) chunk.w.push_back(searchword_padding_character);
  }

  chunk.odd_direction = dir != BaseDirection;
  if (chunk.odd_direction) has_odd_directions = true;

  TExtraFontRec& cf = chunk.colourAndFont;
  cf = Zeroed();
  cf.basics.colour_rec = fdefault.colours;
  cf.default_typeface = fdefault.default_typeface;
  cf.highlight_typeface = fdefault.highlight_typeface;
  cf.default_ = 1;
  // A chunk made of one space keeps the default colours even inside a highlight range.
  const bool single_space = chunk.length == 1 && the_lot[static_cast<size_t>(from)] == u' ';
  if (ranges && !single_space) {
    // The middle character; a one-character chunk's middle is that character.
    const int32_t middle = std::max(chunk.start, chunk.start + chunk.length / 2 - 1);
    int32_t found = -1;
    for (int32_t i = 0; i < ranges->Count(); ++i) {
      const TExtraFontRec r = ranges->GetAFontFrec(i);
      if (r.basics.switch_on_at_char > middle) break;
      if (RangeCovers(r, middle)) found = i;
    }
    if (found >= 0) {
      cf = ranges->GetAFontFrec(found);
      cf.default_ = 0;
    }
  }

  // A highlighted chunk is measured in the union of its two typefaces, and the canvas style is put
  // back afterwards so later measurements are unaffected.
  if (cf.default_) {
    chunk.pixel_width = canvas.TextExtent(chunk.w).cx;
  } else {
    const platform::TFontStyles saved = canvas.FontStyle();
    TryToSetFontStyle(canvas, LargerTypeFaceToFontStyles(cf.default_typeface, cf.highlight_typeface));
    chunk.pixel_width = canvas.TextExtent(chunk.w).cx;
    TryToSetFontStyle(canvas, saved);
  }
  Add(new TWordChunkHolder(chunk));
}

// Answers the index of the chunk holding the hit, or -1. Characters before the first visible one
// are skipped, unless the hit starts earlier. For "  ab" with no hit, first_visible is 3 and
// reading starts at unit 2. A line with nothing above a space and no hit leaves the list empty.
int32_t TWordChunkList::LoadFrom(std::u16string_view the_lot, int32_t midpoint,
                                 int32_t hit_characters, const TExtraFontList* fExtraFontList,
                                 TCanvas& aCanvas, uint32_t, TBiDiDirection aBaseDirection,
                                 bool pad_SWord) {
  Clear();
  BaseDirection = aBaseDirection;
  has_odd_directions = false;
  int32_t result = -1;
  const int32_t n = static_cast<int32_t>(the_lot.size());
  int32_t first_visible = 0;
  for (int32_t i = 0; i < n; ++i)
    if (the_lot[static_cast<size_t>(i)] > u' ') {
      first_visible = i + 1;
      break;
    }
  const int32_t start = midpoint > 0 ? std::min(midpoint, first_visible) : first_visible;
  if (start <= 0) return result;

  const bool rtl_base = aBaseDirection == bdRightToLeft;
  const std::vector<Character> chars =
      CharactersFrom(the_lot, static_cast<size_t>(start - 1), rtl_base);

  int32_t pending = start - 1;  // unit index where the pending chunk starts
  TBiDiDirection pending_dir = aBaseDirection, dir = aBaseDirection;
  // 0xFFFF matches no class, so the first character is never treated as following a blank,
  // separator or neutral.
  uint16_t prev_class = 0xFFFF;
  bool in_markup = false, markup_closed = false, number_context = false;

  // Markup state ends only outside a tag or after its '>', so a chunk break inside an open tag
  // keeps in_markup set.
  auto after_end = [&] {
    number_context = false;
    if (!in_markup || markup_closed) in_markup = markup_closed = false;
    pending_dir = dir;
  };
  auto add = [&](int32_t from, int32_t to, TBiDiDirection d) {
    AddChunk(the_lot, from, to, d, midpoint, hit_characters, fExtraFontList, aCanvas, pad_SWord,
             result);
  };
  // Ends the pending chunk before unit `at`; an empty pending chunk ends nothing.
  auto end_pending = [&](int32_t at, TBiDiDirection d) {
    if (at <= pending) {
      pending_dir = dir;
      return;
    }
    add(pending, at, d);
    pending = at;
    after_end();
  };
  auto own_chunk = [&](const Character& c) {
    add(static_cast<int32_t>(c.begin), static_cast<int32_t>(c.end), dir);
    pending = static_cast<int32_t>(c.end);
    after_end();
  };

  for (size_t k = 0; k < chars.size(); ++k) {
    const Character& c = chars[k];
    const int32_t at = static_cast<int32_t>(c.begin);
    switch (c.cls) {
      // Only the first blank of a run becomes its own chunk. Later blanks stay pending and join
      // what follows: "a  b" gives "a", " " and " b".
      case 0:
      case 10:
        if (!IsBlankClass(prev_class)) {
          end_pending(at, pending_dir);
          own_chunk(c);
        }
        break;
      // A strong letter splits when its direction differs from the pending chunk or a tag has just
      // closed.
      case 1:
      case 2: {
        dir = c.cls == 1 ? bdLeftToRight : bdRightToLeft;
        if (markup_closed || dir != pending_dir) end_pending(at, pending_dir);
        break;
      }
      // These classes split only inside markup, and those pieces take the base direction; outside
      // markup they start a number context.
      case 3:
      case 6:
        dir = bdLeftToRight;
        number_context = !in_markup;
        if (in_markup && (markup_closed || dir != pending_dir)) end_pending(at, aBaseDirection);
        break;
      // A class-5 character, or a class-4 character not after another class-4 character, splits on
      // a direction change or a closed tag.
      case 4:
      case 5:
        dir = bdLeftToRight;
        if (prev_class != 4 && (markup_closed || dir != pending_dir)) end_pending(at, aBaseDirection);
        break;
      // Separators become single chunks, except in three cases. A class-7 character right after
      // '<' inside a tag stays attached. A ',' or '.' in a number context before an ASCII digit
      // keeps the number whole. A separator right after another separator stays in the pending
      // chunk.
      case 7:
      case 8:
      case 9: {
        const char16_t before = at > 0 ? the_lot[static_cast<size_t>(at - 1)] : 0;
        const bool tag_slash = in_markup && c.cls == 7 && before == u'<';
        const bool in_number = number_context && (c.cp == u',' || c.cp == u'.') &&
                               k + 1 < chars.size() && IsAsciiDigit(chars[k + 1].cp);
        if (!tag_slash && !in_number && !IsSeparatorClass(prev_class)) {
          end_pending(at, pending_dir);
          own_chunk(c);
        }
        break;
      }
      // '<' opens markup, and a new '<' after a closed tag first ends the pending chunk; '>' marks
      // the tag closed. A neutral becomes its own chunk only when it is not after another neutral
      // and a number context, a direction change or a right-to-left type-3 value of 8 or more
      // calls for it.
      default:  // 11, other neutral
        if (c.cp == u'<') {
          if (markup_closed) end_pending(at, pending_dir);
          in_markup = true;
        } else if (c.cp == u'>') {
          markup_closed = true;
        }
        if (prev_class != kOtherNeutral &&
            (number_context || dir != pending_dir || (rtl_base && c.ct3 >= 8))) {
          end_pending(at, pending_dir);
          own_chunk(c);
        }
        break;
    }
    prev_class = c.cls;
  }
  // The rest of the line after the last cut becomes the final chunk.
  if (n > pending) add(pending, n, pending_dir);

  // When no chunk held the midpoint, the last chunk is taken as the hit.
  if (concordancing && midpoint > 0 && result < 0 && Count() > 0) result = Count() - 1;
  return result;
}

// Sums widths from start_word until the next chunk would overflow; last_segment stays start_word -
// 1 when nothing fits. With trimming, a leading " " chunk is skipped and not counted. A trailing "
// " chunk before the overflow keeps its place but loses its pixels. Widths 30, 5 (" ") and 40 in
// 60 give last_segment 1 and 30 pixels.
TWordsWhichFit TWordChunkList::WhichWordsFit(int32_t start_word, int32_t Rect_width,
                                             bool trim_end_spaces) const {
  TWordsWhichFit fit;
  fit.first_segment = start_word;
  fit.last_segment = start_word - 1;
  for (int32_t i = std::max(start_word, 0); i < Count(); ++i) {
    const TWordChunk& c = *Chunk(i);
    if (c.odd_direction) fit.reorder_check_needed = true;
    if (trim_end_spaces && i == start_word && c.w == u" ") continue;
    if (fit.pixels + c.pixel_width > Rect_width) {
      fit.last_segment = i - 1;
      if (trim_end_spaces && i - 1 >= start_word && Chunk(i - 1)->w == u" ")
        fit.pixels -= Chunk(i - 1)->pixel_width;
      break;
    }
    fit.last_segment = i;
    fit.pixels += c.pixel_width;
  }
  return fit;
}

// ---- free functions ----------------------------------------------------------------------

TZVInt64List* FindBoundedSWPositionsInString(const TBaseSearchItems& items, std::u16string_view s) {
  // Answers each match as a 1-based start and exclusive end, sorted by start and then end, and
  // packed with end in the high 32 bits. "cat" in "a cat" gives (3, 6). The list is allocated with
  // new and handed to the caller.
  std::vector<std::pair<int32_t, int32_t>> found;
  UnicodeString upper_s;
  bool upper_made = false;
  for (int32_t i = 0; i < items.Count(); ++i) {
    const TSearch_word_format_rec rec = items.GetSWR(i);
    if (rec.search_text.empty()) continue;
    std::u16string_view hay = s;
    UnicodeString needle = rec.search_text;
    // The line is uppercased once, on the first case-insensitive entry, and reused for the later
    // ones.
    if (!rec.flags.Contains(myCaseIsSensitive)) {
      if (!upper_made) {
        upper_s = Uppercase(items.fLCID, UnicodeString(s));
        upper_made = true;
      }
      hay = upper_s;
      needle = Uppercase(items.fLCID, needle);
    }
    const bool left = rec.flags.Contains(myLeftBounded);
    const bool right = rec.flags.Contains(myRightBounded);
    size_t from = 0;
    while (from < hay.size()) {
      const size_t p = hay.find(needle, from);
      if (p == std::u16string_view::npos) break;
      // A match with a letter or digit before it is rejected and the search moves on by one unit;
      // an accepted match moves past its end, so matches of one entry never overlap.
      if (left && p > 0 && platform::IsLetterOrDigit(s[p - 1])) {
        from = p + 1;
        continue;
      }
      const size_t e = p + needle.size();
      from = e;
      if (right && e < s.size() && platform::IsLetterOrDigit(s[e])) continue;
      found.emplace_back(static_cast<int32_t>(p + 1), static_cast<int32_t>(e + 1));
    }
  }
  std::sort(found.begin(), found.end());
  auto* list = new TZVInt64List();
  for (const auto& [start, end] : found)
    list->AddOne((static_cast<int64_t>(end) << 32) | static_cast<uint32_t>(start));
  return list;
}

// Each run of odd-direction chunks longer than two between first and last is reversed in place.
// When the run's last chunk is " " or less, it stays at the end: a run 3..7 ending in a space
// reverses 3..6. Runs of one or two chunks are left as they are.
void ReorderAnyLTRSinRTLSequences(TWordChunkList& list, int32_t first, int32_t last) {
  first = std::max(first, 0);
  last = std::min(last, list.Count() - 1);
  int32_t run_start = -1;
  auto close_run = [&](int32_t run_end) {
    if (run_start < 0) return;
    if (run_end - run_start + 1 > 2) {
      int32_t e = run_end;
      if (list.Chunk(e)->w <= std::u16string_view(u" ")) --e;
      for (int32_t a = run_start, b = e; a < b; ++a, --b) list.Exchange(a, b);
    }
    run_start = -1;
  };
  for (int32_t i = first; i <= last; ++i) {
    if (list.Chunk(i)->odd_direction) {
      if (run_start < 0) run_start = i;
    } else {
      close_run(i - 1);
    }
  }
  close_run(last);
}

// A right-to-left line moves x left by the width, and any other moves it right; the width is
// answered either way.
int32_t ShiftUpLinePixels(int32_t& x, const TWordChunk& chunk, bool right_to_left) {
  x += right_to_left ? -chunk.pixel_width : chunk.pixel_width;
  return chunk.pixel_width;
}

// Clipping is always set; right-to-left reading is added only for a right-to-left direction.
uint32_t GetMyTextFlags(TBiDiDirection direction) {
  return direction == bdRightToLeft ? platform::ETO_CLIPPED | platform::ETO_RTLREADING
                                    : platform::ETO_CLIPPED;
}

int32_t GetMyDisplayMargins(int32_t width, bool wanted) { return wanted ? width : 0; }

int32_t ComputedTextHeight(TCanvas& canvas) { return canvas.TextHeight(u"Yy"); }

int32_t ComputedTextDisplacement(TCanvas& canvas, int32_t n) {
  return n == 0 ? 0 : n * canvas.TextWidth(u"n");
}

TPoint ComputedRectDeadCentre(const TRect& R, int32_t height) {
  TPoint p;
  p.x = R.left + (R.right - R.left) / 2;
  p.y = R.Height() < 2 * height ? R.top : R.top + (R.Height() - height) / 2;
  return p;
}

TSize CanvasPixelWidthAndHeight(std::u16string_view s, TCanvas& canvas) {
  return canvas.TextExtent(s);
}

TSize CanvasPixelWidthAndHeight(std::u16string_view s, TCanvas& canvas, bool add_space_pixels) {
  TSize size = canvas.TextExtent(s);
  // When asked, one pixel is added per space in s.
  if (add_space_pixels) size.cx += static_cast<int32_t>(std::count(s.begin(), s.end(), u' '));
  return size;
}

void EllipsisOutputALine(TCanvas& canvas, std::u16string_view s, const TRect& R, int32_t width) {
  TRect r = R;
  r.right = r.left + width;
  // Text with ":\", "\\" or a leading '/' is treated as a path, shortened in its middle rather
  // than at its end.
  const bool path = s.find(u":\\") != std::u16string_view::npos ||
                    s.find(u"\\\\") != std::u16string_view::npos ||
                    (!s.empty() && s.front() == u'/');
  canvas.DrawText(s, r,
                  platform::DT_SINGLELINE | platform::DT_NOPREFIX |
                      (path ? platform::DT_PATH_ELLIPSIS : platform::DT_END_ELLIPSIS));
}

// With fill, R is filled and s is written 4 pixels in from its left edge, and point is not moved.
// Otherwise point.x is moved on: right to left, s is written leftwards from point.x with a final
// space placed to the left of the rest; left to right, it is written from point.x, which then
// advances by its width.
void TransparentPutAString(TBiDiDirection direction, const TRect& R, TCanvas& canvas,
                           TPoint& point, std::u16string_view s, bool fill) {
  canvas.SetBrushStyle(platform::bsClear);
  if (fill) {
    canvas.FillRect(R);
    canvas.TextRect(R, R.left + 4, point.y, s);
    return;
  }
  if (direction == bdRightToLeft) {
    std::u16string_view body = s;
    const bool final_space = !s.empty() && s.back() == u' ';
    if (final_space) body.remove_suffix(1);
    point.x -= canvas.TextWidth(body);
    canvas.TextRect(R, point.x, point.y, body);
    if (final_space) {
      point.x -= canvas.TextWidth(u" ");
      canvas.TextRect(R, point.x, point.y, u" ");
    }
    return;
  }
  canvas.TextRect(R, point.x, point.y, s);
  point.x += canvas.TextWidth(s);
}

// Only bold, italics, underline and strikeout map to font styles; other typeface bits are dropped.
platform::TFontStyles TypeFaceToFontStyles(Ttypeface_Set t) {
  platform::TFontStyles f = 0;
  if (t & TypefaceBit(tf_bold)) f |= platform::fsBold;
  if (t & TypefaceBit(tf_italics)) f |= platform::fsItalic;
  if (t & TypefaceBit(tf_underline)) f |= platform::fsUnderline;
  if (t & TypefaceBit(tf_strikeout)) f |= platform::fsStrikeOut;
  return f;
}

// The styles of both sets are combined, not chosen between.
platform::TFontStyles LargerTypeFaceToFontStyles(Ttypeface_Set a, Ttypeface_Set b) {
  return TypeFaceToFontStyles(static_cast<Ttypeface_Set>(a | b));
}

// a is answered unless it is empty, then b.
Ttypeface_Set LargerOfTwoTypeFaces(Ttypeface_Set a, Ttypeface_Set b) { return a == 0 ? b : a; }

// Only the four colours and the two typefaces are compared; the other fields of the records are
// ignored.
bool ColourOrTypeFacesDifferent(const TExtraFontRec& a, const TExtraFontRec& b) {
  for (int i = 0; i < 4; ++i)
    if (a.basics.colour_rec.colours[i] != b.basics.colour_rec.colours[i]) return true;
  return a.default_typeface != b.default_typeface || a.highlight_typeface != b.highlight_typeface;
}

// A false result or a std::exception from the canvas both become one Exception.
void TryToSetFontStyle(TCanvas& canvas, platform::TFontStyles styles) {
  bool ok = false;
  try {
    ok = canvas.SetFontStyle(styles);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) throw Exception("error setting font style");
}

// These undo the packing of FindBoundedSWPositionsInString: the high half is the end and the low
// half the start.
int32_t HiInt64(int64_t v) { return static_cast<int32_t>(static_cast<uint64_t>(v) >> 32); }
int32_t LoInt64(int64_t v) { return static_cast<int32_t>(static_cast<uint64_t>(v) & 0xFFFFFFFFu); }

}  // namespace zv

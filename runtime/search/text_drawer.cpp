/*
 * Draws short texts and concordance lines on a canvas, giving search-word hits their own colours
 * and typefaces. The drawer keeps the search list, its default colours and typefaces, and per-draw
 * state such as BaseDirection, Alignamento, Selecionado, line_height and edge_margin.
 * DrawAChunkofText, ParseAndPaintOneLine and DrawConcText set that state before the painters read
 * it. Text becomes a TWordChunkList through LoadFrom. PaintOneLine lays out one line from a start
 * chunk and reports where it stopped, so DrawAChunkofText can loop it line by line. DrawConcText
 * lays chunks outwards from the hit: the part after it downwards, the part before it upwards. With
 * fjust_measuring set, the layout runs but nothing is drawn.
 */
#include "runtime/search/text_drawer.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/canvas.h"
#include "runtime/definitions/locale_info.h"

namespace zv {

using platform::TA_LEFT;
using platform::TA_RIGHT;

namespace {

// Only a BiDiModeFromLCID result of 1 selects right to left; every other value reads left to
// right.
TBiDiDirection DirectionOf(uint32_t lcid) {
  return BiDiModeFromLCID(lcid) == 1 ? bdRightToLeft : bdLeftToRight;
}

// One laid-out line of a concordance: chunk indexes in reading order, its width and where
// its reading starts (left end for left to right, right end for right to left).
struct ConcLine {
  // first = 0 with last = -1 is the empty range; lay_out sets both when it adds the first chunk to
  // a line.
  int32_t first = 0, last = -1;
  // Sum of the pixel widths of the chunks from first to last.
  int32_t pixels = 0;
  int32_t x = 0, y = 0;
};

}  // namespace

// Both lists are created here and owned through unique_ptr, so Searchlist() and the own ranges
// exist from construction on.
TMyTextDrawer::TMyTextDrawer()
    : search_colours_and_style(StyleSearchColoursAndTypeface()),
      default_colours_and_typefaces(BogStandardColoursAndTypeface()),
      fSearchlist(std::make_unique<TSearchWordItems>()),
      defaultExtraFontList(std::make_unique<TExtraFontList>()) {
  fSearchlist->ColunaPraProcura = 1;
}

TMyTextDrawer::~TMyTextDrawer() = default;

// ---- searches ----------------------------------------------------------------------------

int32_t TMyTextDrawer::AddASearch(const TSearch_word_format_rec& aRec) {
  return Searchlist()->AddOneSW(aRec);
}

void TMyTextDrawer::AddASearchRequest(const UnicodeString& astring) {
  // An empty request is ignored rather than handed to the list.
  if (!astring.empty()) Searchlist()->AddedSearchWords(astring);
}

void TMyTextDrawer::AddSearches(const TBaseSearchItems& aList) {
  // Records already in the list are skipped. A record repeated within aList is therefore added
  // once, because the first copy is found by IndexOf when the second is checked.
  for (int32_t i = 0; i < aList.Count(); ++i) {
    const TSearch_word_format_rec rec = aList.GetSWR(i);
    if (Searchlist()->IndexOf(rec) < 0) Searchlist()->AddOneSW(rec);
  }
}

void TMyTextDrawer::AssignOtherSWList(TSearchWordItems* anOtherSWList) {
  // Passing nullptr turns using_otherSWList off again.
  otherswlist = anOtherSWList;
  using_otherSWList = anOtherSWList != nullptr;
}

void TMyTextDrawer::ClearAllSearches() { Searchlist()->Clear(); }

void TMyTextDrawer::ClearOneSearch(const TSearch_word_format_rec& last_search) {
  const int32_t i = Searchlist()->IndexOf(last_search);
  // A record that is not in the list leaves it unchanged.
  if (i >= 0) Searchlist()->ClearOne(i);
}

int32_t TMyTextDrawer::IndexOfASearch(const TSearch_word_format_rec& aRec) const {
  return Searchlist()->IndexOf(aRec);
}

void TMyTextDrawer::SetASearch(int32_t idx, const TSearch_word_format_rec& aRec) {
  // An index outside 0..Count()-1 is ignored.
  if (idx >= 0 && idx < Searchlist()->Count()) Searchlist()->PutSWR(idx, aRec);
}

int32_t TMyTextDrawer::GetSearchHits() const { return Searchlist()->TotalHits(); }

bool TMyTextDrawer::LineContainsAnySearchWords(std::u16string_view s) const {
  // The position list is new and owned here; any bounded hit in s makes the answer true.
  std::unique_ptr<TZVInt64List> found(FindBoundedSWPositionsInString(*Searchlist(), s));
  return found->Count() > 0;
}

// ---- colours and typefaces ---------------------------------------------------------------

TExtraFontRec TMyTextDrawer::DefaultExtraFontRec() const {
  TExtraFontRec r;
  // Zeroing first leaves the switch-on and switch-off positions and every unset field at 0.
  std::memset(&r, 0, sizeof r);
  r.basics.colour_rec = default_colours_and_typefaces.colours;
  r.default_typeface = default_colours_and_typefaces.default_typeface;
  r.highlight_typeface = default_colours_and_typefaces.highlight_typeface;
  // A nonzero default_ makes SetColoursAndTypeForWord use the drawer's current colours and
  // typefaces instead of the copies stored in this record.
  r.default_ = 1;
  return r;
}

TPoint TMyTextDrawer::DefaultRectPlace(const TRect& aRect, TBiDiDirection Bidi) {
  // Right-to-left text is drawn leftwards from its reading start, so its anchor is the top-right
  // corner.
  return Bidi == bdRightToLeft ? TPoint{aRect.right, aRect.top} : TPoint{aRect.left, aRect.top};
}

void TMyTextDrawer::SetMainColoursTo(const TMyCanvasColourRec& aColour) {
  default_colours_and_typefaces.colours = aColour;
}

void TMyTextDrawer::SetColoursToMonochrome() {
  default_colours_and_typefaces.colours = BogStandardColours();
}

Ttypeface_Set TMyTextDrawer::GetBaseTypefaces(bool highlighted) const {
  return highlighted ? default_colours_and_typefaces.highlight_typeface
                     : default_colours_and_typefaces.default_typeface;
}

void TMyTextDrawer::SetBaseTypefaces(bool highlighted, Ttypeface_Set set) {
  (highlighted ? default_colours_and_typefaces.highlight_typeface
               : default_colours_and_typefaces.default_typeface) = set;
}

void TMyTextDrawer::IncludeOrExcludeInDefaultTypeface(Ttypeface t, bool including) {
  Ttypeface_Set& set = default_colours_and_typefaces.default_typeface;
  // Only the bit of t in the normal typeface changes; the highlight typeface is untouched.
  set = including ? static_cast<Ttypeface_Set>(set | TypefaceBit(t))
                  : static_cast<Ttypeface_Set>(set & ~TypefaceBit(t));
}

void TMyTextDrawer::SetMainFontFaceDeleted(bool Value) {
  // DeletedEntry also makes SetColoursAndTypeForWord add strike-out and skip the font colour, and
  // makes SetupHighlightOutputColours do nothing.
  DeletedEntry = Value;
  IncludeOrExcludeInDefaultTypeface(tf_strikeout, Value);
}

void TMyTextDrawer::SetColoursAndTypeForWord(TCanvas& aCanvas, const TWordChunk& chunk) {
  const TExtraFontRec& range = chunk.colourAndFont;
  // A default range takes the drawer's colours, typefaces and transparency; any other range uses
  // its own and is always drawn opaque.
  TMyCanvasColourRec colours = range.default_ ? default_colours_and_typefaces.colours
                                              : range.basics.colour_rec;
  const Ttypeface_Set normal =
      range.default_ ? default_colours_and_typefaces.default_typeface : range.default_typeface;
  const Ttypeface_Set highlight =
      range.default_ ? default_colours_and_typefaces.highlight_typeface : range.highlight_typeface;
  const bool transparent = range.default_ ? Transparent_Background : false;
  // Monochrome overrides the chosen colours for both the background and the text.
  if (MonoChrome) colours = BogStandardColours();

  if (transparent) {
    aCanvas.SetBkMode(platform::TRANSPARENT);
  } else {
    // The brush colour is set only for opaque drawing, where it fills behind the text.
    aCanvas.SetBrushColour(Selecionado ? colours[tct_selected_background] : colours[tct_background]);
    aCanvas.SetBkMode(platform::OPAQUE);
  }
  if (DeletedEntry) {
    // Struck out; its colours stay as they are.
    TryToSetFontStyle(aCanvas, aCanvas.FontStyle() | platform::fsStrikeOut);
    return;
  }
  aCanvas.SetFontColour(Selecionado ? colours[tct_selected_text] : colours[tct_text]);
  TryToSetFontStyle(aCanvas, TypeFaceToFontStyles(Selecionado ? highlight : normal));
}

void TMyTextDrawer::SetupHighlightOutputColours(TCanvas&, bool highlighted, const TRect&,
                                                TZVoutput Outputting) {
  // For a deleted entry, MonoChrome and Selecionado keep their previous values.
  if (DeletedEntry) return;
  const bool printing = Outputting == pra_printer || Outputting == pra_print_preview;
  // Monochrome survives only for the printer or the print preview. Selection shows only elsewhere:
  // highlighted with pra_printer gives Selecionado false.
  MonoChrome = MonoChrome && printing;
  Selecionado = highlighted && !printing;
}

// ---- fitting and one line ----------------------------------------------------------------

TWordsWhichFit TMyTextDrawer::ComputedFitSpan(TWordChunkList& list, int32_t start_word,
                                              int32_t Rect_width) {
  // Mixed directions or a non-default alignment need the width of the words that fit. The list
  // measures them, and x is placed from that width.
  if (list.has_odd_directions || Alignamento != default_aligned) {
    TWordsWhichFit fit = list.WhichWordsFit(start_word, Rect_width, Alignamento != default_aligned);
    if (fit.reorder_check_needed)
      ReorderAnyLTRSinRTLSequences(list, fit.first_segment, fit.last_segment);
    return fit;
  }
  // Otherwise the span has no limit: last_segment and pixels at INT32_MAX, so only NextWordFitsOK
  // ends the line.
  TWordsWhichFit fit;
  fit.first_segment = start_word;
  fit.last_segment = INT32_MAX;
  fit.pixels = INT32_MAX;
  return fit;
}

TNextWordFitting TMyTextDrawer::NextWordFitsOK(int32_t x, int32_t next, const TRect& rect,
                                               const TWordChunkList& list) const {
  const TWordChunk* c = list.Chunk(next);
  // No chunk at next means the text is used up.
  if (!c) return nw_done_all;
  // Right to left, x moves leftwards. Example: x = 150, chunk 45, rect.left 0, margin 10 gives
  // 105, which is not below 10, so it fits.
  if (list.BaseDirection == bdRightToLeft)
    return x - c->pixel_width < rect.left + edge_margin ? nw_wont_fit : nw_fits_OK;
  // Left to right example: rect.right 200, margin 10, x 150, chunk 45 gives 195 > 190, so
  // nw_wont_fit.
  return rect.right - edge_margin < x + c->pixel_width ? nw_wont_fit : nw_fits_OK;
}

void TMyTextDrawer::DrawWithMiddleEllipsis(TCanvas& aCanvas, std::u16string_view s, TRect R,
                                           int32_t x) {
  TShrinkRec shrink;
  shrink.R = R;
  // One "M" of width is kept back for the ellipsis and a little slack.
  const int32_t room = R.Width() - aCanvas.TextWidth(u"M");
  // ends[i] is the code-unit end of cluster i, so ends[n - 1] is the length of the first n
  // clusters.
  const std::vector<size_t> ends = platform::GraphemeEnds(s);
  const size_t clusters = ends.size();
  // Keeps `keep` clusters, half from each end, with "…" between them.
  auto shortened = [&](size_t keep) {
    const size_t head = (keep + 1) / 2, tail = keep - head;
    const size_t head_units = head == 0 ? 0 : ends[head - 1];
    // Example with 10 clusters and keep 5: head 3 and tail 2, so the head is s up to ends[2] and
    // the tail starts at ends[7].
    const size_t tail_from = tail == 0 ? s.size() : ends[clusters - tail - 1];
    // mid records where the ellipsis sits, in code units of s.
    shrink.mid = static_cast<int32_t>(head_units);
    UnicodeString out(s.substr(0, head_units));
    out += u'\u2026';
    out += s.substr(tail_from);
    return out;
  };
  // A text that fits, or a single cluster that cannot be split, is drawn whole.
  if (aCanvas.TextWidth(s) < room || clusters <= 1) {
    shrink.shrink_str = UnicodeString(s);
  } else {
    // The most clusters that fit, by bisection over how many are kept.
    size_t lo = 0, hi = clusters - 1;
    while (lo < hi) {
      // Rounding up makes lo = keep move forward, so the loop ends; lo = 0 leaves just the
      // ellipsis.
      const size_t keep = (lo + hi + 1) / 2;
      if (aCanvas.TextWidth(shortened(keep)) < room) lo = keep;
      else hi = keep - 1;
    }
    shrink.shrink_str = shortened(lo);
  }
  uint32_t format = platform::DT_SINGLELINE | platform::DT_NOPREFIX;
  if (BaseDirection == bdRightToLeft) format |= platform::DT_RTLREADING;
  if (Alignamento == centre_aligned) {
    format |= platform::DT_CENTER;
  } else {
    format |= platform::DT_RIGHT;
    // Right alignment clips the rectangle at the current x, so the shortened text ends where the
    // word would have started.
    if (Alignamento == right_aligned) shrink.R.right = x;
  }
  if (!fjust_measuring) aCanvas.DrawText(shrink.shrink_str, shrink.R, format);
}

void TMyTextDrawer::PaintOneLine(int32_t start, int32_t line_number,
                                 TNextWordFitPlusLastWordnumber& state, uint32_t text_flags,
                                 TCanvas& aCanvas, TWordChunkList& list, const TRect& rect) {
  // The state is reset first, so a start past the end returns it default-constructed.
  state = TNextWordFitPlusLastWordnumber{};
  if (!list.Chunk(start)) return;
  const bool rtl = list.BaseDirection == bdRightToLeft;
  aCanvas.SetTextAlign(rtl ? TA_RIGHT : TA_LEFT);
  const int32_t width = rect.Width();
  // Both edge margins are taken from the width the span may use.
  const TWordsWhichFit span = ComputedFitSpan(list, start, width - 2 * edge_margin);
  // A negative first_segment starts at chunk 0.
  const int32_t i = std::max(0, span.first_segment);

  int32_t x;
  // Example: rect.left 0, width 300, span 100. Centred gives x = 100; right-aligned left to right
  // gives 300 - 100 - 1 = 199. Right to left adds the width from the left because the text runs
  // leftwards from x.
  switch (Alignamento) {
    case centre_aligned:
      x = rtl ? rect.right - (width - span.pixels) / 2 : rect.left + (width - span.pixels) / 2;
      break;
    case right_aligned:
    case decimal_aligned:
      x = rtl ? rect.left + span.pixels + 1 : rect.right - span.pixels - 1;
      break;
    default:
      x = rtl ? rect.right - edge_margin : rect.left + edge_margin;
      break;
  }
  // Line n starts n steps of line_height plus interline_spacing below rect.top.
  const int32_t y = (line_height + interline_spacing) * line_number + rect.top;

  for (int32_t k = i; k < list.Count(); ++k) {
    const TWordChunk& c = *list.Chunk(k);
    // A space that opens a wrapped line is counted as painted but not drawn, so the next line
    // starts after it.
    if (line_number > 0 && k == i && c.w == u" ") {
      state.last_wordnumber_painted = k;  // consumed, not painted
      state.nextword_fit = NextWordFitsOK(x, k + 1, rect, list);
      if (state.nextword_fit != nw_fits_OK) break;
      continue;
    }
    // A chunk is shortened when it is wider than the whole rectangle under default alignment, or
    // when the span fitted nothing although the chunk has width.
    const bool shorten = (Alignamento == default_aligned && c.pixel_width > width) ||
                         (span.pixels == 0 && c.pixel_width > 0);
    SetColoursAndTypeForWord(aCanvas, c);
    if (shorten) {
      TRect r = rect;
      r.top = y;
      DrawWithMiddleEllipsis(aCanvas, c.w, r, x);
    } else if (!fjust_measuring) {
      aCanvas.ExtTextOut(x, y, text_flags, &rect, c.w);
    }
    if (Transparent_Background) aCanvas.SetBkMode(platform::TRANSPARENT);
    ShiftUpLinePixels(x, c, rtl);
    state.last_wordnumber_painted = k;
    // Reaching the span's last chunk ends the line as nw_found_span without testing the next
    // chunk.
    state.nextword_fit = k >= span.last_segment ? nw_found_span : NextWordFitsOK(x, k + 1, rect, list);
    if (state.nextword_fit != nw_fits_OK) break;
  }
}

// ---- short texts -------------------------------------------------------------------------

void TMyTextDrawer::FillOwnRangesFromSearches(std::u16string_view s) {
  // The own list is cleared even when there are no searches, so no earlier text's ranges remain.
  defaultExtraFontList->Clear();
  if (Searchlist()->Count() == 0) return;
  std::unique_ptr<TZVInt64List> found(FindBoundedSWPositionsInString(*Searchlist(), s));
  for (int32_t i = 0; i < found->Count(); ++i) {
    const int64_t v = found->GetAValue(i);
    TExtraFontRec r;
    std::memset(&r, 0, sizeof r);
    // Each found value packs the start of a hit in its low half and its end in its high half.
    r.basics.switch_on_at_char = LoInt64(v);
    r.basics.switch_off_at_char = HiInt64(v);
    // default_ stays 0 from the memset, so these search colours are used rather than the defaults.
    r.basics.colour_rec = search_colours_and_style.colours;
    r.default_typeface = search_colours_and_style.default_typeface;
    r.highlight_typeface = search_colours_and_style.highlight_typeface;
    defaultExtraFontList->AddOne(r);
  }
}

// Returns the height used, one step per line drawn. An empty chunk returns 0 and changes no state.
int32_t TMyTextDrawer::DrawAChunkofText(std::u16string_view aChunk, TCanvas& aCanvas,
                                        const TRect& aRect, uint32_t anLCID, TZVAlignment aAligned,
                                        bool Aselected, bool aVCentred, bool aWord_wrapped,
                                        bool aTransparentBackground) {
  if (aChunk.empty()) return 0;
  // These settings stay on the drawer; the four-argument overload reuses them.
  BaseDirection = DirectionOf(anLCID);
  aCanvas.SetTextAlign(BaseDirection == bdRightToLeft ? TA_RIGHT : TA_LEFT);
  Alignamento = aAligned;
  Selecionado = Aselected;
  VCentred = aVCentred;
  Word_wrapped = aWord_wrapped;
  Transparent_Background = aTransparentBackground;

  // The drawer's own ranges: a caller's list is never cleared or refilled here.
  FillOwnRangesFromSearches(aChunk);
  TWordChunkList list(default_colours_and_typefaces, false, searchword_padding_character);
  list.LoadFrom(aChunk, static_cast<int32_t>(aChunk.size()), 0, defaultExtraFontList.get(),
                aCanvas, anLCID, BaseDirection, false);

  const TMyCanvasColourRec& colours = default_colours_and_typefaces.colours;
  aCanvas.SetBrushColour(Aselected ? colours[tct_selected_background] : colours[tct_background]);
  if (aTransparentBackground) {
    aCanvas.SetBkMode(platform::TRANSPARENT);
  } else {
    // The background is filled only when opaque and not measuring.
    if (!fjust_measuring) aCanvas.FillRect(aRect);
    aCanvas.SetBkMode(platform::OPAQUE);
  }
  // Word-wrapped text keeps one "M" of margin except when right-aligned; otherwise there is no
  // margin.
  edge_margin = aWord_wrapped && aAligned != right_aligned ? aCanvas.TextWidth(u"M") : 0;
  // The sample text covers both ascenders and descenders.
  line_height = aCanvas.TextHeight(u"yTTG");

  const int32_t step = line_height + interline_spacing;
  int32_t result = step;
  const uint32_t flags = GetMyTextFlags(BaseDirection);
  int32_t line = 0, next = 0;
  for (;;) {
    TNextWordFitPlusLastWordnumber state;
    PaintOneLine(next, line, state, flags, aCanvas, list, aRect);
    // Without wrapping, only the first line is painted.
    if (!aWord_wrapped || state.nextword_fit == nw_done_all) break;
    // A line that consumed nothing would repeat for ever.
    if (state.nextword_fit == nw_untested || state.last_wordnumber_painted < next) break;
    next = state.last_wordnumber_painted + 1;
    // Every chunk has been used.
    if (next >= list.Count()) break;
    ++line;
    // Lines stop once one would start at or beyond the rectangle's height. With step 20 and height
    // 50, lines start at 0, 20 and 40, and the result is 60.
    if (step * line >= aRect.Height()) break;
    result = step * (line + 1);
  }
  return result;
}

int32_t TMyTextDrawer::DrawAChunkofText(std::u16string_view aChunk, TCanvas& aCanvas,
                                        const TRect& aRect, uint32_t anLCID) {
  // Reuses alignment, selection, centring, wrapping and transparency from the previous call.
  return DrawAChunkofText(aChunk, aCanvas, aRect, anLCID, Alignamento, Selecionado, VCentred,
                          Word_wrapped, Transparent_Background);
}

void TMyTextDrawer::ParseAndPaintOneLine(std::u16string_view line, TCanvas& aCanvas,
                                         const TRect& aRect, TZVAlignment anAlignment,
                                         bool Aselected, bool aVCentred, uint32_t anLCID) {
  if (line.empty()) return;
  BaseDirection = DirectionOf(anLCID);
  Alignamento = anAlignment;
  Selecionado = Aselected;
  VCentred = aVCentred;
  // line_height is measured only when no earlier draw has set it.
  if (line_height == 0) line_height = aCanvas.TextHeight(u"yTTG");
  TWordChunkList list(default_colours_and_typefaces, false, searchword_padding_character);
  // Unlike DrawAChunkofText, the ranges are not refilled from the searches; whatever
  // GetExtraFontList returns is used.
  list.LoadFrom(line, static_cast<int32_t>(line.size()), 0, GetExtraFontList(), aCanvas, anLCID,
                BaseDirection, false);
  TNextWordFitPlusLastWordnumber state;
  PaintOneLine(0, 0, state, GetMyTextFlags(BaseDirection), aCanvas, list, aRect);
}

// ---- concordance lines -------------------------------------------------------------------

int32_t TMyTextDrawer::GetPlaceXForLineWidth(const TRect& aRect, int32_t line_pixels,
                                             TZVAlignment aligned, TBiDiDirection direction) const {
  const int32_t half = (aRect.Width() - line_pixels) / 2;
  const bool rtl = direction == bdRightToLeft;
  switch (aligned) {
    case centre_aligned: return rtl ? aRect.right - half : aRect.left + half;
    case default_aligned:
      // Right to left, a default-aligned line starts its width to the right of the left margin, so
      // it ends at that margin.
      return rtl ? aRect.left + edge_margin + line_pixels : aRect.left + edge_margin;
    case right_aligned:
      return rtl ? aRect.right - edge_margin : aRect.right - edge_margin - line_pixels;
    default: return rtl ? aRect.right - edge_margin : aRect.left + edge_margin;
  }
}

void TMyTextDrawer::ConcPaintOneLineByWordNumbers(TCanvas& aCanvas, TWordChunkList& list,
                                                  const std::vector<int32_t>& wordnums, int32_t x,
                                                  int32_t y, const TRect& rect) {
  const bool rtl = list.BaseDirection == bdRightToLeft;
  aCanvas.SetTextAlign(rtl ? TA_RIGHT : TA_LEFT);
  const uint32_t flags = GetMyTextFlags(list.BaseDirection);
  // Chunks are drawn in the order of wordnums. Missing indexes are skipped, and drawing stops
  // before a chunk that would pass the edge.
  for (size_t k = 0; k < wordnums.size(); ++k) {
    const TWordChunk* c = list.Chunk(wordnums[k]);
    if (!c) continue;
    SetColoursAndTypeForWord(aCanvas, *c);
    if (!fjust_measuring) aCanvas.ExtTextOut(x, y, flags, &rect, c->w);
    ShiftUpLinePixels(x, *c, rtl);
    if (k + 1 < wordnums.size() && list.Chunk(wordnums[k + 1]) &&
        NextWordFitsOK(x, wordnums[k + 1], rect, list) != nw_fits_OK)
      break;
  }
}

void TMyTextDrawer::PaintAColouredConcLine(bool highlighted, bool reversed, TCanvas& aCanvas,
                                           TWordChunkList& list, std::vector<int32_t> wordnums,
                                           int32_t x, int32_t y, const TRect& rect) {
  // Both settings stay on the drawer after the call.
  Selecionado = highlighted;
  Transparent_Background = true;
  // wordnums is a copy, so reversing it leaves the caller's vector as it was.
  if (reversed) std::reverse(wordnums.begin(), wordnums.end());
  ConcPaintOneLineByWordNumbers(aCanvas, list, wordnums, x, y, rect);
}

TRect TMyTextDrawer::DrawConcText(std::u16string_view all_lines, int32_t midpoint,
                                  int32_t hit_characters, TCanvas& aCanvas, uint32_t anLCID,
                                  const TExtraFontList* AConcExtraFontList, TRect R,
                                  bool Ahighlighted, bool APaddingSW, TZVoutput Outputting) {
  // Returns R, which may have grown in height while measuring.
  if (all_lines.empty()) return R;
  BaseDirection = DirectionOf(anLCID);
  Alignamento = centre_aligned;
  // The caller's list colours this line only; the previous one is back on return.
  const TExtraFontList* previous_list = concExtraFontList;
  concExtraFontList = AConcExtraFontList;
  // The destructor puts the previous list back on every return, the early ones included.
  struct Restore {
    const TExtraFontList*& slot;
    const TExtraFontList* value;
    ~Restore() { slot = value; }
  } restore{concExtraFontList, previous_list};
  // Own ranges are computed from the searches only when the caller gives no list.
  if (!AConcExtraFontList) FillOwnRangesFromSearches(all_lines);
  text_fits_within_Rect = true;
  if (!fjust_measuring) SetupHighlightOutputColours(aCanvas, Ahighlighted, R, Outputting);

  // The hit's line is centred vertically in R, then shifted sideways by the configured
  // displacement.
  const int32_t height = ComputedTextHeight(aCanvas);
  line_height = height;
  edge_margin = aCanvas.TextWidth(u" ");
  TPoint centre = ComputedRectDeadCentre(R, height);
  centre.x += ComputedTextDisplacement(aCanvas, HorizontalConcDisplacement);

  TWordChunkList list(default_colours_and_typefaces, true, searchword_padding_character);
  // h is the chunk where the hit begins; a negative value means there is nothing to lay out.
  const int32_t h = list.LoadFrom(all_lines, midpoint, hit_characters, GetExtraFontList(), aCanvas,
                                  anLCID, BaseDirection, APaddingSW);
  if (h < 0) return R;
  aCanvas.SetTextAlign(TA_LEFT);

  const bool rtl = BaseDirection == bdRightToLeft;
  const int32_t step = height + interline_spacing;
  const int32_t full_width = R.Width() - 2 * edge_margin;

  // Lays chunks out in lines outwards from the hit: forwards (the right part, in reading
  // order from h) or backwards (the left part, from h - 1 down to 0). A line that would
  // leave the rectangle ends the layout unless measuring (then R grows, up to line 8).
  auto lay_out = [&](bool forwards) {
    std::vector<ConcLine> lines;
    ConcLine line;
    // The first line only has the room between the hit and one edge. Example left to right: right
    // 500, margin 5, centre 250 gives 245 forwards; later lines get the full width.
    int32_t capacity = forwards ? (rtl ? centre.x - (R.left + edge_margin)
                                       : R.right - edge_margin - centre.x)
                                : (rtl ? R.right - edge_margin - centre.x
                                       : centre.x - (R.left + edge_margin));
    const int32_t stop = forwards ? list.Count() : -1;
    const int32_t dir = forwards ? 1 : -1;
    bool line_empty = true;
    for (int32_t k = forwards ? h : h - 1; k != stop; k += dir) {
      const TWordChunk& c = *list.Chunk(k);
      // A chunk wider than the capacity still goes onto an empty line by itself.
      if (!line_empty && line.pixels + c.pixel_width > capacity) {
        lines.push_back(line);
        const int32_t number = static_cast<int32_t>(lines.size());
        if (forwards) {
          // Bottom of line number `number` under the hit's line.
          const int32_t bottom = centre.y + number * step + height;
          if (bottom > R.bottom) {
            if (!fjust_measuring || number > 8) {
              text_fits_within_Rect = false;
              return lines;
            }
            R.bottom = bottom;
          }
        } else {
          const int32_t top = centre.y - number * step;
          if (top < R.top) {
            if (!fjust_measuring || number > 8) {
              text_fits_within_Rect = false;
              return lines;
            }
            R.top = top;
          }
        }
        line = ConcLine{};
        line_empty = true;
        capacity = full_width;
        // A space at the break is consumed by it.
        if (c.w == u" ") continue;
      }
      // Forwards moves last up and backwards moves first down, so first..last stays an ascending
      // range in both cases.
      if (line_empty) line.first = line.last = k;
      if (forwards) line.last = k;
      else line.first = k;
      line.pixels += c.pixel_width;
      line_empty = false;
    }
    if (!line_empty) lines.push_back(line);
    return lines;
  };

  std::vector<ConcLine> right_lines = lay_out(true);
  std::vector<ConcLine> left_lines = lay_out(false);
  // Measuring ends with the grown R, before anything is painted.
  if (fjust_measuring) return R;

  const uint32_t flags = GetMyTextFlags(BaseDirection);
  aCanvas.SetTextAlign(rtl ? TA_RIGHT : TA_LEFT);
  // Writes a line's chunks in reading order from its start x.
  auto paint = [&](const ConcLine& l, int32_t x, int32_t y) {
    // Mixed-direction runs are reordered for each line just before it is painted.
    if (list.has_odd_directions) ReorderAnyLTRSinRTLSequences(list, l.first, l.last);
    for (int32_t k = l.first; k <= l.last; ++k) {
      const TWordChunk& c = *list.Chunk(k);
      SetColoursAndTypeForWord(aCanvas, c);
      aCanvas.ExtTextOut(x, y, flags, &R, c.w);
      ShiftUpLinePixels(x, c, rtl);
    }
  };
  // Where a line of the given width starts reading (left end, or right end right to left).
  auto place = [&](int32_t pixels, TZVAlignment aligned) {
    return GetPlaceXForLineWidth(R, pixels, aligned, BaseDirection);
  };

  for (size_t n = 0; n < right_lines.size(); ++n) {
    const ConcLine& l = right_lines[n];
    const int32_t y = centre.y + static_cast<int32_t>(n) * step;
    int32_t x = centre.x;
    if (n > 0) {
      const bool last = n + 1 == right_lines.size();
      // The first right-hand line continues from the hit at centre.x. Middle lines are centred,
      // and the last keeps the reading-start side.
      x = place(l.pixels, !last ? centre_aligned : rtl ? right_aligned : default_aligned);
    }
    paint(l, x, y);
  }
  for (size_t n = 0; n < left_lines.size(); ++n) {
    const ConcLine& l = left_lines[n];
    const int32_t y = centre.y - static_cast<int32_t>(n) * step;
    int32_t x;
    if (n == 0) {
      // The first left-hand line ends at the hit. Right to left, it starts its width to the right
      // of centre but no further than the right margin.
      x = rtl ? std::min(R.right - edge_margin, centre.x + l.pixels) : centre.x - l.pixels;
    } else {
      const bool last = n + 1 == left_lines.size();
      // The last line upwards is aligned to the side where the hit's reading continues.
      x = place(l.pixels, !last ? centre_aligned : rtl ? default_aligned : right_aligned);
    }
    paint(l, x, y);
  }
  return R;
}

}  // namespace zv

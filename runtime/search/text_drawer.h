#pragma once
// TMyTextDrawer paints concordance lines (a hit centred at a fixed place with its left and
// right context), cells of word lists and other short texts on a canvas, with search words,
// context words and tags in their colours and typefaces; it lays right-to-left lines out
// right to left, wraps or shortens what does not fit, and measures without painting when
// asked. Character positions (hits, highlight ranges) count from 1. The drawer owns its own
// search list and highlight list; lists handed to it stay the caller's and are never
// changed. One drawer is used by one thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/canvas.h"
#include "platform/export.h"
#include "platform/types.h"
#include "runtime/definitions/extra_font_list.h"
#include "runtime/definitions/file_records.h"
#include "runtime/definitions/text_settings_records.h"
#include "runtime/search/search_items.h"
#include "runtime/search/word_chunks.h"

namespace zv {

enum TNextWordFitting : uint8_t {
  nw_untested = 0,
  nw_fits_OK = 1,
  nw_wont_fit = 2,
  nw_done_all = 3,
  nw_found_span = 4,
};

struct TNextWordFitPlusLastWordnumber {
  TNextWordFitting nextword_fit = nw_untested;
  int32_t last_wordnumber_painted = 0;
};

struct TShrinkRec {
  UnicodeString shrink_str;
  int32_t mid = 0;
  TRect R;
};


enum TZVoutput : uint8_t {
  pra_screen = 0,
  pra_screen_test = 1,
  pra_clipboard = 2,
  pra_printer = 3,
  pra_print_preview = 4,
};

class ZV_EXPORT TMyTextDrawer {
 public:
  TMyTextDrawer();
  ~TMyTextDrawer();
  TMyTextDrawer(const TMyTextDrawer&) = delete;
  TMyTextDrawer& operator=(const TMyTextDrawer&) = delete;

  // ---- searches (on the search list in use) ----
  int32_t AddASearch(const TSearch_word_format_rec& aRec);
  // Parses and adds a typed search line; an empty line adds nothing.
  void AddASearchRequest(const UnicodeString& astring);
  // Adds each entry of aList that the list in use does not hold yet.
  void AddSearches(const TBaseSearchItems& aList);
  // Uses the caller's list (not owned) when given; null goes back to the drawer's own.
  void AssignOtherSWList(TSearchWordItems* anOtherSWList);
  void ClearAllSearches();
  // Removes the entry with the same typed text; nothing when there is none.
  void ClearOneSearch(const TSearch_word_format_rec& last_search);
  int32_t IndexOfASearch(const TSearch_word_format_rec& aRec) const;
  // Replaces entry idx; an index out of range is ignored.
  void SetASearch(int32_t idx, const TSearch_word_format_rec& aRec);
  int32_t GetSearchHits() const;
  TSearchWordItems* Searchlist() const { return using_otherSWList ? otherswlist : fSearchlist.get(); }
  bool LineContainsAnySearchWords(std::u16string_view s) const;

  // ---- colours and typefaces ----
  TExtraFontRec DefaultExtraFontRec() const;
  static TPoint DefaultRectPlace(const TRect& aRect, TBiDiDirection Bidi);
  void SetMainColoursTo(const TMyCanvasColourRec& aColour);
  void SetColoursToMonochrome();
  Ttypeface_Set GetBaseTypefaces(bool highlighted) const;
  void SetBaseTypefaces(bool highlighted, Ttypeface_Set set);
  void IncludeOrExcludeInDefaultTypeface(Ttypeface t, bool including);
  void SetMainFontFaceDeleted(bool Value);
  // The caller's highlight ranges (ascending by start), or null for the drawer's own.
  void SetExtraFontList(const TExtraFontList* Value) { concExtraFontList = Value; }
  const TExtraFontList* GetExtraFontList() const {
    return concExtraFontList ? concExtraFontList : defaultExtraFontList.get();
  }

  // ---- painting ----
  // Paints a short text in aRect with its search words highlighted; answers the height
  // used (0 for an empty text). The short form takes the switches from the drawer's fields.
  int32_t DrawAChunkofText(std::u16string_view aChunk, TCanvas& aCanvas, const TRect& aRect,
                           uint32_t anLCID, TZVAlignment aAligned, bool Aselected, bool aVCentred,
                           bool aWord_wrapped, bool aTransparentBackground);
  int32_t DrawAChunkofText(std::u16string_view aChunk, TCanvas& aCanvas, const TRect& aRect,
                           uint32_t anLCID);
  // Paints one line in the given alignment with the highlight list in use.
  void ParseAndPaintOneLine(std::u16string_view line, TCanvas& aCanvas, const TRect& aRect,
                            TZVAlignment anAlignment, bool Aselected, bool aVCentred,
                            uint32_t anLCID);
  // Paints a concordance line whose hit starts at character `midpoint` (1-based) and is
  // hit_characters long, centred in R (moved by HorizontalConcDisplacement widths of "n").
  // AConcExtraFontList colours it for this call only (null: the drawer highlights the words
  // of its search list). While fjust_measuring nothing is painted and R grows to hold up
  // to nine lines each way. Answers R; text_fits_within_Rect tells whether all was laid out.
  TRect DrawConcText(std::u16string_view all_lines, int32_t midpoint, int32_t hit_characters,
                     TCanvas& aCanvas, uint32_t anLCID, const TExtraFontList* AConcExtraFontList,
                     TRect R, bool Ahighlighted, bool APaddingSW, TZVoutput Outputting);

  // ---- pieces the tools use directly ----
  void SetColoursAndTypeForWord(TCanvas& aCanvas, const TWordChunk& chunk);
  void SetupHighlightOutputColours(TCanvas& aCanvas, bool highlighted, const TRect& R,
                                   TZVoutput Outputting);
  TWordsWhichFit ComputedFitSpan(TWordChunkList& list, int32_t start_word, int32_t Rect_width);
  TNextWordFitting NextWordFitsOK(int32_t x, int32_t next, const TRect& rect,
                                  const TWordChunkList& list) const;
  void PaintOneLine(int32_t start, int32_t line_number, TNextWordFitPlusLastWordnumber& state,
                    uint32_t text_flags, TCanvas& aCanvas, TWordChunkList& list, const TRect& rect);
  // Left x (left to right) or right x (right to left) of a line of line_pixels.
  int32_t GetPlaceXForLineWidth(const TRect& aRect, int32_t line_pixels, TZVAlignment aligned,
                                TBiDiDirection direction) const;
  // Writes the listed chunks from (x, y) onwards, clipped to rect, until one does not fit.
  void ConcPaintOneLineByWordNumbers(TCanvas& aCanvas, TWordChunkList& list,
                                     const std::vector<int32_t>& wordnums, int32_t x, int32_t y,
                                     const TRect& rect);
  void PaintAColouredConcLine(bool highlighted, bool reversed, TCanvas& aCanvas,
                              TWordChunkList& list, std::vector<int32_t> wordnums, int32_t x,
                              int32_t y, const TRect& rect);
  // Shortens s by whole characters from its middle until it is narrower than R less the
  // width of "M", puts "…" there and draws it in R from its top.
  void DrawWithMiddleEllipsis(TCanvas& aCanvas, std::u16string_view s, TRect R, int32_t x);

  char16_t searchword_padding_character = u' ';
  bool fjust_measuring = false;
  int32_t line_height = 0;
  int32_t interline_spacing = 2;
  TMyCanvasColourRecAndTypeface search_colours_and_style;
  TMyCanvasColourRecAndTypeface default_colours_and_typefaces;
  TSearchWordItems* otherswlist = nullptr;
  std::unique_ptr<TSearchWordItems> fSearchlist;
  std::unique_ptr<TExtraFontList> defaultExtraFontList;
  const TExtraFontList* concExtraFontList = nullptr;
  TBiDiDirection BaseDirection = bdLeftToRight;
  bool DeletedEntry = false;
  bool text_fits_within_Rect = true;
  bool MonoChrome = false;
  int32_t HorizontalConcDisplacement = 0;
  int32_t edge_margin = 0;
  TZVAlignment Alignamento = default_aligned;
  bool Selecionado = false;
  bool VCentred = false;
  bool Word_wrapped = false;
  bool Transparent_Background = false;
  bool using_otherSWList = false;

 private:
  // Fills the drawer's own highlight list with the search words' positions in s.
  void FillOwnRangesFromSearches(std::u16string_view s);
};

}  // namespace zv

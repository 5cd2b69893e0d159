#pragma once
// Word chunks: a line cut into runs of one writing direction, each measured on a canvas and
// given the colours of the highlight range that covers it; the bounded search-word
// positions that make highlight ranges; fitting chunks into a width; reordering
// left-to-right runs inside right-to-left lines; and the small measuring, typeface and
// ellipsis functions shared by the painters. Character positions count from 1; chunk
// indexes from 0. A chunk never splits a character: combining marks, zero-width joiners
// and the low halves of surrogate pairs stay with the character before them.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/canvas.h"
#include "platform/export.h"
#include "platform/types.h"
#include "runtime/collections/numeric_lists.h"
#include "runtime/collections/pointer_list.h"
#include "runtime/definitions/extra_font_list.h"
#include "runtime/definitions/file_records.h"
#include "runtime/definitions/text_settings_records.h"
#include "runtime/text/human_numbers.h"

namespace zv {

class TBaseSearchItems;
using platform::TCanvas;
using platform::TRect;
using platform::TSize;
using platform::TPoint;

enum TBiDiDirection : uint8_t { bdLeftToRight = 0, bdRightToLeft = 1 };

struct TWordChunk {
  UnicodeString w;
  int32_t pixel_width = 0;
  bool odd_direction = false;  // differs from the line's base direction
  // Aligned so that the colours inside the packed record can be used in place.
  alignas(4) TExtraFontRec colourAndFont{};
  // Where the chunk's text starts in the line (1-based) and its length there, without any
  // padding characters put around it.
  int32_t start = 0;
  int32_t length = 0;
};

class ZV_EXPORT TWordChunkHolder {
 public:
  explicit TWordChunkHolder(const TWordChunk& chunk) : data(chunk) {}
  TWordChunk data;
};

struct TWordsWhichFit {
  int32_t first_segment = 0;
  int32_t last_segment = -1;
  int32_t pixels = 0;
  bool reorder_check_needed = false;
};

// Owns its holders.
class ZV_EXPORT TWordChunkList : public TPointerList {
 public:
  TWordChunkList(const TMyCanvasColourRecAndTypeface& e, bool is_concordancing,
                 char16_t APad_character);
  ~TWordChunkList() override;

  void Clear() override;
  // A copy of chunk i; an all-zero chunk when i is negative or not below the count.
  TWordChunk GetAWordChunk(int32_t i) const;
  // The stored chunk (null out of range); valid until the list changes.
  TWordChunk* Chunk(int32_t i) const {
    auto* h = static_cast<TWordChunkHolder*>(Get(i));
    return h ? &h->data : nullptr;
  }
  // The sum of the widths of the listed chunks (invalid numbers count 0).
  int32_t LineWidth(const std::vector<int32_t>& wordnums) const;

  // Cuts the_lot into chunks, replacing any earlier ones. midpoint is the 1-based position
  // of a concordance hit (or where cutting may start at the latest), hit_characters its
  // length; ranges (or none) colour the chunks; widths come from aCanvas. With pad_SWord the
  // padding character is put before the chunk holding the hit and after the chunk holding
  // its last character. Answers the index of the chunk holding the hit (concordancing), or -1.
  int32_t LoadFrom(std::u16string_view the_lot, int32_t midpoint, int32_t hit_characters,
                   const TExtraFontList* fExtraFontList, TCanvas& aCanvas, uint32_t TheLCID,
                   TBiDiDirection aBaseDirection, bool pad_SWord);

  // Which chunks from start_word fit in Rect_width pixels (see the header of the drawer).
  TWordsWhichFit WhichWordsFit(int32_t start_word, int32_t Rect_width, bool trim_end_spaces) const;

  TMyCanvasColourRecAndTypeface fdefault;
  char16_t searchword_padding_character;
  bool concordancing;
  TBiDiDirection BaseDirection = bdLeftToRight;
  bool has_odd_directions = false;

 private:
  void AddChunk(std::u16string_view the_lot, int32_t from, int32_t to, TBiDiDirection dir,
                int32_t midpoint, int32_t hit_characters, const TExtraFontList* ranges,
                TCanvas& canvas, bool pad, int32_t& result);
};

// Whether a highlight range covers a 1-based character position: from switch_on_at_char
// up to, not including, switch_off_at_char (a negative end is open).
ZV_EXPORT bool RangeCovers(const TExtraFontRec& range, int32_t position);

// A new list (the caller owns it) of (start, end) pairs, start in the low and end in the
// high 32 bits: each occurrence of each search word of items in s (start 1-based, end the
// position after it), honouring the words' bounds and case sensitivity, ordered by start
// and then end. Empty search texts are skipped; wildcard marks are looked for literally.
ZV_EXPORT TZVInt64List* FindBoundedSWPositionsInString(const TBaseSearchItems& items,
                                                       std::u16string_view s);
// Reverses, inside first..last, each run of more than two chunks with odd_direction, leaving
// out a final chunk of the run whose text sorts at or below a single space.
ZV_EXPORT void ReorderAnyLTRSinRTLSequences(TWordChunkList& list, int32_t first, int32_t last);
// x moves left (right to left) or right by the chunk's width; answers the width.
ZV_EXPORT int32_t ShiftUpLinePixels(int32_t& x, const TWordChunk& chunk, bool right_to_left);

// ExtTextOut options: clipped, plus right-to-left reading for a right-to-left direction.
ZV_EXPORT uint32_t GetMyTextFlags(TBiDiDirection direction);
ZV_EXPORT int32_t GetMyDisplayMargins(int32_t width, bool wanted);
ZV_EXPORT int32_t ComputedTextHeight(TCanvas& canvas);  // height of "Yy"
ZV_EXPORT int32_t ComputedTextDisplacement(TCanvas& canvas, int32_t n);  // n widths of "n"
ZV_EXPORT TPoint ComputedRectDeadCentre(const TRect& R, int32_t height);
ZV_EXPORT TSize CanvasPixelWidthAndHeight(std::u16string_view s, TCanvas& canvas);
// With add_space_pixels, one more pixel of width for every space in s.
ZV_EXPORT TSize CanvasPixelWidthAndHeight(std::u16string_view s, TCanvas& canvas,
                                          bool add_space_pixels);
// Draws s in R narrowed to width: a path ellipsis when s looks like a path, else an end one.
ZV_EXPORT void EllipsisOutputALine(TCanvas& canvas, std::u16string_view s, const TRect& R,
                                   int32_t width);
// With a clear brush: with fill, fills R and writes s 4 pixels in from R's left; otherwise
// writes s at point and moves point past it (leftwards first for right to left, a final
// space written as a part of its own).
ZV_EXPORT void TransparentPutAString(TBiDiDirection direction, const TRect& R, TCanvas& canvas,
                                     TPoint& point, std::u16string_view s, bool fill);
// IsANumber, shared with the painters, lives with the other number readers
// (runtime/text/human_numbers.h).
ZV_EXPORT platform::TFontStyles TypeFaceToFontStyles(Ttypeface_Set t);
ZV_EXPORT platform::TFontStyles LargerTypeFaceToFontStyles(Ttypeface_Set a, Ttypeface_Set b);
ZV_EXPORT Ttypeface_Set LargerOfTwoTypeFaces(Ttypeface_Set a, Ttypeface_Set b);
ZV_EXPORT bool ColourOrTypeFacesDifferent(const TExtraFontRec& a, const TExtraFontRec& b);
// Sets the canvas's font style; raises "error setting font style" when it is refused.
ZV_EXPORT void TryToSetFontStyle(TCanvas& canvas, platform::TFontStyles styles);
ZV_EXPORT int32_t HiInt64(int64_t v);
ZV_EXPORT int32_t LoInt64(int64_t v);

}  // namespace zv

#pragma once
// The canvas that painted text goes to: an abstract class holding the drawing state (font,
// colours, brush, background mode, text alignment) with the handful of text operations the
// painters need, and a recording canvas with fixed metrics for tests. A real canvas over a
// graphics library lives in its own target and derives from TCanvas. Colours are
// 0x00BBGGRR; coordinates are device pixels, x to the right, y downwards. A canvas is used by
// one thread.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/export.h"
#include "platform/types.h"

namespace zv::platform {

struct TPoint {
  int32_t x = 0;
  int32_t y = 0;
};

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;
};

struct TRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

// Font styles, one bit each.
inline constexpr uint8_t fsBold = 1;
inline constexpr uint8_t fsItalic = 2;
inline constexpr uint8_t fsUnderline = 4;
inline constexpr uint8_t fsStrikeOut = 8;
using TFontStyles = uint8_t;

enum TBrushStyle : uint8_t { bsSolid = 0, bsClear = 1 };

// Background modes.
inline constexpr int32_t TRANSPARENT = 1;
inline constexpr int32_t OPAQUE = 2;

// Text alignment: the reference point of written text is its left or its right end.
inline constexpr uint32_t TA_LEFT = 0;
inline constexpr uint32_t TA_RIGHT = 2;

// Options of ExtTextOut.
inline constexpr uint32_t ETO_CLIPPED = 4;
inline constexpr uint32_t ETO_RTLREADING = 0x80;

// Formats of DrawText. Text is drawn on one line; DT_CALCRECT only measures.
inline constexpr uint32_t DT_LEFT = 0;
inline constexpr uint32_t DT_CENTER = 1;
inline constexpr uint32_t DT_RIGHT = 2;
inline constexpr uint32_t DT_VCENTER = 4;
inline constexpr uint32_t DT_SINGLELINE = 0x20;
inline constexpr uint32_t DT_CALCRECT = 0x400;
inline constexpr uint32_t DT_NOPREFIX = 0x800;
inline constexpr uint32_t DT_PATH_ELLIPSIS = 0x4000;
inline constexpr uint32_t DT_END_ELLIPSIS = 0x8000;
inline constexpr uint32_t DT_RTLREADING = 0x20000;

class ZV_EXPORT TCanvas {
 public:
  virtual ~TCanvas();

  // Width and height of s in the current font (one line; height of the font's line even
  // for an empty text).
  virtual TSize TextExtent(std::u16string_view s) = 0;
  int32_t TextWidth(std::u16string_view s) { return TextExtent(s).cx; }
  int32_t TextHeight(std::u16string_view s) { return TextExtent(s).cy; }

  // Fills r with the brush colour (nothing with a clear brush).
  virtual void FillRect(const TRect& r) = 0;
  // Writes s with its reference point at (x, y) (left or right end by the text alignment;
  // y is the top). ETO_CLIPPED clips to *clip; ETO_RTLREADING lays s out right to left.
  // An opaque background fills the text's cell with the brush colour first.
  virtual void ExtTextOut(int32_t x, int32_t y, uint32_t options, const TRect* clip,
                          std::u16string_view s) = 0;
  // Writes s at (x, y) clipped to r.
  void TextRect(const TRect& r, int32_t x, int32_t y, std::u16string_view s) {
    ExtTextOut(x, y, ETO_CLIPPED, &r, s);
  }
  // Writes s on one line in r by the DT_ format (left, centred or right; vertically centred;
  // end or path ellipsis when s is too wide; right to left). With DT_CALCRECT nothing is
  // drawn and r's right and bottom become those of the text. Answers the text's height.
  virtual int32_t DrawText(std::u16string_view s, TRect& r, uint32_t format) = 0;
  // The device behind the canvas (a graphics context), or null.
  virtual void* Handle() { return nullptr; }

  const UnicodeString& FontName() const { return font_name_; }
  void SetFontName(const UnicodeString& name) { font_name_ = name; FontChanged(); }
  int32_t FontSize() const { return font_size_; }
  void SetFontSize(int32_t points) { font_size_ = points; FontChanged(); }
  TFontStyles FontStyle() const { return font_style_; }
  // False when the canvas cannot give the style (the style is then unchanged).
  virtual bool SetFontStyle(TFontStyles styles) {
    if (styles == font_style_) return true;
    font_style_ = styles;
    FontChanged();
    return true;
  }
  uint32_t FontColour() const { return font_colour_; }
  void SetFontColour(uint32_t c) { font_colour_ = c; }

  uint32_t BrushColour() const { return brush_colour_; }
  void SetBrushColour(uint32_t c) { brush_colour_ = c; brush_style_ = bsSolid; }
  TBrushStyle BrushStyle() const { return brush_style_; }
  void SetBrushStyle(TBrushStyle s) { brush_style_ = s; }

  int32_t BkMode() const { return bk_mode_; }
  void SetBkMode(int32_t mode) { bk_mode_ = mode; }
  uint32_t TextAlign() const { return text_align_; }
  void SetTextAlign(uint32_t align) { text_align_ = align; }

 protected:
  // Called after the font's name, size or style changed.
  virtual void FontChanged() {}

  UnicodeString font_name_ = u"Sans";
  int32_t font_size_ = 10;
  TFontStyles font_style_ = 0;
  uint32_t font_colour_ = 0x000000;
  uint32_t brush_colour_ = 0xFFFFFF;
  TBrushStyle brush_style_ = bsSolid;
  int32_t bk_mode_ = OPAQUE;
  uint32_t text_align_ = TA_LEFT;
};

// The end of each grapheme cluster of s (user-perceived character), ascending; the last is
// s.size(). Empty for an empty text.
ZV_EXPORT std::vector<size_t> GraphemeEnds(std::u16string_view s);

// A canvas that paints nothing and records every output, with fixed metrics: each grapheme
// cluster is `char_width` pixels wide (`wide_char_width` for clusters of ideographs and
// emoji), every text `line_height` tall; bold adds one pixel per cluster.
class ZV_EXPORT TRecordingCanvas : public TCanvas {
 public:
  enum class OpKind : uint8_t { kFill, kText, kDrawText };
  struct Op {
    OpKind kind;
    UnicodeString text;  // as drawn (after any ellipsis)
    TRect rect;          // fill: the rectangle; text: the clip (or the text's cell); DrawText: r
    int32_t x = 0, y = 0;  // text: the reference point; DrawText: the text's left and top
    int32_t width = 0;     // of the drawn text
    uint32_t flags = 0;    // ExtTextOut options or DrawText format
    uint32_t font_colour = 0, brush_colour = 0;
    TBrushStyle brush_style = bsSolid;
    TFontStyles font_style = 0;
    int32_t bk_mode = OPAQUE;
    uint32_t text_align = TA_LEFT;
  };

  explicit TRecordingCanvas(int32_t char_width = 10, int32_t line_height = 16,
                            int32_t wide_char_width = 20)
      : char_width_(char_width), line_height_(line_height), wide_char_width_(wide_char_width) {}

  TSize TextExtent(std::u16string_view s) override;
  void FillRect(const TRect& r) override;
  void ExtTextOut(int32_t x, int32_t y, uint32_t options, const TRect* clip,
                  std::u16string_view s) override;
  int32_t DrawText(std::u16string_view s, TRect& r, uint32_t format) override;
  bool SetFontStyle(TFontStyles styles) override;

  // Styles the canvas refuses (SetFontStyle answers false for any style containing them).
  void RefuseStyles(TFontStyles styles) { refused_ = styles; }
  const std::vector<Op>& Ops() const { return ops_; }
  void ClearOps() { ops_.clear(); }
  int32_t extent_calls = 0;

 private:
  Op Snapshot(OpKind kind) const;
  int32_t ClusterWidth(std::u16string_view cluster) const;

  int32_t char_width_, line_height_, wide_char_width_;
  TFontStyles refused_ = 0;
  std::vector<Op> ops_;
};

// Fits s into `width` pixels by the canvas's measure: unchanged when it fits, else with an
// ellipsis (U+2026) in place of whole clusters at the end, or (path) in the middle keeping
// the last "/" part. Shared by the canvases so that they shorten alike.
ZV_EXPORT UnicodeString EllipsisFit(TCanvas& canvas, std::u16string_view s, int32_t width,
                                    bool path);

}  // namespace zv::platform

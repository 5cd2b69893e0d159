#pragma once
// The rich-edit control the display helpers work on: an abstract interface with just the
// operations they use (a tool's own text widget can implement it), and TRichTextModel, a
// text model implementing it that keeps character formats as runs and writes itself as HTML
// or RTF. Positions count from 0 in control positions, where a line end is one unit. Not
// thread-safe.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/export.h"
#include "platform/types.h"
#include "runtime/definitions/text_settings_records.h"

namespace zv {

// Font styles of a character format, one bit each (the same bits as the effects below).
using TRichTypefaces = uint8_t;
inline constexpr TRichTypefaces rtfBold = 1;
inline constexpr TRichTypefaces rtfItalic = 2;
inline constexpr TRichTypefaces rtfUnderline = 4;
inline constexpr TRichTypefaces rtfStrikeOut = 8;

// Which fields of a TRichCharFormat a format change sets.
inline constexpr uint32_t CFM_BOLD = 0x00000001;
inline constexpr uint32_t CFM_ITALIC = 0x00000002;
inline constexpr uint32_t CFM_UNDERLINE = 0x00000004;
inline constexpr uint32_t CFM_STRIKEOUT = 0x00000008;
inline constexpr uint32_t CFM_BACKCOLOR = 0x04000000;
inline constexpr uint32_t CFM_COLOR = 0x40000000;
inline constexpr uint32_t CFM_TYPEFACES = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;

struct TRichCharFormat {
  uint32_t dwMask = 0;
  uint32_t dwEffects = 0;  // TRichTypefaces bits
  TColor crTextColor = 0;
  TColor crBackColor = 0;
};

// Options of FindText.
using TRichSearchTypes = uint8_t;
inline constexpr TRichSearchTypes stWholeWord = 1;
inline constexpr TRichSearchTypes stMatchCase = 2;

// Which margins SetMargins sets; EC_USEFONTINFO sets both.
inline constexpr uint32_t EC_LEFTMARGIN = 1;
inline constexpr uint32_t EC_RIGHTMARGIN = 2;
inline constexpr uint32_t EC_USEFONTINFO = 0xFFFF;

class ZV_EXPORT TRichEditControl {
 public:
  virtual ~TRichEditControl();

  // The whole text as the control reports it, each line end as CR LF.
  virtual UnicodeString Text() const = 0;
  virtual int32_t SelStart() const = 0;
  // Puts the caret at pos (clamped to the text) with an empty selection.
  virtual void SetSelStart(int32_t pos) = 0;
  virtual int32_t SelLength() const = 0;
  // Selects len positions from SelStart (clamped to the text).
  virtual void SetSelLength(int32_t len) = 0;
  // Gives the selection the fields of format that its mask names.
  virtual void SetSelectionFormat(const TRichCharFormat& format) = 0;
  // Position of the first occurrence of s that starts at or after start and ends within
  // start + length; -1 when there is none or s is empty. stWholeWord wants no letter or digit
  // directly before and after it; without stMatchCase letter case is ignored.
  virtual int32_t FindText(const UnicodeString& s, int32_t start, int32_t length,
                           TRichSearchTypes options) = 0;
  virtual int32_t FirstVisibleLine() const = 0;
  // Scrolls by lines (and characters horizontally).
  virtual void LineScroll(int32_t chars, int32_t lines) = 0;
  // Scrolls the caret into view.
  virtual void ScrollCaret() = 0;
  // which: EC_* bits; packed: the left margin in the low 16 bits, the right in the high.
  virtual void SetMargins(uint32_t which, uint32_t packed) = 0;
  // Off: changes are kept but not laid out or shown; on again: one redraw.
  virtual void SetRedraw(bool on) = 0;
  virtual bool CanFocus() const = 0;
  virtual void SetFocus() = 0;
  virtual int32_t ClientHeight() const = 0;
  // The font's height (negative for a height in pixels, as fonts give it).
  virtual int32_t FontHeight() const = 0;
};

// The text model: UTF-16 text with line ends as one unit ("\n"), character formats as runs
// in an ordered map (a change splits and merges runs in O(log n)), a selection, scroll
// state, margins and a count of redraws.
class ZV_EXPORT TRichTextModel : public TRichEditControl {
 public:
  struct Format {
    TRichTypefaces typefaces = 0;
    TColor text_colour = 0x000000;
    TColor back_colour = 0xFFFFFF;
    friend bool operator==(const Format&, const Format&) = default;
  };

  TRichTextModel();
  ~TRichTextModel() override;

  // Replaces the text (CR LF, CR and LF all become one line end) and clears formats,
  // selection and scrolling.
  void SetText(std::u16string_view text);
  // The text with line ends as "\n": positions index it directly.
  const UnicodeString& PlainText() const { return text_; }
  int32_t Length() const { return static_cast<int32_t>(text_.size()); }
  int32_t LineCount() const;
  int32_t LineOfPosition(int32_t pos) const;
  // The visible lines: client height over the absolute font height, rounded down; 0 for a
  // font height of 0.
  int32_t VisibleLines() const;

  // The format at pos (the default format outside the text).
  Format FormatAt(int32_t pos) const;
  // The runs as (start, format), in order; each lasts until the next start or the end.
  std::vector<std::pair<int32_t, Format>> Runs() const;
  const Format& DefaultFormat() const { return default_format_; }
  void SetDefaultFormat(const Format& f);

  bool RedrawOn() const { return redraw_on_; }
  // How often the control would have laid out and painted itself.
  int64_t RedrawCount() const { return redraw_count_; }
  int32_t LeftMargin() const { return left_margin_; }
  int32_t RightMargin() const { return right_margin_; }
  bool Focused() const { return focused_; }
  void SetCanFocus(bool can) { can_focus_ = can; }
  void SetClientHeight(int32_t h) { client_height_ = h; }
  void SetFontHeight(int32_t h) { font_height_ = h; }
  void SetFontName(const UnicodeString& name) { font_name_ = name; }
  // In points.
  void SetFontSize(int32_t points) { font_size_ = points; }

  // The text as an HTML fragment: a <pre dir="auto"> holding the text, runs that differ
  // from the default format in <span style="..."> elements; UTF-8, every text escaped.
  std::string AsHtml() const;
  // The text as an RTF document with its font and colour tables; 7-bit ASCII, characters
  // beyond it as \uN? escapes.
  std::string AsRtf() const;

  // TRichEditControl
  UnicodeString Text() const override;
  int32_t SelStart() const override { return sel_start_; }
  void SetSelStart(int32_t pos) override;
  int32_t SelLength() const override { return sel_length_; }
  void SetSelLength(int32_t len) override;
  void SetSelectionFormat(const TRichCharFormat& format) override;
  int32_t FindText(const UnicodeString& s, int32_t start, int32_t length,
                   TRichSearchTypes options) override;
  int32_t FirstVisibleLine() const override { return first_line_; }
  void LineScroll(int32_t chars, int32_t lines) override;
  void ScrollCaret() override;
  void SetMargins(uint32_t which, uint32_t packed) override;
  void SetRedraw(bool on) override;
  bool CanFocus() const override { return can_focus_; }
  void SetFocus() override;
  int32_t ClientHeight() const override { return client_height_; }
  int32_t FontHeight() const override { return font_height_; }

 private:
  using RunMap = std::map<int32_t, Format>;
  // Makes a run start at pos (0 < pos < Length) and answers it.
  RunMap::iterator SplitAt(int32_t pos);
  void Changed();
  const UnicodeString& Folded();
  const std::vector<int32_t>& LineStarts() const;

  UnicodeString text_;
  UnicodeString folded_;  // lower-cased copy of text_, made on the first search ignoring case
  bool folded_valid_ = false;
  mutable std::vector<int32_t> line_starts_;
  mutable bool line_starts_valid_ = false;
  RunMap runs_;
  Format default_format_;
  int32_t sel_start_ = 0;
  int32_t sel_length_ = 0;
  int32_t first_line_ = 0;
  int32_t left_margin_ = 0;
  int32_t right_margin_ = 0;
  bool redraw_on_ = true;
  int64_t redraw_count_ = 0;
  bool can_focus_ = true;
  bool focused_ = false;
  int32_t client_height_ = 400;
  int32_t font_height_ = -16;
  UnicodeString font_name_ = u"Noto Sans";
  int32_t font_size_ = 10;
};

}  // namespace zv

/*
 * Keeps a rich-edit text model in memory and renders it as HTML or RTF. SetText normalises every
 * line end to one "\n" unit, so a position is an index into text_; Text() puts CR LF back for
 * callers of the control interface. Character formats live in runs_, an ordered map from run start
 * to Format that always has a run at 0. SetSelectionFormat splits runs at the selection's edges
 * and merges equal neighbours afterwards. Line starts and the lower-cased search copy are caches
 * that are rebuilt lazily and dropped by SetText. Every visible change goes through Changed(),
 * which counts a redraw only while redraw is on.
 */
#include "runtime/display/rich_edit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/case_mapping.h"
#include "platform/char_category.h"
#include "platform/utf16.h"

namespace zv {

TRichEditControl::~TRichEditControl() = default;

// Seeds the run at 0 that FormatAt and SplitAt rely on: std::prev(upper_bound(pos)) needs some key
// that is 0 or less.
TRichTextModel::TRichTextModel() { runs_.emplace(0, default_format_); }

TRichTextModel::~TRichTextModel() = default;

// Example: "a\r\nb\rc" becomes "a\nb\nc", five units, with positions 0 to 4.
void TRichTextModel::SetText(std::u16string_view text) {
  text_.clear();
  text_.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\r') {
      // A CR directly followed by LF collapses into one unit. The LF is skipped here and the CR is
      // written as "\n".
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      c = u'\n';
    }
    text_.push_back(c);
  }
  // Both caches describe the old text and must be rebuilt on next use.
  folded_.clear();
  folded_valid_ = false;
  line_starts_valid_ = false;
  // Old run starts could lie beyond the new length, so all formatting returns to a single default
  // run.
  runs_.clear();
  runs_.emplace(0, default_format_);
  sel_start_ = sel_length_ = 0;
  first_line_ = 0;
  Changed();
}

void TRichTextModel::SetDefaultFormat(const Format& f) {
  // Runs that had the old default keep looking like the text around them.
  for (auto& [start, format] : runs_) {
    // Only runs equal to the old default are moved to the new one. This keeps the equality test in
    // AsHtml and AsRtf true for them.
    if (format == default_format_) format = f;
  }
  default_format_ = f;
  Changed();
}

void TRichTextModel::Changed() {
  // Changes made while redraw is off are not counted. SetRedraw(true) then adds the single redraw
  // for all of them.
  if (redraw_on_) ++redraw_count_;
}

void TRichTextModel::SetRedraw(bool on) {
  bool was_on = redraw_on_;
  redraw_on_ = on;
  if (on && !was_on) ++redraw_count_;
}

UnicodeString TRichTextModel::Text() const {
  UnicodeString s;
  // One extra unit per line end for the CR. LineCount is line ends plus one, so this reserves one
  // unit more than needed.
  s.reserve(text_.size() + static_cast<size_t>(LineCount()));
  for (char16_t c : text_) {
    if (c == u'\n') s.push_back(u'\r');
    s.push_back(c);
  }
  return s;
}

const std::vector<int32_t>& TRichTextModel::LineStarts() const {
  if (!line_starts_valid_) {
    line_starts_.assign(1, 0);
    for (size_t i = 0; i < text_.size(); ++i) {
      if (text_[i] == u'\n') line_starts_.push_back(static_cast<int32_t>(i + 1));
    }
    line_starts_valid_ = true;
  }
  return line_starts_;
}

int32_t TRichTextModel::LineCount() const { return static_cast<int32_t>(LineStarts().size()); }

int32_t TRichTextModel::LineOfPosition(int32_t pos) const {
  const auto& starts = LineStarts();
  auto it = std::upper_bound(starts.begin(), starts.end(), std::max(pos, 0));
  return static_cast<int32_t>(it - starts.begin()) - 1;
}

int32_t TRichTextModel::VisibleLines() const {
  int32_t h = std::abs(font_height_);
  // Rounds down. Example: height 400 with font -16 gives 25. A negative client height gives 0.
  return h == 0 ? 0 : std::max(client_height_, 0) / h;
}

void TRichTextModel::SetSelStart(int32_t pos) {
  // The selection is emptied first, so SetSelLength's clamp always has a non-negative upper bound.
  sel_start_ = std::clamp(pos, 0, Length());
  sel_length_ = 0;
}

void TRichTextModel::SetSelLength(int32_t len) {
  // The length is capped at the distance to the text's end. With length 10 and start 7, asking for
  // 5 gives 3.
  sel_length_ = std::clamp(len, 0, Length() - sel_start_);
}

TRichTextModel::Format TRichTextModel::FormatAt(int32_t pos) const {
  // The end position itself is outside the text, so it reports the default format, not the last
  // run's.
  if (pos < 0 || pos >= Length()) return default_format_;
  return std::prev(runs_.upper_bound(pos))->second;
}

std::vector<std::pair<int32_t, TRichTextModel::Format>> TRichTextModel::Runs() const {
  return {runs_.begin(), runs_.end()};
}

TRichTextModel::RunMap::iterator TRichTextModel::SplitAt(int32_t pos) {
  // upper_bound then prev gives the run containing pos. A new run copies that run's format, so no
  // character changes its look.
  auto after = runs_.upper_bound(pos);
  auto run = std::prev(after);
  if (run->first == pos) return run;
  return runs_.emplace_hint(after, pos, run->second);
}

void TRichTextModel::SetSelectionFormat(const TRichCharFormat& format) {
  int32_t start = sel_start_;
  int32_t end = sel_start_ + sel_length_;
  if (start >= end) return;
  // The end is split first. At or past the text's end no split is needed, and the range then runs
  // to runs_.end(). Map iterators stay valid across the later split at start.
  auto last = end >= Length() ? runs_.end() : SplitAt(end);
  auto first = SplitAt(start);
  for (auto it = first; it != last; ++it) {
    Format& f = it->second;
    if (format.dwMask & CFM_TYPEFACES) {
      uint32_t mask = format.dwMask & CFM_TYPEFACES;
      // Only the typeface bits named in the mask change, because CFM_TYPEFACES uses the same bits
      // as TRichTypefaces. Example: typefaces 3 (bold, italic), mask 5, effects 4 gives (3 & ~5) |
      // (4 & 5) = 6, italic and underline.
      f.typefaces = static_cast<TRichTypefaces>((f.typefaces & ~mask) | (format.dwEffects & mask));
    }
    if (format.dwMask & CFM_COLOR) f.text_colour = format.crTextColor;
    if (format.dwMask & CFM_BACKCOLOR) f.back_colour = format.crBackColor;
  }
  // Neighbours that now look alike become one run, from the run before the range up to the
  // run starting at its end.
  auto it = first == runs_.begin() ? first : std::prev(first);
  // The loop erases only `next`, never the run it starts from. So the run at 0 survives. It stops
  // after testing the pair that ends at `last`, letting the range also join the run after it.
  while (true) {
    auto next = std::next(it);
    if (next == runs_.end()) break;
    bool at_stop = next == last;
    if (next->second == it->second) {
      runs_.erase(next);
    } else {
      it = next;
    }
    if (at_stop) break;
  }
  Changed();
}

const UnicodeString& TRichTextModel::Folded() {
  if (!folded_valid_) {
    // Search positions in this copy are used as positions in text_. This relies on the
    // lower-casing producing one unit for each unit.
    folded_ = platform::LowerCase(text_);
    folded_valid_ = true;
  }
  return folded_;
}

int32_t TRichTextModel::FindText(const UnicodeString& s, int32_t start, int32_t length,
                                 TRichSearchTypes options) {
  // Empty needle, a non-positive length, or a start at or past the end all give -1 without
  // searching.
  if (s.empty() || length <= 0) return -1;
  start = std::max(start, 0);
  if (start >= Length()) return -1;
  // Computed in 64 bits so that start + length cannot overflow int32. Cutting the haystack at
  // `end` makes any match end within the window.
  int64_t end = std::min<int64_t>(Length(), int64_t{start} + length);
  bool match_case = (options & stMatchCase) != 0;
  std::u16string_view hay = match_case ? std::u16string_view(text_) : Folded();
  hay = hay.substr(0, static_cast<size_t>(end));
  UnicodeString folded_needle;
  if (!match_case) folded_needle = platform::LowerCase(s);
  std::u16string_view needle = match_case ? std::u16string_view(s) : folded_needle;
  size_t from = static_cast<size_t>(start);
  while (true) {
    size_t p = hay.find(needle, from);
    if (p == std::u16string_view::npos) return -1;
    if (options & stWholeWord) {
      size_t after = p + needle.size();
      // The word test looks at the original text_, not the folded copy, around the match.
      bool joined_before = p > 0 && platform::IsLetterOrDigit(text_[p - 1]);
      bool joined_after = after < text_.size() && platform::IsLetterOrDigit(text_[after]);
      if (joined_before || joined_after) {
        // A rejected match resumes one unit later, so overlapping candidates such as "aa" inside
        // "aaa" are still tried.
        from = p + 1;
        continue;
      }
    }
    return static_cast<int32_t>(p);
  }
}

void TRichTextModel::LineScroll(int32_t /*chars*/, int32_t lines) {
  // Clamped to the existing lines in 64 bits, so a large `lines` cannot overflow. Horizontal
  // scrolling is ignored. Nothing is counted when the line does not move.
  int64_t target = std::clamp<int64_t>(int64_t{first_line_} + lines, 0, LineCount() - 1);
  if (target == first_line_) return;
  first_line_ = static_cast<int32_t>(target);
  Changed();
}

void TRichTextModel::ScrollCaret() {
  int32_t line = LineOfPosition(sel_start_);
  // At least 1, so a zero font height still keeps the caret's line itself in view.
  int32_t visible = std::max(VisibleLines(), 1);
  int32_t target = first_line_;
  if (line < first_line_) {
    target = line;
  } else if (line - first_line_ >= visible) {
    target = line - visible + 1;
  }
  LineScroll(0, target - first_line_);
}

void TRichTextModel::SetMargins(uint32_t which, uint32_t packed) {
  // Left comes from the low 16 bits, right from the high 16. EC_USEFONTINFO contains both bits, so
  // it sets both.
  if (which & EC_LEFTMARGIN) left_margin_ = static_cast<int32_t>(packed & 0xFFFF);
  if (which & EC_RIGHTMARGIN) right_margin_ = static_cast<int32_t>(packed >> 16);
  Changed();
}

void TRichTextModel::SetFocus() {
  // Ignored, not an error, when focus is not allowed.
  if (can_focus_) focused_ = true;
}

// ---- Writers -------------------------------------------------------------------------------

namespace {

std::string HexColour(TColor c) {
  char buf[8];
  // The low byte is printed first. For example 0x0000FF gives "#ff0000". Eight bytes hold "#", six
  // hex digits and the terminator.
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return buf;
}

void AppendHtmlEscaped(std::string& out, std::u16string_view text) {
  // Works on UTF-8 bytes. Bytes of multi-byte sequences are 0x80 or more as unsigned, so the
  // control test below never touches them.
  for (char c : Utf16ToUtf8(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        // Control characters have no place in HTML text; tabs and line ends stay.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') {
          // Each such control byte is replaced by this three-byte sequence.
          out += "\xEF\xBF\xBD";
        } else {
          out.push_back(c);
        }
    }
  }
}

void AppendRtfEscaped(std::string& out, std::u16string_view text) {
  for (char16_t c : text) {
    // These three characters are RTF syntax and are written with a backslash in front.
    if (c == u'\\' || c == u'{' || c == u'}') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c == u'\n') {
      out += "\\par\n";
    } else if (c == u'\t') {
      out += "\\tab ";
    } else if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      // One UTF-16 unit each, as a signed 16-bit number, with "?" for readers without Unicode.
      out += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
    }
  }
}

}  // namespace

std::string TRichTextModel::AsHtml() const {
  std::string out = "<pre dir=\"auto\">";
  for (auto it = runs_.begin(); it != runs_.end(); ++it) {
    int32_t start = it->first;
    int32_t end = std::next(it) == runs_.end() ? Length() : std::next(it)->first;
    // Skips empty runs, such as the run at 0 when the text is empty.
    if (start >= end) continue;
    std::u16string_view piece = std::u16string_view(text_).substr(start, end - start);
    const Format& f = it->second;
    if (f == default_format_) {
      AppendHtmlEscaped(out, piece);
      continue;
    }
    std::string style;
    // Only colours that differ from the default are written. A span can still carry just typeface
    // styles.
    if (f.text_colour != default_format_.text_colour) style += "color:" + HexColour(f.text_colour) + ";";
    if (f.back_colour != default_format_.back_colour) {
      style += "background-color:" + HexColour(f.back_colour) + ";";
    }
    if (f.typefaces & rtfBold) style += "font-weight:bold;";
    if (f.typefaces & rtfItalic) style += "font-style:italic;";
    if (f.typefaces & (rtfUnderline | rtfStrikeOut)) {
      style += "text-decoration:";
      // Underline and strike-out share one text-decoration property. Both together give
      // "text-decoration: underline line-through;".
      if (f.typefaces & rtfUnderline) style += " underline";
      if (f.typefaces & rtfStrikeOut) style += " line-through";
      style += ";";
    }
    out += "<span style=\"" + style + "\">";
    AppendHtmlEscaped(out, piece);
    out += "</span>";
  }
  out += "</pre>";
  return out;
}

std::string TRichTextModel::AsRtf() const {
  // Colour table: index 0 is the reader's automatic colour, then every colour in use.
  std::map<TColor, int> colours;
  // The map keeps each colour once, in ascending value order. The indices are given after all
  // colours are collected.
  auto add = [&colours](TColor c) { colours.emplace(c, 0); };
  add(default_format_.text_colour);
  add(default_format_.back_colour);
  for (const auto& [start, f] : runs_) {
    add(f.text_colour);
    add(f.back_colour);
  }
  std::string table = "{\\colortbl ;";
  int index = 0;
  for (auto& [c, i] : colours) {
    // Numbering starts at 1 because the empty first entry ";" is index 0. Example: colours
    // {0x000000, 0xFFFFFF} get indices 1 and 2.
    i = ++index;
    table += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) +
             "\\blue" + std::to_string((c >> 16) & 0xFF) + ";";
  }
  table += "}";

  std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil ";
  AppendRtfEscaped(out, font_name_);
  // \fs counts half-points, so the default 10 points is written as \fs20.
  out += ";}}" + table + "\n\\uc1\\pard\\f0\\fs" + std::to_string(font_size_ * 2) + " ";
  for (auto it = runs_.begin(); it != runs_.end(); ++it) {
    int32_t start = it->first;
    int32_t end = std::next(it) == runs_.end() ? Length() : std::next(it)->first;
    if (start >= end) continue;
    const Format& f = it->second;
    // Every colour was added above, so operator[] finds an existing index and never inserts 0.
    std::string group = "{\\cf" + std::to_string(colours[f.text_colour]);
    if (f.back_colour != default_format_.back_colour) {
      std::string back = std::to_string(colours[f.back_colour]);
      // The background is written both as \cb and as \highlight, each pointing at the same table
      // entry.
      group += "\\cb" + back + "\\highlight" + back;
    }
    if (f.typefaces & rtfBold) group += "\\b";
    if (f.typefaces & rtfItalic) group += "\\i";
    if (f.typefaces & rtfUnderline) group += "\\ul";
    if (f.typefaces & rtfStrikeOut) group += "\\strike";
    out += group + " ";
    AppendRtfEscaped(out, std::u16string_view(text_).substr(start, end - start));
    out += "}";
  }
  out += "}";
  return out;
}

}  // namespace zv

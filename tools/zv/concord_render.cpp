/*
 * Writes concordance lines as a Cairo picture, an HTML page, or both. WriteConcordancePictures
 * trims the lines to max_lines, then hands the same lines to WritePicture and WriteHtml. Each of
 * these joins a line's left, hit and right into one string and calls RangesOfLine to get a sorted
 * list of coloured ranges: the hit plus every other search-word occurrence. The picture path draws
 * each row through the text drawer, which is given a direction chosen by LineReadsRightToLeft. The
 * HTML path turns the same ranges into spans through Runs.
 */
#include "tools/zv/concord_render.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#include "platform/cairo/cairo_canvas.h"
#include "platform/char_types.h"
#include "platform/exception.h"
#include "platform/utf16.h"
#include "runtime/definitions/extra_font_list.h"
#include "runtime/display/colours.h"
#include "runtime/search/text_drawer.h"
#include "tools/zv/report.h"

namespace zv::tool {
namespace {

namespace zp = zv::platform;

constexpr uint32_t kLeftToRightLcid = 0x0409;
constexpr uint32_t kRightToLeftLcid = 0x0401;
// Cairo's image surfaces stop at 32,767 pixels a side.
constexpr int32_t kMaxPicturePixels = 32767;

int Fail(const std::string& path, const std::string& why) {
  ReportError(path, why);
  return kExitError;
}

// 0: no strong character, 1: left to right, 2: right to left.
int FirstStrong(std::u16string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    // A surrogate pair becomes one code point before its type is asked: 0xD83D followed by 0xDE00
    // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the low half is skipped.
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    const uint16_t t = zp::CodePointType2(c);
    // The answer is the type value itself, which LineReadsRightToLeft compares against
    // C2_RIGHTTOLEFT.
    if (t == zp::C2_LEFTTORIGHT || t == zp::C2_RIGHTTOLEFT) return t;
  }
  return 0;
}

TExtraFontRec RangeOf(int32_t on, int32_t off, const TMyCanvasColourRecAndTypeface& style) {
  TExtraFontRec r;
  // Zeroing first leaves every field not set below at zero.
  std::memset(&r, 0, sizeof r);
  r.basics.switch_on_at_char = on;
  r.basics.switch_off_at_char = off;
  r.basics.colour_rec = style.colours;
  r.default_typeface = style.default_typeface;
  r.highlight_typeface = style.highlight_typeface;
  return r;
}

// The hit and every other occurrence of a search word in the line, by start.
void RangesOfLine(const UnicodeString& all, int32_t hit_start, int32_t hit_length,
                  const TMyTextDrawer& drawer, TExtraFontList& ranges) {
  ranges.Clear();
  // Positions are 1-based, as the caller adds 1 to the hit's start, and each span is [on, off).
  std::vector<std::pair<int32_t, int32_t>> spans{{hit_start, hit_start + hit_length}};
  if (drawer.Searchlist()->Count() > 0) {
    std::unique_ptr<TZVInt64List> found(FindBoundedSWPositionsInString(*drawer.Searchlist(), all));
    for (int32_t i = 0; i < found->Count(); ++i) {
      const int32_t on = LoInt64(found->GetAValue(i)), off = HiInt64(found->GetAValue(i));
      // An occurrence that overlaps the hit is dropped so the hit keeps one range of its own: with
      // the hit at [5, 8), [7, 9) is dropped and [9, 12) is kept.
      if (off <= hit_start || on >= hit_start + hit_length) spans.emplace_back(on, off);
    }
  }
  // Runs and the drawer walk the ranges in start order.
  std::sort(spans.begin(), spans.end());
  for (const auto& [on, off] : spans) ranges.AddOne(RangeOf(on, off, drawer.search_colours_and_style));
}

// "Family Size" into the canvas's font; a trailing number is the size in points.
void SetFont(zp::TCanvas& canvas, const std::string& font) {
  std::string family = font;
  int size = 11;
  const size_t space = font.find_last_of(' ');
  if (space != std::string::npos) {
    const std::string tail = font.substr(space + 1);
    // Only a trailing run of one to three digits is taken as the size: "Serif 14" gives family
    // "Serif" at 14 points, while "Serif 12345" keeps the whole text as the family at 11 points.
    if (!tail.empty() && tail.find_first_not_of("0123456789") == std::string::npos && tail.size() < 4) {
      size = std::max(1, std::stoi(tail));
      family = font.substr(0, space);
    }
  }
  canvas.SetFontName(Utf8ToUtf16(family));
  canvas.SetFontSize(size);
}

int WritePicture(const std::vector<PictureLine>& lines, const PictureOptions& o) {
  zp::CairoOutput kind;
  if (!zp::CairoOutputForPath(o.render_path, kind))
    return Fail(o.render_path, "--render writes .png, .svg or .pdf files");
  const int32_t width = std::clamp(o.width, 100, 20000);
  // Row height from the font: measured on a scratch canvas of the same kind.
  int32_t row = 0;
  {
    zp::TCairoCanvas probe(zp::CairoOutput::kPng, "", 1, 1);
    SetFont(probe, o.font);
    // Each row is the measured text height plus 6 pixels of spacing.
    row = ComputedTextHeight(probe) + 6;
  }
  const int32_t margin = 8;
  size_t count = lines.size();
  if (count * static_cast<size_t>(row) + 2 * margin > static_cast<size_t>(kMaxPicturePixels)) {
    // With rows of 20 pixels and margins of 8, (32767 - 16) / 20 gives 1637 lines.
    count = static_cast<size_t>((kMaxPicturePixels - 2 * margin) / row);
    ReportNote(o.render_path, "only the first " + std::to_string(count) + " lines fit in one picture (--lines)");
  }
  const int32_t height = static_cast<int32_t>(count) * row + 2 * margin;
  try {
    zp::TCairoCanvas canvas(kind, o.render_path, width, height);
    SetFont(canvas, o.font);
    TMyTextDrawer drawer;
    for (const UnicodeString& w : o.search_words) drawer.AddASearchRequest(w);
    TExtraFontList ranges;
    for (size_t i = 0; i < count; ++i) {
      const PictureLine& l = lines[i];
      const UnicodeString all = l.left + l.hit + l.right;
      // The hit's start is 1-based for the drawer and for RangesOfLine.
      const int32_t hit_start = static_cast<int32_t>(l.left.size()) + 1;
      RangesOfLine(all, hit_start, static_cast<int32_t>(l.hit.size()), drawer, ranges);
      const int32_t top = margin + static_cast<int32_t>(i) * row;
      const TRect r{margin, top, width - margin, top + row};
      drawer.DrawConcText(all, hit_start, static_cast<int32_t>(l.hit.size()), canvas,
                          LineReadsRightToLeft(l) ? kRightToLeftLcid : kLeftToRightLcid, &ranges, r,
                          false, false, pra_screen);
    }
    std::string error;
    if (!canvas.Finish(error)) return Fail(o.render_path, error);
  } catch (const std::exception& e) {
    return Fail(o.render_path, e.what());
  }
  return 0;
}

std::string Escaped(const UnicodeString& s) {
  std::string out;
  for (char c : Utf16ToUtf8(s)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Css(TColor c) {
  char buffer[8];
  // The low byte is written first as red, so 0x00FF8040 becomes "#4080FF".
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return buffer;
}

// A part of the line as runs: text outside the ranges plain, inside them in search spans.
std::string Runs(const UnicodeString& all, int32_t from, int32_t to, const TExtraFontList& ranges) {
  std::string out;
  int32_t at = from;
  for (int32_t i = 0; i < ranges.Count() && at < to; ++i) {
    const TExtraFontRec r = ranges.GetAFontFrec(i);
    // The ranges hold 1-based positions, so 1 is taken off and the range is clipped to [at, to):
    // range 3–6 within part [0, 4) gives plain [0, 2) and then a span over [2, 4).
    const int32_t on = std::max(r.basics.switch_on_at_char - 1, at);
    const int32_t off = std::min(r.basics.switch_off_at_char - 1, to);
    if (off <= on) continue;
    out += Escaped(all.substr(at, on - at));
    out += "<span class=\"sw\">" + Escaped(all.substr(on, off - on)) + "</span>";
    at = off;
  }
  if (at < to) out += Escaped(all.substr(at, to - at));
  return out;
}

int WriteHtml(const std::vector<PictureLine>& lines, const PictureOptions& o) {
  std::ofstream out(o.html_path, std::ios::binary | std::ios::trunc);
  if (!out) return Fail(o.html_path, "cannot be written");
  TMyTextDrawer drawer;
  for (const UnicodeString& w : o.search_words) drawer.AddASearchRequest(w);
  const TMyCanvasColourRecAndTypeface& sw = drawer.search_colours_and_style;
  std::string family = o.font;
  // The size is stripped from the font text, leaving the CSS family, so "Sans 11" becomes "Sans".
  while (!family.empty() && (std::isdigit(static_cast<unsigned char>(family.back())) || family.back() == ' '))
    family.pop_back();
  out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Concordance</title>\n<style>\n"
      << "body{font-family:\"" << Escaped(Utf8ToUtf16(family)) << "\",sans-serif;margin:8px}\n"
      << ".line{display:grid;grid-template-columns:1fr auto 1fr;column-gap:0.3em;white-space:pre}\n"
      << ".left{display:flex;justify-content:flex-end;overflow:hidden}\n"
      << ".right{overflow:hidden}\n"
      << ".sw{color:" << Css(sw.colours[tct_text]) << ";background:" << Css(sw.colours[tct_background])
      << ";font-weight:bold}\n</style></head>\n<body>\n";
  TExtraFontList ranges;
  size_t count = lines.size();
  for (size_t i = 0; i < count; ++i) {
    const PictureLine& l = lines[i];
    const UnicodeString all = l.left + l.hit + l.right;
    const int32_t a = static_cast<int32_t>(l.left.size());
    const int32_t b = a + static_cast<int32_t>(l.hit.size());
    // The hit starts at a + 1, the same 1-based convention the picture path uses.
    RangesOfLine(all, a + 1, b - a, drawer, ranges);
    // The left context is right-aligned in a flex box with overflow hidden, so when it is clipped
    // the words next to the hit stay visible.
    out << "<div class=\"line\" dir=\"" << (LineReadsRightToLeft(l) ? "rtl" : "ltr") << "\">"
        << "<span class=\"left\"><span>" << Runs(all, 0, a, ranges) << "</span></span>"
        << "<span class=\"hit\">" << Runs(all, a, b, ranges) << "</span>"
        << "<span class=\"right\">" << Runs(all, b, static_cast<int32_t>(all.size()), ranges)
        << "</span></div>\n";
  }
  out << "</body></html>\n";
  out.close();
  // Checking after close also catches a failure to flush the last buffered bytes.
  if (!out) return Fail(o.html_path, "cannot be written");
  return 0;
}

}  // namespace

bool LineReadsRightToLeft(const PictureLine& line) {
  // The hit decides first; the whole line is used only when the hit has no strong character.
  int strong = FirstStrong(line.hit);
  if (strong == 0) strong = FirstStrong(line.left + line.hit + line.right);
  return strong == zp::C2_RIGHTTOLEFT;
}

int WriteConcordancePictures(const std::vector<PictureLine>& all_lines, const PictureOptions& o) {
  std::vector<PictureLine> lines = all_lines;
  // The trimming happens before either output is written, so the picture and the page show the
  // same lines.
  if (o.max_lines > 0 && lines.size() > static_cast<size_t>(o.max_lines)) lines.resize(o.max_lines);
  int status = 0;
  if (!o.render_path.empty()) {
    // Each writer answers 0 or the error code, so the larger value keeps any failure.
    status = std::max(status, WritePicture(lines, o));
    zp::ReleaseCairoText();
  }
  if (!o.html_path.empty()) status = std::max(status, WriteHtml(lines, o));
  return status;
}

}  // namespace zv::tool

// The sanitizer build's leak checker asks the program what not to report.
extern "C" const char* __lsan_default_suppressions() {
  return zv::platform::CairoLeakSuppressions();
}

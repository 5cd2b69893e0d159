/*
 * Implements the Cairo canvas. The constructor makes a surface of the chosen kind, paints it white
 * and creates one Pango layout that every text call reuses. FontChanged rebuilds the layout's font
 * and its underline and strikeout attributes, and records a string key for them that TextExtent
 * uses to cache widths per font and text. SetLayoutText resets direction, width and ellipsis
 * before each text call, because DrawText may have left an ellipsis width set. A PNG file is
 * written only by Finish; SVG and PDF output is completed there by finishing the surface.
 */
#include "platform/cairo/cairo_canvas.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/exception.h"
#include "platform/utf16.h"

namespace zv::platform {
namespace {

// Beyond this many distinct texts the width cache starts again, so memory stays bounded.
constexpr size_t kExtentCacheLimit = 200000;

// The lambda takes unsigned char so that bytes above 0x7F never reach std::tolower as negative
// values.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The size test comes first, so the subtraction cannot wrap when s is shorter than tail.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Matching is done on the lower-cased path, so "Map.PNG" gives kPng; kind is left untouched when
// false is returned.
bool CairoOutputForPath(const std::string& path, CairoOutput& kind) {
  const std::string p = Lower(path);
  if (EndsWith(p, ".png")) kind = CairoOutput::kPng;
  else if (EndsWith(p, ".svg")) kind = CairoOutput::kSvg;
  else if (EndsWith(p, ".pdf")) kind = CairoOutput::kPdf;
  else return false;
  return true;
}

// Pango makes a new default font map when one is next needed, which is why canvases made after
// this call still work.
void ReleaseCairoText() { pango_cairo_font_map_set_default(nullptr); }

const char* CairoLeakSuppressions() {
  // Fontconfig keeps its configuration and caches for the life of the process.
  return "leak:libfontconfig.so\n";
}

// Width and height are clamped to at least 1, so a 0 or negative size gives a one-pixel side.
TCairoCanvas::TCairoCanvas(CairoOutput kind, const std::string& path, int32_t width,
                           int32_t height)
    : kind_(kind), path_(path), width_(std::max(width, 1)), height_(std::max(height, 1)) {
  switch (kind) {
    case CairoOutput::kPng:
      surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
      break;
    case CairoOutput::kSvg:
      surface_ = cairo_svg_surface_create(path.c_str(), width_, height_);
      break;
    case CairoOutput::kPdf:
      surface_ = cairo_pdf_surface_create(path.c_str(), width_, height_);
      break;
  }
  // A failed create still returns a surface object carrying the error; it is destroyed here
  // because the destructor does not run for a constructor that throws. The message reads as the
  // path, ": " and Cairo's reason.
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    const std::string reason = cairo_status_to_string(cairo_surface_status(surface_));
    cairo_surface_destroy(surface_);
    throw Exception(path + ": " + reason);
  }
  cr_ = cairo_create(surface_);
  // The white page uses this source; every later fill and text call sets its own colour through
  // SetSourceColour.
  cairo_set_source_rgb(cr_, 1, 1, 1);
  cairo_paint(cr_);
  layout_ = pango_cairo_create_layout(cr_);
  // With automatic direction off, the base direction that SetLayoutText puts on the context
  // decides the reading order, not the text's first strong character.
  pango_layout_set_auto_dir(layout_, FALSE);
  // FontChanged returns early while layout_ is null, so this call gives the new layout the
  // inherited default font (Sans, 10).
  FontChanged();
}

// Objects are released in reverse order of creation: layout, then context, then surface.
TCairoCanvas::~TCairoCanvas() {
  if (layout_) g_object_unref(layout_);
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

bool TCairoCanvas::Finish(std::string& error) {
  // A second call returns true without writing again, whatever the first call answered.
  if (finished_) return true;
  finished_ = true;
  // Flushing first makes sure pending drawing has reached the surface before it is written or
  // finished.
  cairo_surface_flush(surface_);
  cairo_status_t status = CAIRO_STATUS_SUCCESS;
  if (kind_ == CairoOutput::kPng) {
    status = cairo_surface_write_to_png(surface_, path_.c_str());
  } else {
    // Finishing a vector surface writes the rest of its file; any error shows in the surface
    // status.
    cairo_surface_finish(surface_);
    status = cairo_surface_status(surface_);
  }
  if (status != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(status);
    return false;
  }
  return true;
}

cairo_surface_t* TCairoCanvas::ImageSurface() const {
  return kind_ == CairoOutput::kPng ? surface_ : nullptr;
}

void TCairoCanvas::FontChanged() {
  if (!layout_) return;
  // The description is parsed from the font name; the size is in points times PANGO_SCALE, never
  // below 1 point.
  PangoFontDescription* font = pango_font_description_from_string(Utf16ToUtf8(font_name_).c_str());
  pango_font_description_set_size(font, std::max(font_size_, 1) * PANGO_SCALE);
  pango_font_description_set_weight(font, (font_style_ & fsBold) ? PANGO_WEIGHT_BOLD
                                                                 : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(font, (font_style_ & fsItalic) ? PANGO_STYLE_ITALIC
                                                                  : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout_, font);
  // The key starts as the description's text, so two settings that describe the same font share
  // cached widths.
  char* described = pango_font_description_to_string(font);
  font_key_ = described;
  g_free(described);
  pango_font_description_free(font);

  // Underline and strikeout are layout attributes rather than fields of the description, so they
  // are added to the key separately: "|" then "u" for underline and "s" for strikeout, e.g.
  // underline and strikeout give "|us". The layout keeps its own reference, so the list is
  // released here.
  PangoAttrList* attrs = pango_attr_list_new();
  if (font_style_ & fsUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (font_style_ & fsStrikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
  pango_layout_set_attributes(layout_, attrs);
  pango_attr_list_unref(attrs);
  font_key_ += (font_style_ & fsUnderline) ? "|u" : "|";
  font_key_ += (font_style_ & fsStrikeOut) ? "s" : "";
}

void TCairoCanvas::SetLayoutText(std::u16string_view s, bool right_to_left) {
  PangoContext* context = pango_layout_get_context(layout_);
  const PangoDirection wanted = right_to_left ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR;
  // The layout only lays out again for a new base direction after pango_layout_context_changed, so
  // that call is made only when the direction really changes.
  if (pango_context_get_base_dir(context) != wanted) {
    pango_context_set_base_dir(context, wanted);
    pango_layout_context_changed(layout_);
  }
  // Width -1 and no ellipsis undo what an earlier DrawText with an ellipsis set, so the text lies
  // on one unbroken line.
  pango_layout_set_width(layout_, -1);
  pango_layout_set_ellipsize(layout_, PANGO_ELLIPSIZE_NONE);
  const std::string utf8 = Utf16ToUtf8(s);
  pango_layout_set_text(layout_, utf8.data(), static_cast<int>(utf8.size()));
}

void TCairoCanvas::SetSourceColour(uint32_t colour) {
  // Colours are 0x00BBGGRR: the low byte is red, so 0x0000FF gives (1, 0, 0).
  cairo_set_source_rgb(cr_, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                       ((colour >> 16) & 0xFF) / 255.0);
}

TSize TCairoCanvas::TextExtent(std::u16string_view s) {
  // Each byte of the font key becomes one UTF-16 unit; the NUL unit then separates key from text
  // so that no key and text pair can run into another.
  std::u16string key(font_key_.begin(), font_key_.end());
  key += u'\0';
  key += s;
  if (auto it = extents_.find(key); it != extents_.end()) return it->second;
  // Widths are always measured left to right.
  SetLayoutText(s, false);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout_, nullptr, &logical);
  const TSize size{logical.width, logical.height};
  // At the limit the whole cache is emptied before the new entry is stored.
  if (extents_.size() >= kExtentCacheLimit) extents_.clear();
  extents_.emplace(std::move(key), size);
  return size;
}

void TCairoCanvas::FillRect(const TRect& r) {
  // A clear brush paints nothing.
  if (brush_style_ == bsClear) return;
  SetSourceColour(brush_colour_);
  cairo_rectangle(cr_, r.left, r.top, r.Width(), r.Height());
  cairo_fill(cr_);
}

void TCairoCanvas::ExtTextOut(int32_t x, int32_t y, uint32_t options, const TRect* clip,
                              std::u16string_view s) {
  SetLayoutText(s, (options & ETO_RTLREADING) != 0);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout_, nullptr, &logical);
  // The logical width gives the left end for right alignment, e.g. x = 100 and width 30 start the
  // text at 70.
  const int32_t left = text_align_ == TA_RIGHT ? x - logical.width : x;
  // Save and restore confine the clip and source colour to this call.
  cairo_save(cr_);
  if ((options & ETO_CLIPPED) && clip) {
    cairo_rectangle(cr_, clip->left, clip->top, clip->Width(), clip->Height());
    cairo_clip(cr_);
  }
  if (bk_mode_ == OPAQUE && brush_style_ == bsSolid) {
    SetSourceColour(brush_colour_);
    cairo_rectangle(cr_, left, y, logical.width, logical.height);
    cairo_fill(cr_);
  }
  SetSourceColour(font_colour_);
  // Subtracting the logical origin puts the logical rectangle's top left at (left, y); a logical.x
  // of 2 moves the layout 2 pixels left.
  cairo_move_to(cr_, left - logical.x, y - logical.y);
  pango_cairo_show_layout(cr_, layout_);
  cairo_restore(cr_);
}

int32_t TCairoCanvas::DrawText(std::u16string_view s, TRect& r, uint32_t format) {
  SetLayoutText(s, (format & DT_RTLREADING) != 0);
  if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS)) {
    // The ellipsis width is r's width in Pango units, with a negative width taken as 0.
    pango_layout_set_width(layout_, std::max(r.Width(), 0) * PANGO_SCALE);
    pango_layout_set_height(layout_, -1);  // one line
    // A path ellipsis becomes Pango's middle ellipsis; every other ellipsis is cut at the end.
    pango_layout_set_ellipsize(layout_, (format & DT_PATH_ELLIPSIS) ? PANGO_ELLIPSIZE_MIDDLE
                                                                    : PANGO_ELLIPSIZE_END);
  }
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout_, &ink, &logical);
  // Measuring comes after the ellipsis set-up, so DT_CALCRECT reports the shortened text's width
  // and draws nothing.
  if (format & DT_CALCRECT) {
    r.right = r.left + logical.width;
    r.bottom = r.top + logical.height;
    return logical.height;
  }
  // Centring splits the spare width evenly: r 100 wide and text 40 wide start the text at r.left +
  // 30.
  const int32_t left = (format & DT_CENTER) ? r.left + (r.Width() - logical.width) / 2
                       : (format & DT_RIGHT) ? r.right - logical.width
                                             : r.left;
  const int32_t top = (format & DT_VCENTER) ? r.top + (r.Height() - logical.height) / 2 : r.top;
  cairo_save(cr_);
  // The text is always clipped to r, whatever the format.
  cairo_rectangle(cr_, r.left, r.top, r.Width(), r.Height());
  cairo_clip(cr_);
  if (bk_mode_ == OPAQUE && brush_style_ == bsSolid) {
    SetSourceColour(brush_colour_);
    cairo_rectangle(cr_, left, top, logical.width, logical.height);
    cairo_fill(cr_);
  }
  SetSourceColour(font_colour_);
  cairo_move_to(cr_, left - logical.x, top - logical.y);
  pango_cairo_show_layout(cr_, layout_);
  cairo_restore(cr_);
  return logical.height;
}

}  // namespace zv::platform

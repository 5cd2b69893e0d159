#pragma once
// A canvas over Cairo and Pango that paints PNG, SVG and PDF files. Text is laid out by
// Pango: extents are the layout's logical rectangle, ellipses are Pango's, right-to-left
// reading sets the layout's base direction, and clipping is Cairo's. Widths are cached per
// font and text (corpus words repeat). Its own target, linked by the command-line program
// and its tests, never by the runtime library.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/canvas.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;

namespace zv::platform {

enum class CairoOutput : uint8_t { kPng, kSvg, kPdf };

// The output kind a file name asks for by its extension (.png, .svg, .pdf, any letter
// case); false when it names none of them.
bool CairoOutputForPath(const std::string& path, CairoOutput& kind);

// Releases Pango's font map; call when no canvas is left, before the program ends.
// Canvases made later still work.
void ReleaseCairoText();
// What a leak checker should not report of the text libraries (fontconfig's caches live
// until the process ends): programs built with the leak checker return it from their
// __lsan_default_suppressions.
const char* CairoLeakSuppressions();

class TCairoCanvas : public TCanvas {
 public:
  // A white page of width x height pixels; SVG and PDF go to `path` as they are drawn, PNG
  // when Finish is called. Throws zv::Exception when the surface cannot be made.
  TCairoCanvas(CairoOutput kind, const std::string& path, int32_t width, int32_t height);
  ~TCairoCanvas() override;
  TCairoCanvas(const TCairoCanvas&) = delete;
  TCairoCanvas& operator=(const TCairoCanvas&) = delete;

  // Completes the file; false (with a reason) when it could not be written.
  bool Finish(std::string& error);

  TSize TextExtent(std::u16string_view s) override;
  void FillRect(const TRect& r) override;
  void ExtTextOut(int32_t x, int32_t y, uint32_t options, const TRect* clip,
                  std::u16string_view s) override;
  int32_t DrawText(std::u16string_view s, TRect& r, uint32_t format) override;
  void* Handle() override { return cr_; }

  // The image surface of a PNG canvas (null for the others), for tests that look at pixels.
  cairo_surface_t* ImageSurface() const;
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

 protected:
  void FontChanged() override;

 private:
  void SetLayoutText(std::u16string_view s, bool right_to_left);
  void SetSourceColour(uint32_t colour);

  CairoOutput kind_;
  std::string path_;
  int32_t width_, height_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  PangoLayout* layout_ = nullptr;
  std::string font_key_;
  std::unordered_map<std::u16string, TSize> extents_;
  bool finished_ = false;
};

}  // namespace zv::platform

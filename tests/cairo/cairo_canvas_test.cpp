/*
 * Checks TCairoCanvas text drawing against its pixels: extents grow with the font and the text,
 * and ink stays inside the extent box, the clip and an ellipsised cell. Right-to-left lines start
 * at the right, and each output kind writes a file with the expected leading bytes. Before main, a
 * private fontconfig file naming one copied font is installed through FONTCONFIG_FILE, and every
 * test skips when no candidate font exists. Ink and Inked read the image surface directly,
 * counting any pixel whose colour bits are not all white as ink. A global environment releases the
 * text resources after the tests, and leak reports are filtered through CairoLeakSuppressions.
 */
#include "platform/cairo/cairo_canvas.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/exception.h"

namespace zv::platform {
namespace {

namespace fs = std::filesystem;

// Pango sees one font only: the first of these found, through a font configuration of
// its own, so that the geometry below does not depend on the machine's fonts.
const char* const kFontCandidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// A function-local static is built on its first call from the initializer below, whatever the
// order of static initialisation.
std::string& FontFile() {
  static std::string file;
  return file;
}

// Runs before main: the font configuration must be in place before fontconfig starts.
const bool kFontsConfigured = [] {
  // The first existing candidate wins.
  for (const char* f : kFontCandidates)
    if (fs::exists(f)) {
      FontFile() = f;
      break;
    }
  // Without a font the flag stays false, and every test skips in SetUp.
  if (FontFile().empty()) return false;
  // mkdtemp replaces the XXXXXX in place, so the template must be a writable array.
  char dir_template[] = "/tmp/zv_cairo_fonts_XXXXXX";
  const char* dir = mkdtemp(dir_template);
  if (!dir) return false;
  const fs::path fonts = fs::path(dir) / "fonts";
  fs::create_directories(fonts);
  fs::copy_file(FontFile(), fonts / "only.ttf");
  std::ofstream conf(fs::path(dir) / "fonts.conf");
  // The configuration names only the copied font's directory and a cache inside the temporary
  // directory, so no system fonts are scanned and no cache outside it is written.
  conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
       << "<dir>" << fonts.string() << "</dir>\n<cachedir>" << (fs::path(dir) / "cache").string()
       << "</cachedir>\n</fontconfig>\n";
  conf.close();
  // The final argument 1 overwrites any FONTCONFIG_FILE already in the environment.
  setenv("FONTCONFIG_FILE", (fs::path(dir) / "fonts.conf").c_str(), 1);
  return true;
}();

// Pango's fonts are released at the end, so that the leak checker sees only what stays.
class ReleaseFonts : public ::testing::Environment {
 public:
  // Runs once, after every test has finished.
  void TearDown() override { ReleaseCairoText(); }
};
// Google Test takes ownership of the environment; the call sits in a static initializer, so it is
// registered before the tests run.
const auto* const kReleaseFonts = ::testing::AddGlobalTestEnvironment(new ReleaseFonts);

class CairoCanvas : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kFontsConfigured) GTEST_SKIP() << "no known test font installed";
  }
};

// The bounding box of every pixel that is not white; empty (right < left) when none.
TRect Ink(TCairoCanvas& canvas, const TRect* within = nullptr) {
  // The surface is flushed so that pending drawing reaches its data; each pixel is then read as
  // one 4-byte word.
  cairo_surface_t* s = canvas.ImageSurface();
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  // Starting with left and top at INT32_MAX and right and bottom at -1 makes an all-white canvas
  // come out empty.
  TRect box{INT32_MAX, INT32_MAX, -1, -1};
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) {
      // within is half-open: its right and bottom are excluded.
      if (within && (x < within->left || x >= within->right || y < within->top || y >= within->bottom))
        continue;
      uint32_t px;
      std::memcpy(&px, data + y * stride + x * 4, 4);
      // Only the colour bits are compared, so alpha is ignored.
      if ((px & 0xFFFFFF) == 0xFFFFFF) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  return box;
}

bool Inked(TCairoCanvas& canvas, int x, int y) {
  cairo_surface_t* s = canvas.ImageSurface();
  cairo_surface_flush(s);
  uint32_t px;
  // There is no bounds check; callers pass coordinates inside the surface.
  std::memcpy(&px, cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4, 4);
  return (px & 0xFFFFFF) != 0xFFFFFF;
}

std::string Scratch(const std::string& name) {
  // The process id keeps parallel runs apart, since the tests reuse names such as x.png.
  return (fs::temp_directory_path() / ("zv_cairo_" + std::to_string(getpid()) + "_" + name)).string();
}

TEST_F(CairoCanvas, ExtentsFollowTheFontAndTheText) {
  // Only measuring, so a 10 by 10 surface suffices.
  TCairoCanvas canvas(CairoOutput::kPng, Scratch("x.png"), 10, 10);
  canvas.SetFontName(u"Sans");
  canvas.SetFontSize(20);
  const TSize empty = canvas.TextExtent(u"");
  // Even empty text has the line's height, above the 20-point size here, but no width.
  EXPECT_GT(empty.cy, 20);
  EXPECT_EQ(empty.cx, 0);
  const TSize a = canvas.TextExtent(u"mm"), b = canvas.TextExtent(u"ii");
  EXPECT_GT(a.cx, b.cx);
  EXPECT_EQ(a.cy, empty.cy);
  // Widths add up to within one pixel of rounding.
  EXPECT_NEAR(canvas.TextExtent(u"mmii").cx, a.cx + b.cx, 1);
  canvas.SetFontSize(40);
  EXPECT_GT(canvas.TextExtent(u"mm").cx, a.cx * 3 / 2);
  // Going back to 20 must not reuse widths measured at 40.
  canvas.SetFontSize(20);
  EXPECT_EQ(canvas.TextExtent(u"mm").cx, a.cx);  // the cache keys on the font
  EXPECT_TRUE(canvas.SetFontStyle(fsBold | fsUnderline));
  // Bold and underline must not make the text narrower.
  EXPECT_GE(canvas.TextExtent(u"mm").cx, a.cx);
}

TEST_F(CairoCanvas, TextIsInkedWhereItsExtentSays) {
  TCairoCanvas canvas(CairoOutput::kPng, Scratch("x.png"), 300, 80);
  canvas.SetFontSize(20);
  // TRANSPARENT leaves the background white, so only glyph pixels count as ink.
  canvas.SetBkMode(TRANSPARENT);
  const TSize size = canvas.TextExtent(u"Hello");
  canvas.ExtTextOut(20, 10, 0, nullptr, u"Hello");
  const TRect ink = Ink(canvas);
  EXPECT_GE(ink.left, 20);
  // The extent box starts at the reference point (20, 10); one pixel at the right is allowed for
  // antialiasing.
  EXPECT_LE(ink.right, 20 + size.cx + 1);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.bottom, 10 + size.cy);
  // More than half the extent inked shows the text was really drawn.
  EXPECT_GT(ink.Width(), size.cx / 2);

  // Aligned right, the text ends at its reference point.
  TCairoCanvas right(CairoOutput::kPng, Scratch("x.png"), 300, 80);
  right.SetFontSize(20);
  right.SetTextAlign(TA_RIGHT);
  right.SetBkMode(TRANSPARENT);
  right.ExtTextOut(250, 10, 0, nullptr, u"Hello");
  // With TA_RIGHT the reference x of 250 is the right end: ink ends by 251 and starts no further
  // left than one extent width.
  EXPECT_LE(Ink(right).right, 251);
  EXPECT_GE(Ink(right).left, 250 - size.cx);
}

TEST_F(CairoCanvas, InkStaysInsideTheClip) {
  TCairoCanvas canvas(CairoOutput::kPng, Scratch("x.png"), 400, 80);
  canvas.SetFontSize(24);
  canvas.SetBrushColour(0x00FFFF);  // an opaque background is clipped too
  canvas.SetBkMode(OPAQUE);
  const TRect clip{40, 20, 90, 40};
  // The text starts at (10, 10), outside the clip's 40..90 by 20..40, and runs past it.
  canvas.ExtTextOut(10, 10, ETO_CLIPPED, &clip, u"Wide words overflowing the clip");
  const TRect ink = Ink(canvas);
  // Something must be inked, or the bounds checks below would pass on an empty box.
  ASSERT_GE(ink.right, ink.left);
  EXPECT_GE(ink.left, clip.left);
  EXPECT_LE(ink.right, clip.right);
  EXPECT_GE(ink.top, clip.top);
  EXPECT_LE(ink.bottom, clip.bottom);
}

TEST_F(CairoCanvas, ArabicLineReadsFromTheRight) {
  // "peace" and a Latin word: read right to left, the first word alone, drawn at the same
  // right end, falls on the right end of the whole line's ink (left to right it would
  // stand at the left, before the Latin word).
  const std::u16string line = u"\u0633\u0644\u0627\u0645 abc";
  const std::u16string first = u"\u0633\u0644\u0627\u0645";
  auto draw = [](TCairoCanvas& c, std::u16string_view s) {
    c.SetFontSize(24);
    c.SetTextAlign(TA_RIGHT);
    c.SetBkMode(TRANSPARENT);
    // Both canvases put the right end at x 380 with right-to-left reading order.
    c.ExtTextOut(380, 10, ETO_RTLREADING, nullptr, s);
  };
  TCairoCanvas whole(CairoOutput::kPng, Scratch("x.png"), 400, 80);
  TCairoCanvas word(CairoOutput::kPng, Scratch("y.png"), 400, 80);
  draw(whole, line);
  draw(word, first);
  const TRect word_ink = Ink(word), line_ink = Ink(whole);
  ASSERT_GT(word_ink.Width(), 0);
  EXPECT_NEAR(word_ink.right, line_ink.right, 2);
  // The whole line's ink reaches more than 10 pixels further left, where the Latin word lands.
  EXPECT_GT(word_ink.left, line_ink.left + 10);
  int inked = 0, shared = 0;
  for (int y = word_ink.top; y < word_ink.bottom; ++y)
    for (int x = word_ink.left; x < word_ink.right; ++x)
      if (Inked(word, x, y)) {
        ++inked;
        shared += Inked(whole, x, y) ? 1 : 0;
      }
  // Over 90% of the word's pixels also being inked in the line shows the word sits at the same
  // place in both.
  EXPECT_GT(shared, inked * 9 / 10);
}

TEST_F(CairoCanvas, EllipsisKeepsTextInsideTheRectangle) {
  TCairoCanvas canvas(CairoOutput::kPng, Scratch("x.png"), 400, 80);
  canvas.SetFontSize(16);
  canvas.SetBkMode(TRANSPARENT);
  const std::u16string text = u"a long line that cannot fit in a small cell at all";
  TRect measure{20, 10, 120, 40};
  // DT_CALCRECT only measures into measure; with the ellipsis the width stays within the 100-pixel
  // cell yet above 40.
  canvas.DrawText(text, measure, DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_LE(measure.right, 120);
  EXPECT_GT(measure.right, 60);
  TRect cell{20, 10, 120, 40};
  canvas.DrawText(text, cell, DT_END_ELLIPSIS);
  const TRect ink = Ink(canvas);
  EXPECT_GE(ink.left, 20);
  EXPECT_LE(ink.right, 120);
  TRect centred{200, 10, 400, 40};
  // DrawText answers the drawn height, here one line's extent height.
  EXPECT_EQ(canvas.DrawText(u"mid", centred, DT_CENTER), canvas.TextExtent(u"mid").cy);
  // Limiting Ink to the centred rectangle leaves out the ellipsised text drawn before; the ink's
  // middle must lie near x 300, the middle of 200..400.
  const TRect mid_ink = Ink(canvas, &centred);
  EXPECT_NEAR((mid_ink.left + mid_ink.right) / 2, 300, 4);
}

TEST_F(CairoCanvas, WritesEachFileKind) {
  struct Case {
    std::string name;
    CairoOutput kind;
    std::string magic;
  } const cases[] = {
      {"out.png", CairoOutput::kPng, "\x89PNG"},
      {"out.svg", CairoOutput::kSvg, "<?xml"},
      {"out.pdf", CairoOutput::kPdf, "%PDF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CairoOutput kind;
    // The kind comes from the file's extension; a path with a directory part is accepted.
    ASSERT_TRUE(CairoOutputForPath("X/" + c.name, kind));
    EXPECT_EQ(kind, c.kind);
    const std::string path = Scratch(c.name);
    {
      // Built in an inner scope so that the canvas is destroyed before the file is read back.
      TCairoCanvas canvas(c.kind, path, 200, 50);
      canvas.ExtTextOut(5, 5, 0, nullptr, u"text");
      std::string error;
      EXPECT_TRUE(canvas.Finish(error)) << error;
    }
    std::ifstream in(path, std::ios::binary);
    std::string head(c.magic.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Each format is recognised by its leading bytes.
    EXPECT_EQ(head, c.magic);
    fs::remove(path);
  }
  CairoOutput kind;
  // An extension outside the three kinds answers false.
  EXPECT_FALSE(CairoOutputForPath("out.jpeg", kind));
  // The test expects an unwritable PNG path to be accepted at construction and to fail only in
  // Finish with a message, while the PDF canvas throws as soon as it is constructed.
  TCairoCanvas png(CairoOutput::kPng, "/nonexistent-dir/out.png", 10, 10);
  std::string error;
  EXPECT_FALSE(png.Finish(error));
  EXPECT_FALSE(error.empty());
  EXPECT_THROW(TCairoCanvas(CairoOutput::kPdf, "/nonexistent-dir/out.pdf", 10, 10), Exception);
}

}  // namespace
}  // namespace zv::platform

extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer looks this C-linkage function up by name and takes the returned text as its
  // suppression list.
  return zv::platform::CairoLeakSuppressions();
}

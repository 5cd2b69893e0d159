/*
 * Runs zv concord on the sample texts with --render and --html and checks the files it writes. The
 * rendered pictures are checked by their leading bytes and the PNG's stored width. The HTML page
 * is checked for text direction, the search-word span and the escaping of markup. Unsupported
 * extensions and unwritable paths must fail with exit code 2 and a message naming the path. Head
 * and ReadAll read the outputs back in binary. The browser test runs only when a Chromium-family
 * browser is found on the PATH.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/integration/run_program.h"
#include "tests/support/scratch_dir.h"

namespace zv::testing {
namespace {

// Reads up to n bytes and then shrinks to what was actually read, so a short or missing file gives
// a shorter string rather than trailing zero bytes.
std::string Head(const std::string& path, size_t n) {
  std::ifstream f(path, std::ios::binary);
  std::string s(n, '\0');
  f.read(s.data(), static_cast<std::streamsize>(n));
  s.resize(static_cast<size_t>(f.gcount()));
  return s;
}

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(ZvConcordRender, PicturesOfEachKind) {
  ScratchDir dir;
  struct Case {
    std::string file, magic;
  } const cases[] = {{"c.png", "\x89PNG"}, {"c.svg", "<?xml"}, {"c.pdf", "%PDF"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string out = dir.Path(c.file);
    const ProgramResult r =
        RunZv("concord human " + Sample("udhr/en.txt") + " --render '" + out + "' --width 600 --lines 5");
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find(" hits"), std::string::npos) << r.out;
    EXPECT_EQ(Head(out, c.magic.size()), c.magic);
  }
  // A PNG's header holds its size: 600 wide.
  const std::string png = Head(dir.Path("c.png"), 24);
  ASSERT_EQ(png.size(), 24u);
  // A PNG has an 8-byte signature, then the IHDR chunk's length and type, so bytes 16 to 19 hold
  // the width in big-endian order. 600 is 0x0258, so byte 18 is 2 and byte 19 is 88, and 2 × 256 +
  // 88 = 600.
  EXPECT_EQ(static_cast<unsigned char>(png[18]) * 256 + static_cast<unsigned char>(png[19]), 600);
}

TEST(ZvConcordRender, RightToLeftTextsAndTheHtmlPage) {
  ScratchDir dir;
  const std::string html = dir.Path("ar.html");
  // "the human" in Arabic, and "the man" in Hebrew.
  ProgramResult r = RunZv("concord '\xD8\xA7\xD9\x84\xD8\xA5\xD9\x86\xD8\xB3\xD8\xA7\xD9\x86' " +
                          Sample("udhr/ar.txt") + " --html '" + html + "' --render '" +
                          dir.Path("ar.png") + "'");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  const std::string page = ReadAll(html);
  EXPECT_NE(page.find("<!DOCTYPE html>"), std::string::npos);
  EXPECT_NE(page.find("dir=\"rtl\""), std::string::npos);
  // An Arabic text must mark the page right-to-left and use no left-to-right attribute anywhere.
  EXPECT_EQ(page.find("dir=\"ltr\""), std::string::npos);
  // The search word must appear wrapped in a span of class "sw".
  EXPECT_NE(page.find("<span class=\"sw\">\xD8\xA7\xD9\x84\xD8\xA5\xD9\x86\xD8\xB3\xD8\xA7\xD9\x86"),
            std::string::npos);
  EXPECT_EQ(Head(dir.Path("ar.png"), 4), "\x89PNG");

  const std::string en = dir.Path("en.html");
  // The exit code of this run is not checked. Only the written page is examined.
  r = RunZv("concord 'rights & <freedoms>' " + Sample("udhr/en.txt") + " --html '" + en + "'");
  EXPECT_EQ(ReadAll(en).find("<freedoms>"), std::string::npos);  // markup is escaped
}

TEST(ZvConcordRender, BadOutputsAreErrors) {
  ScratchDir dir;
  ProgramResult r = RunZv("concord human " + Sample("udhr/en.txt") + " --render '" + dir.Path("c.jpg") + "'");
  EXPECT_EQ(r.exit_code, 2);
  // The message has the form "zv concord: <path>: <reason>". It comes through the merged output.
  EXPECT_NE(r.out.find("zv concord: " + dir.Path("c.jpg") + ": --render writes .png, .svg or .pdf files"),
            std::string::npos)
      << r.out;
  r = RunZv("concord human " + Sample("udhr/en.txt") + " --render /nonexistent-dir/c.png");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.out.find("zv concord: /nonexistent-dir/c.png:"), std::string::npos) << r.out;
}

// A browser shows the page: checked when a headless Chromium is installed.
TEST(ZvConcordRender, BrowserShowsThePage) {
  std::string browser;
  // Each name is probed with the shell's command -v, and the first one found is used.
  for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
    const std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) {
      browser = name;
      break;
    }
  }
  // With no browser, the test is reported as skipped rather than failed.
  if (browser.empty()) GTEST_SKIP() << "no headless browser installed";
  ScratchDir dir;
  const std::string html = dir.Path("he.html"), shot = dir.Path("he.png");
  const ProgramResult r = RunZv("concord '\xD7\x94\xD7\x90\xD7\x93\xD7\x9D' " + Sample("udhr/he.txt") +
                                " --html '" + html + "'");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  // The browser must exit with code 0 and write a PNG screenshot of the local page.
  const std::string command = browser + " --headless --no-sandbox --disable-gpu --screenshot='" + shot +
                              "' --window-size=1000,600 'file://" + html + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(Head(shot, 4), "\x89PNG");
}

}  // namespace
}  // namespace zv::testing

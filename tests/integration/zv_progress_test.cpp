// The progress line and the names in error lines, tested on the helpers themselves (the program
// runs with stderr in a pipe, where the line must never appear).

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tools/zv/progress.h"
#include "tools/zv/report.h"

namespace zv::tool {
namespace {

using namespace std::chrono_literals;

// A progress line drawn into a temporary file on a clock the test moves.
class ProgressLine : public ::testing::Test {
 protected:
  ProgressLine() : sink_(std::tmpfile()) {}
  ~ProgressLine() override { std::fclose(sink_); }

  Progress::Settings Settings(bool enabled) {
    Progress::Settings s;
    s.enabled = enabled;
    s.sink = sink_;
    s.now = [this] { return now_; };
    return s;
  }
  std::string Written() {
    std::fflush(sink_);
    std::string out;
    std::rewind(sink_);
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, sink_)) > 0) out.append(buf, n);
    return out;
  }

  std::FILE* sink_;
  Progress::Clock::time_point now_{};
};

TEST_F(ProgressLine, QuietForTheFirstSecondThenOneUpdatingLineErasedAtTheEnd) {
  {
    Progress p(Settings(true));
    p.SetTotalFiles(3);
    p.FileDone();
    p.AddBytes(3 << 20);
    now_ += 900ms;
    p.Tick();
    EXPECT_EQ(Written(), "");  // a short run shows nothing
    now_ += 200ms;
    p.Tick();
    EXPECT_EQ(Written(), "\r1/3 files, 3.0 MB\033[K");
    p.AddHits(7);
    p.FileDone();
    now_ += 100ms;
    p.Tick();  // too soon for a redraw
    EXPECT_EQ(Written(), "\r1/3 files, 3.0 MB\033[K");
    now_ += 200ms;
    p.Tick();
    EXPECT_EQ(Written(), "\r1/3 files, 3.0 MB\033[K\r2/3 files, 3.0 MB, 7 hits\033[K");
  }
  EXPECT_EQ(Written(), "\r1/3 files, 3.0 MB\033[K\r2/3 files, 3.0 MB, 7 hits\033[K\r\033[K");
}

TEST_F(ProgressLine, NothingWhenDisabledOrNeverShown) {
  {
    Progress p(Settings(false));  // stderr not a terminal, or --quiet
    now_ += 10s;
    p.AddBytes(1);
    p.Tick();
    p.Clear();
  }
  {
    Progress p(Settings(true));
    p.Tick();
    p.Clear();  // nothing was drawn, so nothing is erased
  }
  EXPECT_EQ(Written(), "");
}

TEST_F(ProgressLine, AnErrorLineErasesTheProgressFirst) {
  Progress p(Settings(true));
  now_ += 2s;
  p.Tick();
  ClearProgressLine();  // what ReportError does before it writes
  EXPECT_EQ(Written(), "\r0 files, 0 KB\033[K\r\033[K");
}

TEST(DisplayName, EscapesWhatWouldBreakALine) {
  const struct {
    std::string name, shown;
  } kCases[] = {
      {"plain/name.txt", "plain/name.txt"},
      {"caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80.txt", "caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80.txt"},
      {"two\nlines\r\tx", "two\\nlines\\r\\tx"},
      {std::string("nul\0bell\x07\x7F", 10), "nul\\x00bell\\x07\\x7f"},
      {"caf\xE9.txt", "caf\\xe9.txt"},               // Latin-1, not UTF-8
      {"\xC0\xAF", "\\xc0\\xaf"},                    // overlong
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},           // a surrogate
      {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
      {"cut\xE2\x82", "cut\\xe2\\x82"},              // a sequence cut short
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(DisplayName(c.name), c.shown);
  }
}

}  // namespace
}  // namespace zv::tool

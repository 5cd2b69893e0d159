// zv concord --sort when the lines spill out of memory into runs in the temporary folder:
// the same output as when they are all held, nothing left in the folder afterwards, and a
// clear error when the folder cannot take the runs.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/integration/run_program.h"
#include "tests/support/scratch_dir.h"

namespace zv::testing {
namespace {

// Sets an environment variable for one scope (zv inherits it).
class EnvVar {
 public:
  EnvVar(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~EnvVar() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// A bash command's exit code and what it wrote on stdout.
ProgramResult RunBash(const std::string& command) { return RunShell("bash -c '" + command + "'"); }

const char* const kBrown[] = {"ca01", "cb01", "cg01", "cj01", "ck01", "cn01", "cp01", "cr01"};

std::string BrownFiles() {
  std::string files;
  for (const char* name : kBrown) files += " " + Sample(std::string("brown-plain/") + name + ".txt");
  return files;
}

// Lines whose sort keys are all equal, in several files: they must come out as listed.
void WriteTies(const ScratchDir& dir, std::string& files) {
  for (int f = 0; f < 6; ++f) {
    std::string text;
    for (int i = 0; i < 150; ++i) text += "a cat sat " + std::to_string(f * 1000 + i) + ". The cat sat down. ";
    const std::string name = "ties" + std::to_string(f) + ".txt";
    dir.Write(name, text);
    files += " " + dir.Path(name);
  }
}

TEST(ZvConcordSort, SpilledRunsWriteExactlyWhatHeldLinesWrite) {
  ScratchDir dir;
  std::string ties;
  WriteTies(dir, ties);
  const std::string brown = BrownFiles();
  struct Case {
    const char* args;
    std::string files;
  };
  const Case cases[] = {
      {"--sort R1 the", brown},
      {"--sort L1,R1 the", brown},
      {"--sort R2,L1,R1 --json 'of the/in the'", brown},
      {"--sort L1,L1 --context 10 'run*/*ing'", brown},
      {"--sort R1 cat", ties},
      {"--sort R1,L2 --json cat", ties + brown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ProgramResult held = RunZv(std::string("concord -j 1 ") + c.args + c.files);
    ASSERT_EQ(held.exit_code, 0) << held.out;
    ASSERT_GT(held.out.size(), 20000u);
    EnvVar limit("ZV_SORT_MEMORY", "16K");
    EnvVar tmp("TMPDIR", dir.Path("runs"));
    std::filesystem::create_directory(dir.Path("runs"));
    for (const char* jobs : {"-j 1", "-j 2"}) {
      SCOPED_TRACE(jobs);
      const ProgramResult spilled = RunZv(std::string("concord ") + jobs + " " + c.args + c.files);
      EXPECT_EQ(spilled.exit_code, 0);
      EXPECT_TRUE(spilled.out == held.out) << spilled.out.substr(0, 2000);
      EXPECT_TRUE(std::filesystem::is_empty(dir.Path("runs")));
    }
    // The runs really went to the folder: without one the same sort fails.
    std::filesystem::remove(dir.Path("runs"));
    EXPECT_EQ(RunZv(std::string("concord ") + c.args + c.files).exit_code, 2);
  }
}

TEST(ZvConcordSort, LinesWithEqualKeysKeepTheirOrder) {
  // Every hit of "cat" has "sat" after it: sorting on R1 changes nothing, spilled or not.
  ScratchDir dir;
  std::string files;
  WriteTies(dir, files);
  const ProgramResult listed = RunZv("concord -j 1 cat" + files);
  ASSERT_EQ(listed.exit_code, 0) << listed.out;
  for (const char* memory : {"64M", "16K"}) {
    SCOPED_TRACE(memory);
    EnvVar limit("ZV_SORT_MEMORY", memory);
    const ProgramResult sorted = RunZv("concord -j 2 --sort R1 cat" + files);
    EXPECT_EQ(sorted.exit_code, 0);
    EXPECT_TRUE(sorted.out == listed.out);
  }
}

TEST(ZvConcordSort, TemporaryFolderThatCannotTakeTheRunsFailsWithTheReason) {
  ScratchDir dir;
  dir.Write("not-a-folder", "x");
  const std::string files = BrownFiles();
  struct Case {
    std::string tmpdir;
    const char* reason;
  };
  const Case cases[] = {
      {"/nonexistent/zv-sort", "No such file or directory"},
      {dir.Path("not-a-folder"), "Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tmpdir);
    EnvVar limit("ZV_SORT_MEMORY", "16K");
    EnvVar tmp("TMPDIR", c.tmpdir);
    const ProgramResult r = RunZv("concord --sort R1 --json the" + files);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "zv concord: cannot write a temporary file in " + c.tmpdir + "/: " + c.reason + "\n");
  }
  // A disk that fills up while the runs are written: nothing is printed but the reason.
  std::filesystem::create_directory(dir.Path("runs"));
  const ProgramResult full = RunBash("trap \"\" XFSZ; ulimit -f 64; ZV_SORT_MEMORY=16K TMPDIR=" + dir.Path("runs") +
                                      " exec " + ZV_PROGRAM + " concord --sort R1 the" + files + " 2>&1");
  EXPECT_EQ(full.exit_code, 2);
  EXPECT_EQ(full.out, "zv concord: cannot write a temporary file in " + dir.Path("runs") + "/: File too large\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path("runs")));
}

TEST(ZvConcordSort, InterruptedSortLeavesNoTemporaryFile) {
  ScratchDir dir;
  std::string text;
  while (text.size() < (size_t{24} << 20)) text += "the cat sat on the mat. ";
  dir.Write("long.txt", text);
  std::filesystem::create_directory(dir.Path("runs"));
  // Ctrl-C once zv holds a scratch file in the folder.
  const std::string runs = dir.Path("runs");
  const ProgramResult r = RunBash("ZV_SORT_MEMORY=1M TMPDIR=" + runs + " " + ZV_PROGRAM + " concord --sort R1 the " +
                                   dir.Path("long.txt") + " > /dev/null 2>&1 & pid=$!; " +
                                   "until ls -l /proc/$pid/fd 2>/dev/null | grep -q " + runs +
                                   "; do kill -0 $pid || break; sleep 0.02; done; kill -INT $pid; wait $pid; echo $?");
  EXPECT_EQ(r.out, "130\n");
  EXPECT_TRUE(std::filesystem::is_empty(runs));
}

TEST(ZvConcordSort, MemoryLimitTakesOnlySizes) {
  for (const char* bad : {"abc", "100", "64X", "K", "-5M", "9999999G"}) {
    SCOPED_TRACE(bad);
    EnvVar limit("ZV_SORT_MEMORY", bad);
    const ProgramResult r = RunZv("concord --sort R1 jury " + Sample("brown-plain/ca01.txt"));
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "zv concord: ZV_SORT_MEMORY takes a size of at least 16K, such as 65536, 512K or 64M\n");
  }
}

TEST(ZvConcordSort, PictureOfTooManyLinesIsRefusedUnlessLimited) {
  ScratchDir dir;
  std::string text;
  for (int i = 0; i < 100'001; ++i) text += "the ";
  dir.Write("many.txt", text);
  const ProgramResult all = RunZv("concord --html " + dir.Path("all.html") + " the " + dir.Path("many.txt"));
  EXPECT_EQ(all.exit_code, 2);
  EXPECT_EQ(all.out, "zv concord: more than 100000 lines to draw: give --lines or search for less\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Path("all.html")));

  // Sorted and spilled, the page draws the lines it is asked for.
  EnvVar limit("ZV_SORT_MEMORY", "16K");
  const std::string files = BrownFiles();
  const ProgramResult page =
      RunZv("concord --sort R1,L1 --lines 3 --html " + dir.Path("some.html") + " the" + files);
  ASSERT_EQ(page.exit_code, 0) << page.out;
  const std::string html = dir.Read("some.html");
  size_t lines = 0;
  for (size_t at = html.find("class=\"line\""); at != std::string::npos; at = html.find("class=\"line\"", at + 1)) ++lines;
  EXPECT_EQ(lines, 3u);
}

}  // namespace
}  // namespace zv::testing

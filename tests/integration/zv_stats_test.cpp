/*
 * Runs the zv stats command as a separate program on sample texts and checks the report it prints:
 * the detected encoding, the line count, the top words, and how missing files and folders are
 * handled. Each check searches r.out for a fragment, and a failure prints the whole output.
 */
#include <gtest/gtest.h>

#include "tests/integration/run_program.h"

namespace zv::testing {
namespace {

TEST(ZvStats, ReportsEncodingLinesAndTopWordsOfASampleText) {
  const ProgramResult r = RunZv("stats --top 3 " + Sample("brown-plain/ca01.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("  encoding:   ANSI\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("lines:      98\n"), std::string::npos) << r.out;
  // The top-word table puts the count first and then the word, separated by two spaces.
  EXPECT_NE(r.out.find("155  THE\n"), std::string::npos) << r.out;
}

TEST(ZvStats, TurkishUpperCasingAndByteOrderMarks) {
  // 0x041F is the Turkish locale id, which decides how words are upper-cased in the top list;
  // --json switches the report to quoted JSON keys.
  ProgramResult r = RunZv("stats --lcid 0x041F --top 2 --json " + Sample("udhr/tr.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("\"encoding\": \"UTF-8\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"B\xC4\xB0R\""), std::string::npos) << r.out;  // "bir" -> "BİR"
  r = RunZv("stats " + Sample("lemma-en-irregular-verbs.utf16.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("  encoding:   UTF-16LE\n"), std::string::npos) << r.out;
}

TEST(ZvStats, MissingOrUnreadableFilesFailClearly) {
  // A missing first file is reported without stopping the second one, so the exit code is non-zero
  // while ca01.txt's report still follows.
  ProgramResult r = RunZv("stats /nonexistent/file.txt " + Sample("brown-plain/ca01.txt"));
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.out.find("zv stats: /nonexistent/file.txt: No such file or directory\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ca01.txt\n  encoding:"), std::string::npos) << r.out;
  // A folder is walked for its texts.
  r = RunZv("stats --top 1 " + Sample("brown-plain"));
  EXPECT_EQ(r.exit_code, 0) << r.out;
  // Files found while walking a folder are named by their path under it.
  EXPECT_NE(r.out.find("brown-plain/cr01.txt\n"), std::string::npos) << r.out;
  EXPECT_NE(RunZv("stats").exit_code, 0);  // no file at all
}

}  // namespace
}  // namespace zv::testing

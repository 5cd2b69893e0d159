#include <gtest/gtest.h>

#include "tests/integration/run_program.h"

namespace zv::testing {
namespace {

TEST(ZvStats, ReportsEncodingLinesAndTopWordsOfASampleText) {
  const ProgramResult r = RunZv("stats --top 3 " + Sample("brown-plain/ca01.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("  encoding:   ANSI\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("lines:      98\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("155  THE\n"), std::string::npos) << r.out;
}

TEST(ZvStats, TurkishUpperCasingAndByteOrderMarks) {
  ProgramResult r = RunZv("stats --lcid 0x041F --top 2 --json " + Sample("udhr/tr.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("\"encoding\": \"UTF-8\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"B\xC4\xB0R\""), std::string::npos) << r.out;  // "bir" -> "BİR"
  r = RunZv("stats " + Sample("lemma-en-irregular-verbs.utf16.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("  encoding:   UTF-16LE\n"), std::string::npos) << r.out;
}

TEST(ZvStats, MissingOrUnreadableFilesFailClearly) {
  for (const std::string& bad : {std::string("/nonexistent/file.txt"), Sample("")}) {
    SCOPED_TRACE(bad);
    const ProgramResult r = RunZv("stats " + bad);
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.out.find("zv stats: " + bad + ": "), std::string::npos) << r.out;
  }
  EXPECT_NE(RunZv("stats").exit_code, 0);  // no file at all
}

}  // namespace
}  // namespace zv::testing

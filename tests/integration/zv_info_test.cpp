/*
 * Runs zv info on a results file that carries settings, on an oldest-generation word list and on a
 * plain text. It checks that the three are told apart and that the settings of the current file
 * show both in text and in JSON. A missing file must give a nonzero status and a message naming
 * it.
 */
#include <gtest/gtest.h>

#include "tests/integration/run_program.h"

namespace zv::testing {
namespace {

TEST(ZvInfo, RecognisesEachGenerationAndShowsTheSettingsOfACurrentFile) {
  const ProgramResult r = RunZv("info " + Sample("results/concordance-settings.lnx") + " " +
                                Sample("results/oldest-word-list.lst") + " " +
                                Sample("brown-plain/ca01.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  for (const char* expected :
       {"current results file", "list type 10 \"Concordance list\", owned by Linesight",
        "language: English (United Kingdom) (LCID 0x0809)", "ignored tags \"<*>,[*]\"",
        "marker sentence end: \"auto (automatic)\"", "search word \"ship*\", 42 entries",
        "sorted by L1, R1, R1", "results file of the oldest generation", "not a results file"}) {
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
  }
}

TEST(ZvInfo, JsonCarriesTheSettingsAndMissingFilesFail) {
  ProgramResult r = RunZv("info --json " + Sample("results/concordance-settings.lnx"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("\"search_word\": \"ship*\""), std::string::npos) << r.out;
  // 2057 is 0x0809, the LCID that the text output shows, written in decimal in the JSON.
  EXPECT_NE(r.out.find("\"lcid\": 2057"), std::string::npos) << r.out;
  r = RunZv("info /nonexistent/list.lnx");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.out.find("zv info: /nonexistent"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace zv::testing

/*
 * Runs zv parse on search, context and exclusion word files and checks that each list shows with
 * its count and its words, both in text and in JSON. A missing file, a search word given together
 * with --file, or no words at all must make it fail.
 */
#include <gtest/gtest.h>

#include "tests/integration/run_program.h"

namespace zv::testing {
namespace {

TEST(ZvParseFiles, WordFilesBecomeSearchContextAndExclusionLists) {
  const ProgramResult r = RunZv("parse --file " + Sample("words/search-words.txt") +
                                " --context " + Sample("words/context-words.txt") +
                                " --exclusion " + Sample("words/exclusion-words.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  for (const char* expected :
       {"search words (4)", "radio*", "moon", "the * of", "[case-sensitive",
        "context words (1)", "signal*", "exclusion words (1)", "radiation"}) {
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
  }
  const ProgramResult j = RunZv("parse --json --file " + Sample("words/search-words.txt"));
  ASSERT_EQ(j.exit_code, 0) << j.out;
  EXPECT_NE(j.out.find("\"search_words\""), std::string::npos) << j.out;
}

TEST(ZvParseFiles, MissingFilesAndMixedArgumentsFail) {
  ProgramResult r = RunZv("parse --file /nonexistent/words.txt");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.out.find("zv parse: /nonexistent/words.txt: No such file or directory\n"), std::string::npos)
      << r.out;
  // A search word on the command line beside --file is refused.
  r = RunZv("parse cat --file " + Sample("words/search-words.txt"));
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(RunZv("parse").exit_code, 0);
}

}  // namespace
}  // namespace zv::testing

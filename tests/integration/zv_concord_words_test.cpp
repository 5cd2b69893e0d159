/*
 * Checks --words-file of zv concord over the eight sample texts. Searches read from a words file
 * must count exactly what the slash-separated searches typed on the command line count. A missing
 * words file must fail with its reason, and a words file given without texts must fail and ask for
 * the texts.
 */
#include <gtest/gtest.h>

#include "tests/integration/run_program.h"

namespace zv::testing {
namespace {

// Each name is preceded by a space, so the result can be appended straight after a search
// argument.
std::string BrownPlain() {
  std::string files;
  for (const char* t : {"ca01", "cb01", "cg01", "cj01", "ck01", "cn01", "cp01", "cr01"}) {
    files += ' ';
    files += Sample(std::string("brown-plain/") + t + ".txt");
  }
  return files;
}

TEST(ZvConcordWordsFile, AWordFileFindsWhatTheSameWordsTypedFind) {
  const ProgramResult from_file =
      RunZv("concord --count --words-file " + Sample("words/search-words.txt") + BrownPlain());
  const ProgramResult typed = RunZv("concord --count 'radio*/moon/the * of/==Morgan=='" + BrownPlain());
  ASSERT_EQ(from_file.exit_code, 0) << from_file.out;
  ASSERT_EQ(typed.exit_code, 0) << typed.out;
  EXPECT_EQ(from_file.out, typed.out);
  EXPECT_NE(from_file.out.find("total\t"), std::string::npos) << from_file.out;
}

TEST(ZvConcordWordsFile, MissingWordFileOrTextsFail) {
  ProgramResult r = RunZv("concord --words-file /nonexistent/words.txt" + BrownPlain());
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.out.find("zv concord: /nonexistent/words.txt: No such file or directory\n"), std::string::npos)
      << r.out;
  r = RunZv("concord --words-file " + Sample("words/search-words.txt"));
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.out.find("give the texts to search"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace zv::testing

/*
 * Runs zv lemmatise on a sample text with an irregular-verb lemma list. It checks a frequency list
 * of head words with a stop list applied, and the head word given for an irregular form read from
 * a UTF-16 copy of the list. It also checks the messages for a missing lemma list and for a
 * missing text.
 */
#include <gtest/gtest.h>

#include "tests/integration/run_program.h"

namespace zv::testing {
namespace {

TEST(ZvLemmatise, FrequencyListOfHeadWordsWithoutStopWords) {
  const ProgramResult r =
      RunZv("lemmatise -q --lemmas " + Sample("lemma-en-irregular-verbs.txt") + " --stop " +
            Sample("stoplist-en.txt") + " --freq --top 5 " + Sample("brown-plain/cn01.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  // 779 of the 2002 words remain once the stop-listed words are left out.
  EXPECT_NE(r.out.find("2002 words, 779 counted after the stop list"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("28  MORGAN"), std::string::npos) << r.out;
  // Two spaces before THE and a newline after it match a frequency row, so "THE" elsewhere in the
  // output does not trip the check.
  EXPECT_EQ(r.out.find("  THE\n"), std::string::npos) << r.out;  // a stop word
}

TEST(ZvLemmatise, IrregularFormsGiveTheirHeadWord) {
  const ProgramResult r = RunZv("lemmatise -q --lemmas " +
                                Sample("lemma-en-irregular-verbs.utf16.txt") + " " +
                                Sample("brown-plain/cn01.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("told\tTELL"), std::string::npos) << r.out.substr(0, 400);
}

TEST(ZvLemmatise, MissingListsAndTextsFail) {
  ProgramResult r = RunZv("lemmatise -q --lemmas /nonexistent/lemmas.txt " +
                          Sample("brown-plain/cn01.txt"));
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.out.find("zv lemmatise: /nonexistent/lemmas.txt: No such file or directory\n"), std::string::npos)
      << r.out;
  r = RunZv("lemmatise -q --lemmas " + Sample("lemma-en-irregular-verbs.txt") +
            " /nonexistent/text.txt");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.out.find("zv lemmatise: /nonexistent/text.txt: No such file or directory\n"), std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace zv::testing

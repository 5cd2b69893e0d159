/*
 * Checks zv text's --highlight output in HTML and RTF. Search words are wrapped in coloured spans
 * or RTF groups, words marked with ~ are struck through in grey, and the text's own markup
 * characters are escaped. Conflicting formats and extra input files must fail.
 */
#include <gtest/gtest.h>

#include "tests/integration/run_program.h"
#include "tests/support/scratch_dir.h"

namespace zv::testing {
namespace {

TEST(ZvTextHighlight, HtmlColoursTheSearchWordsAndEscapesTheText) {
  ScratchDir dir;
  dir.Write("t.txt", "The cat & the cats\r\n<b>Cat</b> sat \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
  // The search words are split at '/', and ~ marks a word to avoid. The expected output shows that
  // cat matches Cat but not cats, and that the CRLF becomes a plain \n inside the pre block.
  ProgramResult r =
      RunZv("text --no-para-breaks --longest 0 --highlight 'cat/~the/\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D' --html " +
            dir.Path("t.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const std::string word = "<span style=\"color:#ffffff;background-color:#800000;font-weight:bold;\">";
  const std::string avoided = "<span style=\"color:#808080;text-decoration: line-through;\">";
  EXPECT_NE(r.out.find("<pre dir=\"auto\">" + avoided + "The</span> " + word +
                       "cat</span> &amp; " + avoided + "the</span> cats\n&lt;b&gt;" + word +
                       "Cat</span>&lt;/b&gt; sat " + word + "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D</span></pre>"),
            std::string::npos)
      << r.out;
  // rfind with a start position of 0 only succeeds at the beginning, so this checks that the page
  // opens with the doctype.
  EXPECT_EQ(r.out.rfind("<!DOCTYPE html>", 0), 0u);
}

TEST(ZvTextHighlight, RtfAndItsErrors) {
  ScratchDir dir;
  dir.Write("t.txt", "a {cat}\n\xC3\xA9t\xC3\xA9");
  ProgramResult r = RunZv("text --highlight cat --rtf " + dir.Path("t.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out.rfind("{\\rtf1", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("{\\cf1 a \\{}{\\cf3\\cb2\\highlight2\\b cat}{\\cf1 \\}\\par\n\\u233?t\\u233?}}"),
            std::string::npos)
      << r.out;

  // Highlighted HTML output is refused for two input files, with exit code 2.
  EXPECT_EQ(RunZv("text --html " + dir.Path("t.txt") + " " + dir.Path("t.txt")).exit_code, 2);
  EXPECT_NE(RunZv("text --html --rtf " + dir.Path("t.txt")).exit_code, 0);
}

}  // namespace
}  // namespace zv::testing

/*
 * Checks the four case modes of OutputConvertedStr, and that UnicodeAppendToTextFile writes the
 * byte order mark only when it creates the file, then each line in UTF-16LE ending in CR LF.
 */
#include "runtime/definitions/output_text.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace zv {
namespace {

TEST(OutputText, OutputCaseAndUnicodeAppend) {
  EXPECT_EQ(OutputConvertedStr(upper_case_output, u"the \u00E9t\u00E9"), u"THE \u00C9T\u00C9");
  EXPECT_EQ(OutputConvertedStr(lower_case_output, u"ThE"), u"the");
  EXPECT_EQ(OutputConvertedStr(title_case_output, u"the cat"), TitleCasedString(u"the cat"));
  EXPECT_EQ(OutputConvertedStr(as_it_comes_output, u"ThE"), u"ThE");

  zv::testing::ScratchDir dir;
  platform::TStringList lines;
  lines.Add(u"a");
  lines.Add(u"\u00E9");
  UnicodeAppendToTextFile(dir.UPath("out.txt"), lines);
  UnicodeAppendToTextFile(dir.UPath("out.txt"), lines);
  // 26 bytes: the 2-byte mark plus two appends of two 6-byte lines. The explicit length keeps the
  // embedded zero bytes.
  EXPECT_EQ(dir.Read("out.txt"), std::string("\xFF\xFE" "a\0\r\0\n\0\xE9\0\r\0\n\0a\0\r\0\n\0\xE9\0\r\0\n\0", 26));
}

}  // namespace
}  // namespace zv

/*
 * Runs zv text and zv parse end to end. zv text pulls plain text out of .docx archives, HTML and
 * plain files: it drops tags, removes tag-delimited spans up to a length limit, and carries on
 * past damaged files. zv parse shows how search arguments are split and which flags their markers
 * set. Extracted lines end in CRLF, and when there are several inputs each one gets a ==> path <==
 * heading.
 */
#include <gtest/gtest.h>

#include "platform/archive.h"
#include "platform/utf16.h"
#include "tests/integration/run_program.h"
#include "tests/support/scratch_dir.h"

namespace zv::testing {
namespace {

TEST(ZvText, DocxAndMarkedUpText) {
  const ProgramResult r =
      RunZv("text " + Sample("docx/ca01-opening.docx") + " " + Sample("markup/ca01-opening.html"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  for (const char* expected : {
           "==> " ZV_SOURCE_DIR "/samples/docx/ca01-opening.docx <==\n",
           // runs split in the middle of a word, and references decoded
           "an investigation of Atlanta's recent primary election produced \"no evidence\"",
           "City of Atlanta & its Executive Committee for the manner",
           "Judge\r\nDurwood Pye\r\n",                     // table cells
           "D\xC3\xA9" "claration universelle des droits de l\xE2\x80\x99homme\r\n",
           "Only a relative handful",                      // the text box's fallback
           "\r\nThe Fulton County Grand Jury said Friday",  // tags gone, </p> a line break
       }) {
    // Each fragment is checked on its own, so a failure names the missing fragment before printing
    // the whole output.
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
  }
  // The text box is read from its fallback content, so no placeholder appears, and no HTML tag or
  // attribute text survives.
  EXPECT_EQ(r.out.find("[text box]"), std::string::npos);
  EXPECT_EQ(r.out.find("<b>"), std::string::npos);
  EXPECT_EQ(r.out.find("href"), std::string::npos);
}

TEST(ZvText, TagOptionsAndLongSpans) {
  ScratchDir dir;
  dir.Write("t.txt", "a [x] b [a long one] c");
  // --longest 5 removes only bracketed spans of at most five characters. [x] goes and leaves two
  // spaces behind, while [a long one] is longer and stays.
  ProgramResult r = RunZv("text --open [ --close ] --longest 5 " + dir.Path("t.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out, "a  b [a long one] c");
  // A two-character --open mark is refused.
  EXPECT_NE(RunZv("text --open ab " + dir.Path("t.txt")).exit_code, 0);
}

TEST(ZvText, DamagedFilesFailClearlyWithoutStoppingTheOthers) {
  ScratchDir dir;
  const std::string good = dir.Path("good.docx");
  // Builds a minimal .docx: a zip holding only word/document.xml with a single run. Its first 40
  // bytes then serve as a truncated copy.
  platform::WriteZipArchive(Utf8ToUtf16(good),
                            {{u"word/document.xml", "<w:p><w:r><w:t>fine</w:t></w:r></w:p>"}}, "");
  dir.Write("truncated.docx", dir.Read("good.docx").substr(0, 40));
  const ProgramResult r = RunZv("text " + dir.Path("truncated.docx") + " /nonexistent/x.docx " + good);
  // Exit code 2 is expected when some inputs fail even though the good file is still printed.
  EXPECT_EQ(r.exit_code, 2) << r.out;
  EXPECT_NE(r.out.find("zv text: " + dir.Path("truncated.docx") + ": Cannot open archive"),
            std::string::npos) << r.out;
  EXPECT_NE(r.out.find("zv text: /nonexistent/x.docx: No such file or directory\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("fine\r\n"), std::string::npos) << r.out;
  // Giving no input file at all is an error.
  EXPECT_NE(RunZv("text").exit_code, 0);
}

TEST(ZvParse, ShowsSearchTextFlagsAndMarks) {
  // Arguments split at '/'. A bare * is shown as {any word}, == marks a case-sensitive word, a
  // trailing * drops the right bound, and a quoted "*" is kept as a literal star. --tags '<>' sets
  // the tag open and close marks.
  ProgramResult r = RunZv("parse 'the * of/==Cat*==' '\"*\"x' --tags '<>'");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  for (const char* expected : {
           "the * of\n  search text  the {any word} of\n  flags        left-bounded, right-bounded\n",
           "==Cat*==\n  search text  Cat\n  flags        case-sensitive, left-bounded\n",
           "\"*\"x\n  search text  *x\n",
       }) {
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
  }
  // --no-split keeps a/b whole. The <i> is shown as tag open and close markers and sets
  // contains_a_tag.
  r = RunZv("parse --no-split --json 'a/b' '<i>x'");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("\"search_text\": \"a/b\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"search_text\": \"{tag open}i{tag close}x\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"contains_a_tag\": true"), std::string::npos) << r.out;
  // A --tags value with a single character fails, and so does parse with no words.
  EXPECT_NE(RunZv("parse --tags '<' x").exit_code, 0);
  EXPECT_NE(RunZv("parse").exit_code, 0);
}

}  // namespace
}  // namespace zv::testing

/*
 * Tests DOCXFileText, which takes the path of a .docx archive and returns the text of its document
 * part, with each paragraph ended by CRLF. Each test builds a zip archive in a scratch folder
 * through the fixture, then either compares the returned text or expects an Exception whose
 * message names the file. The tests cover how paragraphs and runs are joined, character
 * references, AlternateContent groups, which archive entry is read, damaged archives and the size
 * cap. The last test checks BothSlashesExtractFilename, which keeps what follows the last slash of
 * either kind.
 */
#include "runtime/text/docx_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/archive.h"
#include "platform/exception.h"
#include "tests/support/scratch_dir.h"

namespace zv {
namespace {

using testing::ScratchDir;

// A document part around the given body XML, as a word processor writes it.
std::string DocumentXml(const std::string& body) {
  // The declaration line ends in CRLF and the body always ends with an empty sectPr, so every case
  // also checks that trailing section properties add no text.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
         "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
         "<w:body>" + body + "<w:sectPr/></w:body></w:document>";
}

std::string Para(const std::string& runs) { return "<w:p w:rsidR=\"00A1\">" + runs + "</w:p>"; }
// Each run carries bold run properties ahead of its text, so every case also checks that
// properties add no characters.
std::string TextRun(const std::string& text) { return "<w:r><w:rPr><w:b/></w:rPr><w:t>" + text + "</w:t></w:r>"; }

class DocxFixture : public ::testing::Test {
 protected:
  // Entries are pairs of an archive name and its bytes, written in the order given. The returned
  // path is what DOCXFileText is called with.
  UnicodeString Write(const std::string& name,
                      const std::vector<std::pair<UnicodeString, std::string>>& entries) {
    const UnicodeString path = dir_.UPath(name);
    platform::WriteZipArchive(path, entries, "");
    return path;
  }
  UnicodeString WriteDocx(const std::string& body) {
    // The document part sits among other usual parts, so the reader has to pick it out by name.
    return Write("doc.docx", {{u"[Content_Types].xml", "<Types/>"},
                              {u"_rels/.rels", "<Relationships/>"},
                              {u"word/document.xml", DocumentXml(body)},
                              {u"word/styles.xml", "<w:styles/>"}});
  }
  ScratchDir dir_;
};

TEST_F(DocxFixture, ParagraphsAndTheirRuns) {
  struct Case {
    const char* what;
    std::string body;
    std::u16string_view text;
  };
  // Every paragraph yields one CRLF-ended line, even an empty one. A paragraph whose text element
  // is cut off before it closes still counts, but its text is dropped.
  const Case cases[] = {
      {"split runs", Para(TextRun("Hel") + "<w:proofErr w:type=\"spellStart\"/>" + TextRun("lo")) +
                         Para(TextRun("World")),
       u"Hello\r\nWorld\r\n"},
      {"properties and tabs are no text",
       "<w:p><w:pPr><w:pStyle w:val=\"Title\"/></w:pPr><w:r><w:t>a</w:t><w:tab/>"
       "<w:t xml:space=\"preserve\"> b </w:t></w:r></w:p>",
       u"a b \r\n"},
      {"empty paragraphs", "<w:p/><w:p w:rsidR=\"1\"/>" + Para("") + Para(TextRun("x")),
       u"\r\nx\r\n"},
      {"table cells", "<w:tbl><w:tblPr/><w:tr><w:tc>" + Para(TextRun("c1")) + "</w:tc><w:tc>" +
                          Para(TextRun("c2")) + "</w:tc></w:tr></w:tbl>",
       u"c1\r\nc2\r\n"},
      {"an empty text element", Para("<w:r><w:t/></w:r>" + TextRun("kept")), u"kept\r\n"},
      {"references", Para(TextRun("AT&amp;T &lt;b&gt; &quot;q&quot; &apos;s caf&#233; caf&#xE9; "
                              "&#x1F600; &#65;&#x42;")),
       u"AT&T <b> \"q\" 's caf\u00e9 caf\u00e9 \U0001F600 AB\r\n"},
      {"invalid references stay",
       Para(TextRun("a & b &bogus; &#; &#x; &#xD800; &#0; &#1114112; &#X41; &amp &#65")),
       u"a & b &bogus; &#; &#x; &#xD800; &#0; &#1114112; &#X41; &amp &#65\r\n"},
      {"utf-8 text", Para(TextRun("\xCE\xB1\xCE\xB2 \xE6\x97\xA5")), u"\u03b1\u03b2 \u65e5\r\n"},
      {"line-broken tags", "<w:p\n w:rsidR=\"1\"><w:r><w:t\txml:space=\"preserve\">x</w:t></w:r></w:p>",
       u"x\r\n"},
      {"a paragraph cut short", Para(TextRun("one")) + "<w:p><w:r><w:t>two</w:t>", u"one\r\ntwo\r\n"},
      {"a text element cut short", Para(TextRun("one")) + "<w:p><w:r><w:t>tw", u"one\r\n\r\n"},
      {"no paragraphs", "<w:sectPr/>", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case rewrites the same doc.docx, so the cases do not depend on each other.
    EXPECT_EQ(DOCXFileText(WriteDocx(c.body)), c.text);
  }
}

TEST_F(DocxFixture, AlternateContentKeepsItsFallback) {
  const std::string group =
      "<mc:AlternateContent><mc:Choice Requires=\"wps\">" + TextRun("choice") +
      "</mc:Choice><mc:Fallback>" + TextRun("fallback") + "</mc:Fallback></mc:AlternateContent>";
  EXPECT_EQ(DOCXFileText(WriteDocx(Para(TextRun("a") + group + TextRun("b")) + Para(group))),
            u"afallbackb\r\nfallback\r\n");
  // A group without a fallback does not borrow the next group's: the step ends there.
  const std::string bare = "<mc:AlternateContent><mc:Choice>" + TextRun("X") +
                           "</mc:Choice></mc:AlternateContent>";
  EXPECT_EQ(DOCXFileText(WriteDocx(Para(bare) + Para(group))), u"X\r\nchoicefallback\r\n");
}

TEST_F(DocxFixture, WhichEntryIsTheDocument) {
  const std::string doc = DocumentXml(Para(TextRun("main")));
  // The first entry named document.xml in any case and folder; other names do not count.
  EXPECT_EQ(DOCXFileText(Write("a.docx", {{u"word/document.xml.rels", DocumentXml(Para(TextRun("no")))},
                                          {u"word\\DOCUMENT.XML", doc},
                                          {u"other/document.xml", DocumentXml(Para(TextRun("later")))}})),
            u"main\r\n");
  // The name decides and the content does not: document XML stored as styles.xml gives no text.
  EXPECT_EQ(DOCXFileText(Write("b.docx", {{u"word/styles.xml", doc}})), u"");
  EXPECT_EQ(DOCXFileText(Write("c.docx", {{u"word/document.xml", ""}})), u"");
  // Bytes after a NUL are not read.
  EXPECT_EQ(DOCXFileText(Write("d.docx", {{u"word/document.xml",
                                           DocumentXml(Para(TextRun("kept")) + std::string(1, '\0') +
                                                       Para(TextRun("lost")))}})),
            u"kept\r\n");
  // A missing path or a folder gives empty text, while a damaged archive raises an exception.
  EXPECT_EQ(DOCXFileText(dir_.UPath("missing.docx")), u"");
  EXPECT_EQ(DOCXFileText(dir_.UPath("")), u"");  // a folder
}

TEST_F(DocxFixture, DamagedArchivesRaiseClearly) {
  const UnicodeString good = WriteDocx(Para(TextRun(std::string(5000, 'w'))));
  const std::string bytes = dir_.Read("doc.docx");

  dir_.Write("text.docx", "This is not a zip archive at all.\r\n");
  dir_.Write("truncated.docx", bytes.substr(0, bytes.size() / 2));
  std::string corrupt = bytes;
  // Damage the deflated data of the document part, leaving the directory intact.
  const size_t data = corrupt.find("word/document.xml") + 17;
  for (size_t i = data + 10; i < data + 40; ++i) corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
  dir_.Write("corrupt.docx", corrupt);
  for (const char* name : {"text.docx", "truncated.docx", "corrupt.docx"}) {
    SCOPED_TRACE(name);
    try {
      DOCXFileText(dir_.UPath(name));
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      // The message must name the file that failed, so a user can tell which document is damaged.
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}

TEST_F(DocxFixture, DocumentPartOverTheCapIsRefused) {
  // Deflates to a small archive; reading must stop at the cap, not allocate the whole part.
  std::string huge = DocumentXml(Para(TextRun("x")));
  // This appends cap + 2 - size spaces, so the part ends up exactly kMaxDocxDocumentBytes + 2
  // bytes long, just over the cap.
  huge.append(kMaxDocxDocumentBytes + 1 - huge.size() + 1, ' ');
  const UnicodeString path = Write("bomb.docx", {{u"word/document.xml", huge}});
  // Releasing the test's own copy means a reader that allocated the whole part would stand out in
  // memory use.
  huge.clear();
  huge.shrink_to_fit();
  try {
    DOCXFileText(path);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("larger than"), std::string::npos) << e.what();
  }
}

TEST(BothSlashesExtractFilename, AfterTheLastSlash) {
  EXPECT_EQ(BothSlashesExtractFilename(u"word/document.xml"), u"document.xml");
  EXPECT_EQ(BothSlashesExtractFilename(u"a\\b/c\\d.xml"), u"d.xml");
  EXPECT_EQ(BothSlashesExtractFilename(u"name"), u"name");
  // A trailing slash leaves an empty file name.
  EXPECT_EQ(BothSlashesExtractFilename(u"dir/"), u"");
}

}  // namespace
}  // namespace zv

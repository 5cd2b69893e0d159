/*
 * Writes small texts in several encodings into a scratch folder and runs zv detect and zv
 * sentences on them. detect must name each encoding in its last column and in JSON. sentences must
 * give the same numbered sentences whatever the encoding. Missing files, zip archives and a
 * missing argument must fail, with messages that name the file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/integration/run_program.h"
#include "tests/support/scratch_dir.h"

namespace zv::testing {
namespace {

class ZvFiles : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    scratch_.Write(name, bytes);
    return scratch_.Path(name);
  }
  zv::testing::ScratchDir scratch_;
  // dir_ is bound to the folder of scratch_, which is declared first, so scratch_ already exists
  // when dir_ is initialised, and the folder lives as long as the fixture.
  const std::filesystem::path& dir_ = scratch_.Folder();
};

// Works only for ASCII: each byte gets a zero byte before it (big-endian) or after it
// (little-endian), so "A" becomes 00 41 or 41 00.
std::string Utf16(const std::string& ascii, bool big_endian) {
  std::string out;
  for (char c : ascii) {
    if (big_endian) out.push_back('\0');
    out.push_back(c);
    if (!big_endian) out.push_back('\0');
  }
  return out;
}

TEST_F(ZvFiles, DetectNamesEveryEncoding) {
  const std::string text = "Il \xC3\xA9tait une fois. Une autre phrase.\r\n";
  const std::string plain = "A plain line of text here. And more words.\r\n";
  const std::string files = Write("u8.txt", text) + " " +
                            Write("u8sig.txt", "\xEF\xBB\xBF" + text) + " " +
                            Write("le.txt", Utf16(plain, false)) + " " +
                            Write("bemark.txt", "\xFE\xFF" + Utf16(plain, true)) + " " +
                            Write("ansi.txt", "Il \xE9tait une fois.\r\n") + " " +
                            Write("a.zip", std::string("PK\x03\x04", 4) + "rest");
  const ProgramResult r = RunZv("detect " + files);
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const auto row = [&](const std::string& name) {
    const size_t at = r.out.find(name);
    EXPECT_NE(at, std::string::npos) << name;
    // The row runs from the file name to the end of its line. A missing name gives an empty row
    // once the failure has been recorded.
    return at == std::string::npos ? std::string() : r.out.substr(at, r.out.find('\n', at) - at);
  };
  // The encoding is the last column, named as the reader of every other command names it.
  const auto encoding = [&](const std::string& name) {
    const std::string line = row(name);
    // Columns are parted by at least two spaces, so the last run of two spaces finds the last
    // column and keeps "UTF-8 (signature)" whole.
    const size_t gap = line.rfind("  ");
    return gap == std::string::npos ? line : line.substr(gap + 2);
  };
  EXPECT_EQ(encoding("u8.txt"), "UTF-8") << r.out;
  EXPECT_EQ(encoding("u8sig.txt"), "UTF-8 (signature)") << r.out;
  EXPECT_NE(row("u8sig.txt").find("8-bit, UTF-8"), std::string::npos) << r.out;  // quick test
  EXPECT_EQ(encoding("le.txt"), "UTF-16LE (no byte-order mark)") << r.out;
  EXPECT_EQ(encoding("bemark.txt"), "UTF-16BE") << r.out;
  EXPECT_EQ(encoding("ansi.txt"), "ANSI") << r.out;
  EXPECT_NE(row("a.zip").find("zip archive"), std::string::npos) << r.out;

  const ProgramResult j = RunZv("detect --json " + dir_.string() + "/le.txt");
  ASSERT_EQ(j.exit_code, 0) << j.out;
  EXPECT_NE(j.out.find("\"encoding\": \"UTF-16LE\""), std::string::npos) << j.out;
  // In JSON the missing mark is a separate false "signature" field, not part of the encoding name
  // as it is in the text output.
  EXPECT_NE(j.out.find("\"signature\": false"), std::string::npos) << j.out;
}

TEST_F(ZvFiles, SentencesOfATextInEachEncoding) {
  const std::string plain = "First one here. Second one! third stays with it.\r\nHeading\r\n";
  for (const std::string& file :
       {Write("a.txt", plain), Write("le.txt", "\xFF\xFE" + Utf16(plain, false)),
        Write("be.txt", Utf16(plain, true)), Write("sig.txt", "\xEF\xBB\xBF" + plain)}) {
    SCOPED_TRACE(file);
    const ProgramResult r = RunZv("sentences " + file);
    ASSERT_EQ(r.exit_code, 0) << r.out;
    // After "Second one!" the lower-case "third" does not begin a new sentence. "Heading", with no
    // end mark, still becomes sentence 3.
    EXPECT_EQ(r.out, "1\tFirst one here.\n2\tSecond one! third stays with it.\n3\tHeading\n");
  }
  // The 8-bit text is read in the code page of the language: E1 is Greek alpha in 1253.
  const std::string greek = Write("el.txt", "\xC1\xE1. \xC2\xE2.");
  ProgramResult r = RunZv("sentences --lcid 0x0408 " + greek);
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out, "1\t\xCE\x91\xCE\xB1.\n2\t\xCE\x92\xCE\xB2.\n");
  r = RunZv("sentences --separator ';' " + Write("sep.txt", "a; b ;; c"));
  // Both ";" and ";;" split the text, the empty piece between the two semicolons gives no
  // sentence, and spaces around each piece are dropped.
  EXPECT_EQ(r.out, "1\ta\n2\tb\n3\tc\n");
}

TEST_F(ZvFiles, SampleTextSplitsIntoItsSentences) {
  // The sample carries one sentence a line.
  const ProgramResult r = RunZv("sentences " + Sample("brown-plain/ca01.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out.find("1\tThe Fulton County Grand Jury said Friday"), 0u) << r.out.substr(0, 200);
}

TEST_F(ZvFiles, MissingUnreadableAndBinaryFilesFailClearly) {
  for (const char* command : {"detect", "sentences"}) {
    SCOPED_TRACE(command);
    const ProgramResult r = RunZv(std::string(command) + " /nonexistent/file.txt");
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.out.find("zv " + std::string(command) + ": /nonexistent/file.txt: No such file or directory"),
              std::string::npos) << r.out;
  }
  // A good file beside a bad one is still reported, and the exit code tells of the failure.
  const ProgramResult r = RunZv("detect " + Write("ok.txt", "fine text") + " /nonexistent/x");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.out.find("ok.txt"), std::string::npos) << r.out;
  // A zip archive gives its entries; one that is not readable is reported by name.
  const std::string zip = Write("a.zip", std::string("PK\x03\x04", 4) + "xx");
  const ProgramResult z = RunZv("sentences " + zip);
  EXPECT_NE(z.exit_code, 0);
  // The zip signature followed by two bytes is not a readable archive. The message starts with the
  // program, the command and the path.
  EXPECT_NE(z.out.find("zv sentences: " + zip + ": "), std::string::npos) << z.out;
  const ProgramResult d = RunZv("sentences " + Write("b.docx", std::string("PK\x03\x04", 4) + "xx"));
  EXPECT_NE(d.exit_code, 0);
  // The same bytes under a .docx name draw a different message from the one given for a.zip.
  EXPECT_NE(d.out.find("a zip archive, not a text"), std::string::npos) << d.out;
  // Both commands need at least one file and fail when given none.
  EXPECT_NE(RunZv("sentences").exit_code, 0);
  EXPECT_NE(RunZv("detect").exit_code, 0);
}

}  // namespace
}  // namespace zv::testing

/*
 * Builds a small corpus before each test and runs zv files, and other commands, over it. The
 * corpus has plain files, a file with a UTF-8 signature, a hidden folder, a zip written by
 * platform::WriteZipArchive, and a file with a zip signature but broken content. The tests check
 * which paths are listed and in what order, and how masks and exclusions narrow the list. An
 * archive's entries are named as the archive's path followed by the entry's path. An unreadable
 * archive is reported by name while the rest is still listed, and the exit code is then 2.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/archive.h"
#include "platform/utf16.h"
#include "tests/integration/run_program.h"
#include "tests/support/scratch_dir.h"

namespace zv::testing {
namespace {

// corpus/a.txt, corpus/sub/b.txt, corpus/sub/notes.bak, corpus/.hidden/c.txt,
// corpus/texts.zip {x/one.txt, two.txt, three.htm}, corpus/broken.zip
class ZvFilesCommand : public ::testing::Test {
 protected:
  // b.txt starts with the UTF-8 signature bytes, which the listing must report. WriteZipArchive
  // takes the archive's path in UTF-16, while the entries' contents are plain bytes.
  void SetUp() override {
    std::filesystem::create_directories(dir_.Path("corpus/sub"));
    std::filesystem::create_directories(dir_.Path("corpus/.hidden"));
    dir_.Write("corpus/a.txt", "The cat sat.\n");
    dir_.Write("corpus/sub/b.txt", "\xEF\xBB\xBFThe dog sat.\n");
    dir_.Write("corpus/sub/notes.bak", "cat\n");
    dir_.Write("corpus/.hidden/c.txt", "cat cat cat\n");
    platform::WriteZipArchive(Utf8ToUtf16(dir_.Path("corpus/texts.zip")),
                              {{u"x/one.txt", "a cat and a cat\n"}, {u"two.txt", "no pets\n"},
                               {u"three.htm", "<p>cat</p>\n"}},
                              "");
    dir_.Write("corpus/broken.zip", "PK\x03\x04 broken");
  }
  // Corpus() is the corpus folder itself; Corpus("a.txt") adds a slash and the name, the form in
  // which the commands print paths.
  std::string Corpus(const std::string& rest = "") const {
    return dir_.Path("corpus") + (rest.empty() ? "" : "/" + rest);
  }
  ScratchDir dir_;
};

bool Has(const std::string& out, const std::string& what) { return out.find(what) != std::string::npos; }

TEST_F(ZvFilesCommand, ListsFilesAndArchiveEntriesAndReportsWhatItCannotRead) {
  // A folder on the command line is walked recursively, but folders whose names start with a dot
  // are skipped. A zip inside it is opened and its entries are listed instead of the zip itself.
  const ProgramResult r = RunZv("files " + Corpus());
  EXPECT_EQ(r.exit_code, 2) << r.out;  // broken.zip
  EXPECT_TRUE(Has(r.out, "zv files: " + Corpus("broken.zip") + ": ")) << r.out;
  for (const char* name : {"texts.zip/x/one.txt", "texts.zip/two.txt", "texts.zip/three.htm", "a.txt",
                           "sub/b.txt", "sub/notes.bak"})
    EXPECT_TRUE(Has(r.out, Corpus(name) + "\n")) << name << "\n" << r.out;
  EXPECT_FALSE(Has(r.out, "c.txt")) << r.out;  // inside a hidden folder
  EXPECT_FALSE(Has(r.out, Corpus("texts.zip") + "\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "UTF-8 (signature)")) << r.out;
  // The archive's entries come before the folder's own files, sub-folders last.
  EXPECT_LT(r.out.find("texts.zip/x/one.txt"), r.out.find(Corpus("a.txt")));
  EXPECT_LT(r.out.find(Corpus("a.txt")), r.out.find(Corpus("sub/b.txt")));
}

TEST_F(ZvFilesCommand, MasksExclusionsAndTheTopFolderOnly) {
  // Names in `in` must each appear at the end of a line, and names in `out` must not appear
  // anywhere. A ';' in --mask separates patterns, and --exclude also matches a folder name,
  // dropping that folder and everything below it.
  struct Case {
    std::string args;
    std::vector<std::string> in, out;
  } cases[] = {
      {"--mask '*.txt' --exclude broken.zip", {"x/one.txt", "two.txt", "a.txt", "sub/b.txt"}, {"three.htm", "notes.bak"}},
      {"--mask '*.htm;*.bak' --exclude broken.zip", {"three.htm", "notes.bak"}, {"a.txt", "one.txt"}},
      {"--exclude sub --exclude '*.zip'", {"a.txt"}, {"b.txt", "one.txt"}},
      {"--no-recursive --mask 'a*;t*' --exclude broken.zip", {"a.txt", "two.txt", "three.htm"}, {"b.txt", "one.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ProgramResult r = RunZv("files " + c.args + " " + Corpus());
    EXPECT_EQ(r.exit_code, 0) << r.out;
    for (const std::string& n : c.in) EXPECT_TRUE(Has(r.out, n + "\n")) << n << "\n" << r.out;
    for (const std::string& n : c.out) EXPECT_FALSE(Has(r.out, n)) << n << "\n" << r.out;
  }
  // A mask that matches nothing is an empty result, not an error, so the exit code is 1.
  EXPECT_EQ(RunZv("files --mask '*.doc' --exclude broken.zip " + Corpus()).exit_code, 1);
}

TEST_F(ZvFilesCommand, NamedEntriesMissingNamesAndJson) {
  // Names may point inside an archive, and a folder within the archive lists its entries. A
  // missing entry gets its own reason, unlike a missing file.
  ProgramResult r = RunZv("files " + Corpus("texts.zip/x") + " " + Corpus("texts.zip/two.txt") + " " +
                          Corpus("missing.txt") + " " + Corpus("texts.zip/none.txt"));
  EXPECT_EQ(r.exit_code, 2) << r.out;
  EXPECT_TRUE(Has(r.out, Corpus("texts.zip/x/one.txt") + "\n")) << r.out;
  EXPECT_TRUE(Has(r.out, Corpus("texts.zip/two.txt") + "\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "zv files: " + Corpus("missing.txt") + ": No such file or directory\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "zv files: " + Corpus("texts.zip/none.txt") + ": no such entry in the archive\n")) << r.out;
  r = RunZv("files --json " + Corpus("texts.zip"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_TRUE(Has(r.out, "\"entry\": \"x/one.txt\"")) << r.out;
  EXPECT_TRUE(Has(r.out, "\"entry_number\": 2")) << r.out;
  // 16 is the byte length of "a cat and a cat\n", the content of x/one.txt.
  EXPECT_TRUE(Has(r.out, "\"size\": 16")) << r.out;
}

TEST_F(ZvFilesCommand, CommandsReadFoldersAndArchiveEntriesInPlace) {
  ProgramResult r = RunZv("concord --count cat --exclude broken.zip " + Corpus());
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_TRUE(Has(r.out, Corpus("texts.zip/x/one.txt") + "\t2\n")) << r.out;
  EXPECT_TRUE(Has(r.out, Corpus("texts.zip/three.htm") + "\t1\n")) << r.out;
  EXPECT_TRUE(Has(r.out, Corpus("a.txt") + "\t1\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "total\t5\n")) << r.out;  // one.txt 2, three.htm 1, a.txt 1, notes.bak 1
  r = RunZv("stats --top 1 " + Corpus("texts.zip/x/one.txt"));
  EXPECT_EQ(r.exit_code, 0) << r.out;
  // Either A or CAT may be the single top word, since each occurs twice in one.txt.
  EXPECT_TRUE(Has(r.out, "       2  A\n") || Has(r.out, "       2  CAT\n")) << r.out;
  // One missing name makes the exit code nonzero, yet the archive's words, such as "pets" from
  // two.txt, are still printed.
  r = RunZv("wordlist " + Corpus("texts.zip") + " " + Corpus("nothing.txt"));
  EXPECT_NE(r.exit_code, 0) << r.out;
  EXPECT_TRUE(Has(r.out, "zv wordlist: " + Corpus("nothing.txt") + ": No such file or directory")) << r.out;
  EXPECT_TRUE(Has(r.out, "pets")) << r.out;
}

}  // namespace
}  // namespace zv::testing

#include "platform/archive.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/utf16.h"
#include "tests/support/scratch_dir.h"

namespace zv::platform {
namespace {

using zv::testing::ScratchDir;

TEST(ZipArchiveTest, RoundTripsEntriesInOrderWithTheirCommentAndSizes) {
  ScratchDir dir;
  const std::string big(200000, 'x');
  WriteZipArchive(dir.UPath("a.zip"),
                  {{u"word/document.xml", "<w:t>AT&amp;T</w:t>"}, {u"big.txt", big},
                   {u"Ärger/ü.txt", "ü"}},
                  "Zentrova Batch file \xE9");
  ZipArchive zip(dir.UPath("a.zip"));
  EXPECT_EQ(zip.Comment(), "Zentrova Batch file \xE9");  // raw bytes, not re-encoded
  ASSERT_EQ(zip.Count(), 3);
  EXPECT_EQ(Utf16ToUtf8(zip.Entry(0).name), "word/document.xml");
  EXPECT_EQ(Utf16ToUtf8(zip.Entry(2).name), "Ärger/ü.txt");
  EXPECT_EQ(zip.Entry(1).size, 200000);
  EXPECT_LT(zip.Entry(1).compressed_size, 10000);
  EXPECT_EQ(zip.Entry(1).attr & faDirectory, 0);
  EXPECT_GT(zip.Entry(0).date, 40000.0);
  EXPECT_EQ(zip.Extract(0), "<w:t>AT&amp;T</w:t>");
  EXPECT_EQ(zip.Extract(1), big);
  EXPECT_THROW(zip.Extract(3), std::exception);
  EXPECT_THROW(zip.Entry(-1), std::exception);
}

TEST(ZipArchiveTest, ExtractionStopsAtTheCap) {
  ScratchDir dir;
  WriteZipArchive(dir.UPath("bomb.zip"), {{u"zeros", std::string(1 << 20, '\0')}}, "");
  ZipArchive zip(dir.UPath("bomb.zip"));
  try {
    zip.Extract(0, 4096);
    FAIL() << "no error over the cap";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("larger than 4096 bytes"), std::string::npos) << e.what();
  }
  EXPECT_EQ(zip.Extract(0, 1 << 20).size(), size_t{1} << 20);
}

TEST(ZipArchiveTest, AnArchiveWithoutEntriesKeepsItsComment) {
  ScratchDir dir;
  WriteZipArchive(dir.UPath("empty.zip"), {}, "just a comment");
  ZipArchive zip(dir.UPath("empty.zip"));
  EXPECT_EQ(zip.Count(), 0);
  EXPECT_EQ(zip.Comment(), "just a comment");
}

TEST(ZipArchiveTest, DamagedOrForeignFilesRaiseAClearError) {
  ScratchDir dir;
  std::string noise(5000, '\0');
  uint32_t seed = 12345;
  for (char& c : noise) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 24);
  WriteZipArchive(dir.UPath("good.zip"), {{u"a.txt", noise}}, "c");
  const std::string good = dir.Read("good.zip");
  dir.Write("text.zip", "this is plain text, not an archive\n");
  dir.Write("truncated.zip", good.substr(0, good.size() / 2));
  dir.Write("empty.zip", "");
  // A damaged entry body: the directory is intact, the compressed data is not.
  std::string corrupt = good;
  for (size_t i = 200; i < 240; ++i) corrupt[i] = static_cast<char>(~corrupt[i]);
  dir.Write("corrupt.zip", corrupt);
  for (const char* name : {"text.zip", "truncated.zip", "empty.zip", "missing.zip", ""}) {
    SCOPED_TRACE(name);
    try {
      ZipArchive zip(dir.UPath(name));
      FAIL() << "opened";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find("Cannot open archive"), std::string::npos) << e.what();
    }
  }
  ZipArchive zip(dir.UPath("corrupt.zip"));
  EXPECT_THROW(zip.Extract(0), std::exception);
}

}  // namespace
}  // namespace zv::platform

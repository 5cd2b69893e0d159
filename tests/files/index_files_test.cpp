/*
 * Tests TryToBackupIndexFiles and TryToDeleteIndexFiles, which act on a family of index files that
 * share a base name and carry the seven extensions in kMembers. The fixture creates corpus.d and
 * sets current_tool_var and the log file to a run.log in the scratch folder, then restores both in
 * TearDown. LogLines decodes that log so each test can compare the exact "Trying to ..." lines
 * that were written. The tests cover backing up to _bak copies, deleting a whole family, skipping
 * missing members, folders, FIFOs and links, and keeping the old backup when a copy fails.
 */
#include "runtime/files/index_files.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/utf16.h"
#include "runtime/core/logging.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/special_files.h"

namespace zv {
namespace {

using zv::testing::ScratchDir;

// The test with one missing member expects members to be handled and logged in this order.
const char* const kMembers[] = {".markup",     ".types",         ".tokens", ".base_pairs",
                                ".base_index", ".base_index_bv", ".stats"};

class IndexFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkdir(dir_.Path("corpus.d").c_str(), 0777), 0);
    saved_tool_ = current_tool_var;
    current_tool_var = tt_Zentrova;
    SetLogFilename(dir_.UPath("run.log"));
    keeping_log = true;
  }
  void TearDown() override {
    keeping_log = false;
    SetLogFilename(u"");
    current_tool_var = saved_tool_;
  }
  // The log's lines without their line ends; the prefix "(ZV7): " checked and dropped.
  std::vector<std::string> LogLines() {
    const std::string bytes = dir_.Read("run.log");
    std::u16string text;
    // The log is decoded as two-byte characters with the low byte first, after skipping its first
    // two bytes.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                    static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    std::vector<std::string> lines;
    size_t start = 0;
    // Splits on CR LF. Text after the last CR LF is left out.
    for (size_t end; (end = text.find(u"\r\n", start)) != std::u16string::npos; start = end + 2) {
      const std::string line = Utf16ToUtf8(text.substr(start, end - start));
      EXPECT_EQ(line.rfind("(ZV7): ", 0), 0u) << line;
      // The prefix "(ZV7): " is 7 characters long.
      lines.push_back(line.substr(7));
    }
    return lines;
  }
  // The names in corpus.d, sorted.
  std::vector<std::string> Folder() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.Path("corpus.d"))) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Base() const { return dir_.Path("corpus.d/novels"); }

  ScratchDir dir_;
  tool_type saved_tool_ = tt_Zentrova;
};

TEST_F(IndexFilesTest, WholeFamilyBackedUpThenDeleted) {
  for (const char* ext : kMembers) dir_.Write("corpus.d/novels" + std::string(ext), ext);
  // The log repeats the name as it was passed. The family's files are found from the base without
  // its extension, so ".tokens" and ".anything" both reach all seven files.
  TryToBackupIndexFiles(Utf8ToUtf16(Base() + ".tokens"));
  std::vector<std::string> expected = {"Trying to backup index files for " + Base() + ".tokens"};
  for (const char* ext : kMembers) {
    EXPECT_EQ(dir_.Read("corpus.d/novels" + std::string(ext) + "_bak"), ext);
    expected.push_back("Trying to copy " + Base() + ext + " to " + Base() + ext + "_bak");
  }
  EXPECT_EQ(LogLines(), expected);

  TryToDeleteIndexFiles(Utf8ToUtf16(Base() + ".anything"));
  for (const char* ext : kMembers) {
    expected.push_back("Trying to delete " + Base() + ext);
    // The member itself is gone, while its _bak copy is left as it was.
    EXPECT_FALSE(::access((Base() + ext).c_str(), F_OK) == 0) << ext;
    EXPECT_EQ(dir_.Read("corpus.d/novels" + std::string(ext) + "_bak"), ext);
  }
  EXPECT_EQ(LogLines(), expected);
}

TEST_F(IndexFilesTest, OnlyExistingMembersInTableOrder) {
  dir_.Write("corpus.d/novels.stats", "s1");
  dir_.Write("corpus.d/novels.types", "t1");
  // Only the members that exist are copied and logged, and .types comes before .stats as in
  // kMembers.
  TryToBackupIndexFiles(Utf8ToUtf16(Base()));
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            "Trying to backup index files for " + Base(),
                            "Trying to copy " + Base() + ".types to " + Base() + ".types_bak",
                            "Trying to copy " + Base() + ".stats to " + Base() + ".stats_bak"}));
  dir_.Write("corpus.d/novels.types", "t2");
  // A second backup overwrites the existing _bak copy.
  TryToBackupIndexFiles(Utf8ToUtf16(Base()));
  EXPECT_EQ(dir_.Read("corpus.d/novels.types_bak"), "t2");
  EXPECT_EQ(dir_.Read("corpus.d/novels.stats_bak"), "s1");

  keeping_log = false;
  TryToDeleteIndexFiles(Utf8ToUtf16(Base()));
  // The 6 lines are the 3 from each of the two backups.
  EXPECT_EQ(LogLines().size(), 6u);  // nothing logged while the log is off
  // Deletion removed both members and left only the backups.
  EXPECT_EQ(Folder(), (std::vector<std::string>{"novels.stats_bak", "novels.types_bak"}));
}

TEST_F(IndexFilesTest, FoldersFifosLinksAndNamesWithoutAFile) {
  ASSERT_EQ(::mkdir((Base() + ".markup").c_str(), 0777), 0);
  ASSERT_TRUE(zv::testing::MakeFifo(Base() + ".tokens"));
  dir_.Write("elsewhere.dat", "kept");
  ASSERT_EQ(::symlink(dir_.Path("elsewhere.dat").c_str(), (Base() + ".types").c_str()), 0);
  dir_.Write("corpus.d/.stats", "not of this family");

  // A name that names no file changes nothing.
  TryToBackupIndexFiles(Utf8ToUtf16(dir_.Path("corpus.d/")));
  TryToDeleteIndexFiles(Utf8ToUtf16(dir_.Path("corpus.d/")));
  EXPECT_EQ(dir_.Read("corpus.d/.stats"), "not of this family");

  TryToBackupIndexFiles(Utf8ToUtf16(Base()));
  // The copy follows the link, so the backup holds the target's contents.
  EXPECT_EQ(dir_.Read("corpus.d/novels.types_bak"), "kept");
  // Neither the folder nor the FIFO gets a backup.
  EXPECT_FALSE(::access((Base() + ".markup_bak").c_str(), F_OK) == 0);
  EXPECT_FALSE(::access((Base() + ".tokens_bak").c_str(), F_OK) == 0);

  TryToDeleteIndexFiles(Utf8ToUtf16(Base()));
  // Deletion removes the link itself, and the file it points to is left.
  EXPECT_FALSE(zv::testing::IsSymlink(Base() + ".types"));
  EXPECT_EQ(dir_.Read("elsewhere.dat"), "kept");
  EXPECT_TRUE(zv::testing::IsFifo(Base() + ".tokens"));
  struct stat st;
  EXPECT_TRUE(::stat((Base() + ".markup").c_str(), &st) == 0 && S_ISDIR(st.st_mode));
  const std::vector<std::string> lines = LogLines();
  ASSERT_FALSE(lines.empty());
  // .tokens comes after .types in kMembers, yet the FIFO's deletion produced no log line.
  EXPECT_EQ(lines.back(), "Trying to delete " + Base() + ".types");
}

// A copy that fails part-way leaves the backup from before.
TEST_F(IndexFilesTest, FailedCopyKeepsTheOldBackup) {
  // 64 KiB, well over the file-size limit set below.
  dir_.Write("corpus.d/novels.types", std::string(1 << 16, 'n'));
  dir_.Write("corpus.d/novels.types_bak", "old backup");
  const std::string base = Base();
  keeping_log = false;
  const auto outcome = zv::testing::RunWithin(10, [&] {
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of ending the
    // process. The backup must then return normally.
    struct rlimit limit = {4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    TryToBackupIndexFiles(Utf8ToUtf16(base));
  });
  EXPECT_EQ(outcome, zv::testing::Outcome::kReturned);
  // The failed copy leaves the old backup untouched.
  EXPECT_EQ(dir_.Read("corpus.d/novels.types_bak"), "old backup");
  // No temporary file is left behind either.
  EXPECT_EQ(Folder(), (std::vector<std::string>{"novels.types", "novels.types_bak"}));
}

}  // namespace
}  // namespace zv

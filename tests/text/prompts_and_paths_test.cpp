/*
 * Tests the prompt and path helpers against a scratch folder and a recorder that answers message
 * boxes. PromptTest installs a message-box hook bound to its Recorder, which stores each box's
 * text, caption and flags and returns a fixed answer. TearDown clears the hook, the yield
 * procedure and the global batch file number so that no state reaches later tests. The prompt
 * tests check when a question is asked, its wording, and what happens to files and backups for
 * each answer or with no hook at all. Later tests cover unique file naming with a global counter,
 * path normalisation, folder listing, drive queries and error text.
 */
#include "runtime/text/prompts_and_paths.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"
#include "platform/utf16.h"
#include "runtime/definitions/yield_and_wait.h"

namespace zv {
namespace {

using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

// Stands in for the user: records every box and gives a fixed answer.
struct Recorder {
  struct Box {
    UnicodeString text, caption;
    uint32_t flags;
  };
  // One entry per box shown, in the order shown.
  std::vector<Box> boxes;
  int32_t answer = IDYES;
  // Returns the same answer to every box, so the test inspects boxes afterwards.
  int32_t OnBox(const char16_t* text, const char16_t* caption, uint32_t flags) {
    boxes.push_back({text, caption, flags});
    return answer;
  }
};

// Counts the library's calls of the host's message pump.
struct Pump {
  int calls = 0;
  void Run() { ++calls; }
};

class PromptTest : public ::testing::Test {
 protected:
  // The hook and the yield procedure are global and point into this fixture, and ForcedToBeNewFile
  // keeps counting from the batch number, so all three must be reset after each test.
  void TearDown() override {
    SetRuntimeMessageBoxHook({});
    AYieldProcessProc = TYieldProcessProc{};
    SetBatchFileStartNumberTo(0);
  }
  void Answer(int32_t answer) {
    user.answer = answer;
    // Binding to the fixture's Recorder lets a test change the reply just by calling Answer again
    // before the next prompt.
    SetRuntimeMessageBoxHook(BindMember<&Recorder::OnBox>(&user));
  }
  std::string Content(const std::string& name) { return dir.Read(name); }

  testing::ScratchDir dir;
  Recorder user;
};

TEST_F(PromptTest, OKToOverwriteAsksOnlyForAnExistingFile) {
  Answer(IDNO);
  // A file that does not exist is accepted without a box, even though the prepared answer is No.
  EXPECT_TRUE(OKToOverwrite(dir.UPath("new.txt")));
  EXPECT_TRUE(user.boxes.empty());

  dir.Write("old.txt", "kept");
  EXPECT_FALSE(OKToOverwrite(dir.UPath("old.txt")));
  ASSERT_EQ(user.boxes.size(), 1u);
  EXPECT_EQ(user.boxes[0].text, u"Overwrite " + dir.UPath("old.txt") + u"?");
  EXPECT_EQ(user.boxes[0].caption, u"Confirmation");
  // Only the button bits are compared, so other flag bits such as an icon are not pinned.
  EXPECT_EQ(user.boxes[0].flags & platform::MB_TYPEMASK, platform::MB_YESNO);

  Answer(IDYES);
  EXPECT_TRUE(OKToOverwrite(dir.UPath("old.txt")));
}

TEST_F(PromptTest, WithoutAHookNothingIsOverwritten) {
  dir.Write("old.txt", "kept");
  // With no hook, an existing file is refused as if the user answered No, and the disk-space
  // question is refused too.
  EXPECT_FALSE(OKToOverwrite(dir.UPath("old.txt")));
  EXPECT_FALSE(OKToOverwriteWithBackup(dir.UPath("old.txt")));
  EXPECT_FALSE(ProceedIfLittleDiskSpace(dir.UPath("old.txt"), INT64_MAX));
  EXPECT_EQ(dir.List(), std::vector<std::string>{"old.txt"}) << "no backup was made";
  // A file that does not exist needs no answer.
  EXPECT_TRUE(OKToOverwrite(dir.UPath("new.txt")));
  EXPECT_TRUE(OKToOverwriteWithBackup(dir.UPath("new.txt")));
}

TEST_F(PromptTest, OverwriteWithBackupCopiesToBakFirst) {
  dir.Write("list.txt", "current");
  dir.Write("list.bak", "older backup");
  Answer(IDYES);
  EXPECT_TRUE(OKToOverwriteWithBackup(dir.UPath("list.txt")));
  ASSERT_EQ(user.boxes.size(), 1u);
  EXPECT_EQ(user.boxes[0].text, u"Overwrite " + dir.UPath("list.txt") + u" (with backup)?");
  // Yes copies the current file over any existing .bak before returning true, and leaves the
  // original in place for the caller.
  EXPECT_EQ(Content("list.bak"), "current") << "the older backup is replaced";
  EXPECT_EQ(Content("list.txt"), "current");

  // A name without an extension gets one; a "." in a folder name is no extension.
  std::filesystem::create_directory(dir.Path("v1.0"));
  dir.Write("v1.0/notes", "n");
  EXPECT_TRUE(OKToOverwriteWithBackup(dir.UPath("v1.0/notes")));
  EXPECT_EQ(Content("v1.0/notes.bak"), "n");
}

TEST_F(PromptTest, OverwriteWithBackupRefusesWhenTheBackupCannotBeWritten) {
  dir.Write("list.txt", "current");
  // A folder where the backup should go makes the copy fail.
  std::filesystem::create_directory(dir.Path("list.bak"));
  Answer(IDYES);
  // A failed copy makes the answer false even after Yes, and the question was still asked exactly
  // once.
  EXPECT_FALSE(OKToOverwriteWithBackup(dir.UPath("list.txt")));
  EXPECT_EQ(user.boxes.size(), 1u);

  Answer(IDNO);
  dir.Write("other.txt", "x");
  EXPECT_FALSE(OKToOverwriteWithBackup(dir.UPath("other.txt")));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("other.bak"))) << "No makes no backup";
}

TEST_F(PromptTest, LittleDiskSpace) {
  Answer(IDOK);
  // UPath with an empty name gives the scratch folder itself. One byte always fits, so no box
  // appears, and an empty path returns false without asking.
  EXPECT_TRUE(ProceedIfLittleDiskSpace(dir.UPath(""), 1));
  EXPECT_TRUE(user.boxes.empty()) << "one byte fits";
  EXPECT_FALSE(ProceedIfLittleDiskSpace(u"", 1)) << "an empty path";

  // Asking for more than any disk holds: the question shows whole mebibytes and the path.
  EXPECT_TRUE(ProceedIfLittleDiskSpace(dir.UPath("out/results.txt"), INT64_MAX));
  ASSERT_EQ(user.boxes.size(), 1u);
  const UnicodeString& text = user.boxes[0].text;
  EXPECT_EQ(text.substr(0, 5), u"Only ");
  const size_t mb = text.find(u"Mb space left on ");
  ASSERT_NE(mb, UnicodeString::npos);
  // Only digits lie between "Only " and the unit, so the free space is written as a bare whole
  // number without grouping.
  for (size_t i = 5; i < mb; ++i) EXPECT_TRUE(text[i] >= u'0' && text[i] <= u'9');
  EXPECT_EQ(text.substr(mb), u"Mb space left on " + dir.UPath("out/results.txt") +
                                 u" -- Proceed?");
  EXPECT_EQ(user.boxes[0].caption, u"Confirmation");
  EXPECT_EQ(user.boxes[0].flags,
            platform::MB_OKCANCEL | platform::MB_ICONQUESTION);

  Answer(IDCANCEL);
  // Cancel refuses to go on.
  EXPECT_FALSE(ProceedIfLittleDiskSpace(dir.UPath(""), INT64_MAX));
}

TEST_F(PromptTest, ForcedToBeNewFileCountsOnAcrossCalls) {
  Pump pump;
  // Counting the pump's calls shows how often the name search yields to the host.
  AYieldProcessProc = BindMember<&Pump::Run>(&pump);
  SetBatchFileStartNumberTo(-3);
  // A negative start is stored as 0.
  EXPECT_EQ(GetBatchFileStartNumber(), 0);

  UnicodeString name = dir.UPath("fresh.txt");
  // A name that does not exist is kept, and the counter stays untouched.
  EXPECT_TRUE(ForcedToBeNewFile(name));
  EXPECT_EQ(name, dir.UPath("fresh.txt"));
  EXPECT_EQ(GetBatchFileStartNumber(), 0);

  dir.Write("out.txt", "");
  dir.Write("out_001.txt", "");
  name = dir.UPath("out.txt");
  EXPECT_TRUE(ForcedToBeNewFile(name));
  // out.txt and out_001.txt both exist, and the result appends _002 to out_001. The suffix
  // therefore goes on the last name tried, the counter ends at 2, and the pump ran once per step.
  EXPECT_EQ(name, dir.UPath("out_001_002.txt"));
  EXPECT_EQ(GetBatchFileStartNumber(), 2);
  EXPECT_EQ(pump.calls, 2);

  // The number is global: the next name goes on from it.
  name = dir.UPath("out.txt");
  ForcedToBeNewFile(name);
  // From 2 the counter moves to 3, and out_003 does not exist, so it is taken.
  EXPECT_EQ(name, dir.UPath("out_003.txt"));

  SetBatchFileStartNumberTo(1233);
  name = dir.UPath("out.txt");
  ForcedToBeNewFile(name);
  // Numbers have at least three digits but are never cut, so 1233 moves on to out_1234.
  EXPECT_EQ(name, dir.UPath("out_1234.txt"));

  SetBatchFileStartNumberTo(INT32_MAX);
  name = dir.UPath("out.txt");
  ForcedToBeNewFile(name);
  EXPECT_EQ(name, dir.UPath("out_001_002.txt")) << "past the largest number counting restarts";
  EXPECT_EQ(GetBatchFileStartNumber(), 2);
}

TEST_F(PromptTest, ForcedToBeNewFileWithoutAnExtension) {
  std::filesystem::create_directory(dir.Path("v2.1"));
  dir.Write("v2.1/report.", "");
  UnicodeString name = dir.UPath("v2.1/report");
  ForcedToBeNewFile(name);
  // The "." goes after the file name, never into the folder's name.
  EXPECT_EQ(name, dir.UPath("v2.1/report_001."));

  dir.Write(".hidden", "");
  name = dir.UPath(".hidden");
  ForcedToBeNewFile(name);
  // ".hidden" counts as an empty name with an extension, so the number goes before the dot, and
  // the counter goes on to 2 from the call before.
  EXPECT_EQ(name, dir.UPath("_002.hidden"));
}

// ---- Paths, folders and drives ------------------------------------------------------------

TEST(Paths, NormalisedPath) {
  EXPECT_EQ(NormalisedPath(u"/"), u"/");
  EXPECT_EQ(NormalisedPath(u"ab/"), u"ab/") << "three characters or fewer stay";
  // Longer paths are made absolute, resolve "..", and lose a trailing separator. A relative path
  // is resolved against the current folder.
  EXPECT_EQ(NormalisedPath(u"/tmp/x/../y/"), u"/tmp/y");
  const UnicodeString relative = NormalisedPath(u"some/folder/");
  EXPECT_EQ(relative.front(), u'/');
  EXPECT_EQ(relative.substr(relative.size() - 12), u"/some/folder");

  // Filling the buffer with '#' shows how far NormalisedPathW writes. Index 260 reads 0 even after
  // a short path, so the unused part up to there is zero-filled.
  std::vector<char16_t> out(262, u'#');
  NormalisedPathW(u"/tmp/a/./b", out.data());
  EXPECT_EQ(UnicodeString(out.data()), u"/tmp/a/b");
  EXPECT_EQ(out[260], 0);
  EXPECT_EQ(out[261], u'#') << "the buffer holds 261 units";

  const UnicodeString deep = u"/" + UnicodeString(300, u'd');
  NormalisedPathW(deep, out.data());
  // A 301-character path keeps its first 260 units, with the terminator at index 260.
  EXPECT_EQ(UnicodeString(out.data()), deep.substr(0, 260));
  EXPECT_EQ(out[261], u'#');
}

TEST(Folders, ListOfSubFoldersDepthFirstSkippingHidden) {
  testing::ScratchDir dir;
  // Folders whose names start with a dot are skipped with everything below them, which leaves the
  // root, a, a/a1, a/a1/deep and b: five entries.
  for (const char* folder : {"a", "a/a1", "a/a1/deep", "b", ".git", ".git/objects", "a/.cache"})
    std::filesystem::create_directory(dir.Path(folder));
  dir.Write("a/file.txt", "");

  const UnicodeString root = Utf8ToUtf16(dir.dir());
  // Without recursion, the list holds only the root itself.
  std::unique_ptr<platform::TStringList> flat(ListOfSubFolders(root, false));
  ASSERT_EQ(flat->Count(), 1);
  EXPECT_EQ(flat->Get(0), root);

  std::unique_ptr<platform::TStringList> all(ListOfSubFolders(root, true));
  std::vector<UnicodeString> got;
  for (int i = 0; i < all->Count(); ++i) got.push_back(all->Get(i));
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0], root);
  // Each folder comes directly before the folders below it.
  const auto at = [&](const std::string& name) {
    return std::find(got.begin(), got.end(), dir.UPath(name)) - got.begin();
  };
  EXPECT_LT(at("a"), 5);
  EXPECT_LT(at("b"), 5);
  EXPECT_EQ(at("a/a1"), at("a") + 1);
  EXPECT_EQ(at("a/a1/deep"), at("a") + 2);

  // A link back to the root is not walked into.
  std::filesystem::create_directory_symlink(dir.dir(), dir.Path("a/a1/back"));
  std::unique_ptr<platform::TStringList> linked(ListOfSubFolders(root, true));
  // The link back to the root is not followed, so the count stays at five.
  EXPECT_EQ(linked->Count(), 5);

  EXPECT_TRUE(sIsADirectory(root));
  // A file and a missing path are both reported as not being directories.
  EXPECT_FALSE(sIsADirectory(dir.UPath("a/file.txt")));
  EXPECT_FALSE(sIsADirectory(dir.UPath("missing")));
}

TEST(Drives, NoDriveLettersExist) {
  for (char letter : {'a', 'C', 'z'}) {
    // No letter is a valid drive, the drive bit mask is zero, and even the root is not a fixed
    // drive.
    EXPECT_FALSE(ValidDrive(letter));
    EXPECT_FALSE(ValidDriveW(static_cast<char16_t>(letter)));
  }
  EXPECT_EQ(DriveBits, 0u);
  EXPECT_FALSE(Fixed_Drive(u"/"));
}

TEST(Errors, LastErrorString) {
  // errno is set first so that the text describes a real error. It must be non-empty and at most
  // 255 characters.
  errno = ENOENT;
  const UnicodeString text = GetLastErrorString();
  EXPECT_FALSE(text.empty());
  EXPECT_LE(text.size(), 255u);
}

}  // namespace
}  // namespace zv

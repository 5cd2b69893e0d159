/*
 * Tests DeleteAllFilesOn and OKToDeleteFile, which delete or move files only after asking in a
 * message box. Boxes installs the runtime message-box hook for as long as it exists. It records
 * every box shown and returns a fixed answer, running on_question first if it is set, so a test
 * can change the disk between the question and the deletion. The tests cover folders and patterns
 * that are refused, the wording and count in the question, a confirmed deletion over a tree with
 * links, a FIFO and hidden names, path patterns, a failing deletion, moves and single files.
 */
#include "runtime/files/guarded_deletion.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/exception.h"
#include "platform/message_box.h"
#include "platform/utf16.h"
#include "runtime/definitions/yield_and_wait.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/special_files.h"

namespace zv {
namespace {

using zv::testing::ScratchDir;

// One message box as it was shown: its text, its caption and its style flags.
struct Box {
  std::u16string text, caption;
  uint32_t flags;
};

// Answers every message box with `answer` (after running `on_question`, if set) and keeps
// what was shown.
class Boxes {
 public:
  // The hook is set here and cleared in the destructor, so each Boxes object answers only the
  // calls made while it is in scope.
  explicit Boxes(int32_t answer) : answer_(answer) {
    SetRuntimeMessageBoxHook(platform::TMessageBoxHook{&Boxes::Show, this});
  }
  ~Boxes() { SetRuntimeMessageBoxHook({}); }
  std::vector<Box> shown;
  std::function<void()> on_question;

 private:
  // The hook is a plain function plus a context pointer, and this function turns the context
  // pointer back into the Boxes object.
  static int32_t Show(void* ctx, const char16_t* text, const char16_t* caption, uint32_t flags) {
    auto* self = static_cast<Boxes*>(ctx);
    self->shown.push_back(Box{text, caption, flags});
    if (self->on_question) self->on_question();
    return self->answer_;
  }
  int32_t answer_;
};

bool Exists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a link counts as existing even when its target has gone.
  return ::lstat(path.c_str(), &st) == 0;
}

void MakeFolders(const ScratchDir& dir, std::initializer_list<const char*> folders) {
  // A failing ASSERT here returns only from this helper, not from the test that called it.
  for (const char* f : folders) ASSERT_EQ(::mkdir(dir.Path(f).c_str(), 0777), 0) << f;
}

TEST(GuardedDeletion, RefusedFoldersAndPatterns) {
  ScratchDir dir;
  MakeFolders(dir, {"top", "top/sub"});
  dir.Write("top/a.txt", "a");
  dir.Write("top/sub/b.txt", "b");
  // root_link leads to "/", for the row that must be refused through a link.
  ASSERT_EQ(::symlink("/", dir.Path("root_link").c_str()), 0);
  const UnicodeString top = dir.UPath("top");
  struct Case {
    UnicodeString folder, ext, root;
  };
  const Case cases[] = {
      {u"", u"txt", u""},
      {u"/", u"txt", u"/"},
      {u"/ab", u"txt", u"/"},
      {u"ab/", u"txt", u"ab/"},
      {u"//////", u"txt", u"/"},
      {dir.UPath("root_link"), u"txt", u"/"},
      {dir.UPath("root_link/"), u"txt", u"/"},
      {top + u"/sub/..", u"txt", u"/"},
      {top, u"/../top/*.txt", u"/"},
      {top + u"/sub", u"./../*.txt", u"/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.folder) + " " + Utf16ToUtf8(c.ext));
    Boxes boxes(platform::IDCANCEL);  // a guard that let it through would still delete nothing
    // Every row is refused before anything is counted: 0 files are affected and only the warning
    // is shown.
    EXPECT_EQ(DeleteAllFilesOn(c.folder, c.ext, u"", false, false, true), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The warning names the folder as it resolves: links to "/", repeated slashes, ".." parts in
    // the folder, and kinds that climb with "..", all come out as "/".
    EXPECT_EQ(boxes.shown[0].text, u"Won't delete all files on " + c.root);
    EXPECT_EQ(boxes.shown[0].caption, u"No Way!");
    EXPECT_EQ(boxes.shown[0].flags, platform::MB_OK | platform::MB_ICONWARNING);
  }
  // No row removed anything.
  EXPECT_TRUE(Exists(dir.Path("top/a.txt")));
  EXPECT_TRUE(Exists(dir.Path("top/sub/b.txt")));
}

TEST(GuardedDeletion, QuestionNamesTheKindAndCancelKeepsAll) {
  ScratchDir dir;
  MakeFolders(dir, {"top", "top/empty"});
  dir.Write("top/a.txt", "a");
  dir.Write("top/b.TXT", "b");
  dir.Write("top/c.doc", "c");
  const UnicodeString top = dir.UPath("top");
  for (const char16_t* ext : {u".txt", u"txt"}) {
    Boxes boxes(platform::IDCANCEL);
    // A kind with or without a leading dot means the same. b.TXT is counted, so case is ignored,
    // and the count of 2 appears in the question.
    EXPECT_EQ(DeleteAllFilesOn(top, ext), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              u"File(s) already found there.\rDelete all 2 .txt files in " + top + u"?");
    EXPECT_EQ(boxes.shown[0].caption, u"Sure?");
    EXPECT_EQ(boxes.shown[0].flags, platform::MB_OKCANCEL | platform::MB_ICONQUESTION);
  }
  {
    Boxes boxes(platform::IDCANCEL);
    EXPECT_EQ(DeleteAllFilesOn(top, u"doc"), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // A count of one changes the wording to "the one".
    EXPECT_EQ(boxes.shown[0].text,
              u"File(s) already found there.\rDelete the one .doc file in " + top + u"?");
  }
  {
    // Nothing of the kind: no question, and no folder removed.
    Boxes boxes(platform::IDOK);
    EXPECT_EQ(DeleteAllFilesOn(top, u"rtf"), 0);
    EXPECT_TRUE(boxes.shown.empty());
  }
  // Without a hook the question answers Cancel.
  EXPECT_EQ(DeleteAllFilesOn(top, u"txt"), 0);
  // Cancel removed nothing, not even the empty folder, so the scratch folder still holds only top.
  EXPECT_EQ(dir.List().size(), 1u);
  for (const char* f : {"top/a.txt", "top/b.TXT", "top/c.doc", "top/empty"}) {
    EXPECT_TRUE(Exists(dir.Path(f))) << f;
  }
}

TEST(GuardedDeletion, ConfirmedDeletionOfATree) {
  ScratchDir dir;
  MakeFolders(dir, {"top", "top/s1", "top/s1/s2", "top/s3", "top/s4", "top/.dot", "outside"});
  for (const char* f : {"top/a.txt", "top/s1/b.txt", "top/s1/s2/c.txt", "top/s3/d.txt",
                        "top/s3/.hidden", "top/.x.txt", "top/.dot/e.txt", "top/keep.doc",
                        "outside/f.txt", "outside/g.txt"}) {
    dir.Write(f, f);
  }
  // The FIFO carries a .txt name, but it is not a regular file.
  ASSERT_TRUE(zv::testing::MakeFifo(dir.Path("top/s4/pipe.txt")));
  ASSERT_EQ(::symlink(dir.Path("outside").c_str(), dir.Path("top/link").c_str()), 0);
  ASSERT_EQ(::symlink(dir.Path("outside/g.txt").c_str(), dir.Path("top/lg.txt").c_str()), 0);

  Boxes boxes(platform::IDOK);
  // The 5 files are a.txt, s1/b.txt, s1/s2/c.txt, s3/d.txt and the link lg.txt. The trailing slash
  // on the folder is accepted.
  EXPECT_EQ(DeleteAllFilesOn(dir.UPath("top/"), u"txt"), 5);
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The link lg.txt goes, but not its target. s1 is removed once it has been emptied.
  for (const char* gone : {"top/a.txt", "top/s1", "top/s3/d.txt", "top/lg.txt"}) {
    EXPECT_FALSE(Exists(dir.Path(gone))) << gone;
  }
  // Hidden names, other kinds, a FIFO, folders behind a link or a dot and the files they
  // hold are left, and so are the folders that still hold something.
  for (const char* kept : {"top/s3/.hidden", "top/.x.txt", "top/.dot/e.txt", "top/keep.doc",
                           "top/s4/pipe.txt", "top/link", "outside/f.txt", "outside/g.txt"}) {
    EXPECT_TRUE(Exists(dir.Path(kept))) << kept;
  }
}

// A kind that begins with "/" is a path pattern below each folder of the walk.
TEST(GuardedDeletion, PathPatternBelowEachFolder) {
  ScratchDir dir;
  MakeFolders(dir, {"top", "top/in", "top/s", "top/s/in"});
  dir.Write("top/c.txt", "c");
  dir.Write("top/in/a.txt", "a");
  dir.Write("top/s/in/b.txt", "b");
  dir.Write("top/s/in/b.doc", "d");
  Boxes boxes(platform::IDOK);
  // Only *.txt files inside a folder named "in" below the walk count, which gives 2. top/c.txt
  // does not match the pattern, and b.doc is of another kind.
  EXPECT_EQ(DeleteAllFilesOn(dir.UPath("top"), u"/in/*.txt", u"", false, true, false), 2);
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The question shows the pattern with a "." in front.
  EXPECT_EQ(boxes.shown[0].text, u"File(s) already found there.\rDelete all 2 ./in/*.txt files in " +
                                      dir.UPath("top") + u"?");
  EXPECT_FALSE(Exists(dir.Path("top/in/a.txt")));
  EXPECT_FALSE(Exists(dir.Path("top/s/in/b.txt")));
  EXPECT_TRUE(Exists(dir.Path("top/c.txt")));
  EXPECT_TRUE(Exists(dir.Path("top/s/in/b.doc")));
}

TEST(GuardedDeletion, FailedDeletionRaises) {
  ScratchDir dir;
  MakeFolders(dir, {"top"});
  dir.Write("top/a.txt", "a");
  dir.Write("top/b.txt", "b");
  Boxes boxes(platform::IDOK);
  // The file goes away between the question and the deletion.
  const std::string victim = dir.Path("top/b.txt");
  // Runs while the question is showing, so b.txt has already been counted when it disappears.
  boxes.on_question = [&] { ::unlink(victim.c_str()); };
  try {
    DeleteAllFilesOn(dir.UPath("top"), u"txt", u"", false, false, false);
    ADD_FAILURE() << "no exception";
  } catch (const zv::Exception& e) {
    // The exception gives the quoted path followed by the system's reason.
    EXPECT_EQ(std::string(e.what()),
              "Cannot delete file \"" + victim + "\". No such file or directory");
  }
}

TEST(GuardedDeletion, MovesNeverLoseAFile) {
  ScratchDir dir;
  MakeFolders(dir, {"top", "top/s1", "dest"});
  dir.Write("top/x.txt", "top x");
  dir.Write("top/s1/x.txt", "s1 x");
  dir.Write("top/s1/y.txt", "s1 y");
  dir.Write("dest/y.txt", "old y");
  Boxes boxes(platform::IDOK);
  // The test expects top's own files to be handled before s1's. top/x.txt moves first, so s1/x.txt
  // finds its name already taken and stays. dest/y.txt existed before the run and is replaced by
  // s1's y.txt.
  EXPECT_EQ(DeleteAllFilesOn(dir.UPath("top"), u"txt", dir.UPath("dest"), true, true, true), 2);
  EXPECT_EQ(dir.Read("dest/x.txt"), "top x");
  EXPECT_EQ(dir.Read("top/s1/x.txt"), "s1 x");  // the second of one name stays
  EXPECT_EQ(dir.Read("dest/y.txt"), "s1 y");    // a file there before is replaced
  EXPECT_FALSE(Exists(dir.Path("top/x.txt")));
  EXPECT_FALSE(Exists(dir.Path("top/s1/y.txt")));
  // s1 stays because it still holds x.txt.
  EXPECT_TRUE(Exists(dir.Path("top/s1")));

  // Into the folder itself, or where another source sits: every file stays.
  dir.Write("top/s1/a.txt", "s1 a");
  dir.Write("top/a.txt", "top a");
  // The destination lies inside the walked tree, so nothing is moved and the count is 0.
  EXPECT_EQ(DeleteAllFilesOn(dir.UPath("top"), u"txt", dir.UPath("top/s1"), true, true, true), 0);
  EXPECT_EQ(dir.Read("top/s1/a.txt"), "s1 a");
  EXPECT_EQ(dir.Read("top/a.txt"), "top a");
  EXPECT_EQ(dir.Read("top/s1/x.txt"), "s1 x");
  // A move without a destination moves nothing.
  EXPECT_EQ(DeleteAllFilesOn(dir.UPath("top"), u"txt", u"", true, true, true), 0);
  EXPECT_EQ(dir.Read("top/a.txt"), "top a");
}

TEST(GuardedDeletion, OneFileAfterAsking) {
  ScratchDir dir;
  dir.Write("a.txt", "a");
  MakeFolders(dir, {"folder"});
  {
    Boxes boxes(platform::IDCANCEL);
    // Cancel gives false and keeps the file.
    EXPECT_FALSE(OKToDeleteFile(dir.UPath("a.txt")));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, u"Delete " + dir.UPath("a.txt") + u"?");
    EXPECT_EQ(boxes.shown[0].caption, u"Confirmation");
    EXPECT_TRUE(Exists(dir.Path("a.txt")));
  }
  Boxes boxes(platform::IDOK);
  EXPECT_TRUE(OKToDeleteFile(dir.UPath("a.txt")));
  EXPECT_FALSE(Exists(dir.Path("a.txt")));
  // A file that no longer exists gives true without asking.
  EXPECT_TRUE(OKToDeleteFile(dir.UPath("a.txt")));
  EXPECT_TRUE(OKToDeleteFile(dir.UPath("folder")));
  // The folder also gives true, without a question and without being removed, so only the first
  // question was shown.
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(Exists(dir.Path("folder")));
}

}  // namespace
}  // namespace zv

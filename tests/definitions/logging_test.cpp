/*
 * Exercises the UTF-16 log. AddToLogFile creates the file with a little-endian byte order mark on
 * its first write and tags each entry with current_tool_var; StartNewLogSection and ClearLogFile
 * open a marked section; AddToFileOfChar appends UTF-16 to any named file. Entries are written
 * only while keeping_log is true and a file name is set, and a write failure clears keeping_log.
 * LogTest points the log at a scratch file and turns it on. TearDown resets the flag, the name,
 * the yield hook, the message-box hook and the tool so none of these globals carries into other
 * tests.
 */
#include "runtime/core/logging.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/exception.h"
#include "platform/utf16.h"
#include "runtime/definitions/yield_and_wait.h"
#include "tests/support/byte_fixtures.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/special_files.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Encodes text as UTF-16LE bytes for comparison with file contents.
std::string Le(std::u16string_view text) { return testing::Utf16LeBytes(text); }

// UTF-16LE byte order mark that begins every newly created file.
const std::string kBom = "\xFF\xFE";

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = scratch_ / "run.log";
    saved_tool_ = current_tool_var;
    current_tool_var = tt_Zentrova;
    SetLogFilename(Utf8ToUtf16(path_.string()));
    keeping_log = true;
  }
  void TearDown() override {
    keeping_log = false;
    SetLogFilename(u"");
    AYieldProcessProc = TYieldProcessProc{};
    SetRuntimeMessageBoxHook({});
    current_tool_var = saved_tool_;
  }
  std::string Bytes() const { return testing::ReadFileBytes(path_); }

  testing::ScratchDir scratch_;
  // Declared after scratch_ because members are initialised in declaration order; moving it
  // earlier would bind to an unconstructed ScratchDir.
  const fs::path& dir_ = scratch_.Folder();
  fs::path path_;
  tool_type saved_tool_ = tt_Zentrova;
};

TEST_F(LogTest, FirstEntryMakesTheFileWithByteOrderMark) {
  AddToLogFile(u"hello \u00e9", true);
  EXPECT_EQ(Bytes(), kBom + Le(u"(ZV7): hello \u00e9\r\n"));
  current_tool_var = tt_GeneralAPI;
  AddToLogFile(u"no line end", false);
  current_tool_var = tt_spare10;
  AddToLogFile(u"x", true);
  EXPECT_EQ(Bytes(), kBom + Le(u"(ZV7): hello \u00e9\r\n(API): no line end(?" u"?)x\r\n"));
}

TEST_F(LogTest, NothingWrittenWhileLogIsOffOrUnnamed) {
  keeping_log = false;
  AddToLogFile(u"dropped", true);
  // StartNewLogSection is also silent while logging is off.
  StartNewLogSection();
  EXPECT_FALSE(fs::exists(path_));
  keeping_log = true;
  // An empty name drops entries but leaves keeping_log set.
  SetLogFilename(u"");
  AddToLogFile(u"dropped", true);
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_TRUE(keeping_log);
}

TEST_F(LogTest, SectionStartsWithAsterisksAndTheTime) {
  StartNewLogSection();
  const std::string bytes = Bytes();
  const std::string head = kBom + Le(u"(ZV7): **********\r\n(ZV7): LOG STARTED at ");
  ASSERT_GT(bytes.size(), head.size());
  EXPECT_EQ(bytes.substr(0, head.size()), head);
  EXPECT_EQ(bytes.substr(bytes.size() - 4), Le(u"\r\n"));
  // A date and a time follow: more than "d/m/yy h:mm".
  EXPECT_GE(bytes.size() - head.size() - 4, 2u * 11);
}

// AYieldProcessProc runs during a write. A line logged from it during the first write is held back
// and written, followed by a blank line, just before the next entry, so the hook fires twice but
// writes once.
TEST_F(LogTest, LineLoggedDuringAWriteGoesBeforeTheNextEntry) {
  struct Hook {
    int calls = 0;
    void Run() {
      if (++calls == 1) AddToLogFile(u"from the hook", true);
    }
  } hook;
  AYieldProcessProc = BindMember<&Hook::Run>(&hook);
  AddToLogFile(u"first", true);
  EXPECT_EQ(Bytes(), kBom + Le(u"(ZV7): first\r\n"));
  AddToLogFile(u"second", true);
  EXPECT_EQ(Bytes(), kBom + Le(u"(ZV7): first\r\nfrom the hook\r\n\r\n(ZV7): second\r\n"));
  EXPECT_EQ(hook.calls, 2);
}

TEST_F(LogTest, FailureTurnsLoggingOff) {
  // A path inside a missing folder makes the write fail.
  SetLogFilename(Utf8ToUtf16((dir_ / "no such folder" / "run.log").string()));
  AddToLogFile(u"lost", true);
  EXPECT_FALSE(keeping_log);
  // And it stays off: a good name later writes nothing until a tool turns it on again.
  SetLogFilename(Utf8ToUtf16(path_.string()));
  AddToLogFile(u"still lost", true);
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(LogTest, ClearLogFileStartsANewSection) {
  AddToLogFile(u"old", true);
  ClearLogFile();
  const std::string head = kBom + Le(u"(ZV7): **********\r\n");
  EXPECT_EQ(Bytes().substr(0, head.size()), head);
  fs::remove(path_);
  ClearLogFile();  // nothing to delete: no new section either
  EXPECT_FALSE(fs::exists(path_));
}

// With no message-box hook installed, CheckExec writes the "Can't access" text to the log and
// returns the code it was given.
TEST_F(LogTest, MessageBoxWithoutHookIsLogged) {
  EXPECT_EQ(CheckExec(2, u"/usr/bin/tallyo"), 2);
  EXPECT_EQ(Bytes(), kBom + Le(u"(ZV7): Can't access /usr/bin/tallyo\r\n"));
}

TEST_F(LogTest, AddToFileOfCharAppendsUtf16) {
  const UnicodeString name = Utf8ToUtf16((dir_ / "notes.txt").string());
  // An empty text still creates the file holding only the two-byte mark; later appends add no
  // second mark.
  AddToFileOfChar(name, u"");
  EXPECT_EQ(fs::file_size(dir_ / "notes.txt"), 2u);
  AddToFileOfChar(name, u"ab");
  AddToFileOfChar(name, u"\u0915");
  EXPECT_EQ(testing::ReadFileBytes(dir_ / "notes.txt"), kBom + Le(u"ab\u0915"));
  // An empty file name is ignored, while a path inside a missing folder raises Exception.
  AddToFileOfChar(u"", u"ignored");
  EXPECT_THROW(AddToFileOfChar(Utf8ToUtf16((dir_ / "none" / "x.txt").string()), u"x"),
               Exception);
}

// Appending to a FIFO nobody read held the writer for ever, and the log promises never to
// hold up (or fail) the work. Both appenders refuse what is not a regular file at once,
// also when a reader is there to take the bytes.
TEST_F(LogTest, FifosAreRefusedWithoutWaiting) {
  const std::string fifo = (dir_ / "fifo").string();
  ASSERT_TRUE(zv::testing::MakeFifo(fifo));
  using zv::testing::Outcome;
  SetLogFilename(Utf8ToUtf16(fifo));
  // RunWithin gives each call five seconds: the log writer returns without raising, while
  // AddToFileOfChar throws.
  EXPECT_EQ(zv::testing::RunWithin(5, [] { AddToLogFile(u"x", true); }), Outcome::kReturned);
  EXPECT_EQ(zv::testing::RunWithin(5, [&] { AddToFileOfChar(Utf8ToUtf16(fifo), u"x"); }),
            Outcome::kThrew);

  // With a nonblocking reader open, a writer would no longer block, so the refusals below come
  // from the file-type check and not from a timeout.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  AddToLogFile(u"x", true);
  // The refused log write counts as a failure and turns logging off.
  EXPECT_FALSE(keeping_log);
  EXPECT_THROW(AddToFileOfChar(Utf8ToUtf16(fifo), u"x"), Exception);
  char byte;
  // A read on an empty nonblocking FIFO returns 0 or -1, and both mean that no byte arrived.
  EXPECT_LE(::read(reader, &byte, 1), 0);  // nothing reached the FIFO
  ::close(reader);
  // The FIFO is left in place, not replaced by a regular file.
  EXPECT_TRUE(zv::testing::IsFifo(fifo));
}

}  // namespace
}  // namespace zv

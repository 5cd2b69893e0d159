// The library's end is seen from a child process that exits normally: its static objects
// are finalised as at any program's end, and the parent reads the log the child left.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "runtime/core/logging.h"
#include "runtime/core/search_globals.h"
#include "runtime/definitions/yield_and_wait.h"
#include "tests/support/byte_fixtures.h"
#include "tests/support/scratch_dir.h"

namespace zv {
namespace {

std::string Le(std::u16string_view text) { return testing::Utf16LeBytes(text); }

TEST(LibraryLifecycle, InitialValues) {
  // Nothing in this test program changes these before its tests restore them.
  EXPECT_FALSE(keeping_log);
  EXPECT_FALSE(Global_in_heading);
  EXPECT_EQ(Global_LowestJumpTo, 0);
  EXPECT_TRUE(my_temp_path.empty());
}

struct LateLogger {
  bool logged = false;
  void Run() {
    if (!logged) {
      logged = true;
      AddToLogFile(u"from the hook", true);
    }
  }
};

void LogThenExit(const UnicodeString& log_name) {
  static LateLogger hook;
  current_tool_var = tt_Zentrova;
  SetLogFilename(log_name);
  keeping_log = true;
  AYieldProcessProc = BindMember<&LateLogger::Run>(&hook);
  AddToLogFile(u"last", true);  // the hook's line stays pending
  std::exit(0);
}

TEST(LibraryLifecycleDeathTest, EndWritesPendingLinesAndTheClosingLine) {
  testing::ScratchDir scratch;
  const UnicodeString log_name = scratch.UPath("end.log");
  EXPECT_EXIT(LogThenExit(log_name), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(testing::ReadFileBytes(scratch / "end.log"),
            "\xFF\xFE" + Le(u"(ZV7): last\r\nfrom the hook\r\n\r\n(ZV7): quit myKpSmall\r\n"));
}

}  // namespace
}  // namespace zv

/*
 * Tests the yield hook and three wait helpers, then the message box text CheckExec shows for each
 * launch result code. Each wait helper calls the hook over and over until a flag or condition says
 * stop or a time limit runs out. It returns false when the flag or condition ended the wait and
 * true when time ran out. A Pump installed as AYieldProcessProc counts yields and can flip a flag
 * at a chosen call. The fixture clears the hook after every test, so each test starts with no
 * hook.
 */
#include "runtime/definitions/yield_and_wait.h"

#include <gtest/gtest.h>

#include <chrono>

namespace zv {
namespace {

// A yield hook that counts its calls and, after a given number of them, sets or clears a
// flag, as a message handler would.
struct Pump {
  int calls = 0;
  int act_after = -1;
  bool* flag = nullptr;
  bool value = true;
  void Run() {
    ++calls;
    // An act_after of -1 never equals a call count, so a pump left that way only counts.
    if (flag != nullptr && calls == act_after) *flag = value;
  }
};

class YieldTest : public ::testing::Test {
 protected:
  void Install(Pump& pump) { AYieldProcessProc = BindMember<&Pump::Run>(&pump); }
  void TearDown() override { AYieldProcessProc = TYieldProcessProc{}; }
};

TEST_F(YieldTest, InitialStateIsQuiet) {
  EXPECT_FALSE(AYieldProcessProc.Assigned());
  EXPECT_EQ(panic_mode, panic_no_panic);
  EXPECT_FALSE(yes_to_all);
  EXPECT_FALSE(no_to_all);
  EXPECT_FALSE(Global_ErrorMessageBusy);
  MyYieldProcess();  // nothing to call
}

TEST_F(YieldTest, MyYieldProcessCallsTheHook) {
  Pump pump;
  Install(pump);
  MyYieldProcess();
  MyYieldProcess();
  EXPECT_EQ(pump.calls, 2);
}

TEST_F(YieldTest, WaitsAnswerFalseAtOnceWithoutYielding) {
  Pump pump;
  Install(pump);
  bool set = true;
  bool clear = false;
  // A flag already in its finishing state ends the wait before any yield. WaitTillDone waits while
  // its flag is false, and WaitedFor waits while its flag is true.
  EXPECT_FALSE(WaitTillDone(set, 5));
  EXPECT_FALSE(WaitedFor(clear, 5));
  struct Cond {
    bool Answer() { return false; }
  } cond;
  EXPECT_FALSE(EspereFuncao(BindMember<&Cond::Answer>(&cond), 5));
  EXPECT_EQ(pump.calls, 0);
}

TEST_F(YieldTest, FlagChangedByTheHookEndsTheWaitInThreeYieldCycles) {
  struct Case {
    const char* name;
    bool start;
    bool (*wait)(bool&, int32_t);
  };
  const Case cases[] = {
      {"WaitTillDone", false, &WaitTillDone},
      {"WaitedFor", true, &WaitedFor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool flag = c.start;
    Pump pump;
    pump.flag = &flag;
    pump.value = !c.start;
    pump.act_after = 5;  // during the second cycle
    Install(pump);
    EXPECT_FALSE(c.wait(flag, 5));
    // Yields come in groups of three. The flag flips at call 5, inside the second group, and the
    // helper rechecks it only once that group ends at call 6.
    EXPECT_EQ(pump.calls, 6);
  }
}

TEST_F(YieldTest, ConditionTurningFalseEndsEspereFuncao) {
  struct Cond {
    int asked = 0;
    // This answers true three times and false on the fourth call, so EspereFuncao stops after
    // exactly four questions. No hook is installed, so the yields in between do nothing.
    bool Answer() { return ++asked < 4; }
  } cond;
  EXPECT_FALSE(EspereFuncao(BindMember<&Cond::Answer>(&cond), 5));
  EXPECT_EQ(cond.asked, 4);
}

TEST_F(YieldTest, ZeroLimitRunsOutAfterTheFirstFullSecond) {
  Pump pump;
  Install(pump);
  bool never = false;
  auto start = std::chrono::steady_clock::now();
  // A limit of zero still waits: the helper keeps yielding until at least one full second has
  // passed, then answers true for a timeout. The yield count stays a multiple of three.
  EXPECT_TRUE(WaitTillDone(never, 0));
  auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, std::chrono::seconds(1));
  EXPECT_LT(elapsed, std::chrono::seconds(3));
  EXPECT_GT(pump.calls, 0);
  EXPECT_EQ(pump.calls % 3, 0);

  struct Cond {
    bool Answer() { return true; }
  } always;
  EXPECT_TRUE(EspereFuncao(BindMember<&Cond::Answer>(&always), 0));
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

struct BoxRecorder {
  int calls = 0;
  UnicodeString text, caption;
  uint32_t flags = 0xFFFF;
  // It answers IDOK and keeps the last text, caption and flags so each CheckExec call can be
  // checked.
  int32_t Show(const char16_t* t, const char16_t* c, uint32_t f) {
    ++calls;
    text = t;
    caption = c;
    flags = f;
    return platform::IDOK;
  }
};

TEST(CheckExec, MessagesByCode) {
  struct Case {
    int32_t code;
    const char16_t* name;
    const char16_t* message;  // null: no box
  };
  // The file-type message takes the extension from the last path part only. "/a.d/noext" gives an
  // empty extension, not one from the directory's dot.
  const Case cases[] = {
      {42, u"x", nullptr},
      {32, u"x", nullptr},
      {0, u"a.exe", u"Not enough memory to run a.exe"},
      {8, u"a.exe", u"Not enough memory to run a.exe"},
      {2, u"/home/u/b.txt", u"Can't access /home/u/b.txt"},
      {5, u"/home/u/b.txt", u"Can't access /home/u/b.txt"},
      {16, u"Tallyo7.exe", u"Tallyo7.exe already running"},
      {26, u"c.doc", u"Sharing problem: c.doc"},
      {31, u"/a/b.xyz", u"Can't handle files ending \".xyz\""},
      {27, u"/a.d/noext", u"Can't handle files ending \"\""},
      {1, u"d", u"Can't communicate with d"},
      {30, u"d", u"Can't communicate with d"},
      {-5, u"d", u"Can't communicate with d"},
  };
  BoxRecorder rec;
  SetRuntimeMessageBoxHook(BindMember<&BoxRecorder::Show>(&rec));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    rec = BoxRecorder{};
    // CheckExec hands back the code it was given whether or not it shows a box. Codes 32 and 42
    // show none.
    EXPECT_EQ(CheckExec(c.code, c.name), c.code);
    if (c.message == nullptr) {
      EXPECT_EQ(rec.calls, 0);
      continue;
    }
    EXPECT_EQ(rec.calls, 1);
    EXPECT_EQ(rec.text, c.message);
    EXPECT_EQ(rec.caption, u"");
    EXPECT_EQ(rec.flags, platform::MB_OK);
  }
  // The hook is cleared so later code does not call into rec, which lives only for this test.
  SetRuntimeMessageBoxHook({});
  EXPECT_FALSE(GetRuntimeMessageBoxHook().Assigned());
}

}  // namespace
}  // namespace zv

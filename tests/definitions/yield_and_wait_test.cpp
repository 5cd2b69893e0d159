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
    EXPECT_EQ(pump.calls, 6);
  }
}

TEST_F(YieldTest, ConditionTurningFalseEndsEspereFuncao) {
  struct Cond {
    int asked = 0;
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

#include "runtime/definitions/yield_and_wait.h"

#include <chrono>

namespace zv {

TYieldProcessProc AYieldProcessProc{};
Tpanic_mode panic_mode = panic_no_panic;
bool yes_to_all = false;
bool no_to_all = false;
bool Global_ErrorMessageBusy = false;

void MyYieldProcess() {
  if (AYieldProcessProc.code != nullptr) AYieldProcessProc();
}

namespace {

// Elapsed whole seconds since `start`, measured on a clock that a change of the system time
// cannot move backwards.
class WaitClock {
 public:
  WaitClock() : start_(std::chrono::steady_clock::now()) {}
  bool Expired(int32_t seconds) const {
    auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now() - start_);
    return elapsed.count() > static_cast<int64_t>(seconds);
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

void YieldCycle() {
  MyYieldProcess();
  MyYieldProcess();
  MyYieldProcess();
}

// Answers false when `keep_waiting` is false at once; otherwise yields in cycles until it
// turns false (false) or the limit has passed (true).
template <typename KeepWaiting>
bool WaitWhile(KeepWaiting keep_waiting, int32_t seconds) {
  if (!keep_waiting()) return false;
  WaitClock clock;
  for (;;) {
    YieldCycle();
    if (!keep_waiting()) return false;
    if (clock.Expired(seconds)) return true;
  }
}

}  // namespace

bool WaitTillDone(bool& flag, int32_t seconds) {
  // The flag is changed by code that the yield hook runs; read it afresh every time.
  volatile bool* f = &flag;
  return WaitWhile([f] { return !*f; }, seconds);
}

bool WaitedFor(bool& flag, int32_t seconds) {
  volatile bool* f = &flag;
  return WaitWhile([f] { return *f; }, seconds);
}

bool EspereFuncao(TBoolFunct condition, int32_t seconds) {
  return WaitWhile([&condition] { return condition(); }, seconds);
}

}  // namespace zv

#include "runtime/definitions/yield_and_wait.h"

#include <chrono>

#include "runtime/core/message_table.h"
#include "runtime/definitions/file_name_parts_internal.h"

ZV_REGISTER_MESSAGES(check_exec_messages,
  {"_ZVNotEnoughMemoryToRun", u"Not enough memory to run "},
  {"_ZVCantAccess", u"Can't access "},
  {"_ZVAlreadyRunning", u" already running"},
  {"_ZVSharingProblem", u"Sharing problem: "},
  {"_ZVCantHandleFilesEnding", u"Can't handle files ending "},
  {"_ZVCantCommunicateWith", u"Can't communicate with "})

namespace zv {

Tpanic_mode panic_mode = panic_no_panic;
bool yes_to_all = false;
bool no_to_all = false;
bool Global_ErrorMessageBusy = false;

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

void SetRuntimeMessageBoxHook(platform::TMessageBoxHook hook) {
  platform::SetMessageBoxHook(hook);
}

platform::TMessageBoxHook GetRuntimeMessageBoxHook() { return platform::GetMessageBoxHook(); }

namespace {

// The extension with its dot: from the last "." of the last path component; empty when
// that component has none.
UnicodeString ExtensionOf(const UnicodeString& name) {
  const size_t dot = detail::ExtensionStart(name);
  return dot == UnicodeString::npos ? UnicodeString() : name.substr(dot);
}

}  // namespace

int32_t CheckExec(int32_t code, const UnicodeString& name) {
  if (code >= 32) return code;
  UnicodeString text;
  switch (code) {
    case 0:
    case 8:
      text = ZVMessage("_ZVNotEnoughMemoryToRun") + name;
      break;
    case 2:
    case 3:
    case 5:
      text = ZVMessage("_ZVCantAccess") + name;
      break;
    case 16:
      text = name + ZVMessage("_ZVAlreadyRunning");
      break;
    case 26:
      text = ZVMessage("_ZVSharingProblem") + name;
      break;
    case 27:
    case 31:
      text = ZVMessage("_ZVCantHandleFilesEnding") + u"\"" + ExtensionOf(name) + u"\"";
      break;
    default:
      text = ZVMessage("_ZVCantCommunicateWith") + name;
      break;
  }
  platform::ShowMessageBox(text, u"", platform::MB_OK);
  return code;
}

}  // namespace zv

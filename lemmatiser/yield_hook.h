#pragma once
// The lemmatiser's own yield hook, separate from the runtime library's: long loops call
// MyYieldProcess once per step, and the hook runs the host's message pump. One thread.

#include "platform/callback.h"

namespace zv {

using TYieldProcessProc = Callback<void()>;

// Unset until the library starts; bound then to the message pump, unbound at the end.
extern TYieldProcessProc AYieldProcessProc;

// Calls AYieldProcessProc when it is set.
inline void MyYieldProcess() {
  if (AYieldProcessProc.code != nullptr) AYieldProcessProc.code(AYieldProcessProc.ctx);
}

// Binds the hook to platform::ProcessMessages (the pump the host registers).
void BindYieldToMessagePump();
void UnbindYield();

}  // namespace zv

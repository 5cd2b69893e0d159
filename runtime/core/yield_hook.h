#pragma once
// The process-wide yield hook: long loops call MyYieldProcess once per step so that the
// host's message pump keeps turning. Unset when the library loads and cleared when it
// unloads. For the one user-interface thread of a tool; no lock.

#include "platform/callback.h"
#include "platform/export.h"

namespace zv {

// A parameterless callback bound to an object: the host's message pump.
using TYieldProcessProc = Callback<void()>;

ZV_EXPORT extern TYieldProcessProc AYieldProcessProc;

// Calls AYieldProcessProc when it is set; otherwise does nothing.
ZV_EXPORT void MyYieldProcess();

}  // namespace zv

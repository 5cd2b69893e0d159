#pragma once
// Cooperative waiting without threads: the process-wide yield hook that long loops call once
// per step, timed waits on a flag or a condition, the panic mode that loops test to stop
// early, and the standing answers to repeated questions. Everything here is meant for the one
// user-interface thread of a tool and takes no lock.

#include <cstdint>

#include "platform/callback.h"
#include "platform/export.h"
#include "platform/types.h"

namespace zv {

// A parameterless callback bound to an object: the host's message pump.
using TYieldProcessProc = Callback<void()>;
// A parameterless boolean condition bound to an object.
using TBoolFunct = Callback<bool()>;

enum Tpanic_mode : uint8_t {
  panic_no_panic = 0,
  panic_stop_at_EOF = 1,
  panic_stop_asap = 2,
  panic_stop = 3,
};

// The yield hook; unset when the library loads and cleared when it unloads.
ZV_EXPORT extern TYieldProcessProc AYieldProcessProc;
// Set by the user interface to make long loops stop; initially panic_no_panic.
ZV_EXPORT extern Tpanic_mode panic_mode;
// The user's standing answer to a repeated question; both initially false.
ZV_EXPORT extern bool yes_to_all;
ZV_EXPORT extern bool no_to_all;
// True while an error message is being shown; initially false.
ZV_EXPORT extern bool Global_ErrorMessageBusy;

// Calls AYieldProcessProc when it is set; otherwise does nothing.
ZV_EXPORT void MyYieldProcess();

// Waits until `flag` becomes true, yielding three times per cycle. Answers false at once when
// the flag is already true; answers true when more than `seconds` whole seconds passed first
// (a limit of 0 ends after the first full second).
ZV_EXPORT bool WaitTillDone(bool& flag, int32_t seconds);

// The mirror image: waits while `flag` stays true. Answers false at once when it is already
// false; true when the time ran out.
ZV_EXPORT bool WaitedFor(bool& flag, int32_t seconds);

// Waits while `condition` answers true, with the same cycles and limit. Answers false when the
// condition is false at once, true when the time ran out (and false when it turned false in
// time).
ZV_EXPORT bool EspereFuncao(TBoolFunct condition, int32_t seconds);

}  // namespace zv

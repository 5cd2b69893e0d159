#pragma once
// Cooperative waiting without threads (the yield hook itself is runtime/core/yield_hook.h):
// timed waits on a flag or a condition, the panic mode that loops test to stop
// early, the standing answers to repeated questions, and the message boxes of this library
// (CheckExec). Everything here is meant for the one user-interface thread of a tool and
// takes no lock.

#include <cstdint>

#include "platform/callback.h"
#include "platform/export.h"
#include "platform/message_box.h"
#include "platform/types.h"
#include "runtime/core/yield_hook.h"

namespace zv {

// A parameterless boolean condition bound to an object.
using TBoolFunct = Callback<bool()>;

enum Tpanic_mode : uint8_t {
  panic_no_panic = 0,
  panic_stop_at_EOF = 1,
  panic_stop_asap = 2,
  panic_stop = 3,
};

// Set by the user interface to make long loops stop; initially panic_no_panic.
ZV_EXPORT extern Tpanic_mode panic_mode;
// The user's standing answer to a repeated question; both initially false.
ZV_EXPORT extern bool yes_to_all;
ZV_EXPORT extern bool no_to_all;
// True while an error message is being shown; initially false.
ZV_EXPORT extern bool Global_ErrorMessageBusy;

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

// The host's message-box hook for this library. Each shared library keeps its own copy of
// the platform layer, so a host installs its hook here as well as in any other library it
// loads. A null code removes it; without a hook a box answers at once (OK for a plain box,
// the safe No or Cancel for a question) and its text goes to the log when logging is on,
// else to stderr.
ZV_EXPORT void SetRuntimeMessageBoxHook(platform::TMessageBoxHook hook);
ZV_EXPORT platform::TMessageBoxHook GetRuntimeMessageBoxHook();

// Interprets the result of starting a program or opening a document. For codes below 32
// shows a box without owner, with an empty caption and an OK button:
//   0, 8    "Not enough memory to run " + name
//   2, 3, 5 "Can't access " + name
//   16      name + " already running"
//   26      "Sharing problem: " + name
//   27, 31  "Can't handle files ending \"" + the extension of name with its dot + "\""
//   other   "Can't communicate with " + name
// Answers the code unchanged.
ZV_EXPORT int32_t CheckExec(int32_t code, const UnicodeString& name);

}  // namespace zv

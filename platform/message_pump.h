#pragma once
// The host's message pump, behind each library's yield hook: a bound callback the host
// registers. Absent, ProcessMessages does nothing. Process-wide, one calling thread.

#include "platform/callback.h"
#include "platform/export.h"

namespace zv::platform {

using TMessagePump = zv::Callback<void()>;

// A pump with a null code removes the pump.
ZV_EXPORT void SetMessagePump(TMessagePump pump);
ZV_EXPORT TMessagePump GetMessagePump();
// Lets the host dispatch pending messages; does nothing without a pump.
ZV_EXPORT void ProcessMessages();

}  // namespace zv::platform

/*
 * ProcessMessages calls the host's registered pump, held in one file-level global, and does
 * nothing without one.
 */
#include "platform/message_pump.h"

namespace zv::platform {

namespace {
TMessagePump g_pump;
}  // namespace

void SetMessagePump(TMessagePump pump) { g_pump = pump.code ? pump : TMessagePump{}; }

TMessagePump GetMessagePump() { return g_pump; }

void ProcessMessages() {
  if (g_pump.code) g_pump();
}

}  // namespace zv::platform

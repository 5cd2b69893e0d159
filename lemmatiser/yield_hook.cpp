/*
 * Defines the hook and binds it to a function that ignores its context and pumps the host's
 * messages.
 */
#include "lemmatiser/yield_hook.h"

#include "platform/message_pump.h"

namespace zv {

TYieldProcessProc AYieldProcessProc;

namespace {
void PumpMessages(void*) { platform::ProcessMessages(); }
}  // namespace

void BindYieldToMessagePump() { AYieldProcessProc = TYieldProcessProc{&PumpMessages, nullptr}; }

void UnbindYield() { AYieldProcessProc = TYieldProcessProc{}; }

}  // namespace zv

/*
 * Holds the yield hook, unset until a host assigns it, and calls it.
 */
#include "runtime/core/yield_hook.h"

namespace zv {

TYieldProcessProc AYieldProcessProc{};

void MyYieldProcess() {
  if (AYieldProcessProc.code != nullptr) AYieldProcessProc();
}

}  // namespace zv

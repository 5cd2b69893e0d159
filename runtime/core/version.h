#pragma once
// The build version of the runtime library, for tool programs that report it.

#include "platform/export.h"

namespace zv {

ZV_EXPORT const char* RuntimeBuildVersion();

}  // namespace zv

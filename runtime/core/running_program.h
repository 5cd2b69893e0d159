#pragma once
// Where the running program lives: its folder (with a trailing "/") and its file name,
// used to tell which tool is running. Empty texts when the system cannot tell.

#include "platform/types.h"

namespace zv::detail {

UnicodeString RunningProgramFolder();
UnicodeString RunningProgramFileName();

}  // namespace zv::detail

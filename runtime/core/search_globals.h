#pragma once
// Process-wide variables of the definitions module that the search engine and the tools
// share. Unguarded: one calling thread, except the in-heading state, which each thread
// keeps for its own searches.

#include <cstdint>

#include "platform/export.h"
#include "platform/types.h"

namespace zv {

// True while a scan is inside a heading; initially false. One per thread, so that searches
// on two threads never share it.
ZV_EXPORT extern thread_local bool Global_in_heading;
// An offset from which a search may start; initially 0.
ZV_EXPORT extern int32_t Global_LowestJumpTo;
// The suite's temporary folder, ending in "/"; set by the tool programs, initially empty.
ZV_EXPORT extern UnicodeString my_temp_path;

}  // namespace zv

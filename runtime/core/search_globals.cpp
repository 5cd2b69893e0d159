/*
 * Defines the shared search variables with their initial values.
 */
#include "runtime/core/search_globals.h"

namespace zv {

thread_local bool Global_in_heading = false;
int32_t Global_LowestJumpTo = 0;
UnicodeString my_temp_path;

}  // namespace zv

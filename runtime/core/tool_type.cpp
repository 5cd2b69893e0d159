/*
 * Defines the running tool, the controller until a tool sets it.
 */
#include "runtime/core/tool_type.h"

namespace zv {

tool_type current_tool_var = tt_Zentrova;

}  // namespace zv

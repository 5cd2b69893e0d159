/*
 * Answers the runtime library's fixed build version as a static C string.
 */
#include "runtime/core/version.h"

namespace zv {

const char* RuntimeBuildVersion() { return "7.0.0"; }

}  // namespace zv

#pragma once
// Loading one function from a shared library by file name at run time, and the table of
// such functions kept per tool. A handle is pointer-sized and stands for a library this
// module loaded; a handle it does not know (null, closed already, made up) is refused, never
// passed to the loader. For the one user-interface thread; no locks.

#include <cstdint>

#include "platform/export.h"
#include "platform/types.h"
#include "runtime/core/tool_type.h"

namespace zv {

struct Tlibrary_rec {
  void* FPointer;   // the function's address, or null
  uintptr_t Hinst;  // the library's handle, 0 when not loaded
};

// One entry per tool, all zero when the library loads; the tools fill and close them.
ZV_EXPORT extern Tlibrary_rec Global_LibraryRecs[kToolTypeCount];

// Loads `library` (a file name as the system loader takes it) and looks up `function_name`.
// Hinst is 0 when the library did not load; FPointer is null when it has no such export
// (the library then stays loaded until closed).
ZV_EXPORT Tlibrary_rec FindLibraryFunction(const UnicodeString& library,
                                           const UnicodeString& function_name);
// Unloads the library of `rec` and zeroes the record. False for a handle that is not one of
// a loaded library (0 included) and when the loader reports a failure.
ZV_EXPORT bool CloseLibraryFunction(Tlibrary_rec& rec);

}  // namespace zv

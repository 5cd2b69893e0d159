// The start and end of the runtime library. Process-wide variables are constant-initialised
// where they are defined, so they hold their initial values before any code of the library
// runs; what needs code at load or unload happens in the one static object below. Its
// constructor runs while the library loads (dlopen or program start) and its destructor
// while it unloads (dlclose or normal exit). The log and the message table are never
// destroyed, so the closing lines here cannot meet a half-finalised module.

#include "runtime/definitions/logging.h"
#include "runtime/definitions/logging_internal.h"
#include "runtime/definitions/yield_and_wait.h"

namespace zv {
namespace {

class RuntimeLibraryLifetime {
 public:
  RuntimeLibraryLifetime() = default;

  ~RuntimeLibraryLifetime() {
    AYieldProcessProc = TYieldProcessProc{};
    if (keeping_log) AddToLogFile(u"quit myKpSmall", true);
    detail::CloseLog();
  }
};

const RuntimeLibraryLifetime library_lifetime;

}  // namespace
}  // namespace zv

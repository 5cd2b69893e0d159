// The start and end of the runtime library. Process-wide variables are constant-initialised
// where they are defined, so they hold their initial values before any code of the library
// runs; what needs code at load or unload happens in the one static object below. Its
// constructor runs while the library loads (dlopen or program start) and its destructor
// while it unloads (dlclose or normal exit). The log and the message table are never
// destroyed, so the closing lines here cannot meet a half-finalised module.

#include <cstdio>
#include <string>

#include "platform/message_box.h"
#include "platform/utf16.h"
#include "runtime/core/logging.h"
#include "runtime/core/logging_internal.h"
#include "runtime/definitions/yield_and_wait.h"

namespace zv {
namespace {

// Texts of message boxes shown without a host hook: into the log while it is kept, else
// to stderr as the platform layer would write them.
void DiagnosticToLog(void*, const char16_t* text) {
  if (keeping_log && !GetLogFilename().empty()) {
    AddToLogFile(UnicodeString(U16View(text)), true);
    return;
  }
  const std::string utf8 = Utf16ToUtf8(U16View(text));
  std::fprintf(stderr, "%s\n", utf8.c_str());
  std::fflush(stderr);
}

class RuntimeLibraryLifetime {
 public:
  RuntimeLibraryLifetime() { platform::SetDiagnosticSink({&DiagnosticToLog, nullptr}); }

  ~RuntimeLibraryLifetime() {
    AYieldProcessProc = TYieldProcessProc{};
    if (keeping_log) AddToLogFile(u"quit myKpSmall", true);
    detail::CloseLog();
    platform::SetDiagnosticSink({});
  }
};

const RuntimeLibraryLifetime library_lifetime;

}  // namespace
}  // namespace zv

/*
 * Finds the lemmatiser shared library. It uses ZV_LEMMATISER when that is set and non-empty, and
 * otherwise a fixed file name in the folder of the shared object holding RuntimeBuildVersion.
 */
#include "tools/zv/lemmatiser_library.h"

#include "platform/dynamic_library.h"
#include "platform/files.h"
#include "platform/utf16.h"
#include "runtime/core/version.h"

namespace zv::tool {

std::string LemmatiserLibraryPath() {
  const UnicodeString from_env = platform::GetEnvironment(u"ZV_LEMMATISER");
  if (!from_env.empty()) return Utf16ToUtf8(from_env);
  const std::string runtime =
      platform::SharedObjectFileOf(reinterpret_cast<const void*>(&RuntimeBuildVersion));
  const size_t slash = runtime.rfind('/');
  // With no '/' in that path, the current folder "." is used.
  const std::string folder = slash == std::string::npos ? "." : runtime.substr(0, slash);
  return folder + "/libZV7ZentrovaLemmatiser.so";
}

}  // namespace zv::tool

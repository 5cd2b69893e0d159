#include "runtime/files/library_functions.h"

#include <map>
#include <memory>

#include "platform/dynamic_library.h"
#include "platform/utf16.h"

namespace zv {

Tlibrary_rec Global_LibraryRecs[kToolTypeCount] = {};

namespace {

// The libraries loaded here, by handle; a handle is the address of its loader object.
std::map<uintptr_t, std::unique_ptr<platform::DynamicLibrary>>& LoadedLibraries() {
  static auto* libraries = new std::map<uintptr_t, std::unique_ptr<platform::DynamicLibrary>>();
  return *libraries;
}

}  // namespace

Tlibrary_rec FindLibraryFunction(const UnicodeString& library, const UnicodeString& function_name) {
  Tlibrary_rec rec{nullptr, 0};
  if (library.empty()) return rec;  // the loader would hand back the program itself
  auto loaded = std::make_unique<platform::DynamicLibrary>(Utf16ToUtf8(library));
  if (!loaded->IsLoaded()) return rec;
  rec.FPointer = loaded->Symbol(Utf16ToUtf8(function_name).c_str());
  rec.Hinst = reinterpret_cast<uintptr_t>(loaded.get());
  LoadedLibraries().emplace(rec.Hinst, std::move(loaded));
  return rec;
}

bool CloseLibraryFunction(Tlibrary_rec& rec) {
  const uintptr_t handle = rec.Hinst;
  rec = Tlibrary_rec{nullptr, 0};
  auto& libraries = LoadedLibraries();
  const auto it = libraries.find(handle);
  if (it == libraries.end()) return false;
  const bool unloaded = it->second->Unload();
  libraries.erase(it);
  return unloaded;
}

}  // namespace zv

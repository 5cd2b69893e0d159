/*
 * Wraps dlopen, dlsym and dlclose in a move-only owner of one library handle, and stores the
 * loader's message in error_ whenever a step fails. SharedObjectFileOf asks dladdr which loaded
 * object holds an address.
 */
#include "platform/dynamic_library.h"

#include <dlfcn.h>

#include <utility>

namespace zv::platform {

namespace {

std::string LastLoaderError() {
  const char* e = dlerror();
  return e ? std::string(e) : std::string();
}

}  // namespace

DynamicLibrary::DynamicLibrary(const std::string& path) {
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) error_ = LastLoaderError();
}

DynamicLibrary::~DynamicLibrary() { Unload(); }

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), error_(std::move(other.error_)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
  if (this != &other) {
    // The library this object already holds is unloaded before it takes over the other's handle.
    Unload();
    handle_ = std::exchange(other.handle_, nullptr);
    error_ = std::move(other.error_);
  }
  return *this;
}

void* DynamicLibrary::Symbol(const char* name) {
  if (!handle_) return nullptr;
  // Clears any earlier loader error, so a message read after dlsym belongs to this lookup. A null
  // result with no message gets a text of its own.
  dlerror();
  void* p = dlsym(handle_, name);
  if (!p) {
    error_ = LastLoaderError();
    if (error_.empty()) error_ = std::string("no export named ") + name;
  }
  return p;
}

bool DynamicLibrary::Unload() {
  if (!handle_) return true;
  // The handle is cleared before dlclose, so IsLoaded() is false even when dlclose fails, and a
  // second Unload returns true.
  void* h = std::exchange(handle_, nullptr);
  if (dlclose(h) != 0) {
    error_ = LastLoaderError();
    return false;
  }
  return true;
}

}  // namespace zv::platform

namespace zv::platform {

std::string SharedObjectFileOf(const void* address) {
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  return info.dli_fname;
}

}  // namespace zv::platform

#pragma once
// Loading a shared library by file name and binding its exports by name (dlopen/dlsym).
// The library stays loaded for the object's lifetime; the destructor unloads it. Also the file
// a loaded address comes from (dladdr), so that a program finds libraries beside its own.

#include <string>

namespace zv::platform {

class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  // Loads `path` at once (RTLD_NOW | RTLD_LOCAL). Failure leaves IsLoaded() false and
  // Error() holding the loader's message.
  explicit DynamicLibrary(const std::string& path);
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;
  DynamicLibrary(DynamicLibrary&& other) noexcept;
  DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;

  bool IsLoaded() const { return handle_ != nullptr; }
  const std::string& Error() const { return error_; }

  // The address of the export `name`, or null when the library has none (Error() says why).
  void* Symbol(const char* name);

  template <typename F>
  F Function(const char* name) {
    return reinterpret_cast<F>(Symbol(name));
  }

  // Unloads now; answers false when the loader reports a failure.
  bool Unload();

 private:
  void* handle_ = nullptr;
  std::string error_;
};

// The file of the loaded shared library (or program) that holds `address`, as the loader
// knows it; empty when no loaded object holds it.
std::string SharedObjectFileOf(const void* address);

}  // namespace zv::platform

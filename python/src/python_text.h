#pragma once
// What every part of the zentrova module shares: text between Python and UTF-16, the scan
// lock and the GIL, Ctrl-C between blocks, and the exceptions Python sees. Everything here
// is called with the GIL held unless its comment says otherwise.

#include <pybind11/pybind11.h>

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "platform/types.h"

namespace zv::python {

namespace py = pybind11;

// A Python str from UTF-16. Lone surrogates pass through as they stand, so a text read from
// a damaged UTF-16 file reaches Python whole rather than failing to convert.
py::str ToPython(std::u16string_view text);
// UTF-16 from a Python str (lone surrogates pass through); TypeError for anything else.
UnicodeString FromPython(py::handle text);

// The runtime's process-wide caches are not yet made for two scans at once, so the module
// runs one at a time. Run(f) lets go of the GIL, takes the scan lock, calls f and gives both
// back in the reverse order: no thread ever waits for the GIL while it holds the lock.
std::mutex& ScanLock();
template <typename F>
auto Run(F&& f) {
  py::gil_scoped_release no_gil;
  std::lock_guard<std::mutex> lock(ScanLock());
  return std::forward<F>(f)();
}

// Runs step() as Run does, again and again while it answers true, for at most a slice of
// time; answers what step last answered. A long scan is a loop of slices with the signals
// checked between them: taking the GIL back after every block or file would make a scan on a
// worker thread wait for the GIL each time another thread holds it.
template <typename F>
bool RunSlice(F&& step) {
  return Run([&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    bool more = true;
    while (more && std::chrono::steady_clock::now() < until) more = step();
    return more;
  });
}

// Raises KeyboardInterrupt (or what a signal handler raised) when a signal came in.
void CheckSignals();

// A text that cannot be read: OSError "PATH: REASON" in Python.
struct ReadError {
  std::string path;
  std::string reason;
};
// A file whose bytes are no text (NUL bytes in text that is not UTF-16, an archive or other
// binary container): ValueError "PATH: REASON" in Python.
struct NotText {
  std::string path;
  std::string reason;
};

void RegisterErrors(py::module_& m);

}  // namespace zv::python

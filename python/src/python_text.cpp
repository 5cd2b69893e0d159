/*
 * Converts text between Python str and UTF-16 unit for unit with surrogatepass, holds the
 * process-wide scan lock, polls for pending signals, and installs a translator that turns
 * ReadError into OSError and NotText into ValueError.
 */
#include "python/src/python_text.h"

#include <cstring>

namespace zv::python {

py::str ToPython(std::u16string_view text) {
  int byte_order = -1;  // little-endian, the host's order
  // Each UTF-16 unit is two bytes, so the byte length is twice the unit count.
  PyObject* s = PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(text.data()),
                                      static_cast<Py_ssize_t>(text.size() * 2), "surrogatepass",
                                      &byte_order);
  if (s == nullptr) throw py::error_already_set();
  // Decoding returns a new reference, which the py::str takes over.
  return py::reinterpret_steal<py::str>(s);
}

UnicodeString FromPython(py::handle text) {
  if (!PyUnicode_Check(text.ptr()))
    throw py::type_error(std::string("expected str, not ") + Py_TYPE(text.ptr())->tp_name);
  // The -le codec writes no byte order mark, so the bytes map straight onto units.
  PyObject* b = PyUnicode_AsEncodedString(text.ptr(), "utf-16-le", "surrogatepass");
  if (b == nullptr) throw py::error_already_set();
  const auto bytes = py::reinterpret_steal<py::bytes>(b);
  char* data = nullptr;
  Py_ssize_t size = 0;
  if (PyBytes_AsStringAndSize(bytes.ptr(), &data, &size) != 0) throw py::error_already_set();
  // An odd byte count cannot arise from UTF-16, so halving gives the unit count; an empty str
  // copies nothing.
  UnicodeString out(static_cast<size_t>(size) / 2, u'\0');
  if (!out.empty()) std::memcpy(out.data(), data, out.size() * 2);
  return out;
}

std::mutex& ScanLock() {
  // A function-local static is built on first use, whichever part of the module calls first.
  static std::mutex lock;
  return lock;
}

void CheckSignals() {
  if (PyErr_CheckSignals() != 0) throw py::error_already_set();
}

void RegisterErrors(py::module_&) {
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      // Exceptions of other types escape this translator and go on to pybind11's other
      // translators.
      if (p) std::rethrow_exception(p);
    } catch (const ReadError& e) {
      PyErr_SetString(PyExc_OSError, (e.path + ": " + e.reason).c_str());
    } catch (const NotText& e) {
      PyErr_SetString(PyExc_ValueError, (e.path + ": " + e.reason).c_str());
    }
  });
}

}  // namespace zv::python

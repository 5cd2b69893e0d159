#pragma once
// The parts of the zentrova module, each adding its names to the module object.

#include "python/src/python_text.h"

namespace zv::python {

void BindSearch(py::module_& m);    // Hit, Concordance, _concordance, _count
void BindWordList(py::module_& m);  // WordList
void BindCollocates(py::module_& m);  // _collocates
// BindLemmatiser (Lemmatiser) is declared in lemmatiser_object.h.

}  // namespace zv::python

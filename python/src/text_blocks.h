#pragma once
// One file read through the runtime's corpus reader, with the checks the Python functions
// make of every text: a reason in ReadError when it cannot be read, NotText for a zip
// archive that is no DOCX document and for bytes with NUL characters that are not UTF-16.
// Called without the GIL, under the scan lock.

#include <cstdint>
#include <memory>
#include <string>

#include "python/src/python_text.h"
#include "runtime/text/corpus_reader.h"

namespace zv::python {

class TextBlocks {
 public:
  // Opens path; ReadError or NotText when it cannot be a text.
  TextBlocks(const UnicodeString& path, const CorpusReaderOptions& options);
  // The next block as CorpusReader::Next gives it; ReadError on a read error, NotText when
  // the first block shows binary bytes.
  bool Next(CorpusBlock& block);
  CorpusEncoding Encoding() const { return reader_->Encoding(); }

 private:
  std::string name_;  // for messages
  std::unique_ptr<CorpusReader> reader_;
  bool first_ = true;
};

}  // namespace zv::python

#pragma once
// One file read through the runtime's corpus reader, with the checks the Python functions
// make of every text: a reason in ReadError when it cannot be read, NotText for a zip
// archive that is no DOCX document and for bytes with NUL characters that are not UTF-16.
// Called without the GIL, under the scan lock.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// The text of each path, in order, handed to on_piece a piece at a time, each piece but the
// last of a text ending after a space, tab or line break and holding at least kPieceUnits
// units: no word (by the word counter's rule) runs across the end of a piece, so words counted
// piece by piece are the words of the whole text, and memory stays bounded on a text of any
// size. With whole, each text comes in one piece. on_text_end follows the last piece of each
// text. Called with the GIL; the callbacks run without it, under the scan lock, and Ctrl-C
// is honoured between slices of the scan.
inline constexpr size_t kPieceUnits = size_t{1} << 22;
void ForEachPiece(const std::vector<UnicodeString>& paths, bool whole,
                  const std::function<void(std::u16string_view piece)>& on_piece,
                  const std::function<void()>& on_text_end);

}  // namespace zv::python

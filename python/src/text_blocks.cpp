/*
 * Reads each file through a CorpusReader, turning its exceptions into ReadError with the file's
 * name. It also throws NotText for a zip archive without word/document.xml, and for a non-UTF-16,
 * non-DOCX text whose first block holds a NUL in its first 8192 units. ForEachPiece walks the
 * paths in order, one TextBlocks at a time. It appends each block's own units to a buffer and
 * hands out the part up to the last whitespace once the buffer reaches kPieceUnits.
 */
#include "python/src/text_blocks.h"

#include <algorithm>
#include <exception>

#include "platform/archive.h"
#include "platform/utf16.h"

namespace zv::python {

namespace zp = zv::platform;

namespace {

// Units at the start of a text looked at for NUL characters, as grep looks at its first buffer.
constexpr int32_t kBinaryProbeUnits = 8192;

// Any exception from opening or listing the archive counts as not DOCX.
bool IsDocxArchive(const UnicodeString& path) {
  try {
    zp::ZipArchive archive(path);
    for (int i = 0; i < archive.Count(); ++i)
      if (archive.Entry(i).name == u"word/document.xml") return true;
  } catch (const std::exception&) {
  }
  return false;
}

}  // namespace

TextBlocks::TextBlocks(const UnicodeString& path, const CorpusReaderOptions& options)
    : name_(Utf16ToUtf8(path)) {
  try {
    reader_ = std::make_unique<CorpusReader>(CorpusSource{path, u""}, options);
  } catch (const std::exception& e) {
    throw ReadError{name_, e.what()};
  }
  // The reader takes any zip archive for a DOCX file and finds no paragraphs in it.
  if (reader_->Encoding() == CorpusEncoding::kDocx && !IsDocxArchive(path))
    throw NotText{name_, "a zip archive, not a DOCX document or a text"};
}

bool TextBlocks::Next(CorpusBlock& block) {
  bool more = false;
  try {
    more = reader_->Next(block);
  } catch (const std::exception& e) {
    throw ReadError{name_, e.what()};
  }
  // Only the first block is probed, once; a text with no blocks is never checked. UTF-16 text
  // normally holds NUL bytes, so those encodings are skipped.
  if (more && first_) {
    first_ = false;
    const CorpusEncoding encoding = reader_->Encoding();
    if (encoding != CorpusEncoding::kUtf16LE && encoding != CorpusEncoding::kUtf16BE &&
        encoding != CorpusEncoding::kDocx) {
      const char16_t* from = block.text + block.own_from;
      const char16_t* to = from + std::min(block.own_to - block.own_from, kBinaryProbeUnits);
      if (std::find(from, to, u'\0') != to) throw NotText{name_, "binary file (NUL bytes), not a text"};
    }
  }
  return more;
}

void ForEachPiece(const std::vector<UnicodeString>& paths, bool whole,
                  const std::function<void(std::u16string_view piece)>& on_piece,
                  const std::function<void()>& on_text_end) {
  CorpusReaderOptions options;
  options.details = false;
  size_t f = 0;
  std::unique_ptr<TextBlocks> blocks;
  UnicodeString piece;
  CorpusBlock block;
  const auto step = [&] {
    if (f >= paths.size()) return false;
    if (!blocks) blocks = std::make_unique<TextBlocks>(paths[f], options);
    // At a text's end the rest of piece goes out even when empty, before on_text_end; false after
    // the last path ends the scan.
    if (!blocks->Next(block)) {
      on_piece(piece);
      piece.clear();
      on_text_end();
      blocks.reset();
      return ++f < paths.size();
    }
    piece.append(block.text + block.own_from, block.own_to - block.own_from);
    if (!whole && piece.size() >= kPieceUnits) {
      // With no whitespace in piece, nothing is cut and piece keeps growing past kPieceUnits.
      const size_t cut = piece.find_last_of(u" \t\r\n");
      if (cut != UnicodeString::npos) {
        on_piece(std::u16string_view(piece).substr(0, cut + 1));
        piece.erase(0, cut + 1);
      }
    }
    return true;
  };
  while (RunSlice(step)) CheckSignals();
}

}  // namespace zv::python

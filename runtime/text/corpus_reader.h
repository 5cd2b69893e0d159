#pragma once
// The corpus reader: one text (a file, an entry of a zip archive, a DOCX file's paragraphs or
// standard input) read once from start to end and handed out as UTF-16 blocks of bounded
// size, each with its buffer details prepared for the search engine (character classes with
// the word rule of word_units.h, so marks stay in their words and Chinese, Japanese, Thai,
// Lao, Khmer and Burmese get the dictionary's word starts; markup between the tag marks; a
// sentence-end marker on every sentence terminator followed by spacing; a paragraph-end
// marker on every line break), each decided exactly as over the whole text at once, and
// optionally composed (NFC) as it is read. Blocks overlap: each carries context before and after its own text, so
// a hit, phrase or context that crosses the edge of the own text is whole in one block (the
// search layer's CorpusSearch carries the engine's counters from block to block). The
// text's real end is followed by a line break that is not part of the
// text (see CorpusBlock::search_size), so that a hit which ends the text is found.
//
// A run of dictionary letters longer than 65,536 units, or of combining marks with nothing to
// compose them with, is cut where it reaches that length.
//
// Memory stays bounded by the block size whatever the size of the text (a zip entry and a
// DOCX text are extracted to memory first). The buffers are reused: a block's pointers are
// valid until the next call of Next. One reader belongs to one thread; readers on different
// threads are independent. Positions count from 0 in UTF-16 units of the whole text.
//
// Skipping: given a LiteralScanner, a reader of a file or zip entry in UTF-8 or a single-byte
// code page hands out only the stretches of text that hold a candidate of the scanner (with
// their context as usual) and skips the rest without decoding it: the units skipped before a
// block and what the search counters do over them are told with the block (skipped_from,
// skipped). Other sources and encodings are read whole.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/export.h"
#include "platform/types.h"

namespace zv {

class LiteralScanner;
struct EncodingGuess;

// Where a text comes from. path "-" is standard input; with an entry, path is a zip archive
// and entry the name of one of its entries.
struct CorpusSource {
  UnicodeString path;
  UnicodeString entry;
};

// How the bytes became text.
enum class CorpusEncoding : uint8_t {
  kUtf8Signature,  // UTF-8 after its signature
  kUtf8,           // no signature, well-formed UTF-8 beyond ASCII
  kUtf16LE,        // after the byte-order mark
  kUtf16BE,
  kAnsi,           // no signature: the ANSI code page
  kDocx,           // the paragraphs of a DOCX file
};

struct CorpusReaderOptions {
  char16_t tag_open = u'<';       // markup runs from tag_open to the next tag_close
  char16_t tag_close = u'>';
  int32_t longest_tag = 1000;     // longer spans are not markup
  int32_t block_units = 1 << 20;  // own units per block (at least 1)
  int32_t context_units = 4096;   // units of context on each side of a block's own text
  uint32_t ansi_code_page = 0;    // for text without a signature that is not UTF-8; 0 = system
  bool details = true;            // false: text only, no details
  // Compose the text (NFC) as it is read, so that a search word finds its canonically equal
  // spellings; SourcePosition maps positions back to the text as read. Text that needs no
  // composing costs one quick check.
  bool compose = false;
  int32_t read_bytes = 1 << 18;   // bytes taken from the source per read (at least 1)
  // When set, the encoding is not decided from the bytes: kUtf8 and kUtf16 skip a signature
  // of their own when there is one. kDocx is never forced.
  bool force_encoding = false;
  CorpusEncoding forced = CorpusEncoding::kAnsi;
  // When set, stretches without a candidate are skipped (see above). The scanner must find
  // every place where a hit may start (a hit holding markup has a markup opener among its
  // first LongestLiteral() bytes), and must outlive the reader.
  const LiteralScanner* skip_scanner = nullptr;
  // Whether the counts of skipped stretches are wanted (CorpusBlock::skipped); positions
  // are exact either way.
  bool count_skipped = true;
};

// What the engine's word, sentence and paragraph counters do over skipped units: the word
// starts and the ends among them, and the word starts after the last end of each kind.
struct CorpusSkipped {
  int64_t words = 0;
  int64_t sentence_ends = 0;
  int64_t words_after_sentence_end = 0;
  int64_t paragraph_ends = 0;
  int64_t words_after_paragraph_end = 0;
  uint16_t first_entry = 0;  // the details entry of the first unit skipped
};

struct CorpusBlock {
  const char16_t* text = nullptr;    // context before, own text, context after; then a 0
  uint16_t* details = nullptr;       // one entry per unit of search_size, then two zero entries;
                                     // the caller may adjust them (joining allowables)
  int32_t size = 0;                  // units of the text in the buffer
  int32_t search_size = 0;           // size, plus 1 for the end-of-text line break when last
  int32_t own_from = 0;              // the block's own units are [own_from, own_to)
  int32_t own_to = 0;
  int64_t start = 0;                 // position in the whole text of text[0] (the composed
                                     // text when composing)
  int64_t next_start = 0;            // ... and of the next block's text[0] (at most
                                     // start + size)
  bool last = false;                 // the text ends in this block
  // Set when units were skipped before this block: from skipped_from (the previous block's
  // next_start, or 0) up to start; skipped holds their counts when they were wanted.
  bool after_skip = false;
  int64_t skipped_from = 0;
  CorpusSkipped skipped;
};

class ZV_EXPORT CorpusReader {
 public:
  // Opens the source and decides its encoding. Raises zv::Exception with a reason ("not a
  // regular file", "no entry named ...", the archive's or DOCX reader's message) when the
  // text cannot be read.
  CorpusReader(const CorpusSource& source, const CorpusReaderOptions& options = {});
  ~CorpusReader();
  CorpusReader(const CorpusReader&) = delete;
  CorpusReader& operator=(const CorpusReader&) = delete;

  // The next block; false after the last one (an empty text has none). Raises zv::Exception
  // on a read error.
  bool Next(CorpusBlock& block);

  // The position in the text as read of a position in the composed text, for positions from
  // the start of the last block handed out on; the position itself when not composing.
  int64_t SourcePosition(int64_t position) const;

  CorpusEncoding Encoding() const;
  // Whether stretches are being skipped (a scanner was given and the source allows it).
  bool Skipping() const;
  // Bytes of the source consumed so far, and its size (-1 when unknown, as for a pipe).
  int64_t BytesRead() const;
  int64_t SourceBytes() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A short name of an encoding for listings ("UTF-8", "UTF-16LE", "ANSI", "DOCX", ...).
ZV_EXPORT const char* CorpusEncodingName(CorpusEncoding encoding);
// The same name for what the encoding detection guessed, so that a detection and a reading
// name an encoding alike; kinds of files that are not text keep their detection names.
ZV_EXPORT const char* CorpusEncodingName(const EncodingGuess& guess);

}  // namespace zv

#include "runtime/text/corpus_reader.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/archive.h"
#include "platform/char_types.h"
#include "platform/code_pages.h"
#include "platform/exception.h"
#include "platform/files.h"
#include "platform/normalization.h"
#include "platform/streams.h"
#include "platform/utf16.h"
#include "runtime/core/buffer_details.h"
#include "runtime/text/docx_text.h"
#include "runtime/text/encodings.h"
#include "runtime/text/sentences.h"
#include "runtime/text/word_units.h"

namespace zv {

namespace {

namespace zp = zv::platform;

constexpr size_t kChunkBytes = size_t{1} << 18;
// A run of dictionary letters is segmented whole up to this length, and combining marks wait
// for what they may compose with up to this many units.
constexpr int32_t kLongestRun = 1 << 16;
// Standard input cannot be read twice: its encoding is decided from this much of it.
constexpr size_t kPipeSampleBytes = size_t{1} << 20;

int TrailBytes(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return 0;
}

// Bytes at the end of b that start a UTF-8 sequence still missing its last bytes: they are
// held back so that a sequence is never converted in two pieces.
size_t IncompleteUtf8Tail(std::string_view b) {
  const size_t n = b.size();
  for (size_t back = 1; back <= 3 && back <= n; ++back) {
    const auto c = static_cast<uint8_t>(b[n - back]);
    if ((c & 0xC0) == 0x80) continue;
    const int trail = TrailBytes(c);
    return trail > 0 && static_cast<size_t>(trail) >= back ? back : 0;
  }
  return 0;
}

bool StartsWith(std::string_view b, std::string_view prefix) {
  return b.size() >= prefix.size() && b.substr(0, prefix.size()) == prefix;
}

}  // namespace

struct CorpusReader::Impl {
  CorpusReaderOptions options;
  CorpusEncoding encoding = CorpusEncoding::kAnsi;
  uint32_t code_page = 0;
  bool single_byte = true;

  // The bytes: a stream, or memory (a zip entry); a DOCX text comes decoded.
  std::unique_ptr<zp::TStream> stream;
  std::string memory;
  size_t memory_pos = 0;
  UnicodeString docx_text;
  size_t docx_pos = 0;
  int64_t source_bytes = -1;
  int64_t bytes_read = 0;
  bool source_done = false;
  std::string raw;       // bytes read and not yet converted
  size_t raw_pos = 0;
  std::string chunk;     // scratch for reads

  // Composing: units decoded and not yet composed (they may combine with what follows), how
  // many units of the text as read came before them, and where composing changed the length
  // (whole-text positions: `source` units as read stand before `composed` units composed).
  struct Shift {
    int64_t composed;
    int64_t source;
  };
  UnicodeString pending;
  int64_t source_units = 0;
  std::vector<Shift> shifts;      // ascending; those from shift_first on are in use
  size_t shift_first = 0;
  Shift anchor{0, 0};             // the last shift at or before base
  std::vector<zp::CompositionShift> piece_shifts;

  // The decoded window: text_[0] is unit `base` of the whole text.
  UnicodeString text;
  std::vector<uint16_t> det;
  int64_t base = 0;
  bool text_done = false;  // every unit is decoded: the text has base + text.size() units
  int64_t classed = 0;     // classes filled below here
  int64_t markup_resume = 0;  // the markup scan goes on from here
  int64_t marked = 0;         // details final below here
  int64_t next_own = 0;
  bool finished = false;  // the last block has been handed out
  bool end_break = false;  // text ends with the end-of-text line break, not part of the text


  int64_t Decoded() const { return base + static_cast<int64_t>(text.size()); }

  // ---- Bytes ----------------------------------------------------------------------

  // Appends up to kChunkBytes more bytes to raw; false at the end of the source.
  bool ReadMore() {
    if (source_done) return false;
    const auto read_bytes = static_cast<size_t>(std::max(options.read_bytes, 1));
    if (raw_pos > 0) {
      raw.erase(0, raw_pos);
      raw_pos = 0;
    }
    size_t got = 0;
    if (stream) {
      chunk.resize(read_bytes);
      got = static_cast<size_t>(stream->Read(chunk.data(), static_cast<int64_t>(read_bytes)));
      raw.append(chunk.data(), got);
    } else {
      got = std::min(read_bytes, memory.size() - memory_pos);
      raw.append(memory, memory_pos, got);
      memory_pos += got;
    }
    bytes_read += static_cast<int64_t>(got);
    if (got == 0) source_done = true;
    return got > 0;
  }

  // Whether the whole source is well-formed UTF-8 with a character beyond ASCII. Reads a
  // file once from start to end and goes back; standard input is judged by its first part.
  bool LooksUtf8() {
    Utf8Scan scan;
    bool beyond_ascii = false;
    if (!stream) {
      scan = ScanUtf8(memory);
      return scan.valid && scan.multibyte_count > 0;
    }
    if (source_bytes < 0) {
      while (raw.size() < kPipeSampleBytes && ReadMore()) {
      }
      std::string_view sample(raw);
      if (!source_done) sample.remove_suffix(IncompleteUtf8Tail(sample));
      scan = ScanUtf8(sample);
      return scan.valid && scan.multibyte_count > 0;
    }
    std::string buffer(kChunkBytes, '\0');
    std::string carry;
    stream->Seek(0, zp::SeekOrigin::kBeginning);
    for (;;) {
      const auto got = static_cast<size_t>(stream->Read(buffer.data(), static_cast<int64_t>(buffer.size())));
      carry.append(buffer.data(), got);
      std::string_view piece(carry);
      if (got > 0) piece.remove_suffix(IncompleteUtf8Tail(piece));
      scan = ScanUtf8(piece);
      if (!scan.valid) break;
      beyond_ascii = beyond_ascii || scan.multibyte_count > 0;
      carry.erase(0, piece.size());
      if (got == 0) break;
    }
    stream->Seek(0, zp::SeekOrigin::kBeginning);
    return scan.valid && beyond_ascii;
  }

  void Open(const CorpusSource& source) {
    const UnicodeString& path = source.path;
    bool may_be_docx = false;
    if (!source.entry.empty()) {
      zp::ZipArchive archive(path);
      int index = -1;
      for (int i = 0; i < archive.Count(); ++i)
        if (archive.Entry(i).name == source.entry) index = i;
      if (index < 0) throw Exception(u"no entry named " + source.entry + u" in the archive");
      memory = archive.Extract(index);
      source_bytes = static_cast<int64_t>(memory.size());
    } else if (path == u"-") {
      stream = zp::OpenStandardInput();
    } else {
      if (!zp::IsRegularFile(path))
        throw Exception("cannot read: missing, not a regular file or unreadable");
      stream = std::make_unique<zp::TFileStream>(path, zp::fmOpenRead);
      source_bytes = zp::FileSizeOf(path);
      may_be_docx = true;
    }
    while (raw.size() < 4 && ReadMore()) {
    }
    const std::string_view head(raw);
    if (may_be_docx && !options.force_encoding && StartsWith(head, std::string_view("PK\x03\x04", 4))) {
      stream.reset();
      raw.clear();
      docx_text = DOCXFileText(path);
      encoding = CorpusEncoding::kDocx;
      return;
    }
    const bool utf8_sig = StartsWith(head, "\xEF\xBB\xBF");
    const bool le_mark = StartsWith(head, "\xFF\xFE");
    const bool be_mark = StartsWith(head, "\xFE\xFF");
    if (options.force_encoding) {
      encoding = options.forced == CorpusEncoding::kDocx ? CorpusEncoding::kAnsi : options.forced;
      if ((encoding == CorpusEncoding::kUtf8 || encoding == CorpusEncoding::kUtf8Signature) && utf8_sig)
        raw_pos = 3;
      else if ((encoding == CorpusEncoding::kUtf16LE && le_mark) ||
               (encoding == CorpusEncoding::kUtf16BE && be_mark))
        raw_pos = 2;
    } else if (utf8_sig) {
      encoding = CorpusEncoding::kUtf8Signature;
      raw_pos = 3;
    } else if (le_mark) {
      encoding = CorpusEncoding::kUtf16LE;
      raw_pos = 2;
    } else if (be_mark) {
      encoding = CorpusEncoding::kUtf16BE;
      raw_pos = 2;
    } else {
      encoding = LooksUtf8() ? CorpusEncoding::kUtf8 : CorpusEncoding::kAnsi;
      if (stream && source_bytes >= 0) {
        raw.clear();
        raw_pos = 0;
        bytes_read = 0;
        source_done = false;
      }
    }
    code_page = options.ansi_code_page == 0 ? zp::SystemAnsiCodePage() : options.ansi_code_page;
    single_byte = zp::IsSingleByteCodePage(code_page);
  }

  // ---- Text -----------------------------------------------------------------------

  // Converts the bytes held (all of them once the source is done) and appends the units.
  void ConvertHeld(UnicodeString& out) {
    std::string_view b(raw);
    b.remove_prefix(raw_pos);
    size_t use = b.size();
    switch (encoding) {
      case CorpusEncoding::kUtf8:
      case CorpusEncoding::kUtf8Signature:
        if (!source_done) use -= IncompleteUtf8Tail(b);
        AppendUtf8AsUtf16(b.substr(0, use), out);
        break;
      case CorpusEncoding::kUtf16LE:
      case CorpusEncoding::kUtf16BE: {
        use -= use % 2;  // an odd last byte of the source is dropped
        const bool be = encoding == CorpusEncoding::kUtf16BE;
        const size_t old = out.size();
        out.resize(old + use / 2);
        for (size_t i = 0; i < use / 2; ++i) {
          const auto b0 = static_cast<uint8_t>(b[2 * i]), b1 = static_cast<uint8_t>(b[2 * i + 1]);
          out[old + i] = static_cast<char16_t>(be ? (b0 << 8 | b1) : (b1 << 8 | b0));
        }
        if (source_done) use = b.size();
        break;
      }
      default:
        if (!single_byte && !source_done) {
          size_t i = 0;
          while (i < b.size()) i += zp::IsDbcsLeadByte(code_page, static_cast<uint8_t>(b[i])) ? 2 : 1;
          if (i > b.size()) use -= 1;
        }
        out += zp::AnsiToUnicode(b.substr(0, use), code_page);
        break;
    }
    raw_pos += use;
  }

  // Composes the pending units onto the window, all of them when final, else up to the last
  // place where nothing that follows can combine with them.
  void ComposePending(bool final) {
    piece_shifts.clear();
    const int64_t out_at = Decoded();
    size_t used = zp::AppendComposed(pending, final, text, piece_shifts);
    if (used == 0 && pending.size() > static_cast<size_t>(kLongestRun))
      used = zp::AppendComposed(pending, true, text, piece_shifts);
    for (const zp::CompositionShift& c : piece_shifts)
      shifts.push_back({out_at + static_cast<int64_t>(c.out_end),
                        source_units + static_cast<int64_t>(c.in_end)});
    source_units += static_cast<int64_t>(used);
    pending.erase(0, used);
  }

  // Decodes until the window holds unit `upto` (exclusive) or the text is done.
  void DecodeTo(int64_t upto) {
    UnicodeString& into = options.compose ? pending : text;
    while (!text_done && Decoded() < upto) {
      bool more = true;
      if (encoding == CorpusEncoding::kDocx) {
        const size_t n = std::min<size_t>(static_cast<size_t>(std::max(options.read_bytes, 1)),
                                          docx_text.size() - docx_pos);
        into.append(docx_text, docx_pos, n);
        docx_pos += n;
        more = docx_pos < docx_text.size();
      } else {
        more = ReadMore();
        ConvertHeld(into);
      }
      if (options.compose) ComposePending(!more);
      if (!more) text_done = true;
    }
    if (options.details) det.resize(text.size() + 2, 0);
  }

  int64_t SourcePosition(int64_t position) const {
    if (!options.compose) return position;
    const auto first = shifts.begin() + static_cast<ptrdiff_t>(shift_first);
    const auto after = std::upper_bound(first, shifts.end(), position,
                                        [](int64_t p, const Shift& s) { return p < s.composed; });
    const Shift& at = after == first ? anchor : *(after - 1);
    return at.source + (position - at.composed);
  }

  // Forgets the shifts before base: positions before it are no longer asked for.
  void DropShiftsBefore(int64_t position) {
    while (shift_first < shifts.size() && shifts[shift_first].composed <= position)
      anchor = shifts[shift_first++];
    if (shift_first > 4096 && shift_first * 2 > shifts.size()) {
      shifts.erase(shifts.begin(), shifts.begin() + static_cast<ptrdiff_t>(shift_first));
      shift_first = 0;
    }
  }

  char16_t At(int64_t i) const { return text[static_cast<size_t>(i - base)]; }
  uint16_t& Det(int64_t i) { return det[static_cast<size_t>(i - base)]; }

  // The classes with the word rule, as the search layer's FillBufferDetailsW gives them, up
  // to `need` at least (or the end of the text). A piece ends where no run of dictionary
  // letters, joiner or surrogate pair goes on, so more is decoded when one goes on past
  // what is decoded.
  void ClassesTo(int64_t need) {
    for (;;) {
      const int64_t avail = Decoded();
      if (classed < avail) {
        int64_t end = avail;
        if (!text_done) {
          const int64_t to = avail - 2;
          end = to > classed ? base + DictionaryRunSafeEnd(text.data(),
                                                           static_cast<int32_t>(classed - base),
                                                           static_cast<int32_t>(to - base),
                                                           static_cast<int32_t>(avail - base),
                                                           kLongestRun)
                             : classed;
        }
        if (end > classed) {
          FillWordClassesW(text.data(), static_cast<int32_t>(classed - base),
                           static_cast<int32_t>(end - base), static_cast<int32_t>(avail - base),
                           det.data());
          classed = end;
        }
      }
      if (classed >= need || (text_done && classed >= Decoded())) return;
      DecodeTo(Decoded() + 1);
    }
  }

  // Makes the details final below `upto`: classes, then markup, then the section markers,
  // each decided exactly as over the whole text at once.
  void FinishDetails(int64_t upto) {
    ClassesTo(upto + std::max(options.longest_tag, 0) + 2);
    // Markup and markers look no further than the classes reach (the whole text at its end).
    const int64_t avail = classed;
    const int64_t end = text_done && classed == Decoded() ? avail : -1;
    const std::u16string_view view(text);
    int64_t i = markup_resume;
    while (i < upto) {
      const size_t at = view.find(options.tag_open, static_cast<size_t>(i - base));
      if (at == std::u16string_view::npos || static_cast<int64_t>(at) + base >= upto) {
        i = upto;
        break;
      }
      i = static_cast<int64_t>(at) + base;
      int64_t k = i + 1;
      while (k < avail && k - i <= options.longest_tag && At(k) != options.tag_close &&
             At(k) != options.tag_open)
        ++k;
      if (k < avail && At(k) == options.tag_close) {
        for (int64_t m = i; m <= k; ++m) Det(m) |= bd_in_markup;
        i = k + 1;
      } else {
        ++i;
      }
    }
    markup_resume = i;
    for (i = marked; i < upto; ++i) {
      uint16_t& d = Det(i);
      if ((d & bd_in_markup) != 0) continue;
      const char16_t c = At(i);
      if (c == u'\r' || c == u'\n') {
        d = MarkerEntry(bd_paragraph_end);
        if (c == u'\r' && i + 1 < avail && At(i + 1) == u'\n') ++i;
      } else if ((d & bd_punct) != 0 &&
                 (i + 1 == end || (Det(i + 1) & bd_space_like) != 0) &&
                 IsPotentialSentenceTerminator(c)) {
        d = MarkerEntry(bd_sentence_end);
      }
    }
    marked = std::max(marked, i);
  }

  bool Next(CorpusBlock& block) {
    const int64_t context = std::max(options.context_units, 1);
    const int64_t own = std::max(options.block_units, 1);
    if (finished) return false;
    if (end_break) {
      text.pop_back();
      det.pop_back();
      det[det.size() - 2] = 0;
      end_break = false;
    }
    const int64_t a = next_own;
    DecodeTo(a + 1);
    if (text_done && a >= Decoded()) return false;
    const int64_t lead_from = std::max<int64_t>(0, a - context);
    // Units before the block's context are done with.
    if (lead_from > base) {
      const auto drop = static_cast<size_t>(lead_from - base);
      text.erase(0, drop);
      if (options.details) det.erase(det.begin(), det.begin() + static_cast<ptrdiff_t>(drop));
      base = lead_from;
      DropShiftsBefore(base);
    }
    const int64_t lookahead = options.details ? options.longest_tag + 3 : 1;
    DecodeTo(a + own + context + lookahead);
    const int64_t limit = Decoded();
    const int64_t b = std::min(a + own, limit);
    const int64_t buffer_end = std::min(b + context, limit);
    const bool last = text_done && b == limit;
    const bool at_end = text_done && buffer_end == limit;
    if (options.details) {
      FinishDetails(std::min(buffer_end + 1, limit));
      if (at_end) {
        // The end of the text reads as the end of a line, not as a block edge.
        end_break = true;
        text.push_back(u'\n');
        det.push_back(0);
        det[det.size() - 3] = zp::CharType1Table()[u'\n'];
        det[det.size() - 2] = 0;
        det[det.size() - 1] = 0;
      }
    }
    block.text = text.data();
    block.details = options.details ? det.data() : nullptr;
    block.size = static_cast<int32_t>(buffer_end - base);
    block.search_size = block.size + (end_break ? 1 : 0);
    block.own_from = static_cast<int32_t>(a - base);
    block.own_to = static_cast<int32_t>(b - base);
    block.start = base;
    block.next_start = last ? buffer_end : std::max<int64_t>(0, b - context);
    block.last = last;
    next_own = b;
    finished = last;
    return true;
  }
};

CorpusReader::CorpusReader(const CorpusSource& source, const CorpusReaderOptions& options)
    : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  size_t window = static_cast<size_t>(std::max(options.block_units, 1)) +
                        2 * static_cast<size_t>(std::max(options.context_units, 1)) +
                        static_cast<size_t>(std::max(options.longest_tag, 0)) + 2 * kChunkBytes + 8;
  // Reserved up front for the usual block sizes, so that reading allocates nothing per block.
  window = std::min<size_t>(window, size_t{4} << 20);
  impl_->text.reserve(window);
  if (options.details) impl_->det.reserve(window + 2);
  impl_->raw.reserve(2 * kChunkBytes + 8);
  impl_->Open(source);
}

CorpusReader::~CorpusReader() = default;

bool CorpusReader::Next(CorpusBlock& block) { return impl_->Next(block); }

int64_t CorpusReader::SourcePosition(int64_t position) const { return impl_->SourcePosition(position); }

CorpusEncoding CorpusReader::Encoding() const { return impl_->encoding; }

int64_t CorpusReader::BytesRead() const { return impl_->bytes_read; }

int64_t CorpusReader::SourceBytes() const { return impl_->source_bytes; }

const char* CorpusEncodingName(CorpusEncoding encoding) {
  switch (encoding) {
    case CorpusEncoding::kUtf8Signature: return "UTF-8 (signature)";
    case CorpusEncoding::kUtf8: return "UTF-8";
    case CorpusEncoding::kUtf16LE: return "UTF-16LE";
    case CorpusEncoding::kUtf16BE: return "UTF-16BE";
    case CorpusEncoding::kAnsi: return "ANSI";
    case CorpusEncoding::kDocx: return "DOCX";
  }
  return "ANSI";
}

}  // namespace zv

#include "runtime/text/corpus_reader.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <vector>

#include "platform/archive.h"
#include "platform/char_types.h"
#include "platform/code_pages.h"
#include "platform/exception.h"
#include "platform/files.h"
#include "platform/mapped_file.h"
#include "platform/normalization.h"
#include "platform/streams.h"
#include "platform/utf16.h"
#include "runtime/core/buffer_details.h"
#include "runtime/text/docx_text.h"
#include "runtime/text/encodings.h"
#include "runtime/text/literal_scan.h"
#include "runtime/text/sentences.h"
#include "runtime/text/word_units.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zv {

namespace {

namespace zp = zv::platform;

constexpr size_t kChunkBytes = size_t{1} << 18;
// A run of dictionary letters is segmented whole up to this length, and combining marks wait
// for what they may compose with up to this many units.
constexpr int32_t kLongestRun = 1 << 16;
// When skipping, smaller files are read whole into memory, larger ones mapped.
constexpr int64_t kWholeReadBytes = int64_t{4} << 20;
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

  // The bytes: a stream, or memory (a zip entry, or a file mapped when skipping); a DOCX
  // text comes decoded.
  std::unique_ptr<zp::TStream> stream;
  std::string memory;
  zp::MappedFile mapped;
  std::string_view view;  // memory or the mapping
  UnicodeString file_path;  // of the mapped file
  size_t memory_pos = 0;
  size_t chunk_bytes = kChunkBytes;  // read at a time (less when skipping)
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

  // Appends up to chunk_bytes (or read_bytes) more bytes to raw; false at the end of the source.
  bool ReadMore() {
    if (source_done) return false;
    const size_t read_bytes = std::min(chunk_bytes, static_cast<size_t>(std::max(options.read_bytes, 1)));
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
      got = std::min(read_bytes, view.size() - memory_pos);
      raw.append(view.substr(memory_pos, got));
      memory_pos += got;
      // Bytes before the decoder are done with, and so are those before the window's own
      // end once skipping (the next window is looked for from there).
      mapped.Release(scanner != nullptr ? std::min(memory_pos, own_end_byte) : memory_pos);
    }
    bytes_read += static_cast<int64_t>(got);
    if (got == 0) source_done = true;
    return got > 0;
  }

  // Whether a file's bytes, read from start to end, are well-formed UTF-8 and whether they
  // hold a character beyond ASCII. Leaves the stream at its start.
  static bool WellFormedUtf8(zp::TStream& file, bool& beyond_ascii) {
    std::string buffer(kChunkBytes, '\0');
    std::string carry;
    Utf8Scan scan;
    beyond_ascii = false;
    file.Seek(0, zp::SeekOrigin::kBeginning);
    for (;;) {
      const auto got = static_cast<size_t>(file.Read(buffer.data(), static_cast<int64_t>(buffer.size())));
      carry.append(buffer.data(), got);
      std::string_view piece(carry);
      if (got > 0) piece.remove_suffix(IncompleteUtf8Tail(piece));
      scan = ScanUtf8(piece);
      if (!scan.valid) break;
      beyond_ascii = beyond_ascii || scan.multibyte_count > 0;
      carry.erase(0, piece.size());
      if (got == 0) break;
    }
    file.Seek(0, zp::SeekOrigin::kBeginning);
    return scan.valid;
  }

  // Whether the whole source is well-formed UTF-8 with a character beyond ASCII. Reads a
  // file once from start to end and goes back (a mapped file through a read of its own, so
  // that its pages are not brought in twice); standard input is judged by its first part.
  bool LooksUtf8() {
    bool beyond_ascii = false;
    if (stream && source_bytes < 0) {
      while (raw.size() < kPipeSampleBytes && ReadMore()) {
      }
      std::string_view sample(raw);
      if (!source_done) sample.remove_suffix(IncompleteUtf8Tail(sample));
      const Utf8Scan scan = ScanUtf8(sample);
      return scan.valid && scan.multibyte_count > 0;
    }
    if (stream) return WellFormedUtf8(*stream, beyond_ascii) && beyond_ascii;
    if (!file_path.empty()) {
      zp::TFileStream file(file_path, zp::fmOpenRead);
      return WellFormedUtf8(file, beyond_ascii) && beyond_ascii;
    }
    const Utf8Scan scan = ScanUtf8(view);
    return scan.valid && scan.multibyte_count > 0;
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
      view = memory;
      source_bytes = static_cast<int64_t>(memory.size());
    } else if (path == u"-") {
      stream = zp::OpenStandardInput();
    } else {
      if (!zp::IsRegularFile(path))
        throw Exception("cannot read: missing, not a regular file or unreadable");
      const int64_t size = zp::FileSizeOf(path);
      if (options.skip_scanner != nullptr && size >= 0 && size < kWholeReadBytes) {
        // A small file is read whole at once: less work than a mapping.
        zp::TFileStream file(path, zp::fmOpenRead);
        memory.resize(static_cast<size_t>(size));
        memory.resize(static_cast<size_t>(std::max<int64_t>(0, file.Read(memory.data(), size))));
        view = memory;
        source_bytes = static_cast<int64_t>(memory.size());
      } else if (options.skip_scanner != nullptr && mapped.Open(path)) {
        view = mapped.Bytes();
        file_path = path;
        source_bytes = static_cast<int64_t>(view.size());
      } else {
        stream = std::make_unique<zp::TFileStream>(path, zp::fmOpenRead);
        source_bytes = zp::FileSizeOf(path);
      }
      may_be_docx = true;
    }
    while (raw.size() < 4 && ReadMore()) {
    }
    const std::string_view head(raw);
    if (may_be_docx && !options.force_encoding && StartsWith(head, std::string_view("PK\x03\x04", 4))) {
      stream.reset();
      raw.clear();
      view = {};
      std::string().swap(memory);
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
    PrepareSkipping();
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
      // Only line breaks (control characters) and punctuation outside markup are marked.
      if ((d & (bd_control | bd_punct)) == 0 || (d & bd_in_markup) != 0) continue;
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

  // ---- Skipping -----------------------------------------------------------------
  //
  // A window is decoded from `context` units before the first place where a hit may start
  // (a candidate of the scanner, or up to the longest literal before a markup opener) and
  // its blocks' own texts go on in small segments (cut at character boundaries, never
  // between CR and LF) while a candidate stands within `reach` bytes: the cold stretch
  // between two windows is longer than a block's context and the longest markup together,
  // so a window starts outside markup and the details decided in it are those of the whole
  // text. Between windows nothing is decoded.
  //
  // A unit that the word rule or composing may treat otherwise than its bare class (a mark,
  // a joiner, a surrogate, a dictionary letter; when composing, one that composing changes
  // or joins to what precedes it) stops a skip as a candidate does: a skipped stretch holds
  // none, so its bare classes are its details and, composed, it keeps its length. Only the
  // first unit after a window can take a word start from the unit before it; that one is
  // read from the window's details.

  const LiteralScanner* scanner = nullptr;  // set when skipping
  size_t segment = 0;
  size_t reach = 0;
  size_t longest = 0;  // the scanner's longest literal
  bool utf8 = false;
  bool started = false;       // a window has been opened
  bool in_window = false;
  bool window_first = false;  // the next block is the first of its window
  int64_t own_end_src = 0;    // the own texts of the window's blocks end here (in units of the
                              // text as read; see OwnEnd)...
  size_t own_end_byte = 0;    // ... at this byte
  size_t memo_from = SIZE_MAX, memo_to = 0, memo_at = 0;  // the last candidate looked for
  char16_t unit_of_byte[256] = {};  // single-byte code pages
  const uint8_t* stop_unit = nullptr;  // per unit below U+10000: 1 when it stops a skip
  bool stop_byte[256] = {};            // single-byte code pages: the byte's unit stops a skip
  bool any_stop_byte = false;

  // Per unit below U+10000: 1 for the units that stop a skip (see above), with or without
  // composing. Built once.
  static const uint8_t* StopUnits(bool compose) {
    static const std::vector<uint8_t> tables[2] = {BuildStopUnits(false), BuildStopUnits(true)};
    return tables[compose ? 1 : 0].data();
  }
  static std::vector<uint8_t> BuildStopUnits(bool compose) {
    std::vector<uint8_t> t(0x10000, 0);
    const uint8_t* part = zp::WordPartTable();
    for (char32_t c = 0x0300; c < 0x10000; ++c)
      t[c] = part[c] != 0 || (c >= 0xD800 && c <= 0xDFFF) ||
             (compose && !zp::ComposingLeavesAlone(c));
    return t;
  }

  void PrepareSkipping() {
    const LiteralScanner* s = options.skip_scanner;
    if (s == nullptr || !s->Valid() || stream || view.empty() || !options.details) return;
    if (options.tag_open >= 0x80 || options.tag_close >= 0x80) return;
    switch (encoding) {
      case CorpusEncoding::kUtf8:
      case CorpusEncoding::kUtf8Signature: {
        utf8 = true;
        if (encoding == CorpusEncoding::kUtf8 && !options.force_encoding) break;  // checked whole
        // Units are counted on the bytes: only well-formed text is skipped over.
        if (file_path.empty()) {
          if (!ScanUtf8(view).valid) return;
        } else {
          zp::TFileStream file(file_path, zp::fmOpenRead);
          bool beyond_ascii = false;
          if (!WellFormedUtf8(file, beyond_ascii)) return;
        }
        break;
      }
      case CorpusEncoding::kAnsi: {
        if (!single_byte) return;
        for (int b = 0; b < 256; ++b) {
          const char byte = static_cast<char>(b);
          const UnicodeString u = zp::AnsiToUnicode(std::string_view(&byte, 1), code_page);
          // An ASCII character must be its own byte and no other byte.
          if (u.size() != 1 || (b < 0x80) != (u[0] < 0x80) || (b < 0x80 && u[0] != b)) return;
          unit_of_byte[b] = u[0];
        }
        break;
      }
      default:
        return;
    }
    stop_unit = StopUnits(options.compose);
    if (!utf8)
      for (int b = 0x80; b < 256; ++b) {
        stop_byte[b] = stop_unit[unit_of_byte[b]] != 0;
        any_stop_byte = any_stop_byte || stop_byte[b];
      }
    scanner = s;
    longest = s->LongestLiteral();
    const size_t context = static_cast<size_t>(std::max(options.context_units, 1));
    const size_t tag = static_cast<size_t>(std::max(options.longest_tag, 0));
    // Bytes enough for that many units: three at most per unit in UTF-8.
    reach = (utf8 ? 3 : 1) * (context + tag + 8) + longest;
    segment = 1024;
    chunk_bytes = 4096;
    own_end_byte = raw_pos;  // after a signature
  }

  // The first character in [from, to) (from at a character's start) that stops a skip, or to.
  size_t NextStop(size_t from, size_t to) const {
    const auto* b = reinterpret_cast<const uint8_t*>(view.data());
    if (!utf8) {
      if (!any_stop_byte) return to;
      for (size_t i = from; i < to; ++i)
        if (stop_byte[b[i]]) return i;
      return to;
    }
    // Units below U+0300 never stop; in UTF-8 their bytes are below 0xCC, and every byte
    // from 0xCC on leads a character.
    size_t i = from;
    for (;;) {
      i = FirstByteFrom(b, i, to, 0xCC);
      if (i >= to) return to;
      const uint8_t lead = b[i];
      if (lead >= 0xF0) {  // beyond U+FFFF: a surrogate pair
        const char32_t c = (lead & 0x07u) << 18 | (b[i + 1] & 0x3Fu) << 12 | (b[i + 2] & 0x3Fu) << 6 |
                           (b[i + 3] & 0x3Fu);
        if (!PlainPair(c)) return i;
        i += 4;
        continue;
      }
      size_t length = 2;
      char32_t c = 0;
      if (lead < 0xE0) {
        c = static_cast<char32_t>((lead & 0x1F) << 6 | (b[i + 1] & 0x3F));
      } else {
        c = static_cast<char32_t>((lead & 0x0F) << 12 | (b[i + 1] & 0x3F) << 6 | (b[i + 2] & 0x3F));
        length = 3;
      }
      if (stop_unit[c] != 0) return i;
      i += length;
    }
  }

  // Whether the surrogate pair of c (beyond U+FFFF) gets its bare classes from the word rule
  // (neither half a letter, digit, mark or dictionary letter, the second half the first's
  // class) and, when composing, composes to itself.
  bool PlainPair(char32_t c) const {
    if ((zp::CodePointWordPart(c) & (zp::kWordMark | zp::kWordJoiner | zp::kWordDictionary)) != 0 ||
        (zp::CodePointType1(c) & (bd_alpha | bd_digit)) != 0)
      return false;
    const uint16_t* type1 = zp::CharType1Table();
    const char16_t hi = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    const char16_t lo = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    if ((type1[hi] & 0x03FF) != type1[lo]) return false;
    return !options.compose || zp::ComposingLeavesAlone(c);
  }

  // The first offset in [from, to) whose byte is at least `least`, or to.
  static size_t FirstByteFrom(const uint8_t* b, size_t from, size_t to, uint8_t least) {
    size_t i = from;
#if defined(__SSE2__)
    const __m128i floor = _mm_set1_epi8(static_cast<char>(least));
    while (i < to && to - i >= 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
      const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, floor), v));
      if (mask != 0) return i + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(mask)));
      i += 16;
    }
#endif
    for (; i < to; ++i)
      if (b[i] >= least) return i;
    return to;
  }

  // The first candidate in [from, to), or to: a place where a hit may start, or a character
  // that stops a skip.
  size_t NextCandidate(size_t from, size_t to) {
    to = std::min(to, view.size());
    if (from >= to) return to;
    if (from >= memo_from && from <= memo_at) {
      if (memo_at < memo_to) return std::min(memo_at, to);  // the first one from memo_from
      if (to <= memo_to) return to;                         // none up to memo_to
    }
    memo_from = from;
    memo_to = to;
    const size_t stop = NextStop(from, to);
    memo_at = scanner->Next(view, from, stop);
    return memo_at;
  }

  // The window's own end in the units of the blocks: composed, when composing. The own end
  // may fall inside a composed character only while it is not where the window ends (there
  // a unit that composing leaves alone follows); then it counts as the character's end.
  int64_t OwnEnd() {
    if (!options.compose) return own_end_src;
    while (!text_done && source_units < own_end_src) DecodeTo(Decoded() + 1);
    return ComposedPosition(own_end_src);
  }

  // The composed position of a position in the text as read, among what is composed.
  int64_t ComposedPosition(int64_t source) const {
    const auto first = shifts.begin() + static_cast<ptrdiff_t>(shift_first);
    const auto after = std::upper_bound(first, shifts.end(), source,
                                        [](int64_t p, const Shift& s) { return p < s.source; });
    const Shift& at = after == first ? anchor : *(after - 1);
    int64_t composed = at.composed + (source - at.source);
    if (after != shifts.end()) composed = std::min(composed, after->composed);
    return composed;
  }

  size_t SegmentEnd(size_t from) const {
    size_t e = std::min(view.size(), from + segment);
    if (utf8)
      while (e < view.size() && (static_cast<uint8_t>(view[e]) & 0xC0) == 0x80) ++e;
    if (e < view.size() && view[e] == '\n' && view[e - 1] == '\r') ++e;
    return e;
  }

  // UTF-16 units of the whole characters in bytes [from, to).
  int64_t CountUnits(size_t from, size_t to) const {
    if (!utf8) return static_cast<int64_t>(to - from);
    return static_cast<int64_t>(Utf16LengthOfUtf8(view.substr(from, to - from)));
  }

  // From byte `from` back over whole characters until `units` units lie between, not before
  // `floor` and never between CR and LF.
  size_t WalkBack(size_t from, int64_t units, size_t floor) const {
    size_t q = from;
    for (int64_t n = 0; q > floor && n < units;) {
      --q;
      if (utf8)
        while (q > floor && (static_cast<uint8_t>(view[q]) & 0xC0) == 0x80) --q;
      n += utf8 && static_cast<uint8_t>(view[q]) >= 0xF0 ? 2 : 1;
    }
    if (q > floor && view[q] == '\n' && view[q - 1] == '\r') --q;
    return q;
  }

  // The units of the bytes from `at` on, one at a time, with the byte where the character
  // of each starts (a character beyond the Basic Multilingual Plane gives two surrogates).
  struct Units {
    const Impl& r;
    size_t at;
    char16_t low = 0;
    size_t low_start = 0;
    bool Next(char16_t& u, size_t& start) {
      if (low != 0) {
        u = low;
        start = low_start;
        low = 0;
        return true;
      }
      if (at >= r.view.size()) return false;
      const auto* b = reinterpret_cast<const uint8_t*>(r.view.data());
      const uint8_t lead = b[at];
      start = at;
      if (!r.utf8) {
        u = r.unit_of_byte[lead];
        ++at;
        return true;
      }
      // Well-formed text: the lead byte tells the length.
      if (lead < 0x80) {
        u = lead;
        at += 1;
      } else if (lead < 0xE0) {
        u = static_cast<char16_t>((lead & 0x1F) << 6 | (b[at + 1] & 0x3F));
        at += 2;
      } else if (lead < 0xF0) {
        u = static_cast<char16_t>((lead & 0x0F) << 12 | (b[at + 1] & 0x3F) << 6 |
                                  (b[at + 2] & 0x3F));
        at += 3;
      } else {
        const uint32_t cp = (lead & 0x07u) << 18 | (b[at + 1] & 0x3Fu) << 12 |
                            (b[at + 2] & 0x3Fu) << 6 | (b[at + 3] & 0x3Fu);
        u = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        low = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        low_start = at;
        at += 4;
      }
      return true;
    }
  };

  // What the counters do over the units of bytes [from, to), the first `markup` of them
  // inside markup: each details entry decided as FinishDetails decides it (no markup opener
  // stands in these bytes), stepped as the engine steps it.
  CorpusSkipped CountSkipped(size_t from, size_t to, int64_t markup, uint16_t first_word_start) const {
    CorpusSkipped out;
    if (from >= to) return out;
    const uint16_t* type1 = zp::CharType1Table();
    Units units{*this, from};
    // A window of three units: the one being stepped, the next (whose entry the step reads)
    // and the one after (whose class decides a sentence end on the next).
    char16_t u[3] = {};
    size_t at[3] = {};
    bool have[3];
    for (int k = 0; k < 3; ++k) have[k] = units.Next(u[k], at[k]);
    int64_t index = 0;  // of u[0], from `from`
    bool cr_marker = false;
    // The entry of u[k] (k < 2), decided in text order.
    auto entry_of = [&](int k) -> uint16_t {
      const char16_t c = u[k];
      const uint16_t cls = type1[c];
      if (index + k < markup) {
        cr_marker = false;
        return static_cast<uint16_t>(cls | bd_in_markup);
      }
      if (c == u'\r' || c == u'\n') {
        const bool after_cr = c == u'\n' && cr_marker;
        cr_marker = c == u'\r';
        return after_cr ? cls : MarkerEntry(bd_paragraph_end);
      }
      cr_marker = false;
      if ((cls & bd_punct) != 0 && (!have[k + 1] || (type1[u[k + 1]] & bd_space_like) != 0) &&
          IsPotentialSentenceTerminator(c))
        return MarkerEntry(bd_sentence_end);
      return cls;
    };
    uint16_t e = entry_of(0);
    if ((e & bd_marker) == 0) e |= first_word_start;
    out.first_entry = e;
    while (have[0] && at[0] < to) {
      const uint16_t next = have[1] ? entry_of(1) : 0;
      if ((e & bd_marker) != 0) {
        const uint16_t code = e & bd_marker_code_mask;
        if (code == bd_sentence_end) {
          ++out.sentence_ends;
          out.words_after_sentence_end = 0;
        } else if (code == bd_paragraph_end) {
          ++out.paragraph_ends;
          out.words_after_paragraph_end = 0;
        }
      } else if (((e & bd_space_like) != 0 && (next & bd_space_like) == 0) ||
                 (e & bd_word_start) != 0) {
        ++out.words;
        ++out.words_after_sentence_end;
        ++out.words_after_paragraph_end;
      }
      for (int k = 0; k < 2; ++k) {
        u[k] = u[k + 1];
        at[k] = at[k + 1];
        have[k] = have[k + 1];
      }
      have[2] = have[1] && units.Next(u[2], at[2]);
      ++index;
      e = next;
    }
    return out;
  }

  // The first character boundary at or before `at`, not between CR and LF.
  size_t CharStart(size_t at) const {
    if (utf8)
      while (at > 0 && (static_cast<uint8_t>(view[at]) & 0xC0) == 0x80) --at;
    if (at > 0 && at < view.size() && view[at] == '\n' && view[at - 1] == '\r') --at;
    return at;
  }

  // What the counters do over two stretches, one after the other.
  static CorpusSkipped Joined(const CorpusSkipped& a, const CorpusSkipped& b, bool a_empty) {
    if (a_empty) return b;
    CorpusSkipped r = a;
    r.words += b.words;
    r.sentence_ends += b.sentence_ends;
    r.words_after_sentence_end =
        b.sentence_ends > 0 ? b.words_after_sentence_end : a.words_after_sentence_end + b.words;
    r.paragraph_ends += b.paragraph_ends;
    r.words_after_paragraph_end =
        b.paragraph_ends > 0 ? b.words_after_paragraph_end : a.words_after_paragraph_end + b.words;
    return r;
  }

  // Opens the window at the next run of hot segments; false when none is left. The block
  // learns what was skipped before it.
  bool StartWindow(CorpusBlock& block, int64_t context) {
    const size_t gap = own_end_byte;
    const int64_t gap_units = OwnEnd();
    int64_t markup = 0;
    uint16_t word_start = 0;  // the first unit's, from the window before
    if (started) {
      for (int64_t i = gap_units; i < Decoded() && (Det(i) & bd_in_markup) != 0; ++i) ++markup;
      if (gap_units >= base && gap_units < marked && (Det(gap_units) & bd_marker) == 0)
        word_start = Det(gap_units) & bd_word_start;
    }
    // Look for the next candidate piece by piece; what lies well before the end of a piece
    // without one is counted and given back at once.
    constexpr size_t kPiece = size_t{4} << 20;
    size_t counted = gap;  // skipped bytes before here are counted
    int64_t counted_units = gap_units;
    CorpusSkipped skipped;
    auto count_to = [&](size_t to) {
      if (to <= counted) return;
      if (options.count_skipped)
        skipped = Joined(skipped, CountSkipped(counted, to, counted == gap ? markup : 0, counted == gap ? word_start : 0), counted == gap);
      counted_units += CountUnits(counted, to);
      counted = to;
      mapped.Release(to);
    };
    size_t candidate = gap;
    for (size_t from = gap;; from = std::min(view.size(), from + kPiece)) {
      if (from >= view.size()) return false;
      const size_t to = std::min(view.size(), from + kPiece);
      candidate = NextCandidate(from, to);
      if (candidate < to) break;
      if (to > gap + reach) count_to(CharStart(to - reach));
    }
    // A hit holding markup starts up to the longest literal before the opener.
    size_t hot = CharStart(candidate - std::min(candidate - counted, longest > 0 ? longest - 1 : 0));
    hot = std::max(hot, counted);
    const size_t w0 = WalkBack(hot, context, counted);
    count_to(w0);
    const int64_t w0_units = counted_units;
    // Skipped text composes to itself: as many units as read.
    const int64_t w0_src = own_end_src + (w0_units - gap_units);
    if (w0 > gap) {
      block.after_skip = true;
      block.skipped_from = gap_units;
      block.skipped = skipped;
    }
    // The decoder starts afresh at w0.
    memory_pos = w0;
    raw.clear();
    raw_pos = 0;
    source_done = false;
    bytes_read = static_cast<int64_t>(w0);
    text.clear();
    det.clear();
    base = w0_units;
    text_done = false;
    classed = markup_resume = marked = w0_units;
    if (options.compose) {
      // Composing starts afresh too; shifts found beyond w0 are found again.
      pending.clear();
      source_units = w0_src;
      while (shifts.size() > shift_first && shifts.back().source > w0_src) shifts.pop_back();
      DropShiftsBefore(w0_units);
    }
    const int64_t own_units = CountUnits(w0, hot);
    next_own = w0_units + own_units;
    own_end_src = w0_src + own_units;
    own_end_byte = hot;
    started = in_window = window_first = true;
    return true;
  }

  // Grows the window's own text segment by segment, while a candidate stands within reach,
  // until it reaches `target`; false when it stops before (no candidate within reach) and
  // the text goes on.
  bool ExtendWindow(int64_t target) {
    while (OwnEnd() <= target) {
      if (own_end_byte >= view.size()) return true;
      const size_t limit = own_end_byte + reach;
      if (NextCandidate(own_end_byte, limit) >= std::min(limit, view.size())) return false;
      const size_t e = SegmentEnd(own_end_byte);
      own_end_src += CountUnits(own_end_byte, e);
      own_end_byte = e;
    }
    return true;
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
    block.after_skip = false;
    block.skipped_from = 0;
    block.skipped = CorpusSkipped{};
    if (scanner != nullptr && !in_window && !StartWindow(block, context)) {
      finished = true;
      return false;
    }
    const int64_t a = next_own;
    DecodeTo(a + 1);
    if (text_done && a >= Decoded()) return false;
    // Units before the block's context are done with (a window keeps what it decoded
    // before its first own unit: exactly its context).
    const int64_t lead_from = window_first ? base : std::max<int64_t>(0, a - context);
    window_first = false;
    if (lead_from > base) {
      const auto drop = static_cast<size_t>(lead_from - base);
      text.erase(0, drop);
      if (options.details) det.erase(det.begin(), det.begin() + static_cast<ptrdiff_t>(drop));
      base = lead_from;
      DropShiftsBefore(base);
    }
    // A window's own text ends where a cold segment follows.
    int64_t own_limit = a + own;
    bool window_ends = false;
    if (scanner != nullptr && !ExtendWindow(own_limit) && OwnEnd() <= own_limit) {
      own_limit = OwnEnd();
      window_ends = true;
    }
    const int64_t lookahead = options.details ? options.longest_tag + 3 : 1;
    DecodeTo(own_limit + context + lookahead);
    const int64_t limit = Decoded();
    const int64_t b = std::min(own_limit, limit);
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
    // After the last block of a window the counters go on from the end of its own text.
    block.next_start = last ? buffer_end : window_ends ? b : std::max<int64_t>(0, b - context);
    block.last = last;
    next_own = b;
    finished = last;
    if (window_ends && !last) in_window = false;
    return true;
  }
};

CorpusReader::CorpusReader(const CorpusSource& source, const CorpusReaderOptions& options)
    : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  size_t window = static_cast<size_t>(std::max(options.block_units, 1)) +
                        2 * static_cast<size_t>(std::max(options.context_units, 1)) +
                        static_cast<size_t>(std::max(options.longest_tag, 0)) + 2 * kChunkBytes + 8;
  impl_->raw.reserve(2 * kChunkBytes + 8);
  impl_->Open(source);
  // Reserved up front for the usual block sizes (no more than the text can need), so that
  // reading allocates nothing per block.
  window = std::min<size_t>(window, size_t{4} << 20);
  if (impl_->encoding == CorpusEncoding::kDocx)
    window = std::min(window, impl_->docx_text.size() + 8);
  else if (impl_->source_bytes >= 0)
    window = std::min(window, static_cast<size_t>(impl_->source_bytes) + 8);
  impl_->text.reserve(window);
  if (options.details) impl_->det.reserve(window + 2);
}

CorpusReader::~CorpusReader() = default;

bool CorpusReader::Next(CorpusBlock& block) { return impl_->Next(block); }

int64_t CorpusReader::SourcePosition(int64_t position) const { return impl_->SourcePosition(position); }

CorpusEncoding CorpusReader::Encoding() const { return impl_->encoding; }

bool CorpusReader::Skipping() const { return impl_->scanner != nullptr; }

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

const char* CorpusEncodingName(const EncodingGuess& guess) {
  switch (guess.kind) {
    case EncodingKind::kUtf8:
      return CorpusEncodingName(guess.signature ? CorpusEncoding::kUtf8Signature : CorpusEncoding::kUtf8);
    case EncodingKind::kUtf16LE:
      return CorpusEncodingName(CorpusEncoding::kUtf16LE);
    case EncodingKind::kUtf16BE:
      return CorpusEncodingName(CorpusEncoding::kUtf16BE);
    case EncodingKind::kAscii:
    case EncodingKind::kAnsi:
      return CorpusEncodingName(CorpusEncoding::kAnsi);
    default:
      return EncodingKindName(guess.kind);
  }
}

}  // namespace zv

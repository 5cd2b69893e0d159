#include "runtime/text/encodings.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/char_types.h"
#include "platform/code_pages.h"
#include "platform/exception.h"
#include "platform/streams.h"
#include "platform/utf16.h"
#include "runtime/text/case_and_conversions.h"
#include "runtime/text/encodings_internal.h"

namespace zv {

namespace {

constexpr size_t kStatSample = size_t{64} << 10;

// ---- file access ----

std::filesystem::path OsPath(const UnicodeString& name) {
  return std::filesystem::path(Utf16ToUtf8(name));
}

// A regular file opened for reading; anything else (missing, folder, FIFO, device) fails.
class RegularFileReader {
 public:
  bool Open(const UnicodeString& name) {
    std::error_code ec;
    const auto path = OsPath(name);
    if (!std::filesystem::is_regular_file(path, ec) || ec) return false;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    in_.open(path, std::ios::binary);
    if (!in_) return false;
    size_ = size;
    return true;
  }
  uint64_t Size() const { return size_; }
  // Reads up to n bytes; answers the count read (0 at the end or on failure).
  size_t Read(void* buffer, size_t n) {
    in_.read(static_cast<char*>(buffer), static_cast<std::streamsize>(n));
    return static_cast<size_t>(in_.gcount());
  }
  bool Failed() const { return in_.bad(); }

 private:
  std::ifstream in_;
  uint64_t size_ = 0;
};

// Reads the whole regular file into out; false when it cannot.
bool ReadWholeFile(const UnicodeString& name, std::string& out) {
  RegularFileReader f;
  if (!f.Open(name)) return false;
  out.clear();
  char buf[1 << 16];
  for (;;) {
    const size_t got = f.Read(buf, sizeof buf);
    if (got == 0) break;
    out.append(buf, got);
    detail::TextYield();
  }
  return !f.Failed();
}

// Writes the file through the platform's whole-file writer: the target's permissions, on
// disk before the rename, through a symbolic link to the file it names.
void WriteFileSafely(const UnicodeString& name, std::string_view head, std::string_view body) {
  try {
    platform::TSafeFileStream out(name);
    out.WriteBuffer(head.data(), static_cast<int64_t>(head.size()));
    out.WriteBuffer(body.data(), static_cast<int64_t>(body.size()));
    out.Commit();
  } catch (const zv::Exception&) {
    throw Exception("file write error : " + Utf16ToUtf8(name));
  }
}

// ---- the statistical UTF-16 test ----

enum class Utf16Order { kNone, kLittle, kBig };

// What the units of a sample look like in one byte order.
struct Utf16Reading {
  size_t units = 0;
  size_t zero_hi = 0;    // units up to U+00FF other than U+0000: spaces, digits, line breaks
  size_t zero_lo = 0;    // units U+xx00: a few common ideographs, or swapped ASCII
  size_t nul = 0;
  size_t controls = 0;
  size_t bad = 0;        // unpaired surrogates, U+FFFE, U+FFFF
  size_t unassigned = 0;
};

// complete: the units are the whole text, so a high surrogate at the end is unpaired.
Utf16Reading ReadUnits(const uint8_t* p, size_t n, bool big_endian, bool complete) {
  const uint16_t* types = platform::CharType1Table();
  Utf16Reading r;
  r.units = n;
  bool want_low_surrogate = false;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b0 = p[2 * i], b1 = p[2 * i + 1];
    const uint8_t lo = big_endian ? b1 : b0;
    const uint8_t hi = big_endian ? b0 : b1;
    const uint16_t u = static_cast<uint16_t>(hi << 8 | lo);
    if (u == 0) {
      ++r.nul;
    } else if (hi == 0) {
      ++r.zero_hi;
      if (lo < 0x20 && lo != '\t' && lo != '\n' && lo != '\r' && lo != '\f') ++r.controls;
    } else if (lo == 0) {
      ++r.zero_lo;
    }
    const bool high_sur = u >= 0xD800 && u <= 0xDBFF;
    const bool low_sur = u >= 0xDC00 && u <= 0xDFFF;
    if (want_low_surrogate != low_sur) ++r.bad;
    want_low_surrogate = high_sur;
    if (u == 0xFFFE || u == 0xFFFF) ++r.bad;
    if ((types[u] & platform::C1_DEFINED) == 0) ++r.unassigned;
  }
  if (want_low_surrogate && complete) ++r.bad;
  return r;
}

// Sound text: paired surrogates, no U+FFFE/U+FFFF, few NULs and controls, and (almost)
// nothing unassigned. Read in the wrong byte order, text of any script scatters over the
// code space and meets unassigned code points within a few hundred units.
bool SoundText(const Utf16Reading& r) {
  return r.bad == 0 && r.nul * 8 <= r.units && r.controls * 16 <= r.units &&
         r.unassigned * 128 <= r.units;
}

// Plain 8-bit text almost never holds a zero byte, while UTF-16 text of any script holds
// one in every space, digit and line break (or, for a few ideographs, in the low half); so
// the test wants zero bytes, then sound text in the given order. When both orders read as
// sound text, the one with more zero high bytes wins: ASCII units outnumber ideographs
// such as U+4E00 in text of every language. Text in Chinese or Japanese, where those
// ideographs can outnumber the ASCII, is told apart by the other order not being text.
bool Utf16Plausible(const uint8_t* p, size_t sample, uint64_t total, bool big_endian) {
  if (total < 2 || total % 2 != 0) return false;
  sample &= ~size_t{1};
  const size_t n = sample / 2;
  if (n == 0) return false;
  // A pair cut by the end of a partial sample is not held against the text.
  const bool complete = sample == total;
  const Utf16Reading mine = ReadUnits(p, n, big_endian, complete);
  const size_t zeros = mine.zero_hi + mine.zero_lo;
  if (mine.units == 0 || zeros < 2 || zeros * 32 < mine.units || !SoundText(mine)) return false;
  if (mine.zero_hi >= mine.zero_lo) return true;
  return !SoundText(ReadUnits(p, n, !big_endian, complete));
}

Utf16Order Utf16Statistical(const uint8_t* p, size_t sample, uint64_t total) {
  if (sample >= 2 && p[0] == 0xFF && p[1] == 0xFE) return Utf16Order::kLittle;
  if (sample >= 2 && p[0] == 0xFE && p[1] == 0xFF) return Utf16Order::kBig;
  sample = std::min(sample, kStatSample);
  if (Utf16Plausible(p, sample, total, false)) return Utf16Order::kLittle;
  if (Utf16Plausible(p, sample, total, true)) return Utf16Order::kBig;
  return Utf16Order::kNone;
}

uint32_t Magic(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool BinaryKind(const uint8_t* p, TFileContentsSet& out) {
  switch (Magic(p)) {
    case 0xE011CFD0: out = {TFileContentsTypes::_Storage}; return true;
    case 0x002DA5DB: out = {TFileContentsTypes::_early_Word}; return true;
    case 0x04034B50: out = {TFileContentsTypes::_Zip}; return true;
    default: return false;
  }
}

TFileContentsSet QuickType(const uint8_t* p) {
  TFileContentsSet s;
  if (IsUTF8Signature(p[0], p[1], p[2])) s.Include(TFileContentsTypes::_UTF8);
  if (p[0] == 0xFF && p[1] == 0xFE) {
    s.Include(TFileContentsTypes::_16_bit);
  } else if (p[0] == 0xFE && p[1] == 0xFF) {
    s.Include(TFileContentsTypes::_16_bit_reversed);
  } else {
    s.Include(TFileContentsTypes::_8_bit);
  }
  return s;
}

// The UTF-16 step of the thorough test: FF FE / FE FF with an even size, or the
// statistical test. Empty when neither applies.
TFileContentsSet DeepUtf16Type(const uint8_t* p, size_t sample, uint64_t total) {
  const bool marked = (p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF);
  const bool even = total % 2 == 0;
  if ((even && marked) || Utf16Plausible(p, std::min(sample, kStatSample), total, false)) {
    if (p[0] == 0xFE && p[1] == 0xFF) return {TFileContentsTypes::_16_bit_reversed};
    return {TFileContentsTypes::_16_bit};
  }
  return {};
}

// Offset of the first byte in [p, p + n) that is NUL or above 0x7F, or n.
size_t FirstNulOrHigh(const uint8_t* p, size_t n) {
  const size_t high = detail::FirstNonAscii(p, n);
  const void* nul = std::memchr(p, 0, high);
  return nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - p) : high;
}

// The UTF-8 step of the thorough test, given the bytes from the first NUL-or-high byte on
// (at least its whole sequence when the file holds it): CheckedUTF on the text up to the
// first NUL.
TFileContentsSet Utf8Verdict(const uint8_t* p, size_t n) {
  if (n == 0 || p[0] == 0) return {TFileContentsTypes::_8_bit};
  std::string_view seq(reinterpret_cast<const char*>(p), std::min<size_t>(n, 4));
  if (const void* z = std::memchr(seq.data(), 0, seq.size()))
    seq = seq.substr(0, static_cast<size_t>(static_cast<const char*>(z) - seq.data()));
  bool all_ascii = true;
  if (CheckedUTF(seq, all_ascii) && !all_ascii) return {TFileContentsTypes::_UTF8};
  return {TFileContentsTypes::_8_bit};
}

}  // namespace

TFileContentsSet FileBufferType(const void* buffer, int64_t size, bool deep) {
  if (buffer == nullptr || size < 4) return {};
  const auto* p = static_cast<const uint8_t*>(buffer);
  TFileContentsSet out;
  if (BinaryKind(p, out)) return out;
  if (!deep) return QuickType(p);
  const auto n = static_cast<size_t>(size);
  out = DeepUtf16Type(p, n, n);
  if (!out.Empty()) return out;
  if (IsUTF8Signature(p[0], p[1], p[2])) return {TFileContentsTypes::_UTF8};
  const size_t k = FirstNulOrHigh(p, n);
  return Utf8Verdict(p + k, n - k);
}

TFileContentsSet FileContentsType(const UnicodeString& file_name, bool deep) {
  try {
    RegularFileReader f;
    if (!f.Open(file_name)) return {};
    const uint64_t total = f.Size();
    if (total < 4) return {};
    std::vector<uint8_t> buf(deep ? kStatSample : 4);
    size_t have = 0;
    while (have < buf.size()) {
      const size_t got = f.Read(buf.data() + have, buf.size() - have);
      if (got == 0) break;
      have += got;
    }
    if (f.Failed() || have < 4) return {};
    const uint8_t* p = buf.data();
    TFileContentsSet out;
    if (BinaryKind(p, out)) return out;
    if (!deep) return QuickType(p);
    out = DeepUtf16Type(p, have, total);
    if (!out.Empty()) return out;
    if (IsUTF8Signature(p[0], p[1], p[2])) return {TFileContentsTypes::_UTF8};
    // Stream on until the first NUL or non-ASCII byte decides.
    bool eof = have < buf.size();
    for (;;) {
      const size_t k = FirstNulOrHigh(p, have);
      if (k < have) {
        if (have - k < 4 && !eof) {
          // Bring the rest of the deciding sequence in from the next chunk.
          std::memmove(buf.data(), p + k, have - k);
          have -= k;
          have += f.Read(buf.data() + have, 4 - have);
          if (f.Failed()) return {};
          return Utf8Verdict(p, have);
        }
        return Utf8Verdict(p + k, have - k);
      }
      if (eof) return {TFileContentsTypes::_8_bit};
      detail::TextYield();
      have = 0;
      while (have < buf.size()) {
        const size_t got = f.Read(buf.data() + have, buf.size() - have);
        if (got == 0) break;
        have += got;
      }
      if (f.Failed()) return {};
      eof = have < buf.size();
      if (have == 0) return {TFileContentsTypes::_8_bit};
    }
  } catch (...) {
    return {};
  }
}

int FileContentsComparison(TFileContentsSet a, TFileContentsSet b) {
  const int x = a.bits & 0x7F, y = b.bits & 0x7F;
  return x < y ? -1 : x > y ? 1 : 0;
}

bool LooksLikeUtf16LE(const void* buffer, size_t size) {
  if (buffer == nullptr || size < 2) return false;
  const auto* p = static_cast<const uint8_t*>(buffer);
  if (p[0] == 0xFF && p[1] == 0xFE) return size % 2 == 0;
  if (p[0] == 0xFE && p[1] == 0xFF) return false;
  return Utf16Plausible(p, std::min(size, kStatSample), size, false);
}

bool StringIsInUnicode(const void* buffer, int64_t size) {
  if (buffer == nullptr || size < 4) return false;
  const auto* p = static_cast<const uint8_t*>(buffer);
  if ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF)) return true;
  return LooksLikeUtf16LE(buffer, static_cast<size_t>(size));
}

bool TextFileInUnicode(const UnicodeString& file_name) {
  RegularFileReader f;
  if (!f.Open(file_name)) return false;
  const uint64_t total = f.Size();
  // The test needs the first 64 KiB and the size only; the rest of the file is not read.
  std::vector<uint8_t> buf(static_cast<size_t>(std::min<uint64_t>(total, kStatSample)));
  size_t have = 0;
  while (have < buf.size()) {
    const size_t got = f.Read(buf.data() + have, buf.size() - have);
    if (got == 0) break;
    have += got;
  }
  if (f.Failed() || have < 4 || total < 4) return false;
  const uint8_t* p = buf.data();
  if ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF)) return true;
  return Utf16Plausible(p, have, total, false);
}

// ---- the finer guess ----

const char* EncodingKindName(EncodingKind kind) {
  switch (kind) {
    case EncodingKind::kEmpty: return "empty";
    case EncodingKind::kAscii: return "ASCII";
    case EncodingKind::kAnsi: return "ANSI";
    case EncodingKind::kUtf8: return "UTF-8";
    case EncodingKind::kUtf16LE: return "UTF-16LE";
    case EncodingKind::kUtf16BE: return "UTF-16BE";
    case EncodingKind::kZip: return "zip archive";
    case EncodingKind::kEarlyWord: return "early word-processor file";
    case EncodingKind::kStorage: return "compound storage file";
  }
  return "?";
}

namespace {
EncodingGuess GuessFromSample(std::string_view bytes, uint64_t total, bool complete) {
  EncodingGuess g;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t n = bytes.size();
  if (n == 0) return g;
  if (n >= 4) {
    TFileContentsSet bin;
    if (BinaryKind(p, bin)) {
      g.contents = bin;
      g.kind = bin.Contains(TFileContentsTypes::_Zip)       ? EncodingKind::kZip
               : bin.Contains(TFileContentsTypes::_Storage) ? EncodingKind::kStorage
                                                            : EncodingKind::kEarlyWord;
      return g;
    }
    g.contents = DeepUtf16Type(p, n, total);
    if (g.contents.Empty() && IsUTF8Signature(p[0], p[1], p[2])) {
      g.contents = {TFileContentsTypes::_UTF8};
    } else if (g.contents.Empty()) {
      const size_t k = FirstNulOrHigh(p, n);
      g.contents = Utf8Verdict(p + k, n - k);
    }
  }
  if (n >= 3 && IsUTF8Signature(p[0], p[1], p[2])) {
    g.kind = EncodingKind::kUtf8;
    g.signature = true;
    return g;
  }
  if (n >= 2 && total % 2 == 0 && p[0] == 0xFF && p[1] == 0xFE) {
    g.kind = EncodingKind::kUtf16LE;
    g.signature = true;
    return g;
  }
  if (n >= 2 && total % 2 == 0 && p[0] == 0xFE && p[1] == 0xFF) {
    g.kind = EncodingKind::kUtf16BE;
    g.signature = true;
    return g;
  }
  const auto order = Utf16Statistical(p, n, total);
  if (order == Utf16Order::kLittle || order == Utf16Order::kBig) {
    g.kind = order == Utf16Order::kLittle ? EncodingKind::kUtf16LE : EncodingKind::kUtf16BE;
    return g;
  }
  Utf8Scan scan = ScanUtf8(bytes);
  if (!scan.valid && !complete && n - scan.error_offset < 4) {
    // The sample may end inside a sequence: judge what came before it.
    const uint8_t lead = p[scan.error_offset];
    if (lead >= 0xC2 && lead <= 0xF4 && n - scan.error_offset <= UTF8_trail_count[lead])
    {
      scan.valid = true;
      ++scan.multibyte_count;
    }
  }
  if (scan.valid) {
    g.kind = scan.multibyte_count > 0 ? EncodingKind::kUtf8 : EncodingKind::kAscii;
  } else {
    g.kind = EncodingKind::kAnsi;
  }
  return g;
}
}  // namespace

EncodingGuess GuessEncoding(std::string_view bytes, bool complete) {
  return GuessFromSample(bytes, bytes.size(), complete);
}

bool GuessFileEncoding(const UnicodeString& file_name, EncodingGuess& guess,
                       size_t sample_limit) {
  RegularFileReader f;
  if (!f.Open(file_name)) return false;
  const uint64_t total = f.Size();
  std::string buf(static_cast<size_t>(std::min<uint64_t>(total, sample_limit)), '\0');
  size_t have = 0;
  while (have < buf.size()) {
    const size_t got = f.Read(buf.data() + have, buf.size() - have);
    if (got == 0) break;
    have += got;
  }
  if (f.Failed()) return false;
  buf.resize(have);
  guess = GuessFromSample(buf, total, have >= total);
  return true;
}

// ---- converting ----


bool ConvertATextFileAnsiToUTF16(const UnicodeString& file_name, uint32_t lcid) {
  std::error_code ec;
  const auto status = std::filesystem::status(OsPath(file_name), ec);
  if (ec || !std::filesystem::exists(status) || std::filesystem::is_directory(status))
    return false;
  if (TextFileInUnicode(file_name)) return true;
  std::string bytes;
  if (!ReadWholeFile(file_name, bytes))
    throw Exception("file read error : " + Utf16ToUtf8(file_name));
  UnicodeString text;
  const auto code_page = static_cast<uint32_t>(LCIDToCodePage(lcid));
  const bool signed_utf8 = bytes.size() >= 3 && IsUTF8Signature(bytes[0], bytes[1], bytes[2]);
  const std::string_view rest = std::string_view(bytes).substr(signed_utf8 ? 3 : 0);
  // A signature before bytes that are not UTF-8 would turn them into U+FFFD and lose them
  // for good; such a rest is read in the code page instead.
  if (signed_utf8 && IsWellFormedUtf8(rest)) {
    text = Utf8ToUtf16(rest);
  } else {
    text = platform::AnsiToUnicode(rest, code_page);
  }
  std::string_view body(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  WriteFileSafely(file_name, std::string_view("\xFF\xFE", 2), body);
  return true;
}

// ---- writing ----

bool SavedTextAsStream(const UnicodeString& text, const UnicodeString& file_name) {
  if (text.empty()) return false;
  std::string_view body(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  WriteFileSafely(file_name, std::string_view("\xFF\xFE", 2), body);
  return true;
}

}  // namespace zv

#include "runtime/text/encodings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/exception.h"
#include "platform/utf16.h"
#include "tests/support/byte_fixtures.h"
#include "tests/support/scratch_dir.h"

namespace zv {
namespace {

using K = TFileContentsTypes;

std::string Bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s.push_back(static_cast<char>(b));
  return s;
}

// ---- UTF-8 ----

TEST(Utf8Signature, AllForms) {
  EXPECT_TRUE(IsUTF8Signature(0xEF, 0xBB, 0xBF));
  EXPECT_FALSE(IsUTF8Signature(0xEF, 0xBB, 0xBE));
  EXPECT_TRUE(IsUTF8SignatureA("\xEF\xBB\xBFx"));
  EXPECT_FALSE(IsUTF8SignatureA(nullptr));
  // Shorter texts stop at the first differing byte (the NUL); ASan would catch an overread.
  const char* one = "\xEF";
  EXPECT_FALSE(IsUTF8SignatureA(one));
  const char16_t raw[] = {0xBBEF, 0x41BF, 0};
  EXPECT_TRUE(IsUTF8SignatureW(raw));
  const char16_t short_raw[] = {0xBBEF, 0};
  EXPECT_FALSE(IsUTF8SignatureW(short_raw));
  EXPECT_FALSE(IsUTF8SignatureW(nullptr));
  EXPECT_EQ(UTF8SignatureAsUTF8String(), "\xEF\xBB\xBF");
}

TEST(Utf8TrailCount, Boundaries) {
  const struct { int byte, trail; } cases[] = {{0x00, 0}, {0x7F, 0}, {0xBF, 0}, {0xC0, 1},
                                               {0xDF, 1}, {0xE0, 2}, {0xEF, 2}, {0xF0, 3},
                                               {0xF7, 3}, {0xF8, 4}, {0xFB, 4}, {0xFC, 5},
                                               {0xFF, 5}};
  for (const auto& c : cases) EXPECT_EQ(UTF8_trail_count[c.byte], c.trail) << c.byte;
}

TEST(Utf8LengthInChars, CountsOrFallsBackToByteLength) {
  const struct { std::string in; size_t want; } cases[] = {
      {"", 0},
      {"abc", 3},
      {Bytes({0x61, 0xC3, 0xA9}), 2},
      {Bytes({0x61, 0xA9}), 2},              // A9 cannot start a character
      {Bytes({0x61, 0xE2, 0x82}), 3},        // last character runs past the end
      {Bytes({0xF0, 0x9F, 0x98, 0x80, 0x61}), 2},
      {Bytes({0xFC, 0x80, 0x80, 0x80, 0x80, 0x80}), 1},  // six-byte form is counted
      {Bytes({0x61, 0xFE, 0x61}), 3},
      // long ASCII runs go through the block path; a late stray byte still falls back
      {std::string(40, 'x') + Bytes({0xC3, 0xA9}) + std::string(20, 'y'), 61},
      {std::string(40, 'x') + Bytes({0x80}) + std::string(20, 'y'), 61},
  };
  for (const auto& c : cases) EXPECT_EQ(UTF8LengthInChars(c.in), c.want) << ::testing::PrintToString(c.in);
}

TEST(CheckedUTF, DecidesOnFirstHighByte) {
  const struct { std::string in; bool result, all_ascii; } cases[] = {
      {"abc", true, true},
      {"", true, true},
      {Bytes({0x61, 0xC3, 0xA9}), true, false},
      {Bytes({0x61, 0xC3}), false, true},               // cut off
      {Bytes({0x61, 0xC0, 0x80}), false, true},         // lead below C2
      {Bytes({0x61, 0xE0, 0x80, 0x80}), false, true},   // E0 needs A0 or more
      {Bytes({0xF0, 0x8F, 0x80, 0x80}), false, true},   // F0 needs 90 or more
      {Bytes({0xF4, 0x90, 0x80, 0x80}), false, true},   // beyond U+10FFFF
      {Bytes({0xF5, 0x80, 0x80, 0x80}), false, true},
      {Bytes({0xF8, 0x80, 0x80, 0x80, 0x80}), false, true},
      {Bytes({0xED, 0xA0, 0x80}), true, false},         // encoded surrogates are let through
      {Bytes({0x61, 0xA9, 0xC3, 0xA9}), false, true},   // only the first high byte counts
      {Bytes({0xC3, 0xA9, 0xFF}), true, false},
      {std::string(100000, 'a') + Bytes({0xE2, 0x82, 0xAC}), true, false},
  };
  for (const auto& c : cases) {
    bool all_ascii = false;
    EXPECT_EQ(CheckedUTF(c.in, all_ascii), c.result) << ::testing::PrintToString(c.in);
    EXPECT_EQ(all_ascii, c.all_ascii) << ::testing::PrintToString(c.in);
  }
}

// Slow, obviously correct decoder: the code point ranges of well-formed UTF-8.
bool NaiveWellFormed(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int n;
    uint32_t cp;
    if (b < 0x80) { ++i; continue; }
    if (b >= 0xC0 && b < 0xE0) { n = 2; cp = b & 0x1F; }
    else if (b >= 0xE0 && b < 0xF0) { n = 3; cp = b & 0x0F; }
    else if (b >= 0xF0 && b < 0xF8) { n = 4; cp = b & 0x07; }
    else return false;
    if (i + n > s.size()) return false;
    for (int k = 1; k < n; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = cp << 6 | (t & 0x3F);
    }
    const uint32_t min[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < min[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

TEST(ScanUtf8, AgreesWithNaiveDecoderOnGeneratedBytes) {
  std::mt19937 rng(42);
  // Bytes drawn mostly from the interesting ones, with ASCII runs long enough to use the
  // sixteen-byte path on either side of a fault.
  const int interesting[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1,
                             0xC2, 0xDF, 0xE0, 0xE1, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5,
                             0xFF};
  for (int round = 0; round < 20000; ++round) {
    std::string s;
    const int len = static_cast<int>(rng() % 40);
    for (int i = 0; i < len; ++i) {
      if (rng() % 4 == 0) s.append(rng() % 20, 'a');
      s.push_back(static_cast<char>(interesting[rng() % std::size(interesting)]));
    }
    const Utf8Scan scan = ScanUtf8(s);
    ASSERT_EQ(scan.valid, NaiveWellFormed(s)) << ::testing::PrintToString(s);
    if (!scan.valid) {
      ASSERT_TRUE(NaiveWellFormed(s.substr(0, scan.error_offset))) << ::testing::PrintToString(s);
    }
  }
}

TEST(ScanUtf8, CountsMultibyteSequences) {
  const Utf8Scan scan = ScanUtf8("caf\xC3\xA9 na\xC3\xAFve \xE2\x82\xAC \xF0\x9F\x98\x80");
  EXPECT_TRUE(scan.valid);
  EXPECT_EQ(scan.multibyte_count, 4u);
  EXPECT_EQ(ScanUtf8("plain").multibyte_count, 0u);
}

// ---- kinds of contents ----

TEST(FileBufferType, Table) {
  const struct { std::string in; bool deep; TFileContentsSet want; } cases[] = {
      {Bytes({0xEF, 0xBB, 0xBF, 0x41}), false, {K::_8_bit, K::_UTF8}},
      {Bytes({0xEF, 0xBB, 0xBF, 0x41, 0x42}), true, {K::_UTF8}},
      {Bytes({0xFF, 0xFE, 0x41, 0x00}), false, {K::_16_bit}},
      {Bytes({0xFF, 0xFE, 0x41, 0x00}), true, {K::_16_bit}},
      {Bytes({0xFE, 0xFF, 0x00, 0x41}), false, {K::_16_bit_reversed}},
      {Bytes({0xFE, 0xFF, 0x00, 0x41}), true, {K::_16_bit_reversed}},
      {Bytes({0x50, 0x4B, 0x03, 0x04}), false, {K::_Zip}},
      {Bytes({0x50, 0x4B, 0x03, 0x04, 0xFF, 0xFE}), true, {K::_Zip}},
      {Bytes({0xD0, 0xCF, 0x11, 0xE0}), true, {K::_Storage}},
      {Bytes({0xDB, 0xA5, 0x2D, 0x00}), false, {K::_early_Word}},
      {Bytes({0x41, 0x42, 0x43}), false, {}},
      {Bytes({0x41, 0x42, 0x43}), true, {}},
      {"abcd", false, {K::_8_bit}},
      {"abcd", true, {K::_8_bit}},
      // odd-sized buffers are never UTF-16, whatever they begin with
      {Bytes({0xFF, 0xFE, 0x41, 0x00, 0x42}), true, {K::_8_bit}},
      {"caf\xC3\xA9", true, {K::_UTF8}},
      {"caf\xE9!", true, {K::_8_bit}},
      // the UTF-8 test stops at the first NUL
      {std::string("abc\0\xC3\xA9!", 7), true, {K::_8_bit}},
      // UTF-16 LE without a mark, found by the statistical test
      {std::string("h\0e\0l\0l\0o\0 \0w\0o\0r\0l\0d\0", 22), true, {K::_16_bit}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileBufferType(c.in.data(), static_cast<int64_t>(c.in.size()), c.deep).bits,
              c.want.bits)
        << ::testing::PrintToString(c.in) << " deep=" << c.deep;
  }
  EXPECT_TRUE(FileBufferType(nullptr, 10, true).Empty());
}

TEST(FileContentsComparison, OrdersByBits) {
  EXPECT_EQ(FileContentsComparison({K::_8_bit}, {K::_UTF8}), -1);
  EXPECT_EQ(FileContentsComparison({K::_Zip}, {K::_UTF8, K::_16_bit}), 1);
  EXPECT_EQ(FileContentsComparison({}, {}), 0);
  EXPECT_EQ(FileContentsComparison({K::_8_bit, K::_UTF8}, {K::_UTF8, K::_8_bit}), 0);
}

std::string Utf16LE(std::u16string_view s) { return testing::Utf16LeBytes(s); }
std::string Utf16BE(std::u16string_view s) { return testing::Utf16BeBytes(s); }

TEST(StatisticalUtf16, AcceptsTextRefusesEightBit) {
  const std::u16string english = u"The jury said it did find that the election was conducted.\r\n";
  const std::u16string greek = u"Η γρήγορη καφέ αλεπού πηδάει πάνω από τον σκύλο.\r\n";
  EXPECT_TRUE(LooksLikeUtf16LE(Utf16LE(english).data(), english.size() * 2));
  EXPECT_TRUE(LooksLikeUtf16LE(Utf16LE(greek).data(), greek.size() * 2));
  EXPECT_FALSE(LooksLikeUtf16LE(Utf16BE(english).data(), english.size() * 2));
  const std::string ansi = "The jury said it did find that the \xE9lection was conducted.\r\n";
  EXPECT_FALSE(LooksLikeUtf16LE(ansi.data(), ansi.size()));
  // ANSI text that happens to end in one NUL byte at an odd offset is still 8-bit text.
  std::string padded = ansi + std::string(1, '\0');
  if (padded.size() % 2) padded.push_back('x');
  EXPECT_FALSE(LooksLikeUtf16LE(padded.data(), padded.size()));
  // an unpaired surrogate is not text
  const std::u16string broken = u"abc\xD800 def ghi";
  EXPECT_FALSE(LooksLikeUtf16LE(Utf16LE(broken).data(), broken.size() * 2));
  EXPECT_TRUE(StringIsInUnicode("\xFE\xFF\x00\x41", 4));
  EXPECT_FALSE(StringIsInUnicode("\xFF\xFE", 2));
}

TEST(GuessEncoding, EveryEncodingOfOneText) {
  const std::u16string text = u"Le garçon a mangé la crème brûlée près de l'église.\r\n";
  const std::string utf8 = Utf16ToUtf8(text);
  std::string ansi;
  for (char16_t c : text) ansi.push_back(static_cast<char>(c));  // Latin-1 range only
  const struct { std::string bytes; EncodingKind kind; bool sig; } cases[] = {
      {utf8, EncodingKind::kUtf8, false},
      {"\xEF\xBB\xBF" + utf8, EncodingKind::kUtf8, true},
      {Utf16LE(text), EncodingKind::kUtf16LE, false},
      {"\xFF\xFE" + Utf16LE(text), EncodingKind::kUtf16LE, true},
      {Utf16BE(text), EncodingKind::kUtf16BE, false},
      {"\xFE\xFF" + Utf16BE(text), EncodingKind::kUtf16BE, true},
      {ansi, EncodingKind::kAnsi, false},
      {"plain words", EncodingKind::kAscii, false},
      {"", EncodingKind::kEmpty, false},
      {Bytes({0x50, 0x4B, 0x03, 0x04, 0, 0}), EncodingKind::kZip, false},
  };
  for (const auto& c : cases) {
    const EncodingGuess g = GuessEncoding(c.bytes);
    EXPECT_EQ(EncodingKindName(g.kind), std::string(EncodingKindName(c.kind)))
        << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(g.signature, c.sig) << ::testing::PrintToString(c.bytes);
    if (c.bytes.size() >= 4) {
      EXPECT_EQ(g.contents.bits,
                FileBufferType(c.bytes.data(), static_cast<int64_t>(c.bytes.size()), true).bits);
    }
  }
  // A sample cut inside a sequence is still UTF-8; the complete file cut there is not.
  const std::string cut = utf8.substr(0, utf8.find("\xC3\xA7") + 1);
  EXPECT_EQ(GuessEncoding(cut, false).kind, EncodingKind::kUtf8);
  EXPECT_EQ(GuessEncoding(cut, true).kind, EncodingKind::kAnsi);
}

// Common ideographs have a zero low byte (U+4E00, U+8A00, U+6700), so Chinese and Japanese
// text with little ASCII in it once failed the zero-byte ratio and was read as 8-bit text
// when saved as UTF-16 without a mark. Each order is read both ways now.
TEST(GuessEncoding, UnmarkedUtf16OfEveryScript) {
  std::vector<std::pair<std::string, std::u16string>> texts = {
      {"ideographs with a zero low byte",
       u"\u4E00\u8A00\u4E00\u6700\u4E00\u4E00\u4EBA\u4E00\u8A00\u6700\u4E00\u3002\r\n"},
      {"Japanese", u"\u3059\u3079\u3066\u306E\u4EBA\u9593\u306F\u3001\u751F\u307E\u308C"
                   u"\u306A\u304C\u3089\u306B\u3057\u3066\u81EA\u7531\u3067\u3042\u308A\u3002\r\n"},
  };
  // The declaration in every language of the project's samples and, when present, the
  // shared data.
  for (const char* folder : {ZV_SOURCE_DIR "/samples/udhr", ZV_SOURCE_DIR "/../shared/data/udhr",
                             "/work/shared/data/udhr"}) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
      if (e.path().extension() != ".txt") continue;
      std::ifstream in(e.path(), std::ios::binary);
      const std::string utf8(std::istreambuf_iterator<char>(in), {});
      texts.emplace_back(e.path().string(), Utf8ToUtf16(utf8));
    }
  }
  for (const auto& [name, text] : texts) {
    SCOPED_TRACE(name);
    EXPECT_EQ(GuessEncoding(Utf16LE(text)).kind, EncodingKind::kUtf16LE);
    EXPECT_EQ(GuessEncoding(Utf16BE(text)).kind, EncodingKind::kUtf16BE);
    EXPECT_TRUE(LooksLikeUtf16LE(Utf16LE(text).data(), text.size() * 2));
    EXPECT_FALSE(LooksLikeUtf16LE(Utf16BE(text).data(), text.size() * 2));
  }
}

// ---- files ----

class EncodingFiles : public ::testing::Test {
 protected:
  UnicodeString Write(const std::string& name, const std::string& bytes) {
    scratch_.Write(name, bytes);
    return Path(name);
  }
  UnicodeString Path(const std::string& name) { return scratch_.UPath(name); }
  std::string Read(const std::string& name) { return scratch_.Read(name); }
  testing::ScratchDir scratch_;
  const std::filesystem::path& dir_ = scratch_.Folder();
};

TEST_F(EncodingFiles, FileContentsTypeQuickAndDeep) {
  EXPECT_EQ(FileContentsType(Write("sig.txt", "\xEF\xBB\xBF" "abc"), false).bits,
            (TFileContentsSet{K::_8_bit, K::_UTF8}).bits);
  EXPECT_EQ(FileContentsType(Path("sig.txt"), true).bits, TFileContentsSet{K::_UTF8}.bits);
  EXPECT_TRUE(FileContentsType(Write("short.txt", "abc"), true).Empty());
  EXPECT_TRUE(FileContentsType(Path("missing.txt"), true).Empty());
  EXPECT_TRUE(FileContentsType(Utf8ToUtf16(dir_.string()), true).Empty());
  // The deciding byte sits far beyond the first chunk and its sequence crosses a chunk
  // boundary: the streamed answer must match the whole-buffer one.
  for (size_t lead_at : {size_t{65535}, size_t{65534}, size_t{65533}, size_t{200000}}) {
    std::string big(lead_at, 'a');
    big += "\xE2\x82\xAC tail";
    EXPECT_EQ(FileContentsType(Write("big.txt", big), true).bits, TFileContentsSet{K::_UTF8}.bits)
        << lead_at;
    big[lead_at + 2] = 'x';
    EXPECT_EQ(FileContentsType(Write("big.txt", big), true).bits,
              TFileContentsSet{K::_8_bit}.bits)
        << lead_at;
  }
  std::string nul_first(70000, 'a');
  nul_first[69000] = '\0';
  nul_first += "\xC3\xA9";
  EXPECT_EQ(FileContentsType(Write("nul.txt", nul_first), true).bits,
            TFileContentsSet{K::_8_bit}.bits);
}

TEST_F(EncodingFiles, OnlyRegularFilesAreRead) {
  const auto fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading would block forever; the answer must come at once.
  EXPECT_TRUE(FileContentsType(Utf8ToUtf16(fifo.string()), true).Empty());
  EXPECT_FALSE(TextFileInUnicode(Utf8ToUtf16(fifo.string())));
}

TEST_F(EncodingFiles, TextFileInUnicode) {
  EXPECT_TRUE(TextFileInUnicode(Write("le.txt", "\xFF\xFE" + Utf16LE(u"text"))));
  EXPECT_TRUE(TextFileInUnicode(Write("nomark.txt", Utf16LE(u"some words here"))));
  EXPECT_FALSE(TextFileInUnicode(Write("ansi.txt", "some words here")));
  EXPECT_FALSE(TextFileInUnicode(Write("empty.txt", "")));
  EXPECT_FALSE(TextFileInUnicode(Path("missing.txt")));
}

TEST_F(EncodingFiles, SavedTextAsStream) {
  EXPECT_TRUE(SavedTextAsStream(u"h\u00E9", Path("out.txt")));
  EXPECT_EQ(Read("out.txt"), Bytes({0xFF, 0xFE, 'h', 0, 0xE9, 0}));
  EXPECT_TRUE(SavedTextAsStream(u"x", Path("out.txt")));  // replaces, not appends
  EXPECT_EQ(Read("out.txt"), Bytes({0xFF, 0xFE, 'x', 0}));
  EXPECT_FALSE(SavedTextAsStream(u"", Path("none.txt")));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "none.txt"));
  EXPECT_THROW(SavedTextAsStream(u"x", Path("no/such/folder.txt")), Exception);
}

TEST_F(EncodingFiles, ConvertAnsiFileToUtf16) {
  // Raw bytes are decoded: the 1252 byte 0x80 is the euro sign, line breaks are kept.
  Write("ansi.txt", "caf\xE9 \x80\nnext");
  EXPECT_TRUE(ConvertATextFileAnsiToUTF16(Path("ansi.txt"), 0x0409));
  EXPECT_EQ(Read("ansi.txt"), "\xFF\xFE" + Utf16LE(u"caf\u00E9 \u20AC\nnext"));
  // Converting again leaves the UTF-16 file alone.
  EXPECT_TRUE(ConvertATextFileAnsiToUTF16(Path("ansi.txt"), 0x0409));
  EXPECT_EQ(Read("ansi.txt"), "\xFF\xFE" + Utf16LE(u"caf\u00E9 \u20AC\nnext"));
  // The rest after a UTF-8 signature is read as UTF-8.
  Write("sig.txt", "\xEF\xBB\xBF" "caf\xC3\xA9");
  EXPECT_TRUE(ConvertATextFileAnsiToUTF16(Path("sig.txt"), 0x0409));
  EXPECT_EQ(Read("sig.txt"), "\xFF\xFE" + Utf16LE(u"caf\u00E9"));
  // A signature before bytes that are not UTF-8 must not cost the text its letters.
  Write("badsig.txt", "\xEF\xBB\xBF" "caf\xE9");
  EXPECT_TRUE(ConvertATextFileAnsiToUTF16(Path("badsig.txt"), 0x0409));
  EXPECT_EQ(Read("badsig.txt"), "\xFF\xFE" + Utf16LE(u"caf\u00E9"));
  EXPECT_FALSE(ConvertATextFileAnsiToUTF16(Path("missing.txt"), 0x0409));
  EXPECT_FALSE(ConvertATextFileAnsiToUTF16(Utf8ToUtf16(dir_.string()), 0x0409));
}

// Both writers once wrote a temporary with default permissions and renamed it onto the
// path itself: a private file became readable by all, and a link became a file while the
// file it named kept the old text.
TEST_F(EncodingFiles, WritersKeepLinksAndPermissions) {
  struct Writer {
    const char* name;
    std::function<bool(const UnicodeString&)> write;
  } writers[] = {
      {"ConvertATextFileAnsiToUTF16",
       [](const UnicodeString& p) { return ConvertATextFileAnsiToUTF16(p, 0x0409); }},
      {"SavedTextAsStream", [](const UnicodeString& p) { return SavedTextAsStream(u"new", p); }},
  };
  const std::string utf16_new = "\xFF\xFE" + Utf16LE(u"new");
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    std::filesystem::create_directories(dir_ / "elsewhere");
    Write("elsewhere/real.txt", "new");
    std::filesystem::remove(dir_ / "link.txt");
    std::filesystem::create_symlink("elsewhere/real.txt", dir_ / "link.txt");
    ASSERT_EQ(::chmod((dir_ / "elsewhere/real.txt").c_str(), 0600), 0);
    ASSERT_TRUE(w.write(Path("link.txt")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.txt"));
    EXPECT_EQ(Read("elsewhere/real.txt"), utf16_new);
    EXPECT_EQ(std::filesystem::status(dir_ / "elsewhere/real.txt").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
}

TEST_F(EncodingFiles, ConvertUsesTheLanguageCodePage) {
  // E1 is alpha in Greek 1253 and a-acute in Western 1252.
  Write("greek.txt", "\xE1\xE2");
  EXPECT_TRUE(ConvertATextFileAnsiToUTF16(Path("greek.txt"), 0x0408));
  EXPECT_EQ(Read("greek.txt"), "\xFF\xFE" + Utf16LE(u"\u03B1\u03B2"));
  Write("latin.txt", "\xE1\xE2");
  EXPECT_TRUE(ConvertATextFileAnsiToUTF16(Path("latin.txt"), 0x0409));
  EXPECT_EQ(Read("latin.txt"), "\xFF\xFE" + Utf16LE(u"\u00E1\u00E2"));
}

// Text as it arrives in SetTextStr after an ANSI (1252) reading, and the lines kept.
struct RepairCase {
  std::u16string in;
  std::vector<std::u16string> lines;
};

TEST(PossiblyDodgyTextStringlist, RepairsOnlyWhatCannotBeDestroyed) {
  const RepairCase kCases[] = {
      {u"caf\u00C3\u00A9", {u"caf\u00E9"}},                   // UTF-8 read as 1252
      {u"caf\u00E9", {u"caf\u00E9"}},                         // real 1252 text
      {u"\u00E9t\u00E9", {u"\u00E9t\u00E9"}},                 // bytes E9 74 E9: not UTF-8
      {u"\u03B1\u03B2\u03B3", {u"\u03B1\u03B2\u03B3"}},       // not in 1252 at all
      {u"plain", {u"plain"}},
      {u"\u00E2\u201A\u00AC 5", {u"\u20AC 5"}},               // euro sign, 3-byte sequence
      {u"a\r\r\nb", {u"a", u"", u"b"}},
      {u"a\nb\rc\r\n", {u"a", u"b", u"c"}},
      {u"", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.in));
    TPossiblyDodgyTextStringlist list;
    list.SetTextStr(c.in);
    std::vector<std::u16string> got;
    for (int i = 0; i < list.Count(); ++i) got.push_back(list[i]);
    EXPECT_EQ(got, c.lines);
  }
}

TEST(PossiblyDodgyTextStringlist, OtherLineBreaksCutExactly) {
  TPossiblyDodgyTextStringlist list;
  list.SetLineBreak(u"||");
  list.SetTextStr(u"a||b\r\nc||");
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], u"a");
  EXPECT_EQ(list[1], u"b\r\nc");
  EXPECT_EQ(list.Text(), u"a||b\r\nc||");
}

TEST_F(EncodingFiles, DodgyListLoadsEachFileOnItsOwn) {
  TPossiblyDodgyTextStringlist list;
  list.LoadFromFile(Write("signed.txt", "\xEF\xBB\xBF" "caf\xC3\xA9"));
  EXPECT_TRUE(list.SignedUTF8);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0], u"caf\u00E9");
  // A file of two bytes is never looked at for a signature: the flag of the file before
  // must not stay behind.
  list.LoadFromFile(Write("two.txt", "ab"));
  EXPECT_FALSE(list.SignedUTF8);
  EXPECT_EQ(list[0], u"ab");
  list.LoadFromFile(Write("ansi.txt", "\xE9t\xE9"));
  EXPECT_FALSE(list.SignedUTF8);
  EXPECT_EQ(list[0], u"\u00E9t\u00E9");
  // UTF-8 without a signature read as ANSI is repaired.
  list.LoadFromFile(Write("nosig.txt", "na\xC3\xAFve\r\nline"));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], u"na\u00EFve");
  // Signed UTF-8 that is already right stays right (no second decoding).
  list.LoadFromFile(Write("greek8.txt", "\xEF\xBB\xBF\xCE\xB1\xCE\xB2"));
  EXPECT_TRUE(list.SignedUTF8);
  EXPECT_EQ(list[0], u"\u03B1\u03B2");
  list.LoadFromFile(Write("le.txt", "\xFF\xFE" + Utf16LE(u"x\u00C3\u00A9")));
  EXPECT_FALSE(list.SignedUTF8);
  EXPECT_EQ(list[0], u"x\u00C3\u00A9");  // UTF-16 text is never reinterpreted
  EXPECT_THROW(list.LoadFromFile(Path("missing.txt")), Exception);
}

TEST_F(EncodingFiles, TextFileContents) {
  UnicodeString text = u"old";
  TextFileContents(Path("missing.txt"), text);
  EXPECT_EQ(text, u"");
  TextFileContents(Write("t.txt", "one\ntwo"), text);
  EXPECT_EQ(text, u"one\r\ntwo\r\n");
}

TEST_F(EncodingFiles, ConvertFailureLeavesOriginal) {
  Write("keep.txt", "caf\xE9");
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_exec);
  if (::access(dir_.c_str(), W_OK) == 0) {
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    GTEST_SKIP() << "running with rights that ignore folder permissions";
  }
  EXPECT_THROW(ConvertATextFileAnsiToUTF16(Path("keep.txt"), 0x0409), Exception);
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
  EXPECT_EQ(Read("keep.txt"), "caf\xE9");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

// ---- helpers ----

TEST(AllocationHelpers, CopiesAndSizes) {
  char* a = NewPAnsichar("abc");
  EXPECT_STREQ(a, "abc");
  EXPECT_EQ(AllocatedStrSize(a), 4u);
  DeletePAnsichar(a);
  char16_t* w = NewPWideChar(u"ab");
  EXPECT_EQ(std::u16string(w), u"ab");
  EXPECT_EQ(AllocatedStrSize(w), 6u);
  DeletePWideChar(w);
  // exactly count bytes, even past an embedded NUL
  char* l = NewLenPAnsichar("a\0c", 3);
  EXPECT_EQ(std::string(l, 4), std::string("a\0c\0", 4));
  DeletePAnsichar(l);
  char* s = StrNewLen("abcdef", 3);
  EXPECT_STREQ(s, "abc");
  DeletePAnsichar(s);
  char16_t* sw = StrNewWLen(u"ab", 10);  // must not read past the source's NUL
  EXPECT_EQ(std::u16string(sw), u"ab");
  DeletePWideChar(sw);
  EXPECT_EQ(NewPAnsichar(nullptr), nullptr);
  EXPECT_EQ(NewLenPWidechar(nullptr, 4), nullptr);
  EXPECT_EQ(StrNewWLen(nullptr, 4), nullptr);
  DeletePAnsichar(nullptr);
}

TEST(WideHelpers, ScanFillExpand) {
  EXPECT_EQ(StrScanIndex(u"abcabc", u'c', 4), 6);
  EXPECT_EQ(StrScanIndex(u"abcabc", u'c', 7), 0);
  EXPECT_EQ(StrScanIndex(u"abcabc", u'c', 0), 0);
  EXPECT_EQ(StrScanIndex(u"abcabc", u'a', 1), 1);
  EXPECT_EQ(ExpandTabbedWideString(u"a\tb", 3), u"a   b");
  EXPECT_EQ(ExpandTabbedWideString(u"\ta\t", 0), u"a");
  char16_t buf[4] = {1, 1, 1, 1};
  FillWChar(buf, 5, u'z');  // an odd byte count fills whole characters only
  EXPECT_EQ(std::u16string(buf, 4), u"zz\x01\x01");
  EXPECT_TRUE(IsHashOrBrace(u'#'));
  EXPECT_TRUE(IsHashOrBrace(u'{'));
  EXPECT_FALSE(IsHashOrBrace(u'}'));
  EXPECT_TRUE(IsHashSymbol(0x1B));
  EXPECT_FALSE(IsHashSymbol(u'#'));
}

TEST(MyFormatValidNumberStr, Codes) {
  const struct { std::u16string in, out; int32_t result; } cases[] = {
      {u"a{chr(65)}b#66c", u"aAbBc", 66},
      {u"no codes", u"no codes", -1},
      {u"#x", u"#x", -1},
      {u"{CHR(x)}{Chr(97)}", u"{CHR(x)}a", 97},
      {u"{CHR(128512)}", u"\U0001F600", 128512},          // above U+FFFF: a pair
      {u"{CHR(1114112)}", u"{CHR(1114112)}", -1},         // beyond U+10FFFF
      {u"{CHR(-5)}", u"{CHR(-5)}", -1},
      {u"#99999999999999999999", u"#99999999999999999999", -1},  // would overflow
      {u")}{CHR(66", u")}{CHR(66", -1},                    // closing before opening only
      {u"#35#36", u"#$", 36},
      {u"##65", u"#A", 65},
  };
  for (const auto& c : cases) {
    std::u16string s = c.in;
    EXPECT_EQ(MyFormatValidNumberStr(s), c.result) << Utf16ToUtf8(c.in);
    EXPECT_EQ(s, c.out) << Utf16ToUtf8(c.in);
  }
}

TEST(TextExtent, FixedMetricsAndReplacement) {
  EXPECT_EQ(GetTextExtentW(nullptr, u"abc", 3).cx, 3 * kFixedCharWidth);
  EXPECT_EQ(GetTextExtentW(nullptr, u"abc", 3).cy, kFixedLineHeight);
  EXPECT_EQ(GetTextExtentW(nullptr, u"\U0001F600", 2).cx, kFixedCharWidth);
  EXPECT_EQ(GetTextExtentW(nullptr, u"abc", 0).cx, 0);
  int32_t fit = -1, dx[3] = {};
  TTextExtent size;
  ASSERT_TRUE(MyGetTextExtentExPointW(nullptr, u"abc", 3, 2 * kFixedCharWidth, &fit, dx, &size));
  EXPECT_EQ(fit, 2);
  EXPECT_EQ(dx[2], 3 * kFixedCharWidth);

  const auto saved = MyGetTextExtentExPointW;
  TGetTextExtentExPointWFunc host;
  host.code = [](void*, void*, const char16_t*, int32_t n, int32_t, int32_t*, int32_t*,
                 TTextExtent* s) {
    *s = TTextExtent{n * 100, 7};
    return true;
  };
  MyGetTextExtentExPointW = host;
  EXPECT_EQ(GetTextExtentW(nullptr, u"ab", 2).cx, 200);
  host.code = [](void*, void*, const char16_t*, int32_t, int32_t, int32_t*, int32_t*,
                 TTextExtent*) { return false; };
  MyGetTextExtentExPointW = host;
  EXPECT_EQ(GetTextExtentW(nullptr, u"ab", 2).cx, 0);
  MyGetTextExtentExPointW = saved;
}

}  // namespace
}  // namespace zv

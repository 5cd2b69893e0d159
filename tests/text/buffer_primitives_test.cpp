/*
 * Tests the in-place text routines on 8-bit and 16-bit buffers: exact and two-form search,
 * single-unit scans, comparisons, checksums, byte order marks, replacement, case work and
 * compaction. Most cases sit in tables that are run once on char and once on the char16_t text
 * made by Widen, so both widths must give the same result. Most buffers live in a Guarded block
 * that ends exactly at its text, plus any spare units asked for. Reads past the given length
 * therefore leave the heap block, and writes into spare units show in Spare(). Random text is also
 * checked against NaiveFind.
 */
#include "runtime/text/buffer_primitives.h"

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace zv {
namespace {

// A buffer that ends exactly where its heap block ends, plus `room` spare units filled with a
// guard value. AddressSanitizer reports any access past the block; Guard() reports writes into
// the spare units.
template <typename Unit>
class Guarded {
 public:
  // The fill for spare units; finding it unchanged shows nothing was written there.
  static constexpr Unit kGuard = static_cast<Unit>(0x7E);

  // The block holds no terminator unless room is given, so the routines must stop at the length
  // they are passed rather than at a NUL.
  explicit Guarded(std::basic_string_view<Unit> text, size_t room = 0)
      : size_(text.size()), room_(room), block_(new Unit[text.size() + room]) {
    std::copy(text.begin(), text.end(), block_.get());
    std::fill_n(block_.get() + size_, room_, kGuard);
  }
  Unit* data() { return block_.get(); }
  int32_t length() const { return static_cast<int32_t>(size_); }
  // The first n units of the block, which may run into the spare units.
  std::basic_string<Unit> Text(size_t n) const { return {block_.get(), n}; }
  std::basic_string<Unit> Text() const { return Text(size_); }
  // The spare unit at offset size + k.
  Unit Spare(size_t k = 0) const { return block_[size_ + k]; }

 private:
  size_t size_, room_;
  std::unique_ptr<Unit[]> block_;
};

// Each byte is zero-extended through unsigned char, so 0xE9 becomes U+00E9 rather than a
// sign-extended 0xFFE9. This keeps the wide cases parallel to the narrow ones.
std::u16string Widen(std::string_view s) {
  std::u16string w;
  for (char c : s) w.push_back(static_cast<unsigned char>(c));
  return w;
}

// ---- Search -------------------------------------------------------------------------------

// Straightforward readings of the two search rules, used to check the fast paths on random
// text: candidate starts 0..n-m for the exact search, 0..n-m-1 for the two-form search.
template <typename Unit>
long NaiveFind(const std::basic_string<Unit>& text, const std::basic_string<Unit>& lo,
               const std::basic_string<Unit>& up, bool exact) {
  // Returns the first start where every unit equals the unit at the same position in either form.
  const long n = static_cast<long>(text.size()), m = static_cast<long>(lo.size());
  // Empty forms, or forms of unequal length, find nothing.
  if (m == 0 || lo.size() != up.size()) return -1;
  // The two-form rule leaves out the start whose match would end on the last unit. For n = 3 and m
  // = 2, the exact search tries starts 0 and 1, the two-form search only 0.
  const long last_start = exact ? n - m : n - m - 1;
  for (long p = 0; p <= last_start; ++p) {
    long k = 0;
    while (k < m && (text[p + k] == lo[k] || text[p + k] == up[k])) ++k;
    if (k == m) return p;
  }
  return -1;
}

// Long enough that a match sits beyond the first blocks of the fast paths.
const std::string kXsThenY = std::string(63, 'x') + "y";
// Sixty 'y's, then "YXyy": the "YX" at 60–61 has two units after it, so the two-form search may
// report it.
const std::string kYsThenYX = std::string(60, 'y') + "YXyy";
// Here "YX" fills the last two of 64 units, the position the two-form rule refuses.
const std::string kYsThenYXAtEnd = std::string(62, 'y') + "YX";

// One exact search over the first `length` units of `text`.
struct ExactCase {
  std::string_view text;  // the whole buffer; `length` may leave its tail outside
  const char* search;
  int32_t length;
  long expected;  // offset of the match, -1 for none
};

// Zero and negative lengths find nothing, and so does an empty search string. An embedded NUL does
// not end the text, and a match must lie wholly inside the length: with 63 units, the "xy" of
// kXsThenY loses its 'y'.
const ExactCase kExactCases[] = {
    {"abc", "bc", 3, 1},
    {"abc", "abc", 3, 0},
    {"abc", "c", 3, 2},
    {"abc", "c", 2, -1},
    {"abc", "abcd", 3, -1},
    {"abc", "", 3, -1},
    {"abc", "a", 0, -1},
    {"abc", "a", -1, -1},
    {"aab", "ab", 3, 1},
    {"ababac", "abac", 6, 2},
    {std::string_view("a\0bc", 4), "bc", 4, 2},
    {"a", "a", 1, 0},
    {kXsThenY, "xy", 64, 62},
    {kXsThenY, "xy", 63, -1},
};

TEST(FastStrPos, Cases) {
  for (const ExactCase& c : kExactCases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.search + " / " + std::to_string(c.length));
    Guarded<char> a(c.text);
    // A hit comes back as a pointer into the buffer; it is turned into an offset, with -1 standing
    // for null.
    const char* hit = FastStrPos(a.data(), c.search, c.length);
    EXPECT_EQ(hit ? hit - a.data() : -1, c.expected);

    // The same case must give the same offset on the widened text.
    Guarded<char16_t> w(Widen(c.text));
    const std::u16string search = Widen(c.search);
    const char16_t* whit = FastStrPosW(w.data(), search.c_str(), c.length);
    EXPECT_EQ(whit ? whit - w.data() : -1, c.expected);
  }
}

// A null text, a null search string, or (for the two-form search) a null form gives null, whatever
// the length.
TEST(FastStrPos, NullArguments) {
  const char* const kNull = nullptr;
  const char16_t* const kNullW = nullptr;
  EXPECT_EQ(FastStrPos(kNull, "a", 5), nullptr);
  EXPECT_EQ(FastStrPos("abc", nullptr, 3), nullptr);
  EXPECT_EQ(FastStrPosW(kNullW, u"a", 5), nullptr);
  EXPECT_EQ(FastStrPosW(u"abc", nullptr, 3), nullptr);
  EXPECT_EQ(FastStrIPos(kNull, "a", "A", 5), nullptr);
  EXPECT_EQ(FastStrIPos("abc", nullptr, "A", 3), nullptr);
  EXPECT_EQ(FastStrIPosW(u"abc", u"a", nullptr, 3), nullptr);
}

struct TwoFormCase {
  std::string_view text;
  const char* lower;
  const char* upper;
  int32_t length;
  long expected;
};

// Each unit may match either form on its own, so "aBcAbC" matches at 0 despite its mixed case.
// Adding a NUL after "abc" is enough for "bc" at 1 to count.
const TwoFormCase kTwoFormCases[] = {
    // A match may not end on the last unit of the length.
    {"abc", "bc", "BC", 3, -1},
    {std::string_view("abc\0", 4), "bc", "BC", 4, 1},
    {"abcd", "abcd", "ABCD", 4, -1},
    {"aXb", "x", "X", 3, 1},
    {"aXb", "b", "B", 3, -1},
    {"xABcd", "abc", "ABC", 5, 1},
    {"aBcAbC", "abc", "ABC", 6, 0},
    {"abab", "ab", "AB", 4, 0},
    {"zzab", "ab", "AB", 4, -1},
    {"abc", "ab", "A", 3, -1},   // forms of different lengths
    {"abc", "", "", 3, -1},
    {"abc", "a", "A", 0, -1},
    {"abc", "a", "A", 1, -1},
    {kYsThenYX, "yx", "YX", 64, 60},
    {kYsThenYXAtEnd, "yx", "YX", 64, -1},
};

// The same table again, on char and on char16_t buffers.
TEST(FastStrIPos, Cases) {
  for (const TwoFormCase& c : kTwoFormCases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.lower + " / " + std::to_string(c.length));
    Guarded<char> a(c.text);
    const char* hit = FastStrIPos(a.data(), c.lower, c.upper, c.length);
    EXPECT_EQ(hit ? hit - a.data() : -1, c.expected);

    Guarded<char16_t> w(Widen(c.text));
    const std::u16string lo = Widen(c.lower), up = Widen(c.upper);
    const char16_t* whit = FastStrIPosW(w.data(), lo.c_str(), up.c_str(), c.length);
    EXPECT_EQ(whit ? whit - w.data() : -1, c.expected);
  }
}

TEST(FastStrIPosW, NonLatinForms) {
  // Turkish dotless and dotted i as the caller's two forms, and Greek sigma's final form.
  const std::u16string text = u"KIRMIZI kırmızı Iı ΟΔΟΣ";
  Guarded<char16_t> w(text);
  // The first hit is the capitals "IRMIZI" at 1, ahead of the lowercase word starting at 9,
  // because each unit may match either form.
  const char16_t* hit = FastStrIPosW(w.data(), u"ırmızı", u"IRMIZI", w.length());
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit - w.data(), 1);
  hit = FastStrIPosW(w.data(), u"οδος", u"ΟΔΟΣ", w.length());
  EXPECT_EQ(hit, nullptr) << "the match ends on the last unit";
  hit = FastStrIPosW(w.data(), u"οδο", u"ΟΔΟ", w.length());
  ASSERT_NE(hit, nullptr);
  // Offset 19 follows "KIRMIZI " (8 units), "kırmızı " (8) and "Iı " (3). "ΟΔΟ" leaves the Σ after
  // it, so the match does not end on the last unit.
  EXPECT_EQ(hit - w.data(), 19);
}

// The fast paths against the naive rules on random text over a small alphabet, so that
// matches, near misses, block edges and tails all occur. The wide alphabet includes units
// with the top bit set.
TEST(FastStrPos, AgreesWithNaiveSearchOnRandomText) {
  // A fixed seed makes every round reproducible, and SCOPED_TRACE names the failing round.
  std::mt19937 rng(20261211);
  // 0x8000 and 0xFFFF have the top bit set and 0x0130 has a nonzero high byte, so whole 16-bit
  // units take part.
  const char16_t wide_alphabet[] = {u'a', u'B', u'b', 0x8000, 0xFFFF, 0x0130};
  for (int round = 0; round < 3000; ++round) {
    // Texts of 0 to 79 units and forms of 1 to 5 units give empty texts, forms longer than the
    // text, and matches near the end.
    const size_t n = rng() % 80, m = 1 + rng() % 5;
    std::string text, lo, up;
    std::u16string wtext, wlo, wup;
    for (size_t i = 0; i < n; ++i) {
      const unsigned r = rng() % 3;
      // About one byte in eight gets 0x80 added, so bytes above 0x7F occur. 'A' never occurs, so
      // the upper form can match only through 'B'.
      text.push_back("aBb"[r] | (rng() % 8 == 0 ? 0x80 : 0));
      wtext.push_back(wide_alphabet[rng() % 6]);
    }
    for (size_t i = 0; i < m; ++i) {
      const unsigned r = rng() % 2;
      lo.push_back("ab"[r]);
      up.push_back("AB"[r]);
      // The wide forms are drawn independently, since the search pairs units by position, not by
      // case.
      wlo.push_back(wide_alphabet[rng() % 6]);
      wup.push_back(wide_alphabet[rng() % 6]);
    }
    SCOPED_TRACE("round " + std::to_string(round));
    Guarded<char> a(text);
    Guarded<char16_t> w(wtext);
    // The wide text has the same n units, so one length serves both widths.
    const int32_t len = a.length();

    const char* hit = FastStrPos(a.data(), lo.c_str(), len);
    // The exact search is checked as the naive rule with the same string as both forms.
    ASSERT_EQ(hit ? hit - a.data() : -1, NaiveFind(text, lo, lo, true));
    hit = FastStrIPos(a.data(), lo.c_str(), up.c_str(), len);
    ASSERT_EQ(hit ? hit - a.data() : -1, NaiveFind(text, lo, up, false));

    const char16_t* whit = FastStrPosW(w.data(), wlo.c_str(), len);
    ASSERT_EQ(whit ? whit - w.data() : -1, NaiveFind(wtext, wlo, wlo, true));
    whit = FastStrIPosW(w.data(), wlo.c_str(), wup.c_str(), len);
    ASSERT_EQ(whit ? whit - w.data() : -1, NaiveFind(wtext, wlo, wup, false));

    // The character is drawn from the text itself, so find never returns npos and the scan must
    // land on its first occurrence.
    if (n > 0) {
      const char c = text[rng() % n];
      const char* scan = FastStrScan(a.data(), c, len);
      ASSERT_EQ(scan ? scan - a.data() : -1, static_cast<long>(text.find(c)));
      const char16_t u = wtext[rng() % n];
      const char16_t* wscan = FastStrScanW(w.data(), u, len);
      ASSERT_EQ(wscan ? wscan - w.data() : -1, static_cast<long>(wtext.find(u)));
    }
  }
}

TEST(FastStrScan, Cases) {
  Guarded<char> a(std::string_view("ab\0c", 4));
  EXPECT_EQ(FastStrScan(a.data(), 'c', 4), a.data() + 3);
  // The 'c' at index 3 lies outside a length of 3.
  EXPECT_EQ(FastStrScan(a.data(), 'c', 3), nullptr);
  // NUL is an ordinary unit to search for, not a terminator.
  EXPECT_EQ(FastStrScan(a.data(), '\0', 4), a.data() + 2);
  EXPECT_EQ(FastStrScan(a.data(), 'a', 0), nullptr);
  EXPECT_EQ(FastStrScan(static_cast<const char*>(nullptr), 'a', 4), nullptr);
  Guarded<char16_t> w(u"xyz\u00e9");
  EXPECT_EQ(FastStrScanW(w.data(), u'\u00e9', 4), w.data() + 3);
  EXPECT_EQ(FastStrScanW(w.data(), u'\u00e9', 3), nullptr);
  EXPECT_EQ(FastStrScanW(w.data(), u'x', 0), nullptr);
}

// ---- Comparison and checksums -------------------------------------------------------------

struct CompareCase {
  std::string_view a, b;
  int32_t length;
  bool equal;
  // As the cases show, this is the length minus the first differing index minus one, or 0 when all
  // units are equal: "abcd" against "abxd" gives 4 − 2 − 1 = 1. A difference at the last position
  // also gives 0, so only `equal` tells that case from a full match.
  int32_t how_far;
};

// In the 40-unit row, the 'x' at index 37 gives 40 − 37 − 1 = 2.
const CompareCase kCompareCases[] = {
    {"abcd", "abxd", 4, false, 1},
    {"abcd", "abcd", 4, true, 0},
    {"abcd", "abcx", 4, false, 0},  // difference at the last position
    {"xbcd", "abcd", 4, false, 3},
    {"abcx", "abcy", 3, true, 0},   // difference outside the length
    {"", "", 0, true, 0},
    {"a", "b", 0, true, 0},
    {std::string_view("a\0c", 3), std::string_view("a\0d", 3), 3, false, 0},
    {"0123456789012345678901234567890123456789", "0123456789012345678901234567890123456x89",
     40, false, 2},
    {"0123456789012345678901234567890123456789", "0123456789012345678901234567890123456789",
     40, true, 0},
};

TEST(EqualContents, Cases) {
  for (const CompareCase& c : kCompareCases) {
    SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
    Guarded<char> a(c.a), b(c.b);
    EXPECT_EQ(EqualContentsA(a.data(), b.data(), c.length), c.equal);
    EXPECT_EQ(HowFarEqualContentsA(a.data(), b.data(), c.length), c.how_far);
    Guarded<char16_t> wa(Widen(c.a)), wb(Widen(c.b));
    EXPECT_EQ(EqualContentsW(wa.data(), wb.data(), c.length), c.equal);
    EXPECT_EQ(HowFarEqualContentsW(wa.data(), wb.data(), c.length), c.how_far);
  }
}

// 0x0141 and 0x0041 differ only in their high byte, so comparing low bytes alone would call them
// equal. The difference at index 0 gives 4 − 0 − 1 = 3.
TEST(EqualContentsW, DifferenceInTheHighByteOfAUnit) {
  Guarded<char16_t> a(u"\u0141abc"), b(u"\u0041abc");
  EXPECT_FALSE(EqualContentsW(a.data(), b.data(), 4));
  EXPECT_EQ(HowFarEqualContentsW(a.data(), b.data(), 4), 3);
}

// The sum of 16-bit units keeps only its low 16 bits: 0xFFFF + 0x0002 = 0x10001 gives 1.
TEST(Checksums, My2ChecksumWrapsModulo65536) {
  const uint16_t units[] = {0xFFFF, 0x0002};
  EXPECT_EQ(My2Checksum(units, 2), 1);
  EXPECT_EQ(My2Checksum(units, 1), 0xFFFF);
  EXPECT_EQ(My2Checksum(units, 0), 0);
  // 100 units of 0x0400 from an odd address: 102400 mod 65536.
  std::vector<unsigned char> bytes(201, 0);
  // Counting from offset 1, byte 1 + 2i is unit i's low byte and byte 2 + 2i its high byte;
  // setting the high byte to 0x04 makes each unit 0x0400.
  for (size_t i = 0; i < 100; ++i) bytes[1 + 2 * i + 1] = 0x04;
  EXPECT_EQ(My2Checksum(bytes.data() + 1, 100), 36864);
}

// Words are summed as 32-bit little-endian values; a size below 4 counts no word at all.
TEST(Checksums, My4ChecksumIgnoresTrailingBytes) {
  // Size 7: only the first little-endian word counts.
  const unsigned char seven[] = {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF, 0xFF};
  Guarded<char> buf(std::string_view(reinterpret_cast<const char*>(seven), 7));
  EXPECT_EQ(My4Checksum(buf.data(), 7), 0x04030201u);
  EXPECT_EQ(My4Checksum(buf.data(), 3), 0u);
  // Nine words of FFFFFFFF from an odd address, two trailing bytes: -9 modulo 2^32.
  std::string odd(1 + 38, '\xFF');
  Guarded<char> big(odd);
  // The 39 bytes leave 38 after the odd start: 9 words plus 2 ignored bytes.
  EXPECT_EQ(My4Checksum(big.data() + 1, 38), 0xFFFFFFF7u);
}

// FF FE counts as a mark in the host's order and FE FF as a reversed one; every other pair shown
// is no mark.
TEST(ByteOrderMarks, Cases) {
  const struct {
    unsigned char b0, b1;
    bool is_signed, reversed;
  } cases[] = {
      {0xFF, 0xFE, true, false},
      {0xFE, 0xFF, true, true},
      {0xEF, 0xBB, false, false},
      {0xFE, 0xFE, false, false},
      {0x00, 0x00, false, false},
  };
  for (const auto& c : cases) {
    const unsigned char buf[2] = {c.b0, c.b1};
    EXPECT_EQ(UnicodeSigned(buf), c.is_signed) << int(c.b0) << " " << int(c.b1);
    EXPECT_EQ(UnicodeByteReversed(buf), c.reversed) << int(c.b0) << " " << int(c.b1);
  }
  EXPECT_FALSE(UnicodeSigned(nullptr));
  EXPECT_FALSE(UnicodeByteReversed(nullptr));
}

// ---- Replacement in place -----------------------------------------------------------------

struct ReplaceCase {
  const char* name;
  std::function<void(char*, int32_t)> narrow;
  std::function<void(char16_t*, int32_t)> wide;  // empty when there is no wide form
  std::string_view input;
  int32_t length;
  std::string_view expected;  // the whole buffer afterwards
};

// A CR, and an LF right after it, both become spaces, while a lone LF stays. Control replacement
// takes only units below 0x20, keeping 0x7F and bytes above it. BlankOut and ZeroSome act on the
// first `length` units, and a negative length changes nothing.
const ReplaceCase kReplaceCases[] = {
    {"CR", ReplaceCarriageReturnsBySpaceA, ReplaceCarriageReturnsBySpaceW, "\r\n\n", 3, "  \n"},
    {"CR", ReplaceCarriageReturnsBySpaceA, ReplaceCarriageReturnsBySpaceW, "a\r\rb\n", 5,
     "a  b\n"},
    {"CR", ReplaceCarriageReturnsBySpaceA, ReplaceCarriageReturnsBySpaceW, "\n\r", 2, "\n "},
    {"CR", ReplaceCarriageReturnsBySpaceA, ReplaceCarriageReturnsBySpaceW, "a\r\n", 2, "a \n"},
    {"control", ReplaceControlCharsBySpaceA, ReplaceControlCharsBySpaceW,
     "a\x01\tb\x1f\x20\x7f\xe9\x80", 9, "a  b  \x7f\xe9\x80"},
    {"control", ReplaceControlCharsBySpaceA, ReplaceControlCharsBySpaceW,
     std::string_view("\0a\0", 3), 2, std::string_view(" a\0", 3)},
    {"tab", ReplaceTabsBySpace, nullptr, "\ta\t", 2, " a\t"},
    {"char", [](char* b, int32_t n) { ReplaceCharacterBySpace(b, '\xe9', n); },
     [](char16_t* b, int32_t n) { ReplaceCharacterBySpaceW(b, 0xE9, n); }, "\xe9t\xe9\xe9", 3,
     " t \xe9"},
    {"blank", [](char* b, int32_t n) { BlankOutSomeBytesA(b, n); },
     [](char16_t* b, int32_t n) { BlankOutSomeBytesW(b, n); }, "abc", 2, "  c"},
    {"blank", [](char* b, int32_t n) { BlankOutSomeBytesA(b, n); },
     [](char16_t* b, int32_t n) { BlankOutSomeBytesW(b, n); }, "abc", -1, "abc"},
    {"zero", nullptr, [](char16_t* b, int32_t n) { ZeroSomeBytesW(b, n); }, "abc", 2,
     std::string_view("\0\0c", 3)},
};

TEST(ReplaceInPlace, Cases) {
  for (const ReplaceCase& c : kReplaceCases) {
    SCOPED_TRACE(std::string(c.name) + ": " + std::string(c.input));
    if (c.narrow) {
      Guarded<char> a(c.input);
      c.narrow(a.data(), c.length);
      EXPECT_EQ(a.Text(), c.expected);
      // A null buffer must be accepted without touching memory.
      c.narrow(nullptr, c.length);
    }
    if (c.wide) {
      Guarded<char16_t> w(Widen(c.input));
      c.wide(w.data(), c.length);
      EXPECT_EQ(w.Text(), Widen(c.expected));
      c.wide(nullptr, c.length);
    }
  }
}

// Only whole units below 0x20 count: 0x0109 and 0x0A0D, whose low bytes are control codes, stay,
// and only the plain tab becomes a space.
TEST(ReplaceInPlace, WideUnitsAboveByteRangeAreNotControlCharacters) {
  Guarded<char16_t> w(u"\u0109\u0a0d\u010a\u0d0a\u0009");
  ReplaceControlCharsBySpaceW(w.data(), 5);
  EXPECT_EQ(w.Text(), u"\u0109\u0a0d\u010a\u0d0a ");
  // Only a full 0x000D unit is a carriage return; 0x010D and 0x010A stay.
  Guarded<char16_t> cr(u"\u010d\r\u010a");
  ReplaceCarriageReturnsBySpaceW(cr.data(), 3);
  EXPECT_EQ(cr.Text(), u"\u010d \u010a");
}

// The type word is replaced outright, so 0x0008 becomes 0x0200 rather than gaining bits. The
// second call reaches index 4, but that unit is a joiner, not a non-joiner, so its 0xFFFF stays.
// The earlier 0x0200 survives.
TEST(ZeroWidthTypes, OverwriteTheWholeTypeWord) {
  const std::u16string text = u"a\u200Db\u200C\u200D";
  std::vector<uint16_t> types = {0x0102, 0x0008, 0x0102, 0x0010, 0xFFFF};
  auto exact = std::make_unique<uint16_t[]>(types.size());
  std::copy(types.begin(), types.end(), exact.get());
  SetZeroWidthJoinersToDefined(text.data(), exact.get(), 4);  // the last joiner lies outside
  EXPECT_EQ(std::vector<uint16_t>(exact.get(), exact.get() + 5),
            (std::vector<uint16_t>{0x0102, 0x0200, 0x0102, 0x0010, 0xFFFF}));
  SetZeroWidthNonJoinersToDefinedAlpha(text.data(), exact.get(), 5);
  EXPECT_EQ(std::vector<uint16_t>(exact.get(), exact.get() + 5),
            (std::vector<uint16_t>{0x0102, 0x0200, 0x0102, 0x0300, 0xFFFF}));
}

// ---- Case work on 8-bit buffers -----------------------------------------------------------

struct CaseWorkCase {
  // lower and upper are the extra letter sets; capitalised and cut are the expected buffers after
  // each routine.
  std::string_view input, lower, upper, capitalised, cut;
};

// Bytes in code page 1252: E9 e-acute, C9 E-acute, E0 a-grave, C0 A-grave.
const CaseWorkCase kCaseWorkCases[] = {
    {"\xe9te", "\xe9", "\xc9", "\xc9TE", "   "},
    {"the Cat sat", "", "", "THE CAT SAT", "    Cat    "},
    {"abcDef", "", "", "ABCDEF", "   Def"},
    {"x1y [a] a.B c", "", "", "X1Y [A] A.B C", " 1  [ ]  .B  "},
    {"\xc9t\xe9 \xe0!", "\xe9\xe0", "\xc9\xc0", "\xc9T\xc9 \xc0!", "\xc9t\xe9  !"},
    // The shorter set bounds the lookup: a-grave has no partner.
    {"\xe9\xe0", "\xe9\xe0", "\xc9", "\xc9\xe0", "  "},
    // Bytes at or below 'z' in a set are never looked up for capitalising.
    {"q{", "q{", "ZX", "QX", "  "},
    {"\xff\tz", "", "", "\xff\tZ", "\xff\t "},
};

// ASCII letters are capitalised directly; other bytes only through their position in the lower
// set. In "q{", '{' lies above 'z', so it maps through index 1 to 'X'. Cutting blanks lowercase
// letters, ASCII or from the lower set (a-grave too, though it has no partner), unless a capital
// earlier in the same run of letters keeps them. Digits, punctuation and spaces stay.
TEST(CaseWork, CapitaliseAndCutLowercaseWords) {
  for (const CaseWorkCase& c : kCaseWorkCases) {
    SCOPED_TRACE(std::string(c.input));
    // From builds a letter set from the given bytes.
    const auto lower = ANSILower_or_upperStr_type::From(c.lower);
    const auto upper = ANSILower_or_upperStr_type::From(c.upper);
    Guarded<char> a(c.input);
    CapitaliseABuffer(a.data(), lower, upper, a.length());
    EXPECT_EQ(a.Text(), c.capitalised);
    Guarded<char> b(c.input);
    CutLowercaseWords(b.data(), lower, upper, b.length());
    EXPECT_EQ(b.Text(), c.cut);
  }
}

// From keeps at most 127 bytes, and View clamps a stored length to the same bound.
TEST(CaseWork, LetterSetLengthIsBounded) {
  ANSILower_or_upperStr_type s = ANSILower_or_upperStr_type::From(std::string(300, '\xe9'));
  EXPECT_EQ(s.length, 127);
  s.length = 255;  // a damaged record read from disk
  EXPECT_EQ(s.View().size(), 127u);
  Guarded<char> a(std::string_view("\xe9"));
  // With the same set for both forms, é maps to itself, so the buffer must stay as it was even
  // with the length field at 255.
  CapitaliseABuffer(a.data(), s, s, 1);
  EXPECT_EQ(a.Text(), "\xe9");
}

// ---- Compaction in place ------------------------------------------------------------------

struct BetweenCase {
  std::string_view input;
  char open, close;
  int32_t longest_span;  // 0: ClearBetweenChars
  bool remove;
  std::string_view kept;  // followed by a NUL in the buffer
};

// Clear drops everything from an opening character through the next closing one and compacts the
// rest, so "<<a>b>" becomes "b>" and the stray '>' stays. An opening character with no closing one
// is dropped alone. Clean spaces out spans of up to longest_span units, or removes them when
// remove is set. A longer span keeps its inner text but still loses the opening character: "a<b>c"
// with span 2 gives "ab>c".
const BetweenCase kBetweenCases[] = {
    {"a<b>c<d", '<', '>', 0, false, "acd"},
    {"abc", '<', '>', 0, false, "abc"},
    {"<<a>b>", '<', '>', 0, false, "b>"},
    {"a\"b\"c", '"', '"', 0, false, "abc"},
    {"<x>", '<', '>', 0, false, ""},
    {"a<b>c", '<', '>', 3, false, "a   c"},
    {"a<b>c", '<', '>', 2, false, "ab>c"},
    {"a<b>c", '<', '>', 3, true, "ac"},
    {"a<b>c<d", '<', '>', 100, true, "acd"},
    {"a<b>", '<', '>', 0, true, "ab>"},  // an empty window finds no closing character
    {"<a><b>", '<', '>', 3, false, "      "},
};

TEST(BetweenChars, ClearAndClean) {
  for (const BetweenCase& c : kBetweenCases) {
    SCOPED_TRACE(std::string(c.input) + " span " + std::to_string(c.longest_span));
    // One spare unit holds the NUL each call writes after the kept text, even when nothing is
    // removed, as for "abc".
    Guarded<char> a(c.input, 1);
    if (c.longest_span == 0 && !c.remove) {
      ClearBetweenChars(a.data(), c.open, c.close, a.length());
    } else {
      CleanBetweenChars(a.data(), c.open, c.close, a.length(), c.longest_span, c.remove);
    }
    EXPECT_EQ(a.Text(c.kept.size()), c.kept);
    EXPECT_EQ(a.data()[c.kept.size()], '\0');
  }
}

// A run of CRLF pairs shrinks to a single pair; a lone CR before the run stays, and "\n\r\n\r"
// holds only one pair, so it is unchanged.
TEST(CutDoubleCRLFsW, Cases) {
  const struct {
    std::u16string_view input;
    std::u16string_view output;
  } cases[] = {
      {u"a\r\n\r\n\r\nb", u"a\r\nb"},
      {u"\r\n\r\n", u"\r\n"},
      {u"a\r\r\n\r\nb", u"a\r\r\nb"},
      {u"a\n\r\n\rb", u"a\n\r\n\rb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.input.begin(), c.input.end()));
    Guarded<char16_t> w(c.input, 1);
    CutDoubleCRLFsW(w.data(), w.length());
    EXPECT_EQ(w.Text(c.output.size()), c.output);
    if (c.output.size() < c.input.size()) {
      EXPECT_EQ(w.data()[c.output.size()], u'\0');
    } else {
      EXPECT_EQ(w.Spare(), Guarded<char16_t>::kGuard) << "nothing shrank: no NUL is written";
    }
  }
  // A pair that only completes beyond the length is not recognised.
  Guarded<char16_t> w(u"a\r\n\r\n");
  CutDoubleCRLFsW(w.data(), 4);
  EXPECT_EQ(w.Text(), u"a\r\n\r\n");
}

// Only runs of the plain space collapse; tabs and U+3000 stay. The return value is the new length,
// and a NUL follows the result even for empty input, where it lands in the spare unit.
TEST(RemoveRedundantSpaceW, Cases) {
  const struct {
    std::u16string_view input, output;
  } cases[] = {
      {u"a  b", u"a b"},     {u"  ", u" "},        {u"a\t\tb", u"a\t\tb"},
      {u"a   ", u"a "},      {u" a  b   c ", u" a b c "}, {u"", u""},
      {u"\u3000\u3000 ", u"\u3000\u3000 "},
  };
  for (const auto& c : cases) {
    Guarded<char16_t> w(c.input, 1);
    EXPECT_EQ(RemoveRedundantSpaceW(w.data(), w.length()), static_cast<int32_t>(c.output.size()));
    EXPECT_EQ(w.Text(c.output.size()), c.output);
    EXPECT_EQ(w.data()[c.output.size()], u'\0');
  }
}

// LFs are dropped and CRs kept, and the new length is returned. Units past the given length are
// left as they were.
TEST(LengthConvertedToUnix, DropsLineFeedsOnly) {
  Guarded<char> a(std::string_view("a\r\nb"));
  EXPECT_EQ(LengthConvertedToUnix(a.data(), 4), 3);
  EXPECT_EQ(a.Text(3), "a\rb");
  Guarded<char> b(std::string_view("\n\n"));
  EXPECT_EQ(LengthConvertedToUnix(b.data(), 2), 0);
  Guarded<char> c(std::string_view("ab\nc"));
  EXPECT_EQ(LengthConvertedToUnix(c.data(), 2), 2);
  EXPECT_EQ(c.Text(), "ab\nc");
}

// The first `first` units move behind the next `second` units: "ABCxy" with 3 and 2 gives "xyABC".
// A second part of 0 changes nothing, and the row starting with a NUL also expects no change.
TEST(Swap2Strings, Cases) {
  const struct {
    std::u16string_view input;
    int32_t first, second;
    std::u16string_view output;
  } cases[] = {
      {u"ABCxy", 3, 2, u"xyABC"},     {u"abcd", 2, 2, u"cdab"},
      {u"abcdef", 4, 2, u"efabcd"},   {u"abcdefg", 1, 6, u"bcdefga"},
      {u"abcdefgh", 6, 2, u"ghabcdef"}, {u"abc", 3, 0, u"abc"},
      {std::u16string_view(u"\0bc", 3), 1, 2, std::u16string_view(u"\0bc", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + "+" + std::to_string(c.second));
    Guarded<char16_t> w(c.input);
    Swap2Strings(w.data(), c.first, c.second);
    EXPECT_EQ(w.Text(), c.output);
  }
}

// Matches are replaced in place and counted, with a replacement of the same length. The scan
// resumes after each replacement, so "aa" in "aaa" is replaced once. A search string longer than
// the text replaces nothing.
TEST(SearchAndReplaceFastW, Cases) {
  const struct {
    std::u16string_view input;
    const char16_t* find;
    const char16_t* replacement;
    int32_t find_length;
    int32_t count;
    std::u16string_view output;
  } cases[] = {
      {u"aXbXXc", u"X", u"Y", 1, 3, u"aYbYYc"},
      {u"aaa", u"aa", u"bb", 2, 1, u"bba"},
      {u"colour colour", u"colour", u"COLOUR", 6, 2, u"COLOUR COLOUR"},
      {u"aXb", u"X", u"", 1, 0, u"aXb"},  // replacement shorter than the text to find
      {u"abc", u"abcd", u"wxyz", 4, 0, u"abc"},
  };
  for (const auto& c : cases) {
    Guarded<char16_t> w(c.input);
    EXPECT_EQ(SearchAndReplaceFastW(w.data(), c.find, c.replacement, w.length(), c.find_length),
              c.count);
    EXPECT_EQ(w.Text(), c.output);
  }
}

}  // namespace
}  // namespace zv

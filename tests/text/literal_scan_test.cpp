// Finding where literals may stand in raw bytes: every place, in order, against a plain
// reference, whatever the block edges.

#include "runtime/text/literal_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zv {
namespace {

// A literal matching either case of each ASCII letter of `word` (other bytes as they are).
Literal Insensitive(std::string_view word) {
  // Each position holds three accepted bytes. A lower-case ASCII letter adds its upper-case form
  // (32 below) twice. Any other byte, upper-case letters included, is repeated, so only that byte
  // matches.
  Literal l;
  for (char c : word) {
    LiteralPosition p;
    const auto b = static_cast<uint8_t>(c);
    const uint8_t upper = (b >= 'a' && b <= 'z') ? b - 32 : b;
    p.bytes = {b, upper, upper};
    l.push_back(p);
  }
  return l;
}

Literal Exact(std::string_view word) {
  Literal l;
  // Repeating the byte in all three slots makes each position match that one byte only.
  for (char c : word) l.push_back({{static_cast<uint8_t>(c), static_cast<uint8_t>(c), static_cast<uint8_t>(c)}});
  return l;
}

std::vector<size_t> AllCandidates(const LiteralScanner& s, std::string_view text) {
  std::vector<size_t> out;
  // Next returns the first candidate at or after the start and below the end, or the end itself
  // when there is none. Restarting one past each hit collects overlapping candidates too.
  for (size_t at = s.Next(text, 0, text.size()); at < text.size(); at = s.Next(text, at + 1, text.size()))
    out.push_back(at);
  return out;
}

// The obvious version.
std::vector<size_t> Reference(const std::vector<Literal>& literals, std::string_view lone, std::string_view text) {
  // A position counts when its byte is in lone or when some literal matches every byte that still
  // fits in the text. A literal cut off by the end of the text therefore still counts, as in "x
  // elect".
  std::vector<size_t> out;
  for (size_t i = 0; i < text.size(); ++i) {
    bool hit = lone.find(text[i]) != std::string_view::npos;
    for (const Literal& l : literals) {
      bool all = true;
      for (size_t k = 0; k < l.size() && i + k < text.size(); ++k) {
        const auto b = static_cast<uint8_t>(text[i + k]);
        all = all && (b == l[k].bytes[0] || b == l[k].bytes[1] || b == l[k].bytes[2]);
      }
      hit = hit || all;
    }
    if (hit) out.push_back(i);
  }
  return out;
}

TEST(LiteralScanner, FindsEveryPlaceInOrder) {
  struct Case {
    const char* what;
    std::vector<Literal> literals;
    const char* lone;
    std::string text;
    std::vector<size_t> expected;
  };
  // The padding moves literals off the start of the text. In "across a block edge" the matches
  // fall at 37 and at 37+5+37 = 79, where only the prefix "elec" remains.
  const std::string pad(37, '.');
  const Case kCases[] = {
      {"either case", {Insensitive("election")}, "", "an Election; ELECTION election", {3, 13, 22}},
      {"case kept", {Exact("Cat")}, "", "cat Cat CAT", {4}},
      {"across a block edge", {Insensitive("elect")}, "", pad + "elect" + pad + "elec", {37, 79}},
      {"cut by the end counts", {Insensitive("election")}, "", "x elect", {2}},
      {"lone byte", {Insensitive("zz")}, "<", "a<b> zz <", {1, 5, 8}},
      {"several literals", {Insensitive("of"), Insensitive("the")}, "", "The of theof", {0, 4, 7, 10}},
      {"one letter", {Insensitive("a")}, "", pad + "A" + pad + "a", {37, 75}},
      {"bytes beyond ASCII pass by", {Insensitive("caf")}, "", "\xc3\xa9 caf\xc3\xa9", {3}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Valid must hold before scanning. Every case is checked both against the hand-written
    // positions and against Reference, so the two agree with each other as well as with the
    // scanner.
    const LiteralScanner s(c.literals, c.lone);
    ASSERT_TRUE(s.Valid());
    EXPECT_EQ(AllCandidates(s, c.text), c.expected);
    EXPECT_EQ(AllCandidates(s, c.text), Reference(c.literals, c.lone, c.text));
  }
}

TEST(LiteralScanner, StopsAtTheEndOfTheRangeAsked) {
  const LiteralScanner s({Insensitive("the")}, "");
  const std::string text = "xx the yy the";
  EXPECT_EQ(s.Next(text, 0, 3), 3u);   // the first starts at 3: not in [0, 3)
  EXPECT_EQ(s.Next(text, 0, 4), 3u);
  // A hit exactly at the end bound lies outside the range, so the end, 10, comes back, and with a
  // larger end the same 10 is the real hit.
  EXPECT_EQ(s.Next(text, 4, 10), 10u);
  EXPECT_EQ(s.Next(text, 4, 100), 10u);
}

TEST(LiteralScanner, AgreesWithTheReferenceOnRandomText) {
  // The fixed seed keeps the 200 rounds repeatable. The text mixes both letter cases, the lone
  // byte '<' and a two-byte UTF-8 sequence, while literals draw only lower-case letters from
  // "abce".
  std::mt19937 rng(5);
  const std::string alphabet = "aAbBcCeE <.\xc3\xa9";
  for (int round = 0; round < 200; ++round) {
    std::vector<Literal> literals;
    const int n = 1 + static_cast<int>(rng() % 3);
    for (int k = 0; k < n; ++k) {
      std::string word;
      for (int len = 1 + static_cast<int>(rng() % 4); len > 0; --len) word += "abce"[rng() % 4];
      literals.push_back(rng() % 2 ? Insensitive(word) : Exact(word));
    }
    const std::string lone = rng() % 2 ? "<" : "";
    std::string text;
    for (int len = static_cast<int>(rng() % 300); len > 0; --len) text += alphabet[rng() % alphabet.size()];
    const LiteralScanner s(literals, lone);
    ASSERT_EQ(AllCandidates(s, text), Reference(literals, lone, text)) << text;
  }
}

TEST(LiteralScanner, RefusesWhatItCannotScan) {
  // Valid is false with neither literals nor lone bytes, with an empty literal, with a literal or
  // lone byte beyond ASCII, and with more than kMaxLiterals literals. Lone bytes alone are enough.
  EXPECT_FALSE(LiteralScanner({}, "").Valid());
  EXPECT_FALSE(LiteralScanner({Literal{}}, "").Valid());
  EXPECT_FALSE(LiteralScanner({Exact("caf\xc3\xa9")}, "").Valid());
  EXPECT_FALSE(LiteralScanner({}, "\xc3").Valid());
  EXPECT_FALSE(LiteralScanner(std::vector<Literal>(LiteralScanner::kMaxLiterals + 1, Exact("a")), "").Valid());
  EXPECT_TRUE(LiteralScanner({}, "<").Valid());
}

}  // namespace
}  // namespace zv

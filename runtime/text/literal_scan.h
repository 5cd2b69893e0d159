#pragma once
// Where short ASCII literals may stand in raw bytes of UTF-8 or of a single-byte code page
// (in both, an ASCII character is always its own byte and no byte of another character looks
// like one): each literal is a row of positions, each accepting one to three byte values
// (the case forms of a letter, say). Lone bytes (a markup opener) are candidates by
// themselves. A scan answers candidate offsets, from 0, in order; it allocates nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/export.h"

namespace zv {

struct LiteralPosition {
  std::array<uint8_t, 3> bytes{};  // a value repeated fills the slots not needed
};
using Literal = std::vector<LiteralPosition>;

class ZV_EXPORT LiteralScanner {
 public:
  static constexpr size_t kMaxLiterals = 8;

  // Literals (each 1 or more positions of ASCII bytes) and lone ASCII bytes. Valid() is false
  // when there are more than kMaxLiterals literals, an empty one or a byte beyond ASCII.
  LiteralScanner(std::vector<Literal> literals, std::string_view lone_bytes);

  bool Valid() const { return valid_; }
  // The length of the longest literal.
  size_t LongestLiteral() const { return longest_; }

  // The first offset in [from, to) (to at most bytes.size()) where a literal stands whole or
  // a lone byte stands; a literal that would run past the end of bytes counts when its part
  // before the end matches. Answers `to` when there is none.
  size_t Next(std::string_view bytes, size_t from, size_t to) const;

 private:
  struct Prepared {
    Literal positions;
    size_t probe[2] = {0, 0};  // the two positions tested first (the rarest letters)
  };
  bool MatchesAt(const Prepared& p, const uint8_t* b, size_t left) const;
  bool CandidateAt(const uint8_t* b, size_t left) const;

  std::vector<Prepared> literals_;
  std::vector<uint8_t> lone_;
  size_t longest_ = 0;
  bool valid_ = true;
};

}  // namespace zv

/*
 * Finds the first offset in a byte range where a short ASCII literal or a lone byte may stand. The
 * constructor checks its input and, for each literal, picks two probe positions whose accepted
 * bytes score lowest by Commonness. Next tests 16-byte blocks with SSE2 when it is available. An
 * offset passes the block test only when both probes of some literal match there or a lone byte
 * stands there. CandidateAt then confirms each passing offset, and the remaining bytes are checked
 * one by one with CandidateAt.
 */
#include "runtime/text/literal_scan.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zv {

namespace {

// How often a byte stands in English text, roughly (per mille of letters): the block test
// probes the two rarest positions of a literal, so that few blocks need a closer look.
int Commonness(uint8_t b) {
  static constexpr int kLetters[26] = {82, 15, 28, 43, 127, 22, 20, 61, 70, 2,  8,  40, 24,
                                       67, 75, 19, 1,  60, 63,  91, 28, 10, 24, 2, 20, 1};
  if (b >= 'a' && b <= 'z') return kLetters[b - 'a'];
  if (b >= 'A' && b <= 'Z') return kLetters[b - 'A'];
  if (b >= '0' && b <= '9') return 10;
  return 5;
}

bool Accepts(const LiteralPosition& p, uint8_t b) {
  return b == p.bytes[0] || b == p.bytes[1] || b == p.bytes[2];
}

}  // namespace

LiteralScanner::LiteralScanner(std::vector<Literal> literals, std::string_view lone_bytes) {
  if (literals.size() > kMaxLiterals) valid_ = false;
  for (char c : lone_bytes) {
    if (static_cast<uint8_t>(c) >= 0x80) valid_ = false;
    lone_.push_back(static_cast<uint8_t>(c));
  }
  for (Literal& literal : literals) {
    if (literal.empty()) valid_ = false;
    for (const LiteralPosition& p : literal)
      for (uint8_t b : p.bytes)
        if (b >= 0x80) valid_ = false;
    // After the first bad literal no more are prepared; Next then answers at once, so a partial
    // literals_ is never scanned.
    if (!valid_) break;
    Prepared prepared;
    prepared.positions = std::move(literal);
    const size_t n = prepared.positions.size();
    longest_ = std::max(longest_, n);
    auto score = [&](size_t k) {
      int s = 0;
      // A position scores as its most common accepted byte, so one common byte makes the whole
      // position common.
      for (uint8_t b : prepared.positions[k].bytes) s = std::max(s, Commonness(b));
      return s;
    };
    size_t first = 0;
    for (size_t k = 1; k < n; ++k)
      if (score(k) < score(first)) first = k;
    // For a one-position literal no other k exists and second stays equal to first, so both probes
    // test the same position.
    size_t second = first;
    for (size_t k = 0; k < n; ++k)
      if (k != first && (second == first || score(k) < score(second))) second = k;
    prepared.probe[0] = first;
    prepared.probe[1] = second;
    literals_.push_back(std::move(prepared));
  }
  if (literals_.empty() && lone_.empty()) valid_ = false;
}

bool LiteralScanner::MatchesAt(const Prepared& p, const uint8_t* b, size_t left) const {
  // Only the bytes before the end are compared, so a literal cut off by the end of bytes still
  // matches on its leading part.
  const size_t n = std::min(p.positions.size(), left);
  for (size_t k = 0; k < n; ++k)
    if (!Accepts(p.positions[k], b[k])) return false;
  return true;
}

bool LiteralScanner::CandidateAt(const uint8_t* b, size_t left) const {
  for (uint8_t lone : lone_)
    if (b[0] == lone) return true;
  for (const Prepared& p : literals_)
    if (MatchesAt(p, b, left)) return true;
  return false;
}

size_t LiteralScanner::Next(std::string_view bytes, size_t from, size_t to) const {
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t size = bytes.size();
  to = std::min(to, size);
  // An invalid scanner reports no candidate: it answers from, clamped to to.
  if (!valid_) return std::min(from, to);
  size_t i = from;
#if defined(__SSE2__)
  // Each literal's two probes as vectors: a letter's two case forms are one compare after
  // folding the case bit, other positions up to three compares.
  struct Probe {
    size_t offset;
    bool fold;
    __m128i v[3];
  };
  // This fits because a valid scanner holds at most kMaxLiterals literals, two probes each.
  Probe probes[2 * kMaxLiterals];
  size_t nprobes = 0;
  size_t reach = 0;  // the farthest probe: blocks are tested while it is inside the bytes
  for (const Prepared& p : literals_) {
    for (size_t k = 0; k < 2; ++k) {
      const LiteralPosition& pos = p.positions[p.probe[k]];
      Probe& probe = probes[nprobes++];
      probe.offset = p.probe[k];
      const uint8_t lower = pos.bytes[0] | 0x20;
      // Folding needs the three bytes to be case forms of one letter, with at least one not lower
      // case. For example {'Q','q','q'} gives lower 'q', and t|0x20 equals 'q' only for 'Q' or
      // 'q'.
      probe.fold = lower >= 'a' && lower <= 'z' &&
                   std::all_of(pos.bytes.begin(), pos.bytes.end(), [&](uint8_t x) { return (x | 0x20) == lower; }) &&
                   std::any_of(pos.bytes.begin(), pos.bytes.end(), [&](uint8_t x) { return x != lower; });
      for (size_t j = 0; j < 3; ++j)
        probe.v[j] = _mm_set1_epi8(static_cast<char>(probe.fold ? lower : pos.bytes[j]));
      reach = std::max(reach, probe.offset);
    }
  }
  const __m128i case_bit = _mm_set1_epi8(0x20);
  auto matches = [&](const Probe& probe, size_t at) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at + probe.offset));
    if (probe.fold) return _mm_cmpeq_epi8(_mm_or_si128(t, case_bit), probe.v[0]);
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(t, probe.v[0]), _mm_cmpeq_epi8(t, probe.v[1])),
                        _mm_cmpeq_epi8(t, probe.v[2]));
  };
  // Each load reads 16 bytes at i plus a probe offset, so reach+16 bytes must remain; the tail
  // goes to the byte loop.
  while (i + reach + 16 <= size && i < to) {
    uint32_t mask = 0;
    for (size_t k = 0; k < nprobes; k += 2)
      mask |= static_cast<uint32_t>(
          _mm_movemask_epi8(_mm_and_si128(matches(probes[k], i), matches(probes[k + 1], i))));
    if (!lone_.empty()) {
      const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
      for (uint8_t lone : lone_)
        mask |= static_cast<uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(t, _mm_set1_epi8(static_cast<char>(lone)))));
    }
    while (mask != 0) {
      // Bit j of mask stands for offset i+j, and bits are taken lowest first, so candidates come
      // in order.
      const size_t at = i + static_cast<size_t>(std::countr_zero(mask));
      if (at >= to) return to;
      // The probes cover only two positions, so every position is confirmed before answering.
      if (CandidateAt(b + at, size - at)) return at;
      mask &= mask - 1;
    }
    i += 16;
  }
#endif
  for (; i < to; ++i)
    if (CandidateAt(b + i, size - i)) return i;
  return to;
}

}  // namespace zv

#pragma once
// The largest values zv's numeric options take, so that a value out of range is refused with
// the range named instead of being taken silently (a context of two billion characters, a
// negative count).

#include <cstddef>
#include <cstdint>

namespace zv::tool {

constexpr size_t kMaxTop = 1'000'000;    // --top: rows of a frequency list shown
constexpr int kMaxContext = 2'000;       // --context: characters on each side of a hit
constexpr int kMaxPictureLines = 10'000;  // --lines: concordance lines drawn in a picture
// A word file (search, context or exclusion words, one typed line a line) is read whole and
// every line is compared with those before it; beyond this size it is refused.
constexpr int64_t kMaxWordFileBytes = int64_t{4} << 20;

}  // namespace zv::tool

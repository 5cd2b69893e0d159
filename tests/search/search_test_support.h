#pragma once
// Helpers for the engine tests: search words in the internal form built by hand (so that the
// tests do not depend on the parser), and an engine run that gathers every hit.

#include <string>
#include <vector>

#include "runtime/search/search_engine.h"
#include "runtime/text/case_and_conversions.h"

namespace zv::testing {

// Marks of the internal form, spelled out for readable patterns.
inline constexpr char16_t kAnyWordMark = 26;
inline constexpr char16_t kDigitsMark = 27;
inline constexpr char16_t kAnyCharMark = 28;
inline constexpr char16_t kStarMark = 29;
inline constexpr char16_t kAnyLetterMark = 30;

struct Bounds {
  bool left = true;
  bool right = true;
  bool case_sensitive = false;
};

inline TSearch_word_format_rec Word(const std::u16string& internal, Bounds b = {}) {
  TSearch_word_format_rec rec;
  rec.typed_in_text = internal;
  rec.search_text = internal;
  if (b.left) rec.flags.Include(myLeftBounded);
  if (b.right) rec.flags.Include(myRightBounded);
  if (b.case_sensitive) rec.flags.Include(myCaseIsSensitive);
  rec.copies[0] = internal;
  rec.copies[1] = Uppercase(internal);
  rec.copies[2] = Lowercase(internal);
  rec.copies[3] = rec.copies[2];
  if (!internal.empty()) rec.copies[3][0] = rec.copies[1][0];
  return rec;
}

struct Hit {
  int32_t pos;
  int32_t exact;
  int32_t chars;
  bool operator==(const Hit&) const = default;
};

// Gathers hits; refuses those whose ordinal (from 1) is in `refuse`.
struct Collector {
  std::vector<TSearchFound_Rec> records;
  std::vector<int> refuse;
  bool OnFound(TSearchAndDoEngine*, const TSearchFound_Rec& rec) {
    records.push_back(rec);
    for (int r : refuse)
      if (r == static_cast<int>(records.size())) return false;
    return true;
  }
  std::vector<Hit> Hits() const {
    std::vector<Hit> hits;
    for (const auto& r : records)
      hits.push_back({r.hit_pos_in_characters, r.exact_hit_len, r.hit_characters});
    return hits;
  }
};

}  // namespace zv::testing

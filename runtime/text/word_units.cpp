#include "runtime/text/word_units.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/char_category.h"
#include "platform/char_types.h"
#include "platform/word_breaks.h"
#include "runtime/core/buffer_details.h"

namespace zv {

namespace {

namespace zp = zv::platform;

inline bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
inline char32_t Pair(char16_t hi, char16_t lo) {
  return 0x10000 + ((char32_t(hi) - 0xD800) << 10) + (char32_t(lo) - 0xDC00);
}

constexpr uint16_t kWordBits = bd_alpha | bd_digit;
constexpr uint16_t kClassBits = 0x03FF;

// The letter and digit bits a continuing unit takes from the entry before it.
inline uint16_t Continued(uint16_t before) {
  return (before & bd_marker) != 0 ? 0 : static_cast<uint16_t>(before & kWordBits);
}
inline bool WordEntry(uint16_t e) { return (e & bd_marker) == 0 && (e & kWordBits) != 0; }

// ---- Code points of a string ------------------------------------------------------

struct Unit {
  size_t first = 0;   // its first code unit
  uint8_t units = 1;  // 1, or 2 for a surrogate pair
  bool base = false;  // letter (L*) or decimal digit (Nd)
  uint8_t part = 0;   // kWordMark, kWordJoiner, kWordDictionary
};

constexpr uint8_t kRoleParts = zp::kWordMark | zp::kWordJoiner | zp::kWordDictionary;

Unit At(std::u16string_view t, size_t i) {
  Unit u;
  u.first = i;
  const char16_t c = t[i];
  char32_t cp = c;
  if (IsLow(c) && i > 0 && IsHigh(t[i - 1])) {
    u.first = i - 1;
    u.units = 2;
    cp = Pair(t[i - 1], c);
  } else if (IsHigh(c) && i + 1 < t.size() && IsLow(t[i + 1])) {
    u.units = 2;
    cp = Pair(c, t[i + 1]);
  }
  if (cp < 0x10000) {
    const zp::CharCategory k = zp::GeneralCategoryTable()[cp];
    u.base = zp::IsLetterCategory(k) || k == zp::CharCategory::kNd;
    u.part = cp < 0x0300 ? 0 : static_cast<uint8_t>(zp::WordPartTable()[cp] & kRoleParts);
  } else {
    const zp::CharCategory k = zp::GeneralCategoryOfCodePoint(cp);
    u.base = zp::IsLetterCategory(k) || k == zp::CharCategory::kNd;
    u.part = static_cast<uint8_t>(zp::CodePointWordPart(cp) & kRoleParts);
  }
  return u;
}

inline bool Dictionary(const Unit& u) { return (u.part & zp::kWordDictionary) != 0; }

bool WordUnit(std::u16string_view t, Unit u) {
  for (;;) {
    if (u.base) return true;
    if ((u.part & zp::kWordJoiner) != 0) {
      const size_t next = u.first + u.units;
      if (next >= t.size() || !At(t, next).base) return false;
    } else if ((u.part & zp::kWordMark) == 0) {
      return false;
    }
    if (u.first == 0) return false;
    u = At(t, u.first - 1);
  }
}

// ---- Dictionary runs --------------------------------------------------------------

// The last run segmented on this thread: where it lay, its text and its word starts.
struct RunCache {
  const char16_t* data = nullptr;
  size_t from = 0, to = 0;
  std::u16string text;
  std::vector<int32_t> starts;  // offsets from `from`
};

RunCache& Cache() {
  thread_local RunCache cache;
  return cache;
}

// The segmented run of dictionary letters that holds t[i].
const RunCache& RunAround(std::u16string_view t, size_t i) {
  RunCache& c = Cache();
  if (c.data == t.data() && i >= c.from && i < c.to && c.to <= t.size() &&
      t.substr(c.from, c.to - c.from) == c.text &&
      (c.from == 0 || !Dictionary(At(t, c.from - 1))) &&
      (c.to == t.size() || !Dictionary(At(t, c.to))))
    return c;
  size_t from = At(t, i).first;
  while (from > 0) {
    const Unit u = At(t, from - 1);
    if (!Dictionary(u)) break;
    from = u.first;
  }
  size_t to = i;
  while (to < t.size()) {
    const Unit u = At(t, to);
    if (!Dictionary(u)) break;
    to = u.first + u.units;
  }
  c.data = t.data();
  c.from = from;
  c.to = to;
  c.text.assign(t.substr(from, to - from));
  c.starts.clear();
  zp::DictionaryWordStarts(c.text, c.starts);
  return c;
}

// Whether a word starts at u (a word character whose previous unit, p, belongs to a word).
bool BreakBetween(std::u16string_view t, const Unit& p, const Unit& u) {
  if (!u.base) return false;
  if (Dictionary(p) != Dictionary(u)) return true;
  if (!Dictionary(u)) return false;
  const RunCache& r = RunAround(t, u.first);
  const auto offset = static_cast<int32_t>(u.first - r.from);
  return std::binary_search(r.starts.begin(), r.starts.end(), offset);
}

// The first dictionary word start after position i inside the run holding t[i], or the run's
// end.
size_t NextRunBreak(std::u16string_view t, size_t i) {
  const RunCache& r = RunAround(t, i);
  const auto offset = static_cast<int32_t>(i - r.from);
  const auto it = std::upper_bound(r.starts.begin(), r.starts.end(), offset);
  return it == r.starts.end() ? r.to : r.from + static_cast<size_t>(*it);
}

// ---- Buffer details ---------------------------------------------------------------

// Whether the unit at i (within [0, limit)) is a dictionary letter or mark, judging a
// surrogate pair by its code point.
bool DictionaryUnit(const char16_t* text, int32_t i, int32_t limit, const uint8_t* part) {
  const char16_t c = text[i];
  if (c < 0x0300) return false;
  if (IsHigh(c) && i + 1 < limit && IsLow(text[i + 1]))
    return (zp::CodePointWordPart(Pair(c, text[i + 1])) & zp::kWordDictionary) != 0;
  if (IsLow(c) && i > 0 && IsHigh(text[i - 1]))
    return (zp::CodePointWordPart(Pair(text[i - 1], c)) & zp::kWordDictionary) != 0;
  return (part[c] & zp::kWordDictionary) != 0;
}

// Marks word starts at the dictionary's breaks inside text[from, to) and at the edges of its
// runs, where the units on both sides belong to words.
void MarkDictionaryWords(const char16_t* text, int32_t from, int32_t to, int32_t limit,
                         uint16_t* details) {
  const uint8_t* part = zp::WordPartTable();
  std::vector<int32_t> starts;
  bool before = from > 0 && DictionaryUnit(text, from - 1, limit, part);
  int32_t run = before ? from : -1;
  auto close_run = [&](int32_t end) {
    if (run < 0 || end - run < 2) return;
    starts.clear();
    zp::DictionaryWordStarts(std::u16string_view(text + run, static_cast<size_t>(end - run)),
                             starts);
    for (const int32_t s : starts) {
      const int32_t k = run + s;
      if (WordEntry(details[k]) && WordEntry(details[k - 1])) details[k] |= bd_word_start;
    }
  };
  for (int32_t i = from; i < to; ++i) {
    const bool here = DictionaryUnit(text, i, limit, part);
    if (here != before) {
      // An edge of a run: a word starts here when a word character stands on both sides
      // and this one does not merely continue the one before.
      const char16_t c = text[i];
      const uint8_t p = c >= 0x0300 ? part[c] : 0;
      const bool continues = (p & (zp::kWordMark | zp::kWordJoiner | zp::kWordLowHalf)) != 0;
      if (i > 0 && !continues && WordEntry(details[i]) && WordEntry(details[i - 1]))
        details[i] |= bd_word_start;
      if (here) {
        run = i;
      } else {
        close_run(i);
        run = -1;
      }
      before = here;
    }
  }
  if (before) close_run(to);
}

}  // namespace

void FillWordClassesW(const char16_t* text, int32_t from, int32_t to, int32_t limit,
                      uint16_t* details) {
  if (text == nullptr || details == nullptr || from >= to) return;
  const uint16_t* type1 = zp::CharType1Table();
  const uint8_t* part = zp::WordPartTable();
  bool dictionary = false;
  for (int32_t i = from; i < to; ++i) {
    const char16_t c = text[i];
    uint16_t cls = type1[c];
    const uint8_t p = c >= 0x0300 ? part[c] : 0;
    if (p != 0) {
      const uint16_t before = i > 0 ? details[i - 1] : 0;
      if ((p & zp::kWordHighHalf) != 0) {
        if (i + 1 < limit && IsLow(text[i + 1])) {
          const char32_t cp = Pair(c, text[i + 1]);
          const uint16_t own = zp::CodePointType1(cp);
          const uint8_t cp_part = zp::CodePointWordPart(cp);
          if ((own & kWordBits) != 0) cls = own;
          if ((cp_part & zp::kWordMark) != 0) cls |= Continued(before);
          dictionary = dictionary || (cp_part & zp::kWordDictionary) != 0;
        }
      } else if ((p & zp::kWordLowHalf) != 0) {
        if (i > 0 && IsHigh(text[i - 1])) cls = static_cast<uint16_t>(before & kClassBits);
      } else if ((p & zp::kWordMark) != 0) {
        cls |= Continued(before);
      } else if ((p & zp::kWordJoiner) != 0) {
        if (i + 1 < limit && WordEntry(before)) {
          char32_t next = text[i + 1];
          if (IsHigh(text[i + 1]) && i + 2 < limit && IsLow(text[i + 2]))
            next = Pair(text[i + 1], text[i + 2]);
          if ((zp::CodePointType1(next) & kWordBits) != 0) cls |= Continued(before);
        }
      }
      dictionary = dictionary || (p & zp::kWordDictionary) != 0;
    }
    details[i] = cls;
  }
  const bool continues_run = from > 0 && DictionaryUnit(text, from - 1, limit, part);
  if (dictionary || continues_run) MarkDictionaryWords(text, from, to, limit, details);
}

int32_t DictionaryRunSafeEnd(const char16_t* text, int32_t from, int32_t to, int32_t limit,
                             int32_t max_run) {
  if (text == nullptr || to <= from) return to;
  if (to >= limit) return to;  // the text ends here
  const uint8_t* part = zp::WordPartTable();
  int32_t end = to;
  // A surrogate pair or a joiner needs what follows it: never end right after a first half,
  // and leave a joiner (with its neighbours) to the next piece.
  if (IsHigh(text[end - 1])) --end;
  while (end > from && text[end - 1] >= 0x0300 && (part[text[end - 1]] & zp::kWordJoiner) != 0)
    --end;
  if (end > from && DictionaryUnit(text, end, limit, part) &&
      DictionaryUnit(text, end - 1, limit, part)) {
    // A run goes on across `end`: end before it, unless it is longer than max_run.
    int32_t k = end;
    while (k > from && DictionaryUnit(text, k - 1, limit, part)) --k;
    if (k > from) return k;
    return end - from > max_run ? end : from;
  }
  return end;
}

bool IsWordUnitAt(std::u16string_view text, size_t i) {
  if (i >= text.size()) return false;
  return WordUnit(text, At(text, i));
}

bool WordStartsAt(std::u16string_view text, size_t i) {
  if (i >= text.size()) return false;
  const Unit u = At(text, i);
  if (u.first != i || !WordUnit(text, u)) return false;
  if (i == 0) return true;
  const Unit p = At(text, i - 1);
  if (!WordUnit(text, p)) return true;
  return BreakBetween(text, p, u);
}

bool WordEndsBefore(std::u16string_view text, size_t i) {
  if (i >= text.size()) return true;
  if (!IsWordUnitAt(text, i)) return true;
  return i > 0 && WordStartsAt(text, i);
}

bool NextWordSpan(std::u16string_view text, size_t from, size_t& start, size_t& end) {
  const size_t n = text.size();
  size_t i = from;
  Unit u;
  while (i < n) {
    u = At(text, i);
    if (u.base && u.first == i) break;
    i = u.first + u.units;
  }
  if (i >= n) return false;
  start = i;
  i += u.units;
  if (Dictionary(u)) i = NextRunBreak(text, start);
  Unit last = u;
  while (i < n) {
    const Unit v = At(text, i);
    if (v.base) {
      if (Dictionary(v) || Dictionary(last)) break;
    } else if ((v.part & zp::kWordJoiner) != 0) {
      const size_t next = v.first + v.units;
      if (next >= n) break;
      const Unit w = At(text, next);
      if (!w.base || Dictionary(w) != Dictionary(last)) break;
    } else if ((v.part & zp::kWordMark) == 0) {
      break;
    }
    if (v.base) last = v;
    i = v.first + v.units;
  }
  end = i;
  return true;
}

}  // namespace zv

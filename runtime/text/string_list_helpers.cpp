/*
 * Splits texts into string lists, joins lists back into texts, and changes lists in place.
 * Routines that drop or reorder many lines collect the surviving (text, object) pairs in a vector
 * and pass them to Rebuild, so the list is cleared and refilled once and each kept line keeps its
 * object. The custom sort runs in two steps: CustomSortPreparedStringlist turns an order text into
 * ranked units, and CustomLinesSorted uses that prepared list to build a sort key for each line.
 */
#include "runtime/text/string_list_helpers.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <utility>

#include "platform/files.h"
#include "platform/formatting.h"
#include "runtime/core/message_table.h"
#include "runtime/core/yield_hook.h"
#include "runtime/text/human_numbers.h"
#include "runtime/text/sentences_internal.h"

// Registers the word that StringListToString appends when it stops early; it is read through
// ZVMessage("_ZVEtc").
ZV_REGISTER_MESSAGES(string_list_messages, {"_ZVEtc", u"etc."});

namespace zv {
namespace {

using LineItem = std::pair<UnicodeString, intptr_t>;

// Replaces the list's items at once, so that deleting many lines costs one rebuild.
void Rebuild(platform::TStringList& list, const std::vector<LineItem>& items) {
  // Each object goes back in with AddObject, so lines keep the objects they were read with.
  list.Clear();
  for (const LineItem& item : items) list.AddObject(item.first, item.second);
}

bool IsBlankLine(std::u16string_view line) { return detail::TrimSpaces(line).empty(); }

// Ordinal comparison up to the first NUL of each text, as the difference of the first
// differing units.
int CrudeCompare(std::u16string_view a, std::u16string_view b) {
  // A unit past the end of a view reads as 0, so a shorter text ends like a NUL: "ab" against
  // "abc" gives 0 - 'c', a negative result.
  for (size_t i = 0;; ++i) {
    const char16_t x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    if (x != y) return static_cast<int>(x) - static_cast<int>(y);
    if (x == 0) return 0;
  }
}

}  // namespace

std::unique_ptr<platform::TStringList> StringListFromString(char16_t separator, std::u16string_view text) {
  auto list = std::make_unique<platform::TStringList>();
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != separator) continue;
    list->Add(UnicodeString(text.substr(start, i - start)));
    // Skipping the LF makes CR LF one separator when the separator is CR, so "a\r\nb" gives "a"
    // and "b".
    if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  // After a separator at the very end, start equals the size and the empty last piece is added.
  list->Add(UnicodeString(text.substr(std::min(start, text.size()))));
  return list;
}

std::unique_ptr<platform::TStringList> StringListFromString(std::u16string_view text) {
  return StringListFromString(u'\r', text);
}

std::unique_ptr<platform::TStringList> CommaSeparatedStrings(std::u16string_view text) {
  auto list = std::make_unique<platform::TStringList>();
  size_t start = 0;
  // Empty pieces between commas are kept: "a,,b" gives a, "" and b.
  for (size_t comma; (comma = text.find(u',', start)) != std::u16string_view::npos; start = comma + 1)
    list->Add(UnicodeString(detail::TrimSpaces(text.substr(start, comma - start))));
  const std::u16string_view rest = detail::TrimSpaces(text.substr(start));
  if (!rest.empty()) list->Add(UnicodeString(rest));
  return list;
}

int32_t StringToStringList(char16_t separator, std::u16string_view text, platform::TStringList& list) {
  list.Clear();
  if (text.empty()) return 0;
  UnicodeString field;
  bool quoted = false, after_closing_quote = false;
  // With separator ',' the text a,"b,c",d gives a, b, c and d: the comma inside the quotes still
  // splits, the closing quote adds "c", and the comma right after it adds nothing.
  for (const char16_t c : text) {
    if (c == u'"') {
      quoted = !quoted;
      if (!quoted) {
        list.Add(field);
        field.clear();
      }
      after_closing_quote = !quoted;
      continue;
    }
    if (c == separator) {
      if (!after_closing_quote) list.Add(field);
      field.clear();
    } else {
      field += c;
    }
    after_closing_quote = false;
  }
  // A quoted last field was added when its quote closed.
  if (!after_closing_quote) list.Add(field);
  // "a,\"b" leaves a quote open and answers -2 for the fields a and b.
  return quoted ? -list.Count() : list.Count();
}

UnicodeString StringListToString(std::u16string_view separator, const platform::TStringList& list, int32_t first,
                                 int32_t longest) {
  UnicodeString out;
  for (int32_t i = std::max(first, 0); i < list.Count(); ++i) {
    if (list[i].empty()) continue;
    if (!out.empty()) out += separator;
    out += list[i];
    // The length is checked after an item is appended, so the text can pass longest: "ab", "cd",
    // "ef" joined by ", " with longest 5 give "ab, cd" (6 units) and then " etc.". A longest of 0
    // or less stops after the first non-empty item.
    if (out.size() >= static_cast<size_t>(std::max(longest, 0))) {
      if (i + 1 < list.Count()) out += u" " + ZVMessage("_ZVEtc");
      break;
    }
  }
  return out;
}

UnicodeString StringListToString(std::u16string_view separator, const platform::TStringList& list) {
  return StringListToString(separator, list, 0, INT32_MAX);
}

void ArrayOfStringlists(const platform::TStringList& list, char16_t separator,
                        std::vector<std::unique_ptr<platform::TStringList>>& out) {
  out.clear();
  for (int i = 0; i < list.Count(); ++i) {
    if (list[i].empty()) continue;
    auto fields = std::make_unique<platform::TStringList>();
    // The field count, negative for an open quote, is not kept; empty lines get no entry, so
    // indexes in out need not match those in list.
    StringToStringList(separator, list[i], *fields);
    out.push_back(std::move(fields));
  }
}

UnicodeString FolderNamesAsText(const platform::TStringList& folders, int32_t last_index) {
  UnicodeString out;
  for (int32_t i = 0; i <= last_index && i < folders.Count(); ++i) {
    std::u16string_view path = folders[i];
    // Only one trailing "/" is removed: "/a/b/" gives "b", and a path without "/" is used whole.
    if (!path.empty() && path.back() == u'/') path.remove_suffix(1);
    const size_t slash = path.rfind(u'/');
    if (!out.empty()) out += u'+';
    out += path.substr(slash == std::u16string_view::npos ? 0 : slash + 1);
  }
  return out;
}

UnicodeString RemovedEmptyLinesOf(std::u16string_view text) {
  UnicodeString out;
  for (size_t start = 0; start < text.size();) {
    size_t end = start;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    size_t next = end;
    // CR, LF and CR LF each end a line, while LF then CR are two breaks; a kept line keeps its own
    // break.
    if (next < text.size() && text[next] == u'\r') ++next;
    if (next < text.size() && text[next] == u'\n') ++next;
    if (!IsBlankLine(text.substr(start, end - start))) out += text.substr(start, next - start);
    start = next;
  }
  return out;
}

void ReverseAStringList(platform::TStringList& list) {
  if (list.Count() < 2 || list.Sorted()) return;
  for (int i = 0, j = list.Count() - 1; i < j; ++i, --j) list.Exchange(i, j);
}

int32_t RandomReduceStringlist(platform::TStringList& list, int32_t n) {
  const size_t keep = static_cast<size_t>(std::max(n, 0));
  if (static_cast<size_t>(list.Count()) <= keep) return list.Count();
  // The first keep shuffled indexes, sorted back, keep the survivors in their original relative
  // order.
  std::vector<int> chosen(static_cast<size_t>(list.Count()));
  std::iota(chosen.begin(), chosen.end(), 0);
  std::mt19937 rng(std::random_device{}());
  std::shuffle(chosen.begin(), chosen.end(), rng);
  chosen.resize(keep);
  std::sort(chosen.begin(), chosen.end());
  std::vector<LineItem> items;
  for (const int i : chosen) items.emplace_back(list[i], list.Objects(i));
  Rebuild(list, items);
  return list.Count();
}

void ForceItemsToInclude(platform::TStringList& list, int32_t n) {
  const UnicodeString text = platform::IntToStr(n);
  // IndexOf compares text, so an item "07" does not count as 7.
  if (list.IndexOf(text) >= 0) return;
  bool smaller_seen = false;
  for (int i = 0; i < list.Count(); ++i) {
    int32_t v = 0;
    if (!ReadsAsInteger(list[i], v)) continue;
    if (v < n) smaller_seen = true;
    else if (v > n && smaller_seen && !list.Sorted()) {
      list.Insert(i, text);
      return;
    }
  }
  list.Add(text);
}

void StringListRemoveLinesMeetingCondition(platform::TStringList& list, TBooleanLineCondition condition) {
  if (!condition) return;
  std::vector<LineItem> kept;
  for (int i = 0; i < list.Count(); ++i)
    if (!condition(list[i])) kept.emplace_back(list[i], list.Objects(i));
  // The list is rebuilt only when at least one line was dropped.
  if (static_cast<int>(kept.size()) != list.Count()) Rebuild(list, kept);
}

std::unique_ptr<platform::TStringList> StringListRemovingAnyLines(const platform::TStringList& list,
                                                                 TRemoveOrConvertALineFunct converter) {
  auto out = std::make_unique<platform::TStringList>();
  for (int i = 0; i < list.Count(); ++i) {
    // A fresh record for each line, so flags from the previous line never carry over.
    TConvertedStringAnd2BooleansRec rec;
    converter(list[i], rec);
    if (rec.chuck) continue;
    // Objects are not copied into the new list.
    out->Add(rec.convert_it ? rec.converted : list[i]);
  }
  return out;
}

void TrimAStringlist(platform::TStringList& list, bool keep_single_empty_lines, TTellCountEvent progress, bool& going) {
  going = true;
  const int count = list.Count();
  std::vector<LineItem> kept;
  kept.reserve(static_cast<size_t>(count));
  bool changed = false;
  int i = 0;
  for (; i < count && going; ++i) {
    MyYieldProcess();
    const UnicodeString& line = list[i];
    const std::u16string_view trimmed = detail::TrimSpaces(line);
    UnicodeString now = line;
    // "  ab  " becomes "ab ", while a line that TrimSpaces leaves unchanged keeps its text.
    if (!trimmed.empty() && trimmed.size() < line.size()) now = UnicodeString(trimmed) + u" ";
    const bool drop =
        trimmed.empty() && (!keep_single_empty_lines || (i + 1 < count && IsBlankLine(list[i + 1])));
    if (drop || now != line) {
      changed = true;
      if (progress) progress(static_cast<int32_t>(int64_t{i} * 100 / count));
    }
    if (drop) continue;
    kept.emplace_back(trimmed.empty() ? UnicodeString() : now, list.Objects(i));
  }
  // With no change the list is left untouched, objects included.
  if (!changed) return;
  for (; i < count; ++i) kept.emplace_back(list[i], list.Objects(i));  // stopped: the rest stays
  Rebuild(list, kept);
}

void TrimAStringlist(platform::TStringList& list, TTellCountEvent progress, bool& going) {
  TrimAStringlist(list, false, progress, going);
}

std::unique_ptr<platform::TStringList> CustomSortPreparedStringlist(std::u16string_view order) {
  const auto units = CommaSeparatedStrings(order);
  std::vector<LineItem> ranked;
  for (int i = 0; i < units->Count(); ++i)
    if (!(*units)[i].empty()) ranked.emplace_back((*units)[i], static_cast<intptr_t>(ranked.size()));
  std::stable_sort(ranked.begin(), ranked.end(), [](const LineItem& a, const LineItem& b) {
    // Longer units come first, so CustomLinesSorted claims "ch" before "c" can take its first
    // letter.
    if (a.first.size() != b.first.size()) return a.first.size() > b.first.size();
    return CrudeCompare(a.first, b.first) < 0;
  });
  auto prepared = std::make_unique<platform::TStringList>();
  Rebuild(*prepared, ranked);
  return prepared;
}

std::unique_ptr<platform::TStringList> CustomLinesSorted(const platform::TStringList& lines,
                                                        const platform::TStringList& prepared) {
  std::vector<UnicodeString> keys(static_cast<size_t>(lines.Count()));
  for (int i = 0; i < lines.Count(); ++i) {
    UnicodeString key = lines[i];
    std::vector<bool> done(key.size(), false);
    for (int u = 0; u < prepared.Count(); ++u) {
      const UnicodeString& unit = prepared[u];
      // Rank 0 gives code 64: with "c,ch", "cz" keys as 64 then 'z' and "ch" as 65, so "cz" sorts
      // first. Characters in no unit keep their own code.
      const char16_t code = static_cast<char16_t>(64 + prepared.Objects(u));
      // Searching the unchanged line from at + 1 tries overlapping matches, and done refuses any
      // match over a claimed character, so each character is replaced at most once.
      for (size_t at = lines[i].find(unit); at != UnicodeString::npos; at = lines[i].find(unit, at + 1)) {
        if (std::any_of(done.begin() + static_cast<ptrdiff_t>(at), done.begin() + static_cast<ptrdiff_t>(at + unit.size()),
                        [](bool d) { return d; }))
          continue;
        for (size_t k = at; k < at + unit.size(); ++k) {
          key[k] = code;
          done[k] = true;
        }
      }
    }
    keys[static_cast<size_t>(i)] = std::move(key);
  }
  std::vector<int> order(static_cast<size_t>(lines.Count()));
  std::iota(order.begin(), order.end(), 0);
  // A stable sort keeps lines with equal keys in input order.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return CrudeCompare(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)]) < 0;
  });
  auto out = std::make_unique<platform::TStringList>();
  for (const int i : order) out->AddObject(lines[i], i);
  return out;
}

TNotifyStringlist::TNotifyStringlist(TTellCountEvent on_tell_contagem) : OnTellContagem(on_tell_contagem) {}

void TNotifyStringlist::SetTextStr(std::u16string_view text) {
  Clear();
  // An empty LineBreak also selects splitting at CR LF, CR or LF.
  const bool own_break = LineBreak != u"\r\n" && !LineBreak.empty();
  size_t start = 0;
  while (start < text.size()) {
    size_t end, next;
    if (own_break) {
      end = text.find(LineBreak, start);
      if (end == std::u16string_view::npos) end = text.size();
      // A final line without a break is added, but a break at the very end adds no empty line.
      next = std::min(text.size(), end + LineBreak.size());
    } else {
      end = start;
      while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
      next = end;
      if (next < text.size() && text[next] == u'\r') ++next;
      if (next < text.size() && text[next] == u'\n' && (next == end || text[end] == u'\r')) ++next;
    }
    Add(UnicodeString(text.substr(start, end - start)));
    // For 300 lines this reports 255 here and 300 after the loop.
    if ((Count() & 0xFF) == 0xFF && OnTellContagem) OnTellContagem(Count());
    start = next;
  }
  if (OnTellContagem) OnTellContagem(Count());
}

UnicodeString TFilenamesStringlist::FilenameInLine(std::u16string_view line) {
  // Fields run between TABs; start <= size includes the empty last field, and start = size + 1
  // ends the loop.
  for (size_t start = 0; start <= line.size();) {
    const size_t tab = std::min(line.find(u'\t', start), line.size());
    const UnicodeString field(line.substr(start, tab - start));
    if (IsAnExistingFilename(field)) return field;
    start = tab + 1;
  }
  return {};
}

bool TFilenamesStringlist::IsAnExistingFilename(const UnicodeString& name) {
  return !name.empty() && platform::FileExists(name);
}

void TFilenamesStringlist::ReduceToExistingFilenames() {
  std::vector<LineItem> kept;
  for (int i = 0; i < Count(); ++i) {
    UnicodeString name = FilenameInLine(Get(i));
    if (!name.empty()) kept.emplace_back(std::move(name), Objects(i));
  }
  Rebuild(*this, kept);
}

}  // namespace zv

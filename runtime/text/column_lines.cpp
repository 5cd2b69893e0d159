/*
 * Splits TAB-separated column lines into the part before and the part after the first TAB, and
 * sorts string lists by those parts. All three comparisons pass their result through Ordered,
 * which reads Global_ColumnSortDescending, so SetSortDescendingAndSort sets that flag before it
 * calls CustomSort. For the date comparison it first reads every line's date once into date_cache,
 * giving lines with no readable date one shared "now", and empties the cache after the sort.
 * Outside a date sort, DateOfLine reads the line's date again on each call.
 */
#include "runtime/text/column_lines.h"

#include <optional>
#include <vector>

#include "platform/case_mapping.h"
#include "platform/collation.h"
#include "runtime/text/human_numbers.h"
#include "runtime/text/sentences_internal.h"

namespace zv {
namespace {

// The separators and formats are fixed on top of the user's locale, so the date order comes from
// this short date format and not from the locale's own.
platform::TFormatSettings StoredDateTimeFormat() {
  platform::TFormatSettings fs = platform::UserDefaultFormatSettings();
  fs.DateSeparator = u'/';
  fs.ShortDateFormat = u"dd/mm/yyyy";
  fs.TimeSeparator = u':';
  fs.LongTimeFormat = u"hh:nn:ss";
  return fs;
}

// Up to max_parts numbers separated by sep, each of 1 to 4 digits; false for anything else.
bool ReadNumbers(std::u16string_view text, char16_t sep, size_t max_parts, std::vector<int>& out) {
  out.clear();
  size_t i = 0;
  while (true) {
    size_t digits = 0;
    int v = 0;
    // A number stops after four digits, and a fifth digit then fails the separator test, so
    // "12345" is rejected; "31/12/2024" with "/" gives 31, 12 and 2024.
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && digits < 4) {
      v = v * 10 + (text[i++] - u'0');
      ++digits;
    }
    if (digits == 0) return false;
    out.push_back(v);
    // The whole text must be used up: a trailing separator, a separator after max_parts numbers,
    // or any other character gives false.
    if (i == text.size()) return true;
    if (text[i] != sep || out.size() == max_parts) return false;
    ++i;
  }
}

// The date sort in progress: each line's date read once, and one "now".
struct DateSortCache {
  // The cached dates are used only for this exact list and are filled only while a date sort runs.
  const platform::TStringList* list = nullptr;
  std::vector<platform::TDateTime> dates;
};
DateSortCache date_cache;

int Ordered(int c) { return Global_ColumnSortDescending ? -c : c; }

platform::TDateTime DateOfLine(platform::TStringList* list, int index) {
  // Outside a date sort, or for an index past the cached lines, the date is read again, and an
  // unreadable date gives a fresh now on every call.
  if (date_cache.list == list && static_cast<size_t>(index) < date_cache.dates.size())
    return date_cache.dates[static_cast<size_t>(index)];
  return AfterTabDateOf(list->Get(index));
}

}  // namespace

platform::TFormatSettings Global_StringToDateTimeFormat = StoredDateTimeFormat();
bool Global_ColumnSortDescending = false;

UnicodeString PreTabPart(std::u16string_view line) {
  const size_t tab = line.find(u'\t');
  return tab == std::u16string_view::npos ? UnicodeString() : UnicodeString(line.substr(0, tab));
}

UnicodeString AfterTabPart(std::u16string_view line) {
  const size_t tab = line.find(u'\t');
  return tab == std::u16string_view::npos ? UnicodeString() : UnicodeString(line.substr(tab + 1));
}

UnicodeString PreTabPathAndFilenameOf(std::u16string_view line) { return PreTabPart(line); }

UnicodeString PreTabFilenameOf(std::u16string_view line) {
  const UnicodeString path = PreTabPart(line);
  // Only "/" separates; without one, the whole pre-tab part is the file name.
  const size_t slash = path.rfind(u'/');
  return slash == UnicodeString::npos ? path : path.substr(slash + 1);
}

int32_t AfterTabIntegerOf(std::u16string_view line) {
  int32_t v = 0;
  return ReadsAsInteger(DigitsOnlyOf(AfterTabPart(line)), v) ? v : -1;
}

bool TryReadStoredDateTime(std::u16string_view text, platform::TDateTime& out) {
  const platform::TFormatSettings& fs = Global_StringToDateTimeFormat;
  text = detail::TrimSpaces(text);
  const size_t space = text.find(u' ');
  const std::u16string_view date_part = text.substr(0, space);
  std::vector<int> parts;
  if (!ReadNumbers(date_part, fs.DateSeparator, 3, parts) || parts.size() != 3) return false;
  // The order of day, month and year follows the short date format.
  int day = 0, month = 0, year = 0, seen = 0;
  char16_t last = 0;
  for (const char16_t c : fs.ShortDateFormat) {
    const char16_t k = platform::UpperChar(c);
    // Letters other than D, M and Y, and a repeat of the letter just seen, are skipped, so
    // "dd/mm/yyyy" assigns parts 0, 1 and 2 to day, month and year.
    if ((k != u'D' && k != u'M' && k != u'Y') || k == last || seen == 3) continue;
    (k == u'D' ? day : k == u'M' ? month : year) = parts[static_cast<size_t>(seen++)];
    last = k;
  }
  if (seen != 3) return false;
  // Two-digit years pivot at 50: 49 becomes 2049 and 50 becomes 1950.
  if (year < 100) year += year < 50 ? 2000 : 1900;
  platform::TDateTime date = 0, time = 0;
  if (!platform::TryEncodeDate(year, month, day, date)) return false;
  if (space != std::u16string_view::npos) {
    // A time needs hours and minutes, and the seconds default to 0; anything after the first space
    // that does not read as a time rejects the whole text.
    if (!ReadNumbers(detail::TrimSpaces(text.substr(space + 1)), fs.TimeSeparator, 3, parts) || parts.size() < 2 ||
        !platform::TryEncodeTime(parts[0], parts[1], parts.size() > 2 ? parts[2] : 0, 0, time))
      return false;
  }
  out = date + time;
  return true;
}

platform::TDateTime AfterTabDateOf(std::u16string_view line) {
  platform::TDateTime t = 0;
  return TryReadStoredDateTime(AfterTabPart(line), t) ? t : platform::Now();
}

UnicodeString AddWithTab(std::u16string_view a, std::u16string_view b) {
  UnicodeString out(a);
  if (!a.empty()) out += u'\t';
  return out.append(b);
}

int32_t IndexOfPreTabFnameOnly(const platform::TStringList& list, std::u16string_view name) {
  // A line without a TAB has an empty pre-tab part, so an empty name matches the first such line.
  for (int i = 0; i < list.Count(); ++i)
    if (PreTabPart(list[i]) == name) return i;
  return -1;
}

void SetSortDescendingAndSort(bool descending, platform::TStringList& list, TColumnLineCompare compare) {
  Global_ColumnSortDescending = descending;
  // The direction is stored even when no sort happens.
  if (compare == nullptr || list.Sorted()) return;
  if (compare == &StringListCompareStringsDateAfterTab) {
    // One "now" for every unreadable date keeps those lines equal to each other throughout the
    // sort.
    const platform::TDateTime now = platform::Now();
    date_cache.list = &list;
    date_cache.dates.resize(static_cast<size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) {
      platform::TDateTime t = 0;
      date_cache.dates[static_cast<size_t>(i)] = TryReadStoredDateTime(AfterTabPart(list[i]), t) ? t : now;
    }
  }
  list.CustomSort(compare);
  // Clearing the cache makes later comparisons read the lines again.
  date_cache = DateSortCache{};
}

int StringListCompareStringsFilenamePreTab(platform::TStringList* list, int index1, int index2) {
  // Both names are upper-cased before the code-unit comparison, so letters that UpperCase maps
  // compare without regard to case.
  return Ordered(platform::CompareOrdinal(platform::UpperCase(PreTabFilenameOf(list->Get(index1))),
                                          platform::UpperCase(PreTabFilenameOf(list->Get(index2)))));
}

int StringListCompareStringsDateAfterTab(platform::TStringList* list, int index1, int index2) {
  const platform::TDateTime a = DateOfLine(list, index1), b = DateOfLine(list, index2);
  return Ordered(a < b ? -1 : (b < a ? 1 : 0));
}

int StringListCompareStringsIntegerAfterTab(platform::TStringList* list, int index1, int index2) {
  const int32_t a = AfterTabIntegerOf(list->Get(index1)), b = AfterTabIntegerOf(list->Get(index2));
  return Ordered(a < b ? -1 : (b < a ? 1 : 0));
}

}  // namespace zv

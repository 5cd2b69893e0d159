#pragma once
// Column lines: fields separated by TAB, the part before the first TAB often a file name with
// its path and the part after it a date or a number. Their parts, and sorts of string lists by
// them in one shared direction. Indexes count from 0. Not thread-safe (the sort direction and
// the date sort's cache are process-wide).

#include <cstdint>
#include <string_view>

#include "platform/export.h"
#include "platform/formatting.h"
#include "platform/string_list.h"
#include "platform/types.h"

namespace zv {

// The formats dates stored as text are read back with: the user's default locale with date
// separator "/", short date format "dd/mm/yyyy", time separator ":" and long time format
// "hh:nn:ss".
ZV_EXPORT extern platform::TFormatSettings Global_StringToDateTimeFormat;
// The direction of the column sorts below; SetSortDescendingAndSort sets it.
ZV_EXPORT extern bool Global_ColumnSortDescending;

// The part before / after the first TAB; empty when there is no TAB.
ZV_EXPORT UnicodeString PreTabPart(std::u16string_view line);
ZV_EXPORT UnicodeString AfterTabPart(std::u16string_view line);
ZV_EXPORT UnicodeString PreTabPathAndFilenameOf(std::u16string_view line);
// The file-name part (after the last "/") of the pre-tab part.
ZV_EXPORT UnicodeString PreTabFilenameOf(std::u16string_view line);
// The after-tab part's digits (DigitsOnlyOf) as an integer, or -1.
ZV_EXPORT int32_t AfterTabIntegerOf(std::u16string_view line);
// The after-tab part read as a date and optional time with Global_StringToDateTimeFormat
// ("31/12/2024 23:59:58"); now when it does not read.
ZV_EXPORT platform::TDateTime AfterTabDateOf(std::u16string_view line);
// Reads text as AfterTabDateOf reads the after-tab part; false when it is no date.
ZV_EXPORT bool TryReadStoredDateTime(std::u16string_view text, platform::TDateTime& out);
// a, a TAB when a is not empty, and b.
ZV_EXPORT UnicodeString AddWithTab(std::u16string_view a, std::u16string_view b);
// The first line whose pre-tab part equals name exactly, or -1.
ZV_EXPORT int32_t IndexOfPreTabFnameOnly(const platform::TStringList& list, std::u16string_view name);

using TColumnLineCompare = int (*)(platform::TStringList* list, int index1, int index2);
// Sets the shared direction and sorts the list (a sorted list is left alone) with compare.
// Each line's date is read once per sort, with one "now" for the lines that hold none.
ZV_EXPORT void SetSortDescendingAndSort(bool descending, platform::TStringList& list, TColumnLineCompare compare);
// Ascending comparisons (descending while Global_ColumnSortDescending is set): by the pre-tab
// file names upper-cased in code-unit order, by AfterTabDateOf, by AfterTabIntegerOf.
ZV_EXPORT int StringListCompareStringsFilenamePreTab(platform::TStringList* list, int index1, int index2);
ZV_EXPORT int StringListCompareStringsDateAfterTab(platform::TStringList* list, int index1, int index2);
ZV_EXPORT int StringListCompareStringsIntegerAfterTab(platform::TStringList* list, int index1, int index2);

}  // namespace zv

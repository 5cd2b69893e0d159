/*
 * Copies files and sets their modification dates through platform calls, after checks for
 * existence and for the same file. CopyFileRetainingDate copies and then calls CopyDateOfFile, so
 * a copy that succeeds but whose date cannot be set still answers false. The text forms of
 * SetFileDate pass through the integer form into the TYearMonthDay form, which checks the date and
 * then stamps noon local time.
 */
#include "runtime/files/file_copies.h"

#include "platform/file_operations.h"
#include "platform/files.h"
#include "platform/formatting.h"
#include "runtime/files/path_parts_internal.h"

namespace zv {

void CopyAFileWithBackup(const UnicodeString& name) {
  const UnicodeString backup = detail::WithExtension(name, u".bak");
  // A name already ending in ".bak" is its own backup, and copying it would target itself; the
  // copy's result is ignored either way.
  if (platform::SameFile(name, backup)) return;
  (void)platform::CopyFile(name, backup, false);
}

bool CopyDateOfFile(const UnicodeString& source, const UnicodeString& target) {
  if (!platform::FileExists(source) || !platform::FileExists(target)) return false;
  return platform::CopyModificationTime(source, target);
}

bool CopyFileRetainingDate(const UnicodeString& source, const UnicodeString& target) {
  if (!platform::FileExists(source)) return false;
  // Copying a file onto itself would gain nothing; it already has its own date.
  if (platform::SameFile(source, target)) return true;
  if (!platform::CopyFile(source, target, false)) return false;
  return CopyDateOfFile(source, target);
}

bool SetFileDate(const UnicodeString& name, const TYearMonthDay& date) {
  if (date.day < 1 || date.day > 31 || date.month < 1 || date.month > 12 || date.year < 1980 ||
      date.year > 2106) {
    return false;
  }
  platform::TDateTime day;
  // TryEncodeDate rejects days the month lacks, such as 31 April; the encoded value itself is not
  // used further.
  if (!platform::TryEncodeDate(date.year, date.month, date.day, day)) return false;
  return platform::SetModificationTimeLocal(name, date.year, date.month, date.day, 12, 0, 0);
}

bool SetFileDate(const UnicodeString& name, int32_t day, int32_t month, int32_t year) {
  TYearMonthDay date;
  date.year = year;
  date.month = month;
  date.day = day;
  return SetFileDate(name, date);
}

bool SetFileDate(const UnicodeString& name, const UnicodeString& day, const UnicodeString& month,
                 const UnicodeString& year) {
  int64_t d, m, y;
  if (!platform::TryStrToInt(day, d) || !platform::TryStrToInt(month, m) ||
      !platform::TryStrToInt(year, y)) {
    return false;
  }
  // Out-of-range numbers fail the range test; keep them out of it without wrapping.
  const auto narrow = [](int64_t v) {
    // Clamping to -1..99999 stops a value such as 5000000000 from wrapping into an int32 that
    // could pass the range test; every clamped value still fails it.
    return static_cast<int32_t>(v < -1 ? -1 : (v > 99999 ? 99999 : v));
  };
  return SetFileDate(name, narrow(d), narrow(m), narrow(y));
}

bool SetFileDate(const UnicodeString& name, const UnicodeString& date) {
  if (date.size() != 10) return false;
  // Characters 0-1, 3-4 and 6-9 give the day, month and year; those at 2 and 5 are never
  // inspected, so any separator is accepted.
  return SetFileDate(name, date.substr(0, 2), date.substr(3, 2), date.substr(6, 4));
}

}  // namespace zv

#pragma once
// Copying a file beside itself as a backup or elsewhere with its date, and setting a file's
// date. Copies go through a temporary file renamed into place, so a failed copy leaves the
// target as it was, and a copy onto the source itself (by any name or link) changes nothing.

#include <cstdint>

#include "platform/export.h"
#include "platform/types.h"
#include "runtime/dates/julian_dates.h"

namespace zv {

// Copies `name` to the same name with the extension ".bak", replacing an older backup.
// Nothing is answered; a file that is its own backup ("x.bak") is left alone.
ZV_EXPORT void CopyAFileWithBackup(const UnicodeString& name);
// Gives `target` the last-write time of `source`. False when either file is missing or the
// time cannot be read or set.
ZV_EXPORT bool CopyDateOfFile(const UnicodeString& source, const UnicodeString& target);
// Copies `source` over `target` and then its last-write time. False when `source` does not
// exist or the copy fails. A target that is the source itself is not copied (true).
ZV_EXPORT bool CopyFileRetainingDate(const UnicodeString& source, const UnicodeString& target);

// Sets the file's last-write time to noon (local time) of the date. False for day outside
// 1-31, month outside 1-12, year outside 1980-2106, a date that does not exist (31 April),
// or when the time cannot be set (no such file, no access).
ZV_EXPORT bool SetFileDate(const UnicodeString& name, const TYearMonthDay& date);
ZV_EXPORT bool SetFileDate(const UnicodeString& name, int32_t day, int32_t month, int32_t year);
// The three texts must each be a whole number.
ZV_EXPORT bool SetFileDate(const UnicodeString& name, const UnicodeString& day,
                           const UnicodeString& month, const UnicodeString& year);
// A text of exactly 10 characters, "dd/mm/yyyy" with any separators.
ZV_EXPORT bool SetFileDate(const UnicodeString& name, const UnicodeString& date);

}  // namespace zv

#pragma once
// Counts and amounts with thousands separators, today's date and the time of day as plain
// numbers, and the date of the running program. Formatting never raises: a value the
// formatter cannot show gives "*". Returned strings belong to the caller.

#include <cstdint>

#include "platform/export.h"
#include "platform/formatting.h"
#include "platform/types.h"

namespace zv {

// The number, date and time formats of the user's default locale, filled when the library
// loads. The host may change them; the routines below that take no settings use them.
ZV_EXPORT extern platform::TFormatSettings UserDefaultFormatSettings;

// The exact integer with the settings' thousands separator and no decimals: 1234567 gives
// "1,234,567", -5 gives "-5". A separator of 0 groups nothing.
ZV_EXPORT UnicodeString IntToDecStr(int32_t n, const platform::TFormatSettings& settings);
ZV_EXPORT UnicodeString IntToDecStr(int64_t n, const platform::TFormatSettings& settings);
// Thousands separators and exactly two decimals, with no digit forced before the decimal
// separator: 1234.5 gives "1,234.50", 0.5 gives ".50".
ZV_EXPORT UnicodeString RealToDecStr(double x, const platform::TFormatSettings& settings);

// Today as a whole day number (days since 30 December 1899).
ZV_EXPORT int32_t TodayAsLongint();
// The time-of-day part of t in whole seconds, rounded: 0 to 86400.
ZV_EXPORT int32_t TodaysTimeInSeconds(platform::TDateTime t);
// The seconds from t to now, rounded, leaving out whole days of the difference (negative
// when t lies ahead).
ZV_EXPORT int32_t SecondsElapsedSince(platform::TDateTime t);

// When the running program's file was last written (now, when that cannot be read), that
// date in the user's short date format, and its year as four digits.
ZV_EXPORT platform::TDateTime Compilation_DateTime();
ZV_EXPORT UnicodeString Compilation_Date();
ZV_EXPORT UnicodeString Compilation_Year();

}  // namespace zv

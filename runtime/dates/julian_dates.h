#pragma once
// Julian dates shifted by 4500 years, so that every year from -4500 on can pass through the
// platform's date type (which starts at year 1). A Julian date here is the astronomical
// Julian day number of the shifted calendar date, as a double.

#include "platform/export.h"
#include "platform/formatting.h"

namespace zv {

inline constexpr int kJulianYearShift = 4500;
// Julian day number of the platform's day 0 (30 Dec 1899, midnight).
inline constexpr double kJulianDayOfDateTimeZero = 2415018.5;

// The Julian date of the same calendar day with 4500 added to its year (the time of day is
// dropped); 0 when the date cannot be converted.
ZV_EXPORT double DateTimeToJulianAddingConst(platform::TDateTime t);

}  // namespace zv

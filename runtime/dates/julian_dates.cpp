#include "runtime/dates/julian_dates.h"

#include <cmath>

namespace zv {

double DateTimeToJulianAddingConst(platform::TDateTime t) {
  if (!std::isfinite(t) || std::fabs(t) > 3.0e6) return 0;
  int year, month, day;
  platform::DecodeDate(t, year, month, day);
  platform::TDateTime shifted;
  if (!platform::TryEncodeDate(year + kJulianYearShift, month, day, shifted)) return 0;
  return shifted + kJulianDayOfDateTimeZero;
}

}  // namespace zv

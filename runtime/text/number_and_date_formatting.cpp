/*
 * Formats whole numbers and amounts using the caller's settings, and turns any std::exception from
 * the formatter into "*". It also turns day counts into whole days and into seconds of the day.
 * The running program's file date serves as the compilation date, and its two text forms use the
 * global settings, which are filled when the library loads.
 */
#include "runtime/text/number_and_date_formatting.h"

#include <cmath>
#include <exception>

#include "platform/files.h"
#include "runtime/core/running_program.h"

namespace zv {

platform::TFormatSettings UserDefaultFormatSettings = platform::UserDefaultFormatSettings();

namespace {

// The time-of-day fraction of a day count, in rounded seconds; keeps the sign of `days`.
int32_t SecondsOfDayPart(double days) {
  // NaN or infinity gives 0, so lround never sees a value it cannot convert.
  if (!std::isfinite(days)) return 0;
  // fmod keeps the sign of days: 2.5 gives 0.5, so 43200 seconds, while -1.25 gives -0.25, so
  // -21600.
  return static_cast<int32_t>(std::lround(std::fmod(days, 1.0) * 86400.0));
}

}  // namespace

UnicodeString IntToDecStr(int64_t n, const platform::TFormatSettings& settings) {
  // Counts are formatted from the integer itself: a detour through a float would show
  // 16,777,217 as 16,777,216.
  try {
    const UnicodeString digits = platform::IntToStr(n);
    // A separator of 0 leaves the plain digits, for example "1234567".
    if (settings.ThousandSeparator == 0) return digits;
    return platform::GroupDigits(digits, settings.ThousandSeparator);
  } catch (const std::exception&) {
    return u"*";
  }
}

UnicodeString IntToDecStr(int32_t n, const platform::TFormatSettings& settings) {
  // Widened so that both widths share the one grouping path.
  return IntToDecStr(static_cast<int64_t>(n), settings);
}

UnicodeString RealToDecStr(double x, const platform::TFormatSettings& settings) {
  try {
    return platform::FormatFloat(u"####,.00", x, settings);
  } catch (const std::exception&) {
    return u"*";
  }
}

int32_t TodayAsLongint() { return static_cast<int32_t>(std::trunc(platform::Date())); }

// abs turns the negative time part of a date before day 0 into the same positive count of seconds.
int32_t TodaysTimeInSeconds(platform::TDateTime t) { return std::abs(SecondsOfDayPart(t)); }

int32_t SecondsElapsedSince(platform::TDateTime t) {
  return SecondsOfDayPart(platform::Now() - t);
}

platform::TDateTime Compilation_DateTime() {
  const platform::TDateTime t =
      platform::FileAge(detail::RunningProgramFolder() + detail::RunningProgramFileName());
  // A negative answer from FileAge means the date could not be read, and the current time is used
  // instead.
  return t >= 0 ? t : platform::Now();
}

UnicodeString Compilation_Date() {
  return platform::FormatDateTime(u"ddddd", Compilation_DateTime(), UserDefaultFormatSettings);
}

UnicodeString Compilation_Year() {
  return platform::FormatDateTime(u"yyyy", Compilation_DateTime(), UserDefaultFormatSettings);
}

}  // namespace zv

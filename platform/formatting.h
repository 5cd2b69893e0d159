#pragma once
// Numbers and dates as text: date-times as days since 30 Dec 1899 (the fraction is the time
// of day), the format settings of a locale, and the pattern formatters the tools use
// (FormatFloat's 0 # . , E+ patterns and FormatDateTime's d m y h n s patterns).
// Every routine is pure except Now/Date and the cached settings; all are thread-safe.

#include <cstdint>
#include <string_view>

#include "platform/export.h"
#include "platform/types.h"

namespace zv::platform {

using TDateTime = double;

inline constexpr TDateTime kUnixEpochDateTime = 25569.0;  // 1 Jan 1970

// Local time now, and today's date at midnight.
ZV_EXPORT TDateTime Now();
ZV_EXPORT TDateTime Date();

// Years 1 to 9999; TryEncodeDate answers false for an impossible date, EncodeDate raises.
ZV_EXPORT bool TryEncodeDate(int year, int month, int day, TDateTime& out);
ZV_EXPORT TDateTime EncodeDate(int year, int month, int day);
ZV_EXPORT bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out);
ZV_EXPORT TDateTime EncodeTime(int hour, int min, int sec, int msec);
// The whole part is the day, the fraction's magnitude the time, also before 1899.
ZV_EXPORT void DecodeDate(TDateTime t, int& year, int& month, int& day);
ZV_EXPORT void DecodeTime(TDateTime t, int& hour, int& min, int& sec, int& msec);
ZV_EXPORT int DayOfWeek(TDateTime t);  // 1 = Sunday ... 7 = Saturday
ZV_EXPORT bool IsLeapYear(int year);
ZV_EXPORT int DaysInMonth(int year, int month);

struct ZV_EXPORT TFormatSettings {
  char16_t DecimalSeparator = u'.';
  char16_t ThousandSeparator = u',';
  char16_t DateSeparator = u'/';
  char16_t TimeSeparator = u':';
  UnicodeString ShortDateFormat = u"M/d/yyyy";
  UnicodeString LongDateFormat = u"dddd, MMMM d, yyyy";
  UnicodeString ShortTimeFormat = u"h:mm AMPM";
  UnicodeString LongTimeFormat = u"h:mm:ss AMPM";
  UnicodeString TimeAMString = u"AM";
  UnicodeString TimePMString = u"PM";
  UnicodeString ShortMonthNames[12];
  UnicodeString LongMonthNames[12];
  UnicodeString ShortDayNames[7];  // Sunday first
  UnicodeString LongDayNames[7];
};

// The settings of the user's default locale (locale.h), built from ICU once per locale.
ZV_EXPORT const TFormatSettings& UserDefaultFormatSettings();
ZV_EXPORT TFormatSettings FormatSettingsForLcid(uint32_t lcid);
// "." "," "/" ":" and English names, for text that must read the same everywhere.
ZV_EXPORT const TFormatSettings& InvariantFormatSettings();

// Pattern sections "positive;negative;zero". Placeholders 0 (digit) and # (digit if any), the
// first "." places the decimal separator, a "," among the integer placeholders turns on
// grouping, E+ E- e+ e- switch to scientific form, text in quotes is copied. Rounds half away
// from zero on the decimal digits. An empty pattern gives the general form.
ZV_EXPORT UnicodeString FormatFloat(std::u16string_view pattern, double value,
                                    const TFormatSettings& fs = UserDefaultFormatSettings());

// d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes right after h or before s), yy yyyy,
// h hh, n nn, s ss, z zzz, t tt c, am/pm a/p ampm, "/" and ":" as the separators, quoted text.
ZV_EXPORT UnicodeString FormatDateTime(std::u16string_view pattern, TDateTime t,
                                       const TFormatSettings& fs = UserDefaultFormatSettings());

enum TFloatFormat { ffGeneral = 0, ffExponent = 1, ffFixed = 2, ffNumber = 3 };
ZV_EXPORT UnicodeString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                                    const TFormatSettings& fs = UserDefaultFormatSettings());
ZV_EXPORT UnicodeString FloatToStr(double value,
                                   const TFormatSettings& fs = UserDefaultFormatSettings());

ZV_EXPORT UnicodeString IntToStr(int64_t value);
ZV_EXPORT UnicodeString IntToHex(uint64_t value, int digits);  // upper case, at least digits
ZV_EXPORT bool TryStrToInt(std::u16string_view s, int64_t& out);  // decimal or $hex, spaces around
ZV_EXPORT int64_t StrToIntDef(std::u16string_view s, int64_t def);
ZV_EXPORT bool TryStrToFloat(std::u16string_view s, double& out,
                             const TFormatSettings& fs = UserDefaultFormatSettings());
ZV_EXPORT double StrToFloatDef(std::u16string_view s, double def,
                               const TFormatSettings& fs = UserDefaultFormatSettings());
// "1234567" -> "1,234,567"; a leading "-" stays in front.
ZV_EXPORT UnicodeString GroupDigits(std::u16string_view digits, char16_t separator);

}  // namespace zv::platform

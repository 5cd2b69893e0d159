#pragma once
// Windows locale identifiers (LCIDs) over ICU locales: the user's default LCID, the
// primary language, ICU names, default ANSI and OEM code pages and the measurement
// system of a locale. All routines are thread-safe.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace zv::platform {

inline constexpr uint32_t kLocaleUserDefault = 0x0400;
inline constexpr uint32_t kLocaleSystemDefault = 0x0800;
inline constexpr uint32_t kLocaleInvariant = 0x007F;

// The user's default LCID: 0x0409 until the host sets another.
uint32_t UserDefaultLcid();
void SetUserDefaultLcid(uint32_t lcid);

// 0, kLocaleUserDefault and kLocaleSystemDefault stand for UserDefaultLcid(); any other
// value is answered as it is.
uint32_t ResolveLcid(uint32_t lcid);

// The ICU locale id of an LCID ("en_US", "sv_SE"); "" when ICU knows no locale for it.
// 0 and the default placeholders answer the user's default locale.
std::string LcidToLocaleName(uint32_t lcid);
// The LCID of an ICU locale id or a BCP 47 tag ("en_US", "en-US"); 0 when unknown.
uint32_t LocaleNameToLcid(std::string_view name);

// The LCID of a BCP 47 language tag as a user types it ("tr", "de-CH", "zh-Hant", "pt_BR"):
// the tag's own LCID when it names a country, else the LCID of the country most likely for
// it (Turkish in Turkey, traditional Chinese in Taiwan). 0 when the tag is malformed or no
// Windows locale matches it.
uint32_t LcidOfLanguageTag(std::string_view tag);
// The language of the environment: the first of LC_ALL, LC_CTYPE and LANG that is set and
// not empty, as "ll_CC.codeset@modifier" (codeset and modifier ignored); 0 when none is set,
// it is "C" or "POSIX", or it names no known locale.
uint32_t LcidFromEnvironment();

// lcid & 0x3FF.
inline uint16_t PrimaryLanguage(uint32_t lcid) { return static_cast<uint16_t>(lcid & 0x3FF); }

// Default ANSI and OEM code pages of a locale, from our own table by language (and a few
// sub-languages: Chinese, Serbian, Bosnian, Azeri, Uzbek). 0 means the language has no
// 8-bit code page (Unicode-only scripts such as Devanagari) or is unknown.
uint32_t DefaultAnsiCodePage(uint32_t lcid);
uint32_t DefaultOemCodePage(uint32_t lcid);

// 0 metric, 1 U.S. system (ICU's U.K. system counts as metric). Unknown locales are metric.
int MeasurementSystem(uint32_t lcid);

// Display names and currency from ICU; empty when ICU has none.
UnicodeString EnglishLanguageName(uint32_t lcid);    // "English", "Swedish"
UnicodeString LocalLanguageName(uint32_t lcid);      // in the user's default language
// Language and country in the user's default language: "English (United States)".
UnicodeString LocalDisplayName(uint32_t lcid);
UnicodeString EnglishCountryName(uint32_t lcid);     // "United States", "Sweden"
UnicodeString CurrencySymbol(uint32_t lcid);         // "$", "kr"

// Whether ICU has locale data for the LCID's locale (its language at least).
bool LocaleIsInstalled(uint32_t lcid);

}  // namespace zv::platform

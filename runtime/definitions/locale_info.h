#pragma once
// Facts derived from a Windows locale identifier (LCID): the primary language, reading
// direction, whether its script needs Unicode or has combining characters, names,
// currency and default code pages; and the colour sets that tell the hits of different
// search words apart. Locale texts come through one replaceable hook that takes the
// Windows information-kind numbers, so a tool's own hook keeps working.

#include <cstdint>
#include <vector>

#include "platform/callback.h"
#include "platform/export.h"
#include "platform/string_list.h"
#include "platform/types.h"
#include "runtime/definitions/text_settings_records.h"

namespace zv {

// Information kinds understood by the default locale-data hook.
inline constexpr uint32_t LOCALE_SLANGUAGE = 0x00000002;
inline constexpr uint32_t LOCALE_IDEFAULTCODEPAGE = 0x0000000B;
inline constexpr uint32_t LOCALE_SCURRENCY = 0x00000014;
inline constexpr uint32_t LOCALE_SENGLANGUAGE = 0x00001001;
inline constexpr uint32_t LOCALE_SENGCOUNTRYNAME = 0x00001002;
inline constexpr uint32_t LOCALE_IDEFAULTANSICODEPAGE = 0x00001004;

// (lcid, kind) -> text; an empty text when the locale or kind is unknown.
using TGetLocaleDataProc = Callback<UnicodeString(uint32_t, uint32_t)>;
// Initially the default hook (ICU for names and currency, our own table for code pages,
// at most 1024 characters). A host may replace it; an absent hook answers empty texts.
ZV_EXPORT extern TGetLocaleDataProc GetLocaleDataProc;
ZV_EXPORT TGetLocaleDataProc DefaultGetLocaleDataProc();

ZV_EXPORT uint16_t PrimaryLanguage(uint32_t lcid);  // lcid & 0x3FF
ZV_EXPORT bool SamePrimaryLanguage(uint32_t a, uint32_t b);
// 1 (right to left) for Arabic, Hebrew, Farsi and Pashto, else 0.
ZV_EXPORT uint8_t BiDiModeFromLCID(uint32_t lcid);
// True for the Windows character sets 177 (Hebrew) and 178 (Arabic).
ZV_EXPORT bool BiDiModeFromCharset(uint8_t charset);
ZV_EXPORT bool LanguageRequiresUnicode(uint32_t lcid);         // false above 103
ZV_EXPORT bool LanguageHasCombiningCharacters(uint32_t lcid);  // false above 111

ZV_EXPORT UnicodeString CurrencyFromLCID(uint32_t lcid);
ZV_EXPORT UnicodeString CountryFromLCID(uint32_t lcid);             // English name
ZV_EXPORT UnicodeString LocalLanguageNameFromLCID(uint32_t lcid);   // "English (United States)"
ZV_EXPORT UnicodeString EnglishLanguageNameFromLCID(uint32_t lcid);  // "English"
// Default OEM and ANSI code pages; 0 when the answer is not a number.
ZV_EXPORT uint32_t DOSCodepageFromLCID(uint32_t lcid);
ZV_EXPORT uint32_t WindowsCodepageFromLCID(uint32_t lcid);

// The currency symbols of the locales in lcids that share lcid's primary language, each
// once (a symbol already contained in the text is not added), joined by ",".
ZV_EXPORT UnicodeString LCIDAllCurrencyString(uint32_t lcid, const std::vector<uint32_t>& lcids);
// A new sorted list (the caller owns it) of the English country names of the locales in
// lcids sharing lcid's primary language, each country once with the LCID of the first
// locale found for it as its object.
ZV_EXPORT platform::TStringList* LCIDSubVarieties(uint32_t lcid, const std::vector<uint32_t>& lcids);

// "English (United States)" -> "English United States": the name without parentheses,
// trimmed.
ZV_EXPORT UnicodeString SysLanguageVariantName(std::u16string_view name);
// "English (United States)" -> "English".
ZV_EXPORT UnicodeString ShortenedSysLanguageName(std::u16string_view name);

// Colours of search word n by n mod 5 (a negative remainder counts as 4).
ZV_EXPORT TMyCanvasColourRec SearchFoundColoursFromNumber(int32_t n);
// The same colours, both typefaces bold.
ZV_EXPORT TMyCanvasColourRecAndTypeface SearchFoundColoursAndFontStyleFromNumber(int32_t n);
// 1 red, 2 dark green, 3 dark blue, 4 violet by n mod 5; 0 and negative remainders the
// base text colour of every display style (black).
ZV_EXPORT TColor TextColourFromNumber(int32_t n);

}  // namespace zv

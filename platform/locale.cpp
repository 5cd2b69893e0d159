/*
 * Translates numeric locale ids (lcids) to and from ICU locale names, and answers per-locale
 * facts: code pages from a fixed table, and display names, measurement system and currency symbol
 * from ICU. The one shared state is the user default lcid, an atomic that ResolveLcid substitutes
 * for the placeholder ids. The lcid-taking queries resolve placeholders through ResolveLcid,
 * either directly or via LcidToLocaleName, before asking anything. Failed lookups give empty
 * strings, 0 or false rather than errors.
 */
#include "platform/locale.h"

#include <unicode/locid.h>
#include <unicode/uloc.h>
#include <unicode/ulocdata.h>
#include <unicode/ucurr.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace zv::platform {
namespace {

// Changed only by SetUserDefaultLcid. Relaxed ordering is enough because no other data is
// published along with this single value.
std::atomic<uint32_t> g_user_lcid{0x0409};

// A pair of 0 means the language has no code page and is written only in Unicode.
struct CodePagePair {
  uint16_t ansi;
  uint16_t oem;
};

constexpr CodePagePair kWestern{1252, 850};
constexpr CodePagePair kCentral{1250, 852};
constexpr CodePagePair kCyrillic{1251, 866};
constexpr CodePagePair kArabic{1256, 720};
constexpr CodePagePair kBaltic{1257, 775};
constexpr CodePagePair kTurkic{1254, 857};
constexpr CodePagePair kUnicodeOnly{0, 0};

// By primary language; sub-languages that use another script are handled before this.
CodePagePair CodePagesOfLanguage(uint16_t lang) {
  switch (lang) {
    case 0x01: case 0x20: case 0x29: case 0x80: case 0x8C: case 0x92:
      return kArabic;  // Arabic, Urdu, Persian, Uyghur, Dari, Central Kurdish
    case 0x02: case 0x19: case 0x22: case 0x23: case 0x28: case 0x2F: case 0x3F:
    case 0x40: case 0x44: case 0x50: case 0x6D: case 0x85:
      return kCyrillic;  // Bulgarian ... Kazakh, Kyrgyz, Tatar, Mongolian, Bashkir, Sakha
    case 0x05: case 0x0E: case 0x15: case 0x18: case 0x1A: case 0x1B: case 0x1C:
    case 0x24: case 0x42:
      return kCentral;  // Czech, Hungarian, Polish, Romanian, Croatian, Slovak, Albanian,
                        // Slovenian, Turkmen
    case 0x08: return {1253, 737};
    case 0x0D: return {1255, 862};
    case 0x11: return {932, 932};
    case 0x12: return {949, 949};
    case 0x1E: return {874, 874};
    case 0x1F: case 0x2C: case 0x43: return kTurkic;  // Turkish, Azeri and Uzbek (Latin)
    case 0x25: case 0x26: case 0x27: return kBaltic;
    case 0x2A: return {1258, 1258};
    case 0x03: case 0x06: case 0x07: case 0x09: case 0x0A: case 0x0B: case 0x0C:
    case 0x0F: case 0x10: case 0x13: case 0x14: case 0x16: case 0x17: case 0x1D:
    case 0x21: case 0x2D: case 0x2E: case 0x32: case 0x34: case 0x35: case 0x36:
    case 0x38: case 0x3B: case 0x3C: case 0x3E: case 0x41: case 0x52: case 0x56:
    case 0x62: case 0x64: case 0x6A: case 0x6B: case 0x6C: case 0x6E: case 0x6F:
    case 0x70: case 0x7A: case 0x7E: case 0x83: case 0x84: case 0x86: case 0x87:
    case 0x88: case 0x91:
      return kWestern;
    default:
      // Armenian, Georgian, the Indic languages and others written only in Unicode,
      // and languages we do not know.
      return kUnicodeOnly;
  }
}

// Full 16-bit locales are checked before the language table. Primary language 0x04 is split by
// exact locale into two pairs, and a few locales that use another script override their language.
// For example, 0x082C gives kCyrillic, although language 0x2C alone maps to kTurkic.
CodePagePair CodePagesOf(uint32_t lcid) {
  lcid = ResolveLcid(lcid);
  const uint16_t lang = PrimaryLanguage(lcid);
  // Masking keeps only the low 16 bits, so higher bits cannot stop an exact locale match.
  const uint32_t locale = lcid & 0xFFFF;
  if (lang == 0x04) {
    switch (locale) {
      case 0x0404: case 0x0C04: case 0x1404: case 0x7C04: return {950, 950};
      default: return {936, 936};
    }
  }
  switch (locale) {
    case 0x0C1A: case 0x1C1A: case 0x201A: case 0x281A: case 0x301A:
      return {1251, 855};  // Serbian and Bosnian in Cyrillic
    case 0x082C: case 0x0843:
      return kCyrillic;  // Azeri and Uzbek in Cyrillic
    default:
      return CodePagesOfLanguage(lang);
  }
}

icu::Locale IcuLocaleOf(uint32_t lcid) {
  const std::string name = LcidToLocaleName(lcid);
  return icu::Locale(name.c_str());
}

// Copies by ICU's length, so the result does not depend on a terminator in the ICU buffer.
UnicodeString FromIcu(const icu::UnicodeString& s) {
  return UnicodeString(reinterpret_cast<const char16_t*>(s.getBuffer()),
                       static_cast<size_t>(s.length()));
}

}  // namespace

uint32_t UserDefaultLcid() { return g_user_lcid.load(std::memory_order_relaxed); }

void SetUserDefaultLcid(uint32_t lcid) {
  // The placeholders would make the default refer to itself.
  if (lcid == 0 || lcid == kLocaleUserDefault || lcid == kLocaleSystemDefault) return;
  // Placeholder values are ignored without error, so the stored default is always a concrete id.
  g_user_lcid.store(lcid, std::memory_order_relaxed);
}

// Any other value, including ids ICU does not know, is passed through unchanged.
uint32_t ResolveLcid(uint32_t lcid) {
  if (lcid == 0 || lcid == kLocaleUserDefault || lcid == kLocaleSystemDefault) {
    return UserDefaultLcid();
  }
  return lcid;
}

std::string LcidToLocaleName(uint32_t lcid) {
  lcid = ResolveLcid(lcid);
  if (lcid == kLocaleInvariant) return "";
  char buffer[ULOC_FULLNAME_CAPACITY];
  UErrorCode err = U_ZERO_ERROR;
  const int32_t len = uloc_getLocaleForLCID(lcid, buffer, sizeof(buffer), &err);
  // The not-terminated warning means the buffer was exactly filled. It is treated as failure, as
  // is an unknown id, and both give "".
  if (U_FAILURE(err) || err == U_STRING_NOT_TERMINATED_WARNING || len <= 0) return "";
  return std::string(buffer, static_cast<size_t>(len));
}

// Names containing '-' are parsed as language tags, which must be consumed whole, so trailing text
// gives 0. Other names such as "de_CH" are canonicalized instead.
uint32_t LocaleNameToLcid(std::string_view name) {
  if (name.empty() || name.size() >= ULOC_FULLNAME_CAPACITY) return 0;
  std::string text(name);
  char canonical[ULOC_FULLNAME_CAPACITY];
  UErrorCode err = U_ZERO_ERROR;
  if (text.find('-') != std::string::npos) {
    int32_t parsed = 0;
    uloc_forLanguageTag(text.c_str(), canonical, sizeof(canonical), &parsed, &err);
    if (U_FAILURE(err) || parsed != static_cast<int32_t>(text.size())) return 0;
  } else {
    uloc_canonicalize(text.c_str(), canonical, sizeof(canonical), &err);
    if (U_FAILURE(err)) return 0;
  }
  // Checked after either branch, since both can fill the buffer to the end.
  if (err == U_STRING_NOT_TERMINATED_WARNING) return 0;
  return uloc_getLCID(canonical);
}

// Only letters, digits, '-' and '_' pass. Underscores become hyphens, so a POSIX-style "de_CH"
// parses as a tag.
uint32_t LcidOfLanguageTag(std::string_view tag) {
  if (tag.empty() || tag.size() >= ULOC_FULLNAME_CAPACITY) return 0;
  for (const char c : tag)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
          c == '-' || c == '_'))
      return 0;
  std::string text(tag);
  for (char& c : text)
    if (c == '_') c = '-';
  char id[ULOC_FULLNAME_CAPACITY];
  UErrorCode err = U_ZERO_ERROR;
  int32_t parsed = 0;
  uloc_forLanguageTag(text.c_str(), id, sizeof(id), &parsed, &err);
  if (U_FAILURE(err) || err == U_STRING_NOT_TERMINATED_WARNING ||
      parsed != static_cast<int32_t>(text.size()) || id[0] == '\0')
    return 0;
  // A tag that names its country keeps it ("de-CH"); others take the likeliest one, and
  // the script only where it tells the locale apart ("zh-Hant" is Taiwan, "sr-Latn" Serbia).
  char likely[ULOC_FULLNAME_CAPACITY];
  err = U_ZERO_ERROR;
  uloc_addLikelySubtags(id, likely, sizeof(likely), &err);
  // If ICU cannot add likely subtags, the lcid of the parsed id is used as it stands.
  if (U_FAILURE(err) || err == U_STRING_NOT_TERMINATED_WARNING) return uloc_getLCID(id);
  char language[ULOC_LANG_CAPACITY], script[ULOC_SCRIPT_CAPACITY], country[ULOC_COUNTRY_CAPACITY];
  err = U_ZERO_ERROR;
  uloc_getLanguage(likely, language, sizeof(language), &err);
  uloc_getScript(likely, script, sizeof(script), &err);
  uloc_getCountry(likely, country, sizeof(country), &err);
  if (U_FAILURE(err)) return uloc_getLCID(id);
  // A locale of a country has sub-language bits above the primary language.
  const auto specific = [](uint32_t lcid) { return lcid > 0x3FF; };
  // Tries language_script_country first, then language_country, taking the first result that is
  // country-specific. If neither is, it falls back to the parsed id.
  uint32_t lcid = uloc_getLCID((std::string(language) + "_" + script + "_" + country).c_str());
  if (specific(lcid)) return lcid;
  lcid = uloc_getLCID((std::string(language) + "_" + country).c_str());
  if (specific(lcid)) return lcid;
  return uloc_getLCID(id);
}

// LC_ALL is checked first, then LC_CTYPE, then LANG. The first non-empty one decides, even when it
// maps to 0. "de_DE.UTF-8@euro" is cut to "de_DE" before lookup.
uint32_t LcidFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string_view v(value);
    v = v.substr(0, v.find_first_of(".@"));
    if (v.empty() || v == "C" || v == "POSIX") return 0;
    return LcidOfLanguageTag(v);
  }
  return 0;
}

// Gives 0 for languages written only in Unicode, and for unknown ones.
uint32_t DefaultAnsiCodePage(uint32_t lcid) { return CodePagesOf(lcid).ansi; }

uint32_t DefaultOemCodePage(uint32_t lcid) { return CodePagesOf(lcid).oem; }

// Answers 1 only for the US system. Metric, other systems and any lookup failure all give 0.
int MeasurementSystem(uint32_t lcid) {
  const std::string name = LcidToLocaleName(lcid);
  if (name.empty()) return 0;
  UErrorCode err = U_ZERO_ERROR;
  const UMeasurementSystem system = ulocdata_getMeasurementSystem(name.c_str(), &err);
  if (U_FAILURE(err)) return 0;
  return system == UMS_US ? 1 : 0;
}

UnicodeString EnglishLanguageName(uint32_t lcid) {
  icu::UnicodeString out;
  IcuLocaleOf(lcid).getDisplayLanguage(icu::Locale::getEnglish(), out);
  return FromIcu(out);
}

// Named in the language of the current user default, so the result follows SetUserDefaultLcid.
UnicodeString LocalLanguageName(uint32_t lcid) {
  icu::UnicodeString out;
  IcuLocaleOf(lcid).getDisplayLanguage(IcuLocaleOf(UserDefaultLcid()), out);
  return FromIcu(out);
}

UnicodeString LocalDisplayName(uint32_t lcid) {
  icu::UnicodeString out;
  IcuLocaleOf(lcid).getDisplayName(IcuLocaleOf(UserDefaultLcid()), out);
  return FromIcu(out);
}

// Compares only language codes, so any available locale of the same language counts as installed.
bool LocaleIsInstalled(uint32_t lcid) {
  const std::string name = LcidToLocaleName(lcid);
  if (name.empty()) return false;
  const icu::Locale wanted(name.c_str());
  int32_t count = 0;
  const icu::Locale* available = icu::Locale::getAvailableLocales(count);
  for (int32_t i = 0; i < count; ++i)
    if (std::strcmp(available[i].getLanguage(), wanted.getLanguage()) == 0) return true;
  return false;
}

UnicodeString EnglishCountryName(uint32_t lcid) {
  icu::UnicodeString out;
  IcuLocaleOf(lcid).getDisplayCountry(icu::Locale::getEnglish(), out);
  return FromIcu(out);
}

// The buffer holds a three-letter currency code plus its terminator. A locale with no currency
// gives an empty string.
UnicodeString CurrencySymbol(uint32_t lcid) {
  const std::string name = LcidToLocaleName(lcid);
  if (name.empty()) return {};
  UErrorCode err = U_ZERO_ERROR;
  UChar code[4] = {};
  ucurr_forLocale(name.c_str(), code, 4, &err);
  if (U_FAILURE(err) || code[0] == 0) return {};
  err = U_ZERO_ERROR;
  int32_t len = 0;
  // The symbol is the one used in that locale itself. The choice-format flag is not requested.
  const UChar* symbol =
      ucurr_getName(code, name.c_str(), UCURR_SYMBOL_NAME, nullptr, &len, &err);
  if (U_FAILURE(err) || symbol == nullptr) return {};
  return UnicodeString(symbol, static_cast<size_t>(len));
}

}  // namespace zv::platform

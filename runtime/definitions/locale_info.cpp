/*
 * Answers locale facts from an LCID. Membership tests on its primary language decide reading
 * direction and script needs. Names, currency and code pages are asked of the replaceable
 * GetLocaleDataProc hook, whose default calls the platform locale layer. Code pages come back as
 * decimal text and are parsed back to numbers, so a host hook answers the same text kinds. The
 * rest derives variant names from display names and picks search-hit colours by a number modulo 5.
 */
#include "runtime/definitions/locale_info.h"

#include <initializer_list>
#include <string>

#include "platform/locale.h"

namespace zv {
namespace {

constexpr size_t kLocaleDataRoom = 1024;

UnicodeString DefaultLocaleData(void*, uint32_t lcid, uint32_t kind) {
  UnicodeString out;
  switch (kind) {
    case LOCALE_SCURRENCY: out = platform::CurrencySymbol(lcid); break;
    case LOCALE_SENGCOUNTRYNAME: out = platform::EnglishCountryName(lcid); break;
    case LOCALE_SLANGUAGE: out = platform::LocalDisplayName(lcid); break;
    case LOCALE_SENGLANGUAGE: out = platform::EnglishLanguageName(lcid); break;
    // Code pages are turned into decimal text, e.g. 1252 into "1252", to fit the hook's text
    // answer; NumberOrZero parses them back.
    case LOCALE_IDEFAULTCODEPAGE: {
      const std::string n = std::to_string(platform::DefaultOemCodePage(lcid));
      out.assign(n.begin(), n.end());
      break;
    }
    case LOCALE_IDEFAULTANSICODEPAGE: {
      const std::string n = std::to_string(platform::DefaultAnsiCodePage(lcid));
      out.assign(n.begin(), n.end());
      break;
    }
    default: break;
  }
  // Every answer of the default hook is cut to 1024 code units.
  if (out.size() > kLocaleDataRoom) out.resize(kLocaleDataRoom);
  return out;
}

UnicodeString LocaleData(uint32_t lcid, uint32_t kind) { return GetLocaleDataProc(lcid, kind); }

uint32_t NumberOrZero(const UnicodeString& s) {
  // Nine digits at most keep n below 1,000,000,000, so it cannot overflow uint32_t; "1252" gives
  // 1252, while "12a" or an empty text gives 0.
  if (s.empty() || s.size() > 9) return 0;
  uint32_t n = 0;
  for (char16_t c : s) {
    if (c < u'0' || c > u'9') return 0;
    n = n * 10 + (c - u'0');
  }
  return n;
}

bool InSet(uint16_t lang, std::initializer_list<uint16_t> set) {
  for (uint16_t x : set)
    if (x == lang) return true;
  return false;
}

// Drops leading and trailing units up to and including the space, so control characters go too.
std::u16string_view Trimmed(std::u16string_view s) {
  while (!s.empty() && s.front() <= u' ') s.remove_prefix(1);
  while (!s.empty() && s.back() <= u' ') s.remove_suffix(1);
  return s;
}

const TMyCanvasColourRec kSearchFoundColours[5] = {
    {{0xFFFFFF, 0x006400, 0x006400, 0xFFFFFF}},
    {{0xF0FBFF, 0x8B0000, 0x8B0000, 0xF0FBFF}},
    {{0xFFFFFF, 0xFFFFFF, 0x800080, 0x800080}},
    {{0xF0FBFF, 0x000080, 0x000080, 0xF0FBFF}},
    {{0xFFFFFF, 0x800000, 0x800000, 0xFFFFFF}},
};

// The text colour every display style gives ordinary text.
constexpr TColor kBaseTextColour = 0x000000;

}  // namespace

// Starts as the default hook; DefaultGetLocaleDataProc answers the same pair so a host can put it
// back.
TGetLocaleDataProc GetLocaleDataProc = {&DefaultLocaleData, nullptr};

TGetLocaleDataProc DefaultGetLocaleDataProc() { return {&DefaultLocaleData, nullptr}; }

// Keeps the low ten bits: 0x0409 gives 0x09.
uint16_t PrimaryLanguage(uint32_t lcid) { return static_cast<uint16_t>(lcid & 0x3FF); }

bool SamePrimaryLanguage(uint32_t a, uint32_t b) { return PrimaryLanguage(a) == PrimaryLanguage(b); }

uint8_t BiDiModeFromLCID(uint32_t lcid) {
  return InSet(PrimaryLanguage(lcid), {0x01, 0x0D, 0x29, 0x63}) ? 1 : 0;
}

bool BiDiModeFromCharset(uint8_t charset) { return charset == 177 || charset == 178; }

bool LanguageRequiresUnicode(uint32_t lcid) {
  const uint16_t lang = PrimaryLanguage(lcid);
  return lang <= 103 && InSet(lang, {0x01, 0x04, 0x0D, 0x11, 0x12, 0x1E, 0x29, 0x2A, 0x63});
}

bool LanguageHasCombiningCharacters(uint32_t lcid) {
  const uint16_t lang = PrimaryLanguage(lcid);
  return lang <= 111 && InSet(lang, {0x01, 0x1E, 0x29, 0x39, 0x45, 0x47, 0x48, 0x49, 0x4A,
                                     0x4B, 0x4C, 0x51, 0x53, 0x54, 0x5B, 0x5E, 0x61, 0x63,
                                     0x6A});
}

UnicodeString CurrencyFromLCID(uint32_t lcid) { return LocaleData(lcid, LOCALE_SCURRENCY); }
UnicodeString CountryFromLCID(uint32_t lcid) { return LocaleData(lcid, LOCALE_SENGCOUNTRYNAME); }
UnicodeString LocalLanguageNameFromLCID(uint32_t lcid) { return LocaleData(lcid, LOCALE_SLANGUAGE); }
UnicodeString EnglishLanguageNameFromLCID(uint32_t lcid) {
  return LocaleData(lcid, LOCALE_SENGLANGUAGE);
}
uint32_t DOSCodepageFromLCID(uint32_t lcid) {
  return NumberOrZero(LocaleData(lcid, LOCALE_IDEFAULTCODEPAGE));
}
uint32_t WindowsCodepageFromLCID(uint32_t lcid) {
  return NumberOrZero(LocaleData(lcid, LOCALE_IDEFAULTANSICODEPAGE));
}

UnicodeString LCIDAllCurrencyString(uint32_t lcid, const std::vector<uint32_t>& lcids) {
  UnicodeString out;
  for (uint32_t other : lcids) {
    // Only locales sharing lcid's primary language count; a symbol that is empty or already a
    // substring of out is skipped, so "US$" then "$" keeps only "US$".
    if (!SamePrimaryLanguage(lcid, other)) continue;
    const UnicodeString symbol = CurrencyFromLCID(other);
    if (symbol.empty() || out.find(symbol) != UnicodeString::npos) continue;
    if (!out.empty()) out += u',';
    out += symbol;
  }
  return out;
}

platform::TStringList* LCIDSubVarieties(uint32_t lcid, const std::vector<uint32_t>& lcids) {
  auto* list = new platform::TStringList();
  list->SetSorted(true);
  for (uint32_t other : lcids) {
    if (!SamePrimaryLanguage(lcid, other)) continue;
    const UnicodeString country = CountryFromLCID(other);
    // The list is sorted, so IndexOf finds a repeated country, and the first LCID found for it
    // stays as its object.
    if (list->IndexOf(country) >= 0) continue;
    list->AddObject(country, static_cast<intptr_t>(other));
  }
  return list;
}

UnicodeString SysLanguageVariantName(std::u16string_view name) {
  UnicodeString out;
  // The second trim removes spaces left at the ends once parentheses go, e.g. "( Latin )" gives
  // "Latin".
  for (char16_t c : Trimmed(name))
    if (c != u'(' && c != u')') out += c;
  return UnicodeString(Trimmed(out));
}

UnicodeString ShortenedSysLanguageName(std::u16string_view name) {
  // Cut at the first " ("; a name without one is returned whole.
  const size_t at = name.find(u" (");
  return UnicodeString(at == std::u16string_view::npos ? name : name.substr(0, at));
}

TMyCanvasColourRec SearchFoundColoursFromNumber(int32_t n) {
  int32_t r = n % 5;
  // In C++ the remainder keeps n's sign, so -7 % 5 is -2, which is mapped to 4 rather than to 2.
  if (r < 0) r = 4;
  return kSearchFoundColours[r];
}

TMyCanvasColourRecAndTypeface SearchFoundColoursAndFontStyleFromNumber(int32_t n) {
  return {SearchFoundColoursFromNumber(n), TypefaceBit(tf_bold), TypefaceBit(tf_bold), {0, 0}};
}

TColor TextColourFromNumber(int32_t n) {
  // A negative n gives a negative remainder, e.g. -6 % 5 is -1, which falls to the default base
  // colour.
  switch (n % 5) {
    case 1: return 0xFF0000;
    case 2: return 0x006400;
    case 3: return 0x8B0000;
    case 4: return 0xD30094;
    default: return kBaseTextColour;
  }
}

}  // namespace zv

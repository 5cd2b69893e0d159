/*
 * Tests the mapping between Windows-style LCIDs, POSIX locale names, language tags and environment
 * variables. It also checks per-locale data such as code pages, measurement system, names and
 * currency. The user default LCID is process-wide state: UserDefault changes it and sets 0x0409
 * again at the end. NamesAndCurrency relies on that default being English.
 */
#include "platform/locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace zv::platform {
namespace {

TEST(Locale, LcidAndLocaleNames) {
  struct Case {
    uint32_t lcid;
    const char* name;
  };
  // Each LCID must map to its name and back, so the table checks both directions.
  const Case cases[] = {
      {0x0409, "en_US"}, {0x0809, "en_GB"}, {0x041D, "sv_SE"}, {0x041F, "tr_TR"},
      {0x0411, "ja_JP"}, {0x0804, "zh_CN"}, {0x0407, "de_DE"}, {0x0419, "ru_RU"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LcidToLocaleName(c.lcid), c.name);
    EXPECT_EQ(LocaleNameToLcid(c.name), c.lcid);
  }
  // Hyphenated names are accepted like underscore ones. Empty or unknown names give 0, and an
  // unknown LCID gives an empty name.
  EXPECT_EQ(LocaleNameToLcid("en-US"), 0x0409u);
  EXPECT_EQ(LocaleNameToLcid("sv-SE"), 0x041Du);
  EXPECT_EQ(LocaleNameToLcid(""), 0u);
  EXPECT_EQ(LocaleNameToLcid("not a locale at all"), 0u);
  EXPECT_EQ(LcidToLocaleName(0x7777), "");
}

// A tag may be a bare language, which maps to one region such as 'en' to 0x0409, or a language
// with a region or script. Either '_' or '-' may join the parts, and any letter case works. Empty,
// malformed or space-separated tags give 0.
TEST(Locale, LanguageTags) {
  const std::pair<const char*, uint32_t> kCases[] = {
      {"tr", 0x041F},      {"de-CH", 0x0807},   {"zh-Hant", 0x0404}, {"zh-Hans", 0x0804},
      {"zh", 0x0804},      {"en", 0x0409},      {"en-GB", 0x0809},   {"pt_BR", 0x0416},
      {"sr-Latn", 0x241A}, {"ja", 0x0411},      {"TR", 0x041F},      {"vi", 0x042A},
      {"", 0},             {"xx-invalid!", 0},  {"tr TR", 0},        {"-", 0},
  };
  for (const auto& [tag, lcid] : kCases) EXPECT_EQ(LcidOfLanguageTag(tag), lcid) << tag;
}

// The variables are tried in the order LC_ALL, LC_CTYPE, LANG, and the first one set and non-empty
// decides. Suffixes after '.' or '@' are dropped. A C or POSIX value ends the search with 0
// instead of falling through to the next variable.
TEST(Locale, LanguageOfTheEnvironment) {
  struct Case {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    uint32_t lcid;
  };
  const Case kCases[] = {
      {nullptr, nullptr, "tr_TR.UTF-8", 0x041F},
      {nullptr, "de_CH.UTF-8", "tr_TR.UTF-8", 0x0807},
      {"sv_SE@euro", "de_CH", "tr_TR", 0x041D},
      {"", "", "el_GR.UTF-8", 0x0408},  // empty values are passed over
      {"C.UTF-8", nullptr, "tr_TR", 0},  // C and POSIX name no language
      {nullptr, nullptr, "POSIX", 0},
      {nullptr, nullptr, nullptr, 0},
  };
  // The three variables are saved first and restored at the end, because setenv changes the whole
  // process and later tests would see the values.
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::string saved[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    had[i] = v != nullptr;
    if (had[i]) saved[i] = v;
  }
  for (const Case& c : kCases) {
    const char* values[] = {c.lc_all, c.lc_ctype, c.lang};
    for (int i = 0; i < 3; ++i) {
      // A null entry unsets the variable, while empty strings are really set, to show that empty
      // values are skipped.
      if (values[i] == nullptr) unsetenv(names[i]);
      else setenv(names[i], values[i], 1);
    }
    EXPECT_EQ(LcidFromEnvironment(), c.lcid) << (c.lang ? c.lang : "(unset)");
  }
  for (int i = 0; i < 3; ++i) {
    if (had[i]) setenv(names[i], saved[i].c_str(), 1);
    else unsetenv(names[i]);
  }
}

TEST(Locale, UserDefault) {
  // LCID 0 also stands for the user default, so it names en_US while the default is 0x0409.
  EXPECT_EQ(UserDefaultLcid(), 0x0409u);
  EXPECT_EQ(LcidToLocaleName(0), "en_US");
  SetUserDefaultLcid(0x041D);
  EXPECT_EQ(UserDefaultLcid(), 0x041Du);
  // ResolveLcid replaces kLocaleUserDefault with the current default and passes any other LCID
  // through unchanged.
  EXPECT_EQ(ResolveLcid(kLocaleUserDefault), 0x041Du);
  EXPECT_EQ(ResolveLcid(0x0407), 0x0407u);
  SetUserDefaultLcid(kLocaleUserDefault);  // refused: it would refer to itself
  EXPECT_EQ(UserDefaultLcid(), 0x041Du);
  // Puts back the starting default so later tests see English again.
  SetUserDefaultLcid(0x0409);
}

TEST(Locale, DefaultCodePages) {
  struct Case {
    uint32_t lcid;
    uint32_t ansi;
    uint32_t oem;
  };
  // 0x041A and 0x0C1A differ only above the low byte yet get different pages, so the full LCID
  // decides, not only its language part. Some LCIDs give 0 for both pages.
  const Case cases[] = {
      {0x0409, 1252, 850}, {0x0407, 1252, 850}, {0x0405, 1250, 852}, {0x0415, 1250, 852},
      {0x0419, 1251, 866}, {0x0408, 1253, 737}, {0x041F, 1254, 857}, {0x042C, 1254, 857},
      {0x082C, 1251, 866}, {0x040D, 1255, 862}, {0x0401, 1256, 720}, {0x0429, 1256, 720},
      {0x0425, 1257, 775}, {0x0427, 1257, 775}, {0x042A, 1258, 1258}, {0x041E, 874, 874},
      {0x0411, 932, 932},  {0x0804, 936, 936},  {0x0404, 950, 950},   {0x0C04, 950, 950},
      {0x1404, 950, 950},  {0x0412, 949, 949},  {0x0439, 0, 0},       {0x042B, 0, 0},
      {0x041A, 1250, 852}, {0x0C1A, 1251, 855},
  };
  for (const Case& c : cases) {
    // Prints the LCID in hex when a case fails.
    SCOPED_TRACE(testing::Message() << std::hex << c.lcid);
    EXPECT_EQ(DefaultAnsiCodePage(c.lcid), c.ansi);
    EXPECT_EQ(DefaultOemCodePage(c.lcid), c.oem);
  }
}

TEST(Locale, MeasurementSystem) {
  EXPECT_EQ(MeasurementSystem(0x0409), 1);
  EXPECT_EQ(MeasurementSystem(0x0809), 0);  // ICU's U.K. system is metric for us
  EXPECT_EQ(MeasurementSystem(0x0407), 0);
  // An unknown LCID gives 0.
  EXPECT_EQ(MeasurementSystem(0x7777), 0);
}

TEST(Locale, NamesAndCurrency) {
  EXPECT_EQ(EnglishLanguageName(0x041D), u"Swedish");
  EXPECT_EQ(EnglishCountryName(0x041D), u"Sweden");
  EXPECT_EQ(EnglishCountryName(0x0409), u"United States");
  EXPECT_EQ(LocalLanguageName(0x0407), u"German");  // user default is English
  EXPECT_EQ(CurrencySymbol(0x0409), u"$");
  EXPECT_EQ(CurrencySymbol(0x0407), u"\u20AC");
  // An unknown LCID gives an empty currency symbol.
  EXPECT_EQ(CurrencySymbol(0x7777), u"");
}

}  // namespace
}  // namespace zv::platform

/*
 * Checks the locale helpers: language-set membership and right-to-left mode keyed on an LCID's
 * primary language, names, currency and code pages answered through the replaceable
 * GetLocaleDataProc hook, search-hit and text colours chosen by number, and the fixed language
 * record containers. The LocaleHook fixture installs FakeLocaleData, which counts its calls
 * through the context pointer. TearDown restores the default hook so later tests see real locale
 * data again. Table-driven cases use SCOPED_TRACE so a failure names the LCID or index that broke.
 */
#include "runtime/definitions/locale_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "runtime/definitions/language_records.h"

namespace zv {
namespace {

// Each row gives an LCID with its expected bidi mode and its membership in the Unicode-requiring
// and combining-character sets. The last two rows lie just past each set's range and must answer
// false.
TEST(LocaleInfo, LanguageSetsByPrimaryLanguage) {
  struct Case {
    uint32_t lcid;
    int bidi;
    bool unicode, combining;
  } const cases[] = {
      {0x0401, 1, true, true},     // Arabic (Saudi Arabia)
      {0x040D, 1, true, false},    // Hebrew
      {0x0409, 0, false, false},   // English (United States)
      {0x0439, 0, false, true},    // Hindi
      {0x0804, 0, true, false},    // Chinese (PRC): sub-language ignored
      {0x0463, 1, true, true},     // Pashto
      {0x046A, 0, false, true},    // Yoruba
      {0x0068, 0, false, false},   // 104: beyond the Unicode set's range
      {0x0070, 0, false, false},   // 112: beyond the combining set's range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lcid);
    EXPECT_EQ(BiDiModeFromLCID(c.lcid), c.bidi);
    EXPECT_EQ(LanguageRequiresUnicode(c.lcid), c.unicode);
    EXPECT_EQ(LanguageHasCombiningCharacters(c.lcid), c.combining);
  }
  // 0x0409 and 0x0809 share primary language 0x09 in the low bits of the language id, while 0x040C
  // has 0x0C, so only the first pair matches.
  EXPECT_TRUE(SamePrimaryLanguage(0x0409, 0x0809));
  EXPECT_FALSE(SamePrimaryLanguage(0x0409, 0x040C));
  EXPECT_TRUE(BiDiModeFromCharset(177));
  EXPECT_TRUE(BiDiModeFromCharset(178));
  EXPECT_FALSE(BiDiModeFromCharset(0));
}

// These run against the default hook, so the expected strings are the platform's own locale
// answers; a code page of 0 means the locale has no ANSI code page.
TEST(LocaleInfo, NamesCurrencyAndCodePagesThroughTheDefaultHook) {
  EXPECT_EQ(CountryFromLCID(0x0409), u"United States");
  EXPECT_EQ(EnglishLanguageNameFromLCID(0x041D), u"Swedish");
  EXPECT_EQ(CurrencyFromLCID(0x0409), u"$");
  EXPECT_EQ(WindowsCodepageFromLCID(0x0409), 1252u);
  EXPECT_EQ(DOSCodepageFromLCID(0x0409), 850u);
  EXPECT_EQ(WindowsCodepageFromLCID(0x0401), 1256u);
  EXPECT_EQ(WindowsCodepageFromLCID(0x0439), 0u);  // Hindi: Unicode only
  // The local name may carry a region in parentheses; ShortenedSysLanguageName drops it, so the
  // check holds whichever variant the system reports.
  EXPECT_EQ(ShortenedSysLanguageName(LocalLanguageNameFromLCID(0x0409)), u"English");
}

// A tool's hook sees the Windows kind numbers and its answers are used as they are.
UnicodeString FakeLocaleData(void* ctx, uint32_t lcid, uint32_t kind) {
  // ctx is the fixture's calls_ counter, so every query through the hook is counted, whatever its
  // kind.
  ++*static_cast<int*>(ctx);
  // Only LCID 1 gets a numeric code page; any other LCID gets a non-number, which
  // WindowsCodepageFromLCID turns into 0.
  if (kind == LOCALE_IDEFAULTANSICODEPAGE) return lcid == 1 ? u"1255" : u"n/a";
  // Answers are chosen to collide on purpose: 0x0409 and any unlisted LCID both give "$" and "US",
  // which exercises the de-duplication in LCIDAllCurrencyString and LCIDSubVarieties.
  if (kind == LOCALE_SCURRENCY) return lcid == 0x0409 ? u"$" : lcid == 0x0C09 ? u"A$" : u"$";
  if (kind == LOCALE_SENGCOUNTRYNAME) return lcid == 0x0809 ? u"UK" : lcid == 0x0C09 ? u"AU" : u"US";
  // Any other kind yields an empty string.
  return {};
}

// Installs FakeLocaleData with calls_ as its context for each test, and puts back
// DefaultGetLocaleDataProc afterwards so the global hook never leaks into other tests.
class LocaleHook : public ::testing::Test {
 protected:
  void SetUp() override { GetLocaleDataProc = {&FakeLocaleData, &calls_}; }
  void TearDown() override { GetLocaleDataProc = DefaultGetLocaleDataProc(); }
  int calls_ = 0;
};

// Two queries give exactly two calls: each WindowsCodepageFromLCID query reaches the hook once
// with kind LOCALE_IDEFAULTANSICODEPAGE.
TEST_F(LocaleHook, ReplacedHookAnswersEveryQuery) {
  EXPECT_EQ(WindowsCodepageFromLCID(1), 1255u);
  EXPECT_EQ(WindowsCodepageFromLCID(2), 0u);  // not a number
  EXPECT_EQ(calls_, 2);
}

// Only LCIDs that share the first argument's primary language contribute. In the first call 0x040C
// is skipped, 0x0809 gives "$", which is already present, and 0x0C09 adds "A$".
TEST_F(LocaleHook, AllCurrenciesOfALanguageEachOnce) {
  // English US, French (another language), English UK ($ again), English Australia.
  EXPECT_EQ(LCIDAllCurrencyString(0x0409, {0x0409, 0x040C, 0x0809, 0x0C09}), u"$,A$");
  // "$" is already contained in "A$".
  EXPECT_EQ(LCIDAllCurrencyString(0x0C09, {0x0C09, 0x0409}), u"A$");
}

// Sub-varieties are the hook's country names for the LCIDs that share the primary language, sorted
// by name, with each LCID stored as the entry's object. A repeated name is kept once, and the
// earlier LCID stays with it, as Objects(2) shows.
TEST_F(LocaleHook, SubVarietiesSortedWithTheirLcids) {
  // The caller owns the returned list, hence the unique_ptr.
  std::unique_ptr<platform::TStringList> list(
      LCIDSubVarieties(0x0409, {0x0409, 0x040C, 0x0809, 0x1009, 0x0C09}));
  ASSERT_EQ(list->Count(), 3);  // 0x1009 answers "US" again
  EXPECT_EQ(list->Get(0), u"AU");
  EXPECT_EQ(list->Get(1), u"UK");
  EXPECT_EQ(list->Get(2), u"US");
  EXPECT_EQ(list->Objects(2), 0x0409);
  EXPECT_EQ(list->Objects(1), 0x0809);
}

// SysLanguageVariantName removes the parentheses but keeps the region; ShortenedSysLanguageName
// keeps only the text before them. Names without parentheses pass through both unchanged.
TEST(LocaleInfo, SystemLanguageNames) {
  EXPECT_EQ(SysLanguageVariantName(u"English (United States)"), u"English United States");
  EXPECT_EQ(SysLanguageVariantName(u"Swedish"), u"Swedish");
  EXPECT_EQ(ShortenedSysLanguageName(u"English (United States)"), u"English");
  EXPECT_EQ(ShortenedSysLanguageName(u"Swedish"), u"Swedish");
}

// The selected colours copy the unselected ones. Negative numbers share a single background, as -1
// and -3 show, and TextColourFromNumber gives black for 10 as it does for -1.
TEST(LocaleInfo, SearchWordColours) {
  const TMyCanvasColourRec seven = SearchFoundColoursFromNumber(7);
  EXPECT_EQ(seven[tct_background], 0x800080u);
  EXPECT_EQ(seven[tct_selected_background], seven[tct_background]);
  EXPECT_EQ(seven[tct_selected_text], seven[tct_text]);
  EXPECT_EQ(SearchFoundColoursFromNumber(-1)[tct_background], 0x800000u);
  EXPECT_EQ(SearchFoundColoursFromNumber(-3)[tct_background], 0x800000u);
  EXPECT_EQ(SearchFoundColoursFromNumber(5)[tct_selected_text], 0x006400u);
  // The typeface variant sets bold for both the default and the highlighted text for number 3.
  const TMyCanvasColourRecAndTypeface bold = SearchFoundColoursAndFontStyleFromNumber(3);
  EXPECT_EQ(bold.colours[tct_background], 0x000080u);
  EXPECT_EQ(bold.default_typeface, TypefaceBit(tf_bold));
  EXPECT_EQ(bold.highlight_typeface, TypefaceBit(tf_bold));
  EXPECT_EQ(TextColourFromNumber(6), 0xFF0000u);
  EXPECT_EQ(TextColourFromNumber(9), 0xD30094u);
  EXPECT_EQ(TextColourFromNumber(10), 0x000000u);
  EXPECT_EQ(TextColourFromNumber(-1), 0x000000u);
}

fixed_lang_details_rec32 LangWithLcid(uint32_t lcid) {
  fixed_lang_details_rec32 rec;
  // memset zeroes every byte, padding included, so only lcid differs between records.
  std::memset(&rec, 0, sizeof rec);
  rec.lcid = lcid;
  return rec;
}

// Out-of-range indexes, negatives and INT32_MIN included, read back a zeroed record, and writes
// through them are dropped, leaving entries 0 and 1 as they were added.
TEST(LanguageRecords, ListIndexesOutOfRangeAnswerZeroAndChangeNothing) {
  TFixedLangDetailsList list;
  list.Add(LangWithLcid(0x0409));
  list.Add(LangWithLcid(0x0401));
  for (int32_t bad : {-1, 2, INT32_MIN}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(list.GetALang(bad).lcid, 0u);
    list.SetALang(bad, LangWithLcid(0x0411));
  }
  EXPECT_EQ(list.GetALang(0).lcid, 0x0409u);
  EXPECT_EQ(list.GetALang(1).lcid, 0x0401u);
  list.SetALang(1, LangWithLcid(0x040D));
  EXPECT_EQ(list.GetALang(1).lcid, 0x040Du);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(LanguageRecords, DefinedLanguageSettersCutOnCodePoints) {
  // The 3 given to the constructor becomes versionNumber, which none of the setters change.
  TZVDefinedLanguageHolder lang(LangWithLcid(0x0409), 3);
  // Nine letters and a surrogate pair: the pair would straddle the tenth unit.
  ASSERT_TRUE(lang.SetAllowables(u"abcdefghi\U0001D49Cz"));
  EXPECT_EQ(FixedWideToString(lang.data.allowable_middle_letters, 11), u"abcdefghi");
  // A shorter value replaces the old one entirely, so no tail of the nine letters survives.
  ASSERT_TRUE(lang.SetAllowables(u"'-"));
  EXPECT_EQ(FixedWideToString(lang.data.allowable_middle_letters, 11), u"'-");
  // 99 units plus a two-unit emoji overrun the font name's room, so the emoji is dropped whole and
  // the 99 x's remain.
  UnicodeString long_name(99, u'x');
  long_name += u"\U0001F600";
  ASSERT_TRUE(lang.SetWinFontName(long_name));
  EXPECT_EQ(FixedWideToString(lang.data.new_win_font.fontname, 101), UnicodeString(99, u'x'));
  ASSERT_TRUE(lang.SetWinFontName(u"Noto Sans"));
  EXPECT_EQ(FixedWideToString(lang.data.new_win_font.fontname, 101), u"Noto Sans");
  // The plain setters report success with true, as the text setters do even when they cut.
  EXPECT_TRUE(lang.SetWinFontSize(14));
  EXPECT_TRUE(lang.SetPreference(lang_a_preferida));
  EXPECT_TRUE(lang.SetHyphenBreaks(true));
  EXPECT_EQ(lang.data.new_win_font.fontsize, 14);
  EXPECT_EQ(lang.data.preference, lang_a_preferida);
  EXPECT_EQ(lang.data.hyphen_breaks_word, 1);
  EXPECT_EQ(lang.versionNumber, 3);
}

// LangRecFromLCID marks a locale the system knows as installed, and 0xFFFF is not one.
// TListOfAllNamesStringlist keeps one holder for each added record, and HolderAt answers nullptr
// past the end.
TEST(LanguageRecords, LangRecOfALocale) {
  const TMyLangRec english = LangRecFromLCID(0x0409);
  EXPECT_TRUE(english.IsInstalled);
  EXPECT_EQ(english.FLCID, 0x0409u);
  EXPECT_EQ(ShortenedSysLanguageName(english.LangName), u"English");
  EXPECT_FALSE(LangRecFromLCID(0x0000FFFF).IsInstalled);
  TListOfAllNamesStringlist names;
  names.AddLang(english);
  ASSERT_NE(names.HolderAt(0), nullptr);
  EXPECT_EQ(names.HolderAt(0)->data.FLCID, 0x0409u);
  EXPECT_EQ(names.HolderAt(1), nullptr);
}

}  // namespace
}  // namespace zv

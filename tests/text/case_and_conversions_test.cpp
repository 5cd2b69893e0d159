/*
 * Tests for the runtime's text helpers: case mapping with and without a language, locale lookups
 * for code page and measurement system, digit classes, Boolean words read from the message table,
 * file-attribute letters, small string and number helpers, unit and text constants, and the
 * language string list. Most tests are driven by tables of cases, and SCOPED_TRACE names the entry
 * that fails. One test rewrites a shared message-table entry and puts it back at its end, so other
 * tests that read the Boolean words depend on that restore.
 */
#include "runtime/text/case_and_conversions.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/code_pages.h"
#include "platform/utf16.h"
#include "runtime/core/message_table.h"

namespace zv {
namespace {

constexpr uint32_t kEnglishUS = 0x0409;
constexpr uint32_t kEnglishUK = 0x0809;
constexpr uint32_t kTurkish = 0x041F;
constexpr uint32_t kAzeriLatin = 0x042C;
constexpr uint32_t kGerman = 0x0407;
constexpr uint32_t kGreek = 0x0408;
constexpr uint32_t kRussian = 0x0419;
constexpr uint32_t kJapanese = 0x0411;
constexpr uint32_t kHindi = 0x0439;

// Converts to UTF-8 so a UTF-16 value can be printed in trace and failure messages.
std::string Narrow(const UnicodeString& s) { return Utf16ToUtf8(s); }

// ---- Case mapping -------------------------------------------------------------------------

struct CaseCase {
  // Language the mapping is asked for; text is the input, and lower and upper are the results
  // expected from Lowercase and Uppercase.
  uint32_t lcid;
  std::u16string_view text;
  std::u16string_view lower;
  std::u16string_view upper;
};

// Each row runs through both the copying and the in-place forms. The last row has three units with
// a NUL in the middle, so it needs a string_view with an explicit length to keep the tail.
const CaseCase kCaseCases[] = {
    {kEnglishUS, u"Istanbul iI", u"istanbul ii", u"ISTANBUL II"},
    // Turkish and Azeri: dotted and dotless i keep their own capitals.
    {kTurkish, u"Istanbul iI", u"ıstanbul iı", u"ISTANBUL İI"},
    {kAzeriLatin, u"İli ılı", u"ili ılı", u"İLİ ILI"},
    {kGerman, u"Straße ÄÖÜ", u"straße äöü", u"STRAßE ÄÖÜ"},  // ß has no one-letter capital
    {kGreek, u"Οδός ΟΔΟΣ", u"οδός οδοσ", u"ΟΔΌΣ ΟΔΟΣ"},
    {kRussian, u"Ёлка", u"ёлка", u"ЁЛКА"},
    {kEnglishUS, u"", u"", u""},
    // A NUL inside a copied string is kept with what follows it.
    {kEnglishUS, std::u16string_view(u"a\0b", 3), std::u16string_view(u"a\0b", 3),
     std::u16string_view(u"A\0B", 3)},
};

TEST(CaseMapping, CopiesFollowTheLanguage) {
  for (const CaseCase& c : kCaseCases) {
    SCOPED_TRACE(Narrow(UnicodeString(c.text)) + " in " + std::to_string(c.lcid));
    const UnicodeString text(c.text);
    EXPECT_EQ(Lowercase(c.lcid, text), c.lower);
    EXPECT_EQ(Uppercase(c.lcid, text), c.upper);
    // Lowercase and Uppercase return new strings, so the input must be unchanged after both calls.
    EXPECT_EQ(text, c.text) << "the argument stays as it was";
  }
}

TEST(CaseMapping, InPlaceStopsAtTheNulAndKeepsTheLength) {
  for (const CaseCase& c : kCaseCases) {
    const UnicodeString text(c.text);
    // Rows with an embedded NUL are skipped here because the in-place forms stop at the first NUL;
    // that case is checked separately below.
    if (text.find(u'\0') != UnicodeString::npos) continue;
    SCOPED_TRACE(Narrow(text));
    // A guard after the terminator must survive.
    UnicodeString buffer = text + u'\0' + u'x';
    LowercaseIt(c.lcid, buffer.data());
    EXPECT_EQ(buffer, UnicodeString(c.lower) + u'\0' + u'x');
    UppercaseIt(c.lcid, buffer.data());
    EXPECT_EQ(buffer, UnicodeString(c.upper) + u'\0' + u'x');
  }
  // Five units with a NUL at index 2: only "ab" is raised, "cd" keeps its case, and the length
  // stays 5.
  UnicodeString stopped(u"ab\0cd", 5);
  UppercaseIt(kEnglishUS, stopped.data());
  EXPECT_EQ(stopped, UnicodeString(u"AB\0cd", 5));
  // A null pointer is passed to both in-place forms; the test only needs each call to return.
  LowercaseIt(kEnglishUS, nullptr);
  UppercaseIt(kEnglishUS, nullptr);
}

TEST(CaseMapping, LocaleIndependentFormsIgnoreTurkishRules) {
  EXPECT_EQ(Uppercase(UnicodeString(u"istanbul ıi")), u"ISTANBUL II");
  EXPECT_EQ(Lowercase(UnicodeString(u"İSTANBUL I")), u"istanbul i");
  EXPECT_EQ(Lowercase(UnicodeString(u"ÀÉÎ")), u"àéî");
  // Full Unicode gives this ligature a two-letter capital, but the result must stay one unit, so
  // the ligature comes back unchanged.
  EXPECT_EQ(Uppercase(UnicodeString(u"ﬁ")), u"ﬁ") << "a ligature keeps its one unit";
}

TEST(CaseMapping, DefaultLanguagePlaceholdersMeanTheUsersLanguage) {
  // The user's default language is English here: no Turkish tailoring.
  for (uint32_t placeholder : {0x0000u, 0x0400u, 0x0800u}) {
    EXPECT_EQ(Uppercase(placeholder, u"i"), u"I");
    EXPECT_EQ(Lowercase(placeholder, u"I"), u"i");
  }
}

// ---- Locale questions ---------------------------------------------------------------------

TEST(LocaleQuestions, CodePageOfALanguage) {
  const struct {
    uint32_t lcid;
    int32_t code_page;
  } kCases[] = {
      {kEnglishUS, 1252}, {kGerman, 1252}, {kGreek, 1253}, {kRussian, 1251},
      {kTurkish, 1254},   {kJapanese, 932},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.lcid);
    // Both lookups must agree for every listed language.
    EXPECT_EQ(CodePageFromLocale(c.lcid), c.code_page);
    EXPECT_EQ(LCIDToCodePage(c.lcid), c.code_page);
  }
  // No 8-bit code page, or an unknown language: the system's ANSI code page.
  const int32_t system = static_cast<int32_t>(platform::SystemAnsiCodePage());
  EXPECT_EQ(CodePageFromLocale(kHindi), system);
  EXPECT_EQ(CodePageFromLocale(0x7FFF), system);
  EXPECT_EQ(LCIDToCodePage(0x7FFF), system);
}

TEST(LocaleQuestions, MeasurementSystem) {
  // True means metric; US English is the only language here expected to give false.
  EXPECT_FALSE(UserDefaultMeasurements(kEnglishUS));
  EXPECT_TRUE(UserDefaultMeasurements(kEnglishUK));
  EXPECT_TRUE(UserDefaultMeasurements(kGerman));
  EXPECT_TRUE(UserDefaultMeasurements(0x7FFF)) << "unknown languages are metric";
}

// ---- Characters and small conversions -----------------------------------------------------

TEST(Characters, DigitClasses) {
  const struct {
    char16_t c;
    bool ordinary;
    bool digit;
  } kCases[] = {
      {u'0', true, true},      {u'9', true, true},       {u'/', false, false},
      {u':', false, false},    {u'٣', false, true},      // Arabic-Indic three
      {u'३', false, true},     {u'０', false, true},     // Devanagari, full-width
      {u'²', false, false},    {u'Ⅳ', false, false},     // superscript, Roman numeral
      {u'a', false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    // "Ordinary" means only ASCII '0' to '9'. IsADigitChar also accepts decimal digits of other
    // scripts and full-width forms, but not superscripts or Roman numerals.
    EXPECT_EQ(IsOrdinaryNumberChar(c.c), c.ordinary);
    EXPECT_EQ(IsADigitChar(c.c), c.digit);
  }
}

TEST(Conversions, BooleansAsWords) {
  EXPECT_EQ(BooleanToStr(true), u"true");
  EXPECT_EQ(BooleanToStr(false), u"false");
  // Matching ignores case but needs the whole word: a trailing space, a prefix, "1" and "yes" all
  // read as false.
  for (const char16_t* yes : {u"true", u"TRUE", u"True"}) EXPECT_TRUE(StrToBoolean(yes));
  for (const char16_t* no : {u"yes", u"1", u"", u"true ", u"false", u"tru"})
    EXPECT_FALSE(StrToBoolean(no)) << Narrow(no);
}

TEST(Conversions, BooleansFollowATranslatedMessage) {
  UnicodeString english;
  // The ASSERT runs before the table is changed, so a missing message stops the test with nothing
  // altered. The EXPECT checks that follow do not stop the test when they fail, so the restore on
  // the last line still runs.
  ASSERT_TRUE(FindZVMessage("_ZVTrue", english));
  SetZVMessage("_ZVTrue", u"wahr");
  EXPECT_EQ(BooleanToStr(true), u"wahr");
  // Both directions follow the message: the translated word is matched without regard to case, and
  // the English word is no longer accepted.
  EXPECT_TRUE(StrToBoolean(u"WAHR"));
  EXPECT_FALSE(StrToBoolean(u"true"));
  SetZVMessage("_ZVTrue", english);
}

TEST(Conversions, AttributesToLetters) {
  const struct {
    int32_t attributes;
    const char16_t* letters;
  } kCases[] = {
      {0, u""},     {0x01 | 0x02, u"rh"}, {0x10 | 0x20, u"ad"},
      {0x3F, u"rashd"},  // every bit, including the volume bit, which has no letter
      {0x80, u""},
  };
  // Letters come out in one fixed order, as 0x3F giving "rashd" shows; a bit without a letter,
  // such as 0x80, adds nothing.
  for (const auto& c : kCases) EXPECT_EQ(AttributesToStr(c.attributes), c.letters);
}

TEST(Conversions, SmallStringHelpers) {
  EXPECT_TRUE(FileNameHasWildCards(u"*.txt"));
  EXPECT_TRUE(FileNameHasWildCards(u"a?c"));
  EXPECT_FALSE(FileNameHasWildCards(u"plain.txt"));

  // Takes the last n units. An n past the length gives the whole string, and a zero or negative n
  // gives an empty one.
  EXPECT_EQ(Rightstr(u"corpus", 3), u"pus");
  EXPECT_EQ(Rightstr(u"corpus", 10), u"corpus");
  EXPECT_EQ(Rightstr(u"corpus", 0), u"");
  EXPECT_EQ(Rightstr(u"corpus", -2), u"");

  // A float has a 24-bit significand, so 16777217 (2^24 + 1) cannot be held exactly and rounds to
  // 16777216.
  EXPECT_FLOAT_EQ(Int64ToSingle(16777217), 16777216.0f);
  EXPECT_FLOAT_EQ(Int64ToSingle(-3), -3.0f);
}

TEST(Conversions, DoubleAnyAmpersands) {
  const struct {
    const char16_t* in;
    const char16_t* out;
  } kCases[] = {
      {u"a&b", u"a&&b"}, {u"a&&b", u"a&&b"}, {u"&", u"&&"},       {u"a&", u"a&&"},
      {u"&a", u"&&a"},   {u"&&", u"&&"},     {u"&&&", u"&&&"},    {u"a&b&c", u"a&&b&&c"},
      {u"", u""},        {u"none", u"none"},
  };
  // A lone & is doubled; a run of two or more, even the three in "&&&", is left as it stands.
  for (const auto& c : kCases) EXPECT_EQ(DoubleAnyAmpersands(c.in), c.out) << Narrow(c.in);
}

TEST(Conversions, StrLScanW) {
  const char16_t text[] = {u'a', u'b', 0, u'c', u'b'};
  // The search covers exactly the given number of units. It returns a pointer into the array, or
  // null when the unit is absent, the count is zero or the pointer is null.
  EXPECT_EQ(StrLScanW(text, u'b', 5), text + 1);
  EXPECT_EQ(StrLScanW(text, u'c', 5), text + 3) << "a NUL does not end the count";
  EXPECT_EQ(StrLScanW(text, u'c', 3), nullptr);
  EXPECT_EQ(StrLScanW(text, u'a', 0), nullptr);
  EXPECT_EQ(StrLScanW(static_cast<const char16_t*>(nullptr), u'a', 5), nullptr);
}

TEST(Conversions, StrSwapByteOrderStopsAtTheTerminator) {
  char16_t text[] = {0x0041, 0xFEFF, 0x1234, 0, 0x5678};
  // Swaps the two bytes of each unit up to the NUL, so 0x1234 becomes 0x3412; the unit after the
  // NUL stays 0x5678.
  StrSwapByteOrder(text);
  EXPECT_EQ(text[0], 0x4100);
  EXPECT_EQ(text[1], 0xFFFE);
  EXPECT_EQ(text[2], 0x3412);
  EXPECT_EQ(text[3], 0);
  EXPECT_EQ(text[4], 0x5678);
  // A null pointer must simply return.
  StrSwapByteOrder(nullptr);
}

TEST(Constants, UnitsAndTexts) {
  // The two factors are reciprocals, and inch_to_mm100 is one inch in hundredths of a millimetre.
  EXPECT_FLOAT_EQ(mm_to_inch * inch_to_mm, 1.0f);
  EXPECT_FLOAT_EQ(inch_to_cm * 10.0f, inch_to_mm);
  EXPECT_FLOAT_EQ(inch_to_mm100, 2540.0f);
  EXPECT_EQ(UnicodeString(CRLF), u"\r\n");
  EXPECT_EQ(UnicodeString(HexCharactersStr).size(), 22u);
  EXPECT_EQ(UnicodeString(HexSignalStr), u"Xx$Hh");
  EXPECT_EQ(UTF8_signature[0], 0xEF);
  EXPECT_EQ(UTF8_signature[2], 0xBF);
}

TEST(LanguageStringlist, RemembersItsLanguageAndSavesAsUnicode) {
  // The constructor stores the language it is given and turns Unicode saving on by default.
  TLanguageStringlist list(kTurkish);
  EXPECT_EQ(list.Language, kTurkish);
  EXPECT_TRUE(list.SaveUnicode);
  list.Add(u"ılık");
  EXPECT_EQ(list.Count(), 1);
}

}  // namespace
}  // namespace zv

/*
 * Computes Windows-style character-type classes and word-part flags from ICU properties. Type1,
 * Type2, Type3 and WordPart each classify one code point. Tables() runs them once over every
 * 16-bit code unit into a single heap block. The public lookups read that block for units below
 * U+10000 and call the classifiers directly for supplementary code points. Surrogate units never
 * reach the classifiers: the table builder gives them fixed values.
 */
#include "platform/char_types.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <memory>

namespace zv::platform {
namespace {

struct CharTypeTables {
  uint16_t type1[65536];
  uint16_t type2[65536];
  uint16_t type3[65536];
  uint8_t word_part[65536];
};

// Covers ASCII 0-9, A-F and a-f plus the full-width digits U+FF10-FF19 and letters U+FF21-FF26 and
// U+FF41-FF46; digits of other scripts are not hex digits here.
bool IsHexDigit(UChar32 c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f') ||
         (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF26) ||
         (c >= 0xFF41 && c <= 0xFF46);
}

bool IsPunctOrSymbol(int8_t category) {
  switch (category) {
    case U_DASH_PUNCTUATION: case U_START_PUNCTUATION: case U_END_PUNCTUATION:
    case U_CONNECTOR_PUNCTUATION: case U_OTHER_PUNCTUATION: case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION: case U_MATH_SYMBOL: case U_CURRENCY_SYMBOL:
    case U_MODIFIER_SYMBOL: case U_OTHER_SYMBOL:
      return true;
    default:
      return false;
  }
}

uint16_t Type1(UChar32 c) {
  const int8_t category = u_charType(c);
  // An unassigned code point gets no flags at all, not even C1_DEFINED.
  if (category == U_UNASSIGNED) return 0;
  uint16_t t = C1_DEFINED;
  if (u_isUUppercase(c)) t |= C1_UPPER;
  if (u_isULowercase(c)) t |= C1_LOWER;
  if (category == U_DECIMAL_DIGIT_NUMBER) t |= C1_DIGIT;
  if (u_isUWhiteSpace(c)) t |= C1_SPACE;
  if (IsPunctOrSymbol(category)) t |= C1_PUNCT;
  if (category == U_CONTROL_CHAR) t |= C1_CNTRL;
  if (u_isblank(c)) t |= C1_BLANK;
  if (IsHexDigit(c)) t |= C1_XDIGIT;
  if (u_isUAlphabetic(c) || category == U_LETTER_NUMBER) t |= C1_ALPHA;
  return t;
}

uint16_t Type2(UChar32 c) {
  // Unassigned code points answer C2_NOTAPPLICABLE before the bidi class is read; classes with no
  // case below fall to the default and answer it too.
  if (u_charType(c) == U_UNASSIGNED) return C2_NOTAPPLICABLE;
  switch (u_charDirection(c)) {
    case U_LEFT_TO_RIGHT: return C2_LEFTTORIGHT;
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC: return C2_RIGHTTOLEFT;
    case U_EUROPEAN_NUMBER: return C2_EUROPENUMBER;
    case U_EUROPEAN_NUMBER_SEPARATOR: return C2_EUROPESEPARATOR;
    case U_EUROPEAN_NUMBER_TERMINATOR: return C2_EUROPETERMINATOR;
    case U_ARABIC_NUMBER: return C2_ARABICNUMBER;
    case U_COMMON_NUMBER_SEPARATOR: return C2_COMMONSEPARATOR;
    case U_BLOCK_SEPARATOR: return C2_BLOCKSEPARATOR;
    case U_SEGMENT_SEPARATOR: return C2_SEGMENTSEPARATOR;
    case U_WHITE_SPACE_NEUTRAL: return C2_WHITESPACE;
    case U_OTHER_NEUTRAL: return C2_OTHERNEUTRAL;
    default: return C2_NOTAPPLICABLE;
  }
}

uint16_t Type3(UChar32 c) {
  const int8_t category = u_charType(c);
  if (category == U_UNASSIGNED) return 0;
  uint16_t t = 0;
  if (category == U_NON_SPACING_MARK) t |= C3_NONSPACING;
  if (u_hasBinaryProperty(c, UCHAR_DIACRITIC)) t |= C3_DIACRITIC;
  if (u_getIntPropertyValue(c, UCHAR_INDIC_SYLLABIC_CATEGORY) == U_INSC_VOWEL_DEPENDENT) {
    t |= C3_VOWELMARK;
  }
  if (category == U_MATH_SYMBOL || category == U_CURRENCY_SYMBOL ||
      category == U_MODIFIER_SYMBOL || category == U_OTHER_SYMBOL) {
    t |= C3_SYMBOL;
  }
  if (uscript_hasScript(c, USCRIPT_KATAKANA)) t |= C3_KATAKANA;
  if (uscript_hasScript(c, USCRIPT_HIRAGANA)) t |= C3_HIRAGANA;
  switch (u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH)) {
    case U_EA_HALFWIDTH: case U_EA_NARROW: t |= C3_HALFWIDTH; break;
    case U_EA_FULLWIDTH: case U_EA_WIDE: t |= C3_FULLWIDTH; break;
    default: break;
  }
  if (u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC)) t |= C3_IDEOGRAPH;
  // U+0640 is both kashida and lexical; any Pd dash, '=' and the ordinal indicators U+00AA and
  // U+00BA are lexical as well.
  if (c == 0x0640) t |= C3_KASHIDA | C3_LEXICAL;
  if (category == U_DASH_PUNCTUATION || c == u'=' || c == 0x00AA || c == 0x00BA) t |= C3_LEXICAL;
  if (u_isUAlphabetic(c) || category == U_LETTER_NUMBER) t |= C3_ALPHA;
  return t;
}

// Takes an ICU category value, unlike the CharCategory overload in char_category.h; Mc counts
// here, so spacing marks also set kWordMark.
bool IsMarkCategory(int8_t category) {
  return category == U_NON_SPACING_MARK || category == U_COMBINING_SPACING_MARK ||
         category == U_ENCLOSING_MARK;
}

bool InDictionaryScript(UChar32 c) {
  static constexpr UScriptCode kScripts[] = {USCRIPT_HAN,  USCRIPT_HIRAGANA, USCRIPT_KATAKANA,
                                             USCRIPT_THAI, USCRIPT_LAO,      USCRIPT_KHMER,
                                             USCRIPT_MYANMAR};
  for (const UScriptCode s : kScripts)
    if (uscript_hasScript(c, s)) return true;
  return false;
}

uint8_t WordPart(UChar32 c) {
  const int8_t category = u_charType(c);
  uint8_t part = 0;
  if (IsMarkCategory(category)) part |= kWordMark;
  if (c == 0x200C || c == 0x200D) part |= kWordJoiner;
  // Punctuation such as U+3001 belongs to these scripts too; only letters and marks make
  // the runs a dictionary cuts.
  if ((part & kWordMark) != 0 || u_isUAlphabetic(c)) {
    if (InDictionaryScript(c)) part |= kWordDictionary;
  }
  return part;
}

const CharTypeTables& Tables() {
  // A function-local static initialised by a lambda: the language makes the one-time build
  // thread-safe, and the unique_ptr frees the block only at process exit.
  static const std::unique_ptr<CharTypeTables> tables = [] {
    auto t = std::make_unique<CharTypeTables>();
    for (uint32_t c = 0; c < 65536; ++c) {
      // Surrogate units are classified as halves alone: type 1 is only C1_DEFINED, type 3 only the
      // half's flag, word part only the half's flag.
      if (U16_IS_SURROGATE(c)) {
        t->type1[c] = C1_DEFINED;
        t->type2[c] = C2_NOTAPPLICABLE;
        t->type3[c] = U16_IS_LEAD(c) ? C3_HIGHSURROGATE : C3_LOWSURROGATE;
        t->word_part[c] = U16_IS_LEAD(c) ? kWordHighHalf : kWordLowHalf;
        continue;
      }
      const UChar32 cp = static_cast<UChar32>(c);
      t->type1[c] = Type1(cp);
      t->type2[c] = Type2(cp);
      t->type3[c] = Type3(cp);
      // Units below U+0300 skip WordPart and answer 0; CodePointWordPart calls WordPart directly
      // only for supplementary code points, so this cut-off holds for every 16-bit lookup.
      t->word_part[c] = c < 0x0300 ? 0 : WordPart(cp);
    }
    return t;
  }();
  return *tables;
}

}  // namespace

const uint16_t* CharType1Table() { return Tables().type1; }
const uint16_t* CharType2Table() { return Tables().type2; }
const uint16_t* CharType3Table() { return Tables().type3; }

uint16_t CharType1(char16_t c) { return Tables().type1[c]; }
uint16_t CharType2(char16_t c) { return Tables().type2[c]; }
uint16_t CharType3(char16_t c) { return Tables().type3[c]; }

// Supplementary code points skip the table, whose entries for their units would only say
// surrogate, and take their class from ICU on every call.
uint16_t CodePointType2(char32_t c) {
  return c < 0x10000 ? Tables().type2[c] : Type2(static_cast<UChar32>(c));
}

uint16_t CodePointType3(char32_t c) {
  return c < 0x10000 ? Tables().type3[c] : Type3(static_cast<UChar32>(c));
}

uint16_t CodePointType1(char32_t c) {
  // Values past U+10FFFF answer 0, the same as an unassigned code point.
  if (c > 0x10FFFF) return 0;
  return c < 0x10000 ? Tables().type1[c] : Type1(static_cast<UChar32>(c));
}

const uint8_t* WordPartTable() { return Tables().word_part; }

uint8_t CodePointWordPart(char32_t c) {
  if (c > 0x10FFFF) return 0;
  return c < 0x10000 ? Tables().word_part[c] : WordPart(static_cast<UChar32>(c));
}

// Reads ICU on every call; Mc is left out, so a spacing mark that sets kWordMark is not an
// attaching mark here.
bool IsAttachingMark(char32_t c) {
  const int8_t category = u_charType(static_cast<UChar32>(c));
  return category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK;
}

}  // namespace zv::platform

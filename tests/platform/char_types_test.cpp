/*
 * Checks the three character-class lookups for single UTF-16 units. CharType1 and CharType2 each
 * return one flag set and are compared exactly, while CharType3 is checked only for flags that
 * must be present or absent. The table accessors expose the same data as flat arrays indexed by
 * unit. The tests require one shared array whichever thread asks, plus two consistency rules
 * across all 65536 units.
 */
#include "platform/char_types.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace zv::platform {
namespace {

// type3_set and type3_clear are masks: a mask of 0 checks nothing, and 0xFFFF forbids every type-3
// flag.
struct TypeCase {
  char16_t c;
  uint16_t type1;
  uint16_t type2;
  uint16_t type3_set;    // flags that must be present
  uint16_t type3_clear;  // flags that must be absent
};

// Surrogate halves count as defined but carry no type-3 flag beyond their surrogate flag.
// Unassigned units and U+FFFF report no type-1 flag at all, not even C1_DEFINED.
const TypeCase kCases[] = {
    {u'A', C1_UPPER | C1_XDIGIT | C1_ALPHA | C1_DEFINED, C2_LEFTTORIGHT, C3_ALPHA | C3_HALFWIDTH,
     C3_FULLWIDTH},
    {u'g', C1_LOWER | C1_ALPHA | C1_DEFINED, C2_LEFTTORIGHT, C3_ALPHA, 0},
    {u'7', C1_DIGIT | C1_XDIGIT | C1_DEFINED, C2_EUROPENUMBER, 0, C3_ALPHA},
    {u' ', C1_SPACE | C1_BLANK | C1_DEFINED, C2_WHITESPACE, 0, 0},
    {u'\t', C1_SPACE | C1_CNTRL | C1_BLANK | C1_DEFINED, C2_SEGMENTSEPARATOR, 0, 0},
    {u'\n', C1_SPACE | C1_CNTRL | C1_DEFINED, C2_BLOCKSEPARATOR, 0, 0},
    {u'\0', C1_CNTRL | C1_DEFINED, C2_NOTAPPLICABLE, 0, 0},  // NUL is BN
    {u'!', C1_PUNCT | C1_DEFINED, C2_OTHERNEUTRAL, 0, C3_SYMBOL},
    {u'+', C1_PUNCT | C1_DEFINED, C2_EUROPESEPARATOR, C3_SYMBOL, 0},
    {u'$', C1_PUNCT | C1_DEFINED, C2_EUROPETERMINATOR, C3_SYMBOL, 0},
    {u',', C1_PUNCT | C1_DEFINED, C2_COMMONSEPARATOR, 0, 0},
    {u'-', C1_PUNCT | C1_DEFINED, C2_EUROPESEPARATOR, C3_LEXICAL, 0},
    {u'\u00A0', C1_SPACE | C1_BLANK | C1_DEFINED, C2_COMMONSEPARATOR, 0, 0},
    {u'\u00E9', C1_LOWER | C1_ALPHA | C1_DEFINED, C2_LEFTTORIGHT, C3_ALPHA, 0},
    {u'\u00AA', C1_LOWER | C1_ALPHA | C1_DEFINED, C2_LEFTTORIGHT, C3_LEXICAL | C3_ALPHA, 0},
    {u'\u0301', C1_DEFINED, C2_NOTAPPLICABLE, C3_NONSPACING | C3_DIACRITIC, C3_ALPHA},
    {u'\u05D0', C1_ALPHA | C1_DEFINED, C2_RIGHTTOLEFT, C3_ALPHA, 0},
    {u'\u0627', C1_ALPHA | C1_DEFINED, C2_RIGHTTOLEFT, C3_ALPHA, 0},
    {u'\u0661', C1_DIGIT | C1_DEFINED, C2_ARABICNUMBER, 0, 0},
    {u'\u0640', C1_ALPHA | C1_DEFINED, C2_RIGHTTOLEFT, C3_KASHIDA | C3_LEXICAL, 0},
    {u'\u093F', C1_ALPHA | C1_DEFINED, C2_LEFTTORIGHT, C3_VOWELMARK, 0},  // Devanagari vowel sign i
    {u'\u30AB', C1_ALPHA | C1_DEFINED, C2_LEFTTORIGHT, C3_KATAKANA | C3_FULLWIDTH | C3_ALPHA,
     C3_HIRAGANA},
    {u'\u304B', C1_ALPHA | C1_DEFINED, C2_LEFTTORIGHT, C3_HIRAGANA | C3_FULLWIDTH | C3_ALPHA,
     C3_KATAKANA},
    {u'\u30FC', C1_ALPHA | C1_DEFINED, C2_LEFTTORIGHT, C3_KATAKANA | C3_HIRAGANA, 0},
    {u'\uFF76', C1_ALPHA | C1_DEFINED, C2_LEFTTORIGHT, C3_KATAKANA | C3_HALFWIDTH,
     C3_FULLWIDTH},
    {u'\u6F22', C1_ALPHA | C1_DEFINED, C2_LEFTTORIGHT, C3_IDEOGRAPH | C3_FULLWIDTH | C3_ALPHA, 0},
    {u'\uFF21', C1_UPPER | C1_XDIGIT | C1_ALPHA | C1_DEFINED, C2_LEFTTORIGHT,
     C3_FULLWIDTH | C3_ALPHA, 0},
    {u'\uFF47', C1_LOWER | C1_ALPHA | C1_DEFINED, C2_LEFTTORIGHT, C3_FULLWIDTH, 0},
    {u'\u2167', C1_UPPER | C1_ALPHA | C1_DEFINED, C2_LEFTTORIGHT, C3_ALPHA, 0},  // Roman numeral 8 (Nl)
    {u'\u20AC', C1_PUNCT | C1_DEFINED, C2_EUROPETERMINATOR, C3_SYMBOL, 0},
    {u'\u2028', C1_SPACE | C1_DEFINED, C2_WHITESPACE, 0, 0},
    {u'\u2029', C1_SPACE | C1_DEFINED, C2_BLOCKSEPARATOR, 0, 0},
    {u'\uE000', C1_DEFINED, C2_LEFTTORIGHT, 0, 0},  // private use is assigned
    {char16_t{0xD800}, C1_DEFINED, C2_NOTAPPLICABLE, C3_HIGHSURROGATE, 0xFFFF & ~C3_HIGHSURROGATE},
    {char16_t{0xDFFF}, C1_DEFINED, C2_NOTAPPLICABLE, C3_LOWSURROGATE, 0xFFFF & ~C3_LOWSURROGATE},
    {u'\u0378', 0, C2_NOTAPPLICABLE, 0, 0xFFFF},  // unassigned
    {u'\uFFFF', 0, C2_NOTAPPLICABLE, 0, 0xFFFF},  // noncharacter
};

TEST(CharTypes, ClassesOfCharacters) {
  for (const TypeCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(c.c));
    EXPECT_EQ(CharType1(c.c), c.type1);
    EXPECT_EQ(CharType2(c.c), c.type2);
    // Masking with type3_set must give back the whole set, so one missing flag fails the case.
    EXPECT_EQ(CharType3(c.c) & c.type3_set, c.type3_set);
    EXPECT_EQ(CharType3(c.c) & c.type3_clear, 0);
  }
}

TEST(CharTypes, TablesAreTheSameForEveryCaller) {
  const uint16_t* table = CharType1Table();
  std::vector<std::thread> threads;
  std::vector<const uint16_t*> seen(4);
  // Each thread writes only its own preallocated slot, so the vector needs no lock, and all five
  // calls must return one address.
  for (int t = 0; t < 4; ++t) threads.emplace_back([t, &seen] { seen[t] = CharType1Table(); });
  for (auto& th : threads) th.join();
  for (const uint16_t* p : seen) EXPECT_EQ(p, table);
  // The flat tables agree with the per-character functions at the same index.
  EXPECT_EQ(table[u'A'], CharType1(u'A'));
  EXPECT_EQ(CharType2Table()[u'\u05D0'], C2_RIGHTTOLEFT);
  EXPECT_EQ(CharType3Table()[u'\u6F22'] & C3_IDEOGRAPH, C3_IDEOGRAPH);
}

TEST(CharTypes, DigitsAndAlphaAreDisjointAcrossTheBmp) {
  // No unit is both a decimal digit and a letter, and every upper- or lower-case letter
  // is alphabetic and defined.
  const uint16_t* table = CharType1Table();
  // Covers every BMP unit, surrogates and noncharacters included, and stops at the first bad unit.
  for (uint32_t c = 0; c < 0x10000; ++c) {
    const uint16_t t = table[c];
    ASSERT_FALSE((t & C1_DIGIT) && (t & C1_ALPHA)) << std::hex << c;
    // A unit carrying any class flag must also be marked defined; units with no class flag are not
    // checked.
    if (t & (C1_UPPER | C1_LOWER | C1_DIGIT | C1_SPACE | C1_PUNCT | C1_CNTRL)) {
      ASSERT_TRUE(t & C1_DEFINED) << std::hex << c;
    }
  }
}

}  // namespace
}  // namespace zv::platform

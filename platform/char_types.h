#pragma once
// Character-type classes of UTF-16 code units in the Windows numbering, from ICU
// properties. The three 65,536-entry tables are built once, on first use, thread-safely.
//
// Type 1 (flags):
//   C1_UPPER   Unicode Uppercase property       C1_LOWER   Unicode Lowercase property
//   C1_DIGIT   decimal digit (category Nd)      C1_SPACE   Unicode White_Space
//   C1_PUNCT   categories P* and S*             C1_CNTRL   category Cc
//   C1_BLANK   u_isblank (tab and Zs)           C1_XDIGIT  0-9 A-F a-f and full-width forms
//   C1_ALPHA   Unicode Alphabetic or Nl         C1_DEFINED assigned (any category but Cn)
//   A surrogate code unit is C1_DEFINED and nothing else.
// Type 2 (one value, the bidirectional class): 0 not applicable (NSM, BN, embeddings,
//   isolates, unassigned, surrogates), then the C2_* values below; R and AL are both
//   C2_RIGHTTOLEFT.
// Type 3 (flags):
//   C3_NONSPACING  category Mn                 C3_DIACRITIC  Unicode Diacritic property
//   C3_VOWELMARK   Indic dependent vowel sign  C3_SYMBOL     categories Sm Sc Sk So
//   C3_KATAKANA    Katakana script (with shared marks such as U+30FC)
//   C3_HIRAGANA    Hiragana script (with shared marks)
//   C3_HALFWIDTH   East Asian width H or Na    C3_FULLWIDTH  East Asian width F or W
//   C3_IDEOGRAPH   Unicode Ideographic         C3_KASHIDA    U+0640 ARABIC TATWEEL
//   C3_LEXICAL     dashes (Pd), '=', ordinal indicators U+00AA U+00BA, U+0640
//   C3_ALPHA       Unicode Alphabetic or Nl
//   C3_HIGHSURROGATE / C3_LOWSURROGATE for surrogate code units (and nothing else).

#include <cstdint>

namespace zv::platform {

inline constexpr uint16_t C1_UPPER = 0x0001;
inline constexpr uint16_t C1_LOWER = 0x0002;
inline constexpr uint16_t C1_DIGIT = 0x0004;
inline constexpr uint16_t C1_SPACE = 0x0008;
inline constexpr uint16_t C1_PUNCT = 0x0010;
inline constexpr uint16_t C1_CNTRL = 0x0020;
inline constexpr uint16_t C1_BLANK = 0x0040;
inline constexpr uint16_t C1_XDIGIT = 0x0080;
inline constexpr uint16_t C1_ALPHA = 0x0100;
inline constexpr uint16_t C1_DEFINED = 0x0200;

inline constexpr uint16_t C2_NOTAPPLICABLE = 0;
inline constexpr uint16_t C2_LEFTTORIGHT = 1;
inline constexpr uint16_t C2_RIGHTTOLEFT = 2;
inline constexpr uint16_t C2_EUROPENUMBER = 3;
inline constexpr uint16_t C2_EUROPESEPARATOR = 4;
inline constexpr uint16_t C2_EUROPETERMINATOR = 5;
inline constexpr uint16_t C2_ARABICNUMBER = 6;
inline constexpr uint16_t C2_COMMONSEPARATOR = 7;
inline constexpr uint16_t C2_BLOCKSEPARATOR = 8;
inline constexpr uint16_t C2_SEGMENTSEPARATOR = 9;
inline constexpr uint16_t C2_WHITESPACE = 10;
inline constexpr uint16_t C2_OTHERNEUTRAL = 11;

inline constexpr uint16_t C3_NONSPACING = 0x0001;
inline constexpr uint16_t C3_DIACRITIC = 0x0002;
inline constexpr uint16_t C3_VOWELMARK = 0x0004;
inline constexpr uint16_t C3_SYMBOL = 0x0008;
inline constexpr uint16_t C3_KATAKANA = 0x0010;
inline constexpr uint16_t C3_HIRAGANA = 0x0020;
inline constexpr uint16_t C3_HALFWIDTH = 0x0040;
inline constexpr uint16_t C3_FULLWIDTH = 0x0080;
inline constexpr uint16_t C3_IDEOGRAPH = 0x0100;
inline constexpr uint16_t C3_KASHIDA = 0x0200;
inline constexpr uint16_t C3_LEXICAL = 0x0400;
inline constexpr uint16_t C3_HIGHSURROGATE = 0x0800;
inline constexpr uint16_t C3_LOWSURROGATE = 0x1000;
inline constexpr uint16_t C3_ALPHA = 0x8000;

// 65,536 entries indexed by code unit; valid for the life of the process.
const uint16_t* CharType1Table();
const uint16_t* CharType2Table();
const uint16_t* CharType3Table();

uint16_t CharType1(char16_t c);
uint16_t CharType2(char16_t c);
uint16_t CharType3(char16_t c);

// The same classes of a code point (for characters beyond the 16-bit range, whose surrogate
// units alone classify as surrogates).
uint16_t CodePointType2(char32_t c);
uint16_t CodePointType3(char32_t c);
// Whether a code point is a combining mark that attaches to the character before it
// (categories Mn and Me).
bool IsAttachingMark(char32_t c);
// Type 1 of a code point (the table for the 16-bit range, ICU beyond it).
uint16_t CodePointType1(char32_t c);

// What a character does for the words around it, beyond its own classes (flags):
//   kWordMark        a combining mark (Mn, Mc, Me): it continues the word of the character
//                    before it
//   kWordJoiner      U+200C ZERO WIDTH NON-JOINER, U+200D ZERO WIDTH JOINER: they stay in a
//                    word between two word characters
//   kWordHighHalf /  the halves of a surrogate pair (the pair is judged by its code point)
//   kWordLowHalf
//   kWordDictionary  a letter or mark of Han, Hiragana, Katakana, Thai, Lao, Khmer or Myanmar:
//                    scripts written without spaces, whose words come from a dictionary
// Every unit below U+0300 answers 0.
inline constexpr uint8_t kWordMark = 0x01;
inline constexpr uint8_t kWordJoiner = 0x02;
inline constexpr uint8_t kWordHighHalf = 0x04;
inline constexpr uint8_t kWordLowHalf = 0x08;
inline constexpr uint8_t kWordDictionary = 0x10;
// 65,536 entries indexed by code unit; valid for the life of the process.
const uint8_t* WordPartTable();
// The same flags of a code point (no surrogate flags beyond the 16-bit range).
uint8_t CodePointWordPart(char32_t c);

}  // namespace zv::platform

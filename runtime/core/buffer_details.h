#pragma once
// The bits of a buffer-details entry: one 16-bit class entry beside every character of a
// searched buffer. The low bits are the platform's type-1 character classes; bd_in_markup
// marks a character inside markup; a bd_marker entry carries a section-marker code in its low
// 11 bits instead of classes. The routines that fill such arrays are
// runtime/search/character_classes.h.

#include <cstdint>

namespace zv {

inline constexpr uint16_t bd_upper = 0x0001;
inline constexpr uint16_t bd_lower = 0x0002;
inline constexpr uint16_t bd_digit = 0x0004;
inline constexpr uint16_t bd_space = 0x0008;
inline constexpr uint16_t bd_punct = 0x0010;
inline constexpr uint16_t bd_control = 0x0020;
inline constexpr uint16_t bd_blank = 0x0040;
inline constexpr uint16_t bd_xdigit = 0x0080;
inline constexpr uint16_t bd_alpha = 0x0100;
inline constexpr uint16_t bd_defined = 0x0200;
inline constexpr uint16_t bd_in_markup = 0x0800;
// A word starts at this letter although the character before it is a letter too: the
// dictionary's word boundaries in scripts written without spaces (Chinese, Japanese, Thai,
// Lao, Khmer, Burmese), and the edges of such a run against letters of other scripts.
inline constexpr uint16_t bd_word_start = 0x1000;
inline constexpr uint16_t bd_marker = 0x8000;
inline constexpr uint16_t bd_marker_code_mask = 0x07FF;

// Combinations.
inline constexpr uint16_t bd_letter_or_digit = 0x0104;
inline constexpr uint16_t bd_space_like = 0x0068;
inline constexpr uint16_t bd_space_or_punct = 0x0078;
inline constexpr uint16_t bd_letter_digit_punct = 0x0114;
inline constexpr uint16_t bd_joins_word = 0x0302;    // defined, alphabetic, lower case
inline constexpr uint16_t bd_joins_number = 0x0204;  // defined, digit

// Section-marker codes (the text segments 14 to 21).
inline constexpr uint16_t bd_sentence_start = 14;
inline constexpr uint16_t bd_sentence_end = 15;
inline constexpr uint16_t bd_paragraph_start = 16;
inline constexpr uint16_t bd_paragraph_end = 17;
inline constexpr uint16_t bd_heading_start = 18;
inline constexpr uint16_t bd_heading_end = 19;
inline constexpr uint16_t bd_section_start = 20;
inline constexpr uint16_t bd_section_end = 21;

inline constexpr uint16_t MarkerEntry(uint16_t code) {
  return static_cast<uint16_t>(bd_marker | (code & bd_marker_code_mask));
}

}  // namespace zv

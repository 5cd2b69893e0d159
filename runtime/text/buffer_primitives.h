#pragma once
// Scanning, comparing, cleaning and rearranging raw text buffers in place: 8-bit buffers in
// the ANSI code page and UTF-16 buffers worked unit by unit. Positions count from 0 and
// come back as pointers into the caller's buffer (null when nothing is found); lengths are
// in units of the buffer's own width. None of these allocates or throws, and none reads or
// writes outside the given length, except where a routine says it writes a NUL after the
// text. A null buffer or a length of 0 or less finds nothing and changes nothing.

#include <cstdint>
#include <string_view>

#include "platform/export.h"

namespace zv {

// A set of letters above 'z' (accented lower- or upper-case letters of a code page), stored
// as one length byte followed by up to 127 characters. Two sets of equal length form a case
// table: the k-th letter of the lower-case set belongs to the k-th of the upper-case set.
struct ZV_EXPORT ANSILower_or_upperStr_type {
  static constexpr int kMaxLength = 127;
  uint8_t length = 0;
  char text[kMaxLength] = {};

  // The first kMaxLength bytes of `letters`.
  static ANSILower_or_upperStr_type From(std::string_view letters);
  // The stored letters; a length byte above kMaxLength counts as kMaxLength.
  std::string_view View() const;
};
static_assert(sizeof(ANSILower_or_upperStr_type) == 128);

// ---- Search -------------------------------------------------------------------------------

// Leftmost occurrence of the NUL-terminated `search` in text[0, length). A match may end at
// the last unit of the length. Null for an empty search text or one longer than the length.
ZV_EXPORT const char* FastStrPos(const char* text, const char* search, int32_t length);
ZV_EXPORT const char16_t* FastStrPosW(const char16_t* text, const char16_t* search,
                                      int32_t length);

// Case-insensitive search: the caller gives the search text in lower and in upper case (both
// NUL-terminated, of equal length m); a text unit matches when it equals either form's unit at
// that offset. Candidate starts run from 0 to length - m - 1, so a match must end before the
// last unit of the length. Null when the forms differ in length or are empty.
ZV_EXPORT const char* FastStrIPos(const char* text, const char* search_lower,
                                  const char* search_upper, int32_t length);
ZV_EXPORT const char16_t* FastStrIPosW(const char16_t* text, const char16_t* search_lower,
                                       const char16_t* search_upper, int32_t length);

// Leftmost occurrence of one unit in buffer[0, length), or null.
ZV_EXPORT const char* FastStrScan(const char* buffer, char c, int32_t length);
ZV_EXPORT const char16_t* FastStrScanW(const char16_t* buffer, char16_t c, int32_t length);

// Writable-buffer forms of the searches, answering pointers the caller may write through.
inline char* FastStrPos(char* text, const char* search, int32_t length) {
  return const_cast<char*>(FastStrPos(static_cast<const char*>(text), search, length));
}
inline char16_t* FastStrPosW(char16_t* text, const char16_t* search, int32_t length) {
  return const_cast<char16_t*>(
      FastStrPosW(static_cast<const char16_t*>(text), search, length));
}
inline char* FastStrIPos(char* text, const char* lower, const char* upper, int32_t length) {
  return const_cast<char*>(
      FastStrIPos(static_cast<const char*>(text), lower, upper, length));
}
inline char16_t* FastStrIPosW(char16_t* text, const char16_t* lower, const char16_t* upper,
                              int32_t length) {
  return const_cast<char16_t*>(
      FastStrIPosW(static_cast<const char16_t*>(text), lower, upper, length));
}
inline char* FastStrScan(char* buffer, char c, int32_t length) {
  return const_cast<char*>(FastStrScan(static_cast<const char*>(buffer), c, length));
}
inline char16_t* FastStrScanW(char16_t* buffer, char16_t c, int32_t length) {
  return const_cast<char16_t*>(
      FastStrScanW(static_cast<const char16_t*>(buffer), c, length));
}

// ---- Comparison and checksums -------------------------------------------------------------

// True when the first `length` units are equal; true for a length of 0.
ZV_EXPORT bool EqualContentsA(const char* a, const char* b, int32_t length);
ZV_EXPORT bool EqualContentsW(const char16_t* a, const char16_t* b, int32_t length);

// The number of units after the first differing position; 0 when all are equal, and also
// when the first difference is at the last position.
ZV_EXPORT int32_t HowFarEqualContentsA(const char* a, const char* b, int32_t length);
ZV_EXPORT int32_t HowFarEqualContentsW(const char16_t* a, const char16_t* b, int32_t length);

// Sum of `unit_count` unsigned 16-bit units, modulo 65536.
ZV_EXPORT uint16_t My2Checksum(const void* buffer, int32_t unit_count);
// Sum of the first size / 4 little-endian 32-bit words, modulo 2^32; a trailing 1 to 3 bytes
// do not count. `size` is in bytes.
ZV_EXPORT uint32_t My4Checksum(const void* buffer, int32_t size);

// ---- Byte-order marks (buffer of at least two bytes; null answers false) ------------------

// True for FF FE (UTF-16 little-endian mark) and FE FF (big-endian mark).
ZV_EXPORT bool UnicodeSigned(const void* buffer);
// True for FE FF only.
ZV_EXPORT bool UnicodeByteReversed(const void* buffer);

// ---- Replacement in place -----------------------------------------------------------------

ZV_EXPORT void ReplaceCharacterBySpace(char* buffer, char c, int32_t length);
ZV_EXPORT void ReplaceCharacterBySpaceW(char16_t* buffer, char16_t c, int32_t length);
// Every unit below 0x20 becomes a space.
ZV_EXPORT void ReplaceControlCharsBySpaceA(char* buffer, int32_t length);
ZV_EXPORT void ReplaceControlCharsBySpaceW(char16_t* buffer, int32_t length);
ZV_EXPORT void ReplaceTabsBySpace(char* buffer, int32_t length);
// Every CR becomes a space, and so does an LF directly after such a CR; a lone LF stays.
ZV_EXPORT void ReplaceCarriageReturnsBySpaceA(char* buffer, int32_t length);
ZV_EXPORT void ReplaceCarriageReturnsBySpaceW(char16_t* buffer, int32_t length);
// The first `count` units become spaces (BlankOut...) or NULs (ZeroSomeBytesW); the wide forms
// count characters.
ZV_EXPORT void BlankOutSomeBytesA(char* buffer, int32_t count);
ZV_EXPORT void BlankOutSomeBytesW(char16_t* buffer, int32_t count);
ZV_EXPORT void ZeroSomeBytesW(char16_t* buffer, int32_t count);
// Where text[k] is U+200D the type word types[k] becomes 0x0200 (defined, no class); where it
// is U+200C it becomes 0x0300 (defined and alphabetic).
ZV_EXPORT void SetZeroWidthJoinersToDefined(const char16_t* text, uint16_t* types,
                                            int32_t length);
ZV_EXPORT void SetZeroWidthNonJoinersToDefinedAlpha(const char16_t* text, uint16_t* types,
                                                    int32_t length);

// ---- Case work on 8-bit buffers -----------------------------------------------------------

// 'a'..'z' become 'A'..'Z'; a byte above 'z' found among the first p letters of `lower`
// (p = the shorter set's length) becomes the upper-case set's letter at the same place.
ZV_EXPORT void CapitaliseABuffer(char* buffer, const ANSILower_or_upperStr_type& lower,
                                 const ANSILower_or_upperStr_type& upper, int32_t length);
// Blanks the lower-case letters of every word (run of bytes above 0x20) up to the word's first
// upper-case letter: an all-lower-case word disappears, 'abcDef' becomes three spaces and 'Def'.
ZV_EXPORT void CutLowercaseWords(char* buffer, const ANSILower_or_upperStr_type& lower,
                                 const ANSILower_or_upperStr_type& upper, int32_t length);

// ---- Compaction in place ------------------------------------------------------------------

// Leaves out every span from `open` to the next `close` (both included; the search for the
// closing character starts at the opening one, so equal characters each form a span). An
// opening character with no closing one is left out alone. Writes a NUL after the last byte
// kept: the buffer needs room for length + 1 bytes.
ZV_EXPORT void ClearBetweenChars(char* buffer, char open, char close, int32_t length);
// As ClearBetweenChars, but the closing character is looked for only among the `longest_span`
// bytes starting at the opening one; when `remove` is false a found span becomes as many
// spaces instead of being left out. An opening character without a closing one in its window
// is always left out. Writes a NUL after the last byte kept (room for length + 1 bytes).
ZV_EXPORT void CleanBetweenChars(char* buffer, char open, char close, int32_t length,
                                 int32_t longest_span, bool remove);
// Shrinks every run of consecutive CR LF pairs to one pair; writes a NUL after the last unit
// kept when the text shrank.
ZV_EXPORT void CutDoubleCRLFsW(char16_t* buffer, int32_t length);
// Shrinks every run of spaces (U+0020 only) to one; writes a NUL after the last unit kept
// (room for length + 1 units) and answers the number of units kept.
ZV_EXPORT int32_t RemoveRedundantSpaceW(char16_t* buffer, int32_t length);
// Leaves out every LF byte (CR stays) and answers the number of bytes kept; writes no NUL.
ZV_EXPORT int32_t LengthConvertedToUnix(char* buffer, int32_t length);
// The buffer holds string A (first_length units) followed by string B (second_length units);
// afterwards it holds B followed by A. Nothing is done when the first unit is NUL.
ZV_EXPORT void Swap2Strings(char16_t* buffer, int32_t first_length, int32_t second_length);

// Replaces, left to right, every non-overlapping occurrence of find[0, find_length) in
// buffer[0, buffer_length) by the first find_length units of `replacement`, so the buffer keeps
// its length. Nothing happens when `replacement` ends (NUL) before find_length units. Answers
// the number of replacements.
ZV_EXPORT int32_t SearchAndReplaceFastW(char16_t* buffer, const char16_t* find,
                                        const char16_t* replacement, int32_t buffer_length,
                                        int32_t find_length);

}  // namespace zv

#pragma once
// UTF-8 checks, the classification of corpus files into encoding kinds, ANSI to UTF-16
// file conversion, the UTF-16 file writer, and the raw-pointer string helpers of the
// exported interface. String positions count from 1; nothing here keeps global state
// except the replaceable text-measuring function.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/callback.h"
#include "platform/export.h"
#include "platform/string_list.h"
#include "platform/types.h"

namespace zv {

// ---------------------------------------------------------------------------------------
// UTF-8

// The UTF-8 signature EF BB BF.
ZV_EXPORT extern const uint8_t UTF8_signature[3];

// Trail bytes announced by each lead byte: 0 for 00..BF, 1 for C0..DF, 2 for E0..EF,
// 3 for F0..F7, 4 for F8..FB, 5 for FC..FF.
ZV_EXPORT extern const uint8_t UTF8_trail_count[256];

ZV_EXPORT bool IsUTF8Signature(uint8_t b0, uint8_t b1, uint8_t b2);
// `bytes` is NUL-terminated (or at least three bytes long); null answers false. Never reads
// past the first byte that differs from the signature, so a shorter NUL-terminated text is safe.
ZV_EXPORT bool IsUTF8SignatureA(const void* bytes);
// A wide buffer that carries raw file bytes: false for null or fewer than two units before
// its NUL; otherwise whether its first three bytes are the signature.
ZV_EXPORT bool IsUTF8SignatureW(const char16_t* text);
ZV_EXPORT AnsiString UTF8SignatureAsUTF8String();

// Characters in a UTF-8 byte string counted by lead bytes (sequences of up to six bytes); the
// byte length when a character cannot start where one should or the last one is cut off.
ZV_EXPORT size_t UTF8LengthInChars(std::string_view bytes);

// Decides on the first byte above 0x7F alone: true with all_ascii false when it starts a
// well-formed sequence, false when it starts an ill-formed or cut-off one, true with
// all_ascii true when there is no such byte. Encoded surrogates are accepted here.
ZV_EXPORT bool CheckedUTF(std::string_view bytes, bool& all_ascii);

// Full, strict validation (no surrogates, no overlongs, nothing above U+10FFFF).
struct Utf8Scan {
  bool valid = true;
  size_t error_offset = 0;     // offset of the first byte of the first bad sequence
  size_t multibyte_count = 0;  // well-formed multi-byte sequences before the end or error
};
ZV_EXPORT Utf8Scan ScanUtf8(std::string_view bytes);
// True when the bytes are well-formed UTF-8 (ASCII included).
ZV_EXPORT bool IsWellFormedUtf8(std::string_view bytes);

// ---------------------------------------------------------------------------------------
// Kinds of file contents

// The names are published as they stand (some begin with an underscore and a capital,
// which is why the enumeration is scoped).
enum class TFileContentsTypes : uint8_t {
  _8_bit = 0,            // single-byte text (ANSI or plain ASCII)
  _UTF8 = 1,             // UTF-8 text
  _16_bit = 2,           // UTF-16 little-endian
  _early_Word = 3,       // early binary word-processor file (DB A5 2D 00)
  _Storage = 4,          // compound storage file (D0 CF 11 E0)
  _Zip = 5,              // zip archive (50 4B 03 04)
  _16_bit_reversed = 6,  // UTF-16 big-endian
};

// A set of TFileContentsTypes in one byte, bit k for the kind of ordinal k.
struct TFileContentsSet {
  uint8_t bits = 0;

  constexpr TFileContentsSet() = default;
  constexpr TFileContentsSet(std::initializer_list<TFileContentsTypes> kinds) {
    for (auto k : kinds) Include(k);
  }
  static constexpr uint8_t Bit(TFileContentsTypes k) {
    return static_cast<uint8_t>(1u << static_cast<unsigned>(k));
  }
  constexpr bool Contains(TFileContentsTypes k) const { return (bits & Bit(k)) != 0; }
  constexpr void Include(TFileContentsTypes k) { bits = static_cast<uint8_t>(bits | Bit(k)); }
  constexpr bool Empty() const { return bits == 0; }
  friend constexpr bool operator==(TFileContentsSet a, TFileContentsSet b) {
    return a.bits == b.bits;
  }
};
static_assert(sizeof(TFileContentsSet) == 1);

// Kinds of a buffer holding the start of a file (deep false: the first bytes decide) or the
// whole file (deep true). Fewer than four bytes give the empty set.
ZV_EXPORT TFileContentsSet FileBufferType(const void* buffer, int64_t size, bool deep);
// The same for a file. Only regular files are read; any failure gives the empty set.
ZV_EXPORT TFileContentsSet FileContentsType(const UnicodeString& file_name, bool deep);
// -1, 0 or 1 comparing the sets as the numbers formed by their bits.
ZV_EXPORT int FileContentsComparison(TFileContentsSet a, TFileContentsSet b);

// The statistical UTF-16 little-endian test: odd sizes, NUL-free buffers and buffers whose
// zero bytes do not sit mostly in the high byte of each unit are refused. Deterministic;
// looks at the first 64 KiB only.
ZV_EXPORT bool LooksLikeUtf16LE(const void* buffer, size_t size);
// True when size >= 4 and the buffer begins with FF FE or FE FF or passes LooksLikeUtf16LE.
ZV_EXPORT bool StringIsInUnicode(const void* buffer, int64_t size);
// StringIsInUnicode of a whole file; false for an empty, missing or irregular file.
ZV_EXPORT bool TextFileInUnicode(const UnicodeString& file_name);

// A finer answer than the contents set, for reporting: which text encoding the bytes are in
// and whether they carry a signature. UTF-16 without a signature is recognised in both
// byte orders.
enum class EncodingKind : uint8_t {
  kEmpty,
  kAscii,
  kAnsi,
  kUtf8,
  kUtf16LE,
  kUtf16BE,
  kZip,
  kEarlyWord,
  kStorage,
};
struct EncodingGuess {
  EncodingKind kind = EncodingKind::kEmpty;
  bool signature = false;  // UTF-8 signature or UTF-16 byte-order mark present
  TFileContentsSet contents;  // what FileBufferType(deep) answers for the same bytes
};
// `bytes` is the whole file or its first part (`complete` false), in which case a sequence
// cut at the end of the sample is not held against UTF-8.
ZV_EXPORT EncodingGuess GuessEncoding(std::string_view bytes, bool complete = true);
// Reads at most `sample_limit` bytes of a regular file; false when it cannot be read.
ZV_EXPORT bool GuessFileEncoding(const UnicodeString& file_name, EncodingGuess& guess,
                                 size_t sample_limit = size_t{4} << 20);
ZV_EXPORT const char* EncodingKindName(EncodingKind kind);

// ---------------------------------------------------------------------------------------
// Text files

// A string list that repairs UTF-8 text read as ANSI. LoadFromFile decodes the file by its
// byte-order mark (ANSI without one) and records in SignedUTF8 whether this file began
// with the UTF-8 signature. SetTextStr decodes the text again as UTF-8 only when that
// cannot destroy it: the text must convert to the system ANSI code page without loss and
// those bytes must be well-formed UTF-8 holding at least one multi-byte sequence. So
// "caf\u00C3\u00A9" becomes "caf\u00E9" while "caf\u00E9" and Greek text stay as they are.
// Lines end at CR LF, a lone CR or a lone LF while the line break is CR LF; any other line
// break is cut at exactly.
class ZV_EXPORT TPossiblyDodgyTextStringlist : public platform::TStringList {
 public:
  TPossiblyDodgyTextStringlist() = default;

  // Raises zv::Exception when the file cannot be opened or read (a FIFO or device is
  // refused rather than waited on).
  void LoadFromFile(const UnicodeString& file_name);
  void SetTextStr(std::u16string_view text);
  // Every line followed by the line break.
  UnicodeString Text() const;

  const UnicodeString& LineBreak() const { return line_break_; }
  void SetLineBreak(const UnicodeString& line_break) { line_break_ = line_break; }

  bool SignedUTF8 = false;

 private:
  UnicodeString line_break_ = u"\r\n";
};

// Text of a file through TPossiblyDodgyTextStringlist (lines joined by CR LF, each line
// ended by it); empty when the file does not exist.
ZV_EXPORT void TextFileContents(const UnicodeString& file_name, UnicodeString& text);

// Converts an ANSI (or UTF-8-signed) text file to UTF-16 LE with its mark, in place: the
// bytes of the file are decoded in the language's code page (a well-formed rest after a UTF-8
// signature as UTF-8) and written to a temporary that replaces the file when complete.
// Answers whether the file exists; a file already in UTF-16 is left alone. Throws
// zv::Exception when reading or writing fails; the original is then untouched.
ZV_EXPORT bool ConvertATextFileAnsiToUTF16(const UnicodeString& file_name, uint32_t lcid);

// Writes FF FE and the text's units (no terminator), replacing the file. Empty text writes
// nothing and answers false. Throws zv::Exception when the file cannot be written.
ZV_EXPORT bool SavedTextAsStream(const UnicodeString& text, const UnicodeString& file_name);

// ---------------------------------------------------------------------------------------
// Allocation and wide-string helpers. The New* routines return NUL-terminated arrays with
// their size in a hidden header; give each back through DeletePAnsichar/DeletePWideChar.
// Null sources give null; running out of memory throws std::bad_alloc.

ZV_EXPORT char* NewPAnsichar(const char* s);
ZV_EXPORT char16_t* NewPWideChar(const char16_t* s);
ZV_EXPORT char* NewLenPAnsichar(const char* s, size_t count);
ZV_EXPORT char16_t* NewLenPWidechar(const char16_t* s, size_t count);
ZV_EXPORT char* StrNewLen(const char* s, size_t max_len);
ZV_EXPORT char16_t* StrNewWLen(const char16_t* s, size_t max_len);
ZV_EXPORT void DeletePAnsichar(char* s);
ZV_EXPORT void DeletePWideChar(char16_t* s);
// The allocated size in bytes of a string made above (header excluded).
ZV_EXPORT size_t AllocatedStrSize(const void* s);

// Writes `ch` size_bytes / 2 times.
ZV_EXPORT void FillWChar(void* buffer, size_t size_bytes, char16_t ch);
// 1-based position of ch at or after start; 0 when none or start is outside the string.
ZV_EXPORT int32_t StrScanIndex(std::u16string_view s, char16_t ch, int32_t start);
// Every TAB becomes exactly `width` spaces (0 deletes TABs).
ZV_EXPORT UnicodeString ExpandTabbedWideString(std::u16string_view s, int32_t width);
ZV_EXPORT bool IsHashOrBrace(char16_t ch);
// U+001B stands for the digits wildcard of the search-word syntax.
ZV_EXPORT bool IsHashSymbol(char16_t ch);
// Replaces "{CHR(n)}" groups (case-insensitive) and "#n" codes by the characters they name
// (above U+FFFF as surrogate pairs, up to U+10FFFF); answers the last code converted or -1.
ZV_EXPORT int32_t MyFormatValidNumberStr(UnicodeString& s);

// ---------------------------------------------------------------------------------------
// Measuring text. The device context is the host's opaque handle.

struct TTextExtent {
  int32_t cx = 0;
  int32_t cy = 0;
};
// (dc, text, count, max_extent, out fit, out partial extents (count entries or null),
// out size) -> success.
using TGetTextExtentExPointWFunc =
    Callback<bool(void* dc, const char16_t* text, int32_t count, int32_t max_extent,
                  int32_t* fit, int32_t* partial_extents, TTextExtent* size)>;
// Starts as a measure with fixed metrics (kFixedCharWidth per unit, the second unit of a
// surrogate pair adding nothing, kFixedLineHeight high); a host stores its own in its place.
ZV_EXPORT extern TGetTextExtentExPointWFunc MyGetTextExtentExPointW;
ZV_EXPORT TGetTextExtentExPointWFunc DefaultGetTextExtentExPointW();
inline constexpr int32_t kFixedCharWidth = 8;
inline constexpr int32_t kFixedLineHeight = 16;
// Width and height of the first count characters through MyGetTextExtentExPointW;
// 0 by 0 for count <= 0 or a failure.
ZV_EXPORT TTextExtent GetTextExtentW(void* dc, const char16_t* text, int32_t count);

}  // namespace zv

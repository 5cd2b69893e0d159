#pragma once
// Text crossing boundaries: measurement through the replaceable measure of encodings.h, UTF-16
// to and from code-page text, copies into the library's two boundary buffers, Unix line ends
// made Windows ones, lines appended to 8-bit text files, and the words "Yes" and "No".
//
// Boundary buffers: the library owns one buffer of 256 UTF-16 units and one of 256 bytes. The
// GetCopyOf routines copy at most 255 units (bytes) into one of them, NUL-terminated, ending on
// a whole character (never half a surrogate pair, a double-byte character or a UTF-8
// sequence), and answer its address; the next call of any of them overwrites it and the caller
// never frees it. For the one user-interface thread.

#include <cstdint>
#include <string_view>

#include "platform/export.h"
#include "platform/string_list.h"
#include "platform/types.h"
#include "runtime/text/encodings.h"

namespace zv {

// Width and height of the text; 0 by 0 on failure.
ZV_EXPORT TTextExtent TextSizeOfString(void* dc, std::u16string_view text);
// The width; 0 on failure.
ZV_EXPORT int32_t TextWidthOfWideString(void* dc, std::u16string_view text);

// count bytes in a code page as UTF-16, precomposed characters preferred; empty for null.
ZV_EXPORT UnicodeString ConvertedToWideString(uint16_t code_page, const char* bytes, int32_t count);
// A NUL-terminated byte string in the language's code page, or in the system's default one.
ZV_EXPORT UnicodeString ConvertedToWideString(uint32_t lcid, const char* bytes);
ZV_EXPORT UnicodeString ConvertedToWideString(const char* bytes);
// A NUL-terminated wide string in a code page, the language's code page, or the system's;
// characters the page cannot hold become "?". Empty for null.
ZV_EXPORT AnsiString ConvertedFromWideString(uint16_t code_page, const char16_t* text);
ZV_EXPORT AnsiString ConvertedFromWideString(uint32_t lcid, const char16_t* text);
ZV_EXPORT AnsiString ConvertedFromWideString(const char16_t* text);

// Into the wide buffer: a byte string converted in the language's code page; a wide string.
ZV_EXPORT const char16_t* GetCopyOfAnsiEncodedAsUnicode(const char* bytes, uint32_t lcid);
ZV_EXPORT const char16_t* GetCopyOfWideSTringEncodedASUnicode(const char16_t* text, uint32_t ignored);
// Into the byte buffer: a byte string as it is (in the system code page); a wide string
// converted to the language's code page.
ZV_EXPORT const char* GetCopyOfAnsiEncodedAsAnsi(const char* bytes, uint32_t ignored);
ZV_EXPORT const char* GetCopyOfWideSTringEncodedAsAnsi(const char16_t* text, uint32_t lcid);

// Every LF not after a CR gets a CR before it, and every CR followed by something other than
// LF gets an LF after it (a CR at the very end stays alone); count receives how many
// characters were inserted.
ZV_EXPORT UnicodeString UnixStringToWindowsStringW(int32_t& count, std::u16string_view text);
ZV_EXPORT AnsiString UnixStringToWindowsString(int32_t& count, std::string_view text);

// Appends every line, in the system code page and followed by CR LF, to the end of an existing
// file. Raises zv::Exception when the file cannot be opened or written.
ZV_EXPORT void AnsiAppendToTextFile(const UnicodeString& file_name, const platform::TStringList& lines);
// My4Checksum of the buffer.
ZV_EXPORT uint32_t CheckSumOfABufferful(const void* buffer, int32_t size);
// The message texts "Yes" and "No".
ZV_EXPORT UnicodeString YesorNo(bool b);

}  // namespace zv

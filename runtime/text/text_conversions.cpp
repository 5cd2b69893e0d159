/*
 * Converts text between byte code pages and UTF-16, changes Unix line ends to CR LF, and wraps
 * text measuring, file appending, a checksum and a yes/no word. The GetCopy routines convert first
 * and then cut the result into wide_boundary or byte_boundary, so each call overwrites the buffer
 * that earlier results of the same kind point to. Locale ids become code pages through PageOf;
 * variants without a code page or locale id use the system ANSI code page.
 */
#include "runtime/text/text_conversions.h"

#include <cstring>

#include "platform/code_pages.h"
#include "platform/normalization.h"
#include "platform/streams.h"
#include "platform/utf16.h"
#include "runtime/core/message_table.h"
#include "runtime/text/buffer_primitives.h"
#include "runtime/text/case_and_conversions.h"

ZV_REGISTER_MESSAGES(text_conversion_messages, {"_ZVYes", u"Yes"}, {"_ZVNo", u"No"});

namespace zv {
namespace {

// Each buffer takes at most 255 units and a closing zero.
constexpr size_t kBoundaryUnits = 255;
char16_t wide_boundary[kBoundaryUnits + 1];
char byte_boundary[kBoundaryUnits + 1];

const char16_t* ToWideBoundary(std::u16string_view text) {
  size_t n = std::min(text.size(), kBoundaryUnits);
  // A high surrogate is dropped only when the text is cut: with 300 units and one at index 254,
  // 254 units are kept.
  if (n < text.size() && n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
  if (n > 0) std::memcpy(wide_boundary, text.data(), n * sizeof(char16_t));
  wide_boundary[n] = 0;
  return wide_boundary;
}

// The longest whole-character prefix of at most 255 bytes in the code page.
const char* ToByteBoundary(std::string_view bytes, uint32_t code_page) {
  size_t n = 0;
  const bool utf8 = code_page == platform::kCpUtf8;
  while (n < bytes.size()) {
    size_t length = 1;
    const auto b = static_cast<uint8_t>(bytes[n]);
    // Lead bytes from 0xF0 count 4 bytes, from 0xE0 3, from 0xC0 2; any other byte counts 1.
    if (utf8) length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    else if (platform::IsDbcsLeadByte(code_page, b)) length = 2;
    // A character that would pass 255 bytes or the input's end stops the copy: 254 ASCII bytes and
    // a 3-byte character keep 254 bytes.
    if (n + length > kBoundaryUnits || n + length > bytes.size()) break;
    n += length;
  }
  if (n > 0) std::memcpy(byte_boundary, bytes.data(), n);
  byte_boundary[n] = 0;
  return byte_boundary;
}

uint32_t PageOf(uint32_t lcid) { return static_cast<uint32_t>(LCIDToCodePage(lcid)); }

}  // namespace

TTextExtent TextSizeOfString(void* dc, std::u16string_view text) {
  // The length is clamped to fit the 32-bit count.
  return GetTextExtentW(dc, text.data(), static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX)));
}

int32_t TextWidthOfWideString(void* dc, std::u16string_view text) { return TextSizeOfString(dc, text).cx; }

UnicodeString ConvertedToWideString(uint16_t code_page, const char* bytes, int32_t count) {
  if (bytes == nullptr || count <= 0) return {};
  return platform::FoldPrecomposed(platform::AnsiToUnicode(std::string_view(bytes, static_cast<size_t>(count)), code_page));
}

UnicodeString ConvertedToWideString(uint32_t lcid, const char* bytes) {
  if (bytes == nullptr) return {};
  return ConvertedToWideString(static_cast<uint16_t>(PageOf(lcid)), bytes, static_cast<int32_t>(std::strlen(bytes)));
}

UnicodeString ConvertedToWideString(const char* bytes) {
  if (bytes == nullptr) return {};
  return ConvertedToWideString(static_cast<uint16_t>(platform::SystemAnsiCodePage()), bytes,
                               static_cast<int32_t>(std::strlen(bytes)));
}

AnsiString ConvertedFromWideString(uint16_t code_page, const char16_t* text) {
  if (text == nullptr) return {};
  return platform::UnicodeToAnsi(U16View(text), code_page);
}

AnsiString ConvertedFromWideString(uint32_t lcid, const char16_t* text) {
  return ConvertedFromWideString(static_cast<uint16_t>(PageOf(lcid)), text);
}

AnsiString ConvertedFromWideString(const char16_t* text) {
  return ConvertedFromWideString(static_cast<uint16_t>(platform::SystemAnsiCodePage()), text);
}

const char16_t* GetCopyOfAnsiEncodedAsUnicode(const char* bytes, uint32_t lcid) {
  return ToWideBoundary(ConvertedToWideString(lcid, bytes));
}

const char16_t* GetCopyOfWideSTringEncodedASUnicode(const char16_t* text, uint32_t /*ignored*/) {
  return ToWideBoundary(U16View(text));
}

const char* GetCopyOfAnsiEncodedAsAnsi(const char* bytes, uint32_t /*ignored*/) {
  return ToByteBoundary(bytes == nullptr ? std::string_view() : std::string_view(bytes),
                        platform::SystemAnsiCodePage());
}

const char* GetCopyOfWideSTringEncodedAsAnsi(const char16_t* text, uint32_t lcid) {
  return ToByteBoundary(ConvertedFromWideString(lcid, text), PageOf(lcid));
}

template <typename String, typename View>
String UnixToWindows(int32_t& count, View text) {
  using Char = typename String::value_type;
  String out;
  count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const Char c = text[i];
    // An LF gets a CR only when none precedes it, and a CR gets an LF only when a non-LF follows,
    // so a CR at the very end stays alone: "a\nb\rc" becomes "a\r\nb\r\nc" with count 2.
    if (c == Char('\n') && (i == 0 || text[i - 1] != Char('\r'))) {
      out += Char('\r');
      ++count;
    }
    out += c;
    if (c == Char('\r') && i + 1 < text.size() && text[i + 1] != Char('\n')) {
      out += Char('\n');
      ++count;
    }
  }
  return out;
}

UnicodeString UnixStringToWindowsStringW(int32_t& count, std::u16string_view text) {
  return UnixToWindows<UnicodeString>(count, text);
}

AnsiString UnixStringToWindowsString(int32_t& count, std::string_view text) {
  return UnixToWindows<AnsiString>(count, text);
}

void AnsiAppendToTextFile(const UnicodeString& file_name, const platform::TStringList& lines) {
  platform::TFileStream file(file_name, platform::fmOpenReadWrite);
  // Lines go after the existing content, each in the system ANSI code page followed by CR LF.
  file.Seek(0, platform::SeekOrigin::kEnd);
  for (int i = 0; i < lines.Count(); ++i) {
    const AnsiString bytes = platform::UnicodeToAnsi(lines[i], platform::SystemAnsiCodePage()) + "\r\n";
    file.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  }
}

uint32_t CheckSumOfABufferful(const void* buffer, int32_t size) { return My4Checksum(buffer, size); }

UnicodeString YesorNo(bool b) { return ZVMessage(b ? "_ZVYes" : "_ZVNo"); }

}  // namespace zv

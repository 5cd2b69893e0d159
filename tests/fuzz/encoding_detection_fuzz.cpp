// Encoding detection over any bytes, taken as a whole file and as its first part, the UTF-8
// checks against each other, and the string list that repairs UTF-8 read as ANSI, fed the
// same bytes as text and as a file.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_support.h"
#include "platform/exception.h"
#include "runtime/text/encodings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zv::fuzz::ScratchFile file;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  zv::FileBufferType(data, static_cast<int64_t>(size), false);
  zv::FileBufferType(data, static_cast<int64_t>(size), true);
  zv::LooksLikeUtf16LE(data, size);
  zv::StringIsInUnicode(data, static_cast<int64_t>(size));
  zv::GuessEncoding(bytes, true);
  const zv::EncodingGuess guess = zv::GuessEncoding(bytes, false);
  zv::EncodingKindName(guess.kind);

  const zv::Utf8Scan scan = zv::ScanUtf8(bytes);
  if (scan.valid != zv::IsWellFormedUtf8(bytes)) std::abort();
  if (!scan.valid && scan.error_offset >= size) std::abort();
  bool all_ascii = false;
  zv::CheckedUTF(bytes, all_ascii);
  if (zv::UTF8LengthInChars(bytes) > size) std::abort();

  zv::UnicodeString units = zv::fuzz::Input::ToUtf16(bytes);
  zv::MyFormatValidNumberStr(units);
  zv::ExpandTabbedWideString(units.substr(0, 256), static_cast<int32_t>(size % 9));

  zv::TPossiblyDodgyTextStringlist repaired;
  repaired.SetTextStr(zv::fuzz::Input::ToUtf16(bytes));
  repaired.Text();
  try {
    zv::TPossiblyDodgyTextStringlist from_file;
    from_file.LoadFromFile(file.Write(bytes));
    from_file.Text();
  } catch (const zv::Exception&) {
  }
  zv::EncodingGuess file_guess;
  zv::GuessFileEncoding(file.Write(bytes), file_guess);
  zv::FileContentsType(file.Write(bytes), true);
  zv::TextFileInUnicode(file.Write(bytes));
  return 0;
}

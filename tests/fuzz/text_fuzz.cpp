// Markup, sentences and words over any UTF-16 text, with positions, marks and limits taken
// from the input: every routine that walks a corpus text a tool reads.

#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "platform/exception.h"
#include "runtime/collections/numeric_lists.h"
#include "runtime/search/search_word_syntax.h"
#include "runtime/text/markup.h"
#include "runtime/text/sentences.h"
#include "runtime/text/words.h"

namespace {

// The open and close marks each come from one byte, so they only cover codes 0 to 255. The longest
// limit is a byte minus 8, which ranges from -8 to 247, so negative limits are also passed.
void Markup(zv::fuzz::Input& in) {
  const char16_t open = static_cast<char16_t>(in.Byte());
  const char16_t close = static_cast<char16_t>(in.Byte());
  const int32_t longest = static_cast<int32_t>(in.Byte()) - 8;
  const zv::UnicodeString name = in.Utf16(8);
  const zv::UnicodeString text = in.RestUtf16();
  zv::WithoutMarkup(text, open, close, longest);
  // The closing tag given is the switched-off form of the fuzzed name, so name and closer always
  // pair up.
  zv::ExtractMarkupDataFromText(text, name, zv::TagSwitchedOff(name));
  bool found = false;
  zv::SimpleTagValue(name, text, found);
  zv::TrimmedSimpleTagValue(name, text, found);
  zv::TagSwitchedOn(text);
  zv::TagOnNumbered(text, longest);
  zv::ParaDivHeadingEndToCRLF(text);
  // Wraps the text in round brackets, then angle brackets, and unwraps the angle brackets. The
  // result is discarded: only the walk itself is exercised.
  zv::UNAngle_Bracketed(zv::Angle_Bracketed(zv::Bracketed(text)));
  try {
    std::unique_ptr<zv::platform::TStringList> pieces(zv::StringlistFromStringWithHexColourWords(text));
  } catch (const zv::Exception&) {
    // A colour mark that is not hexadecimal.
  }
}

void Sentences(zv::fuzz::Input& in) {
  const uint8_t mode = in.Byte();
  // The start is a byte minus 4, from -4 to 251, so positions before the text and past its end
  // both reach the sentence routines.
  const int32_t start = static_cast<int32_t>(in.Byte()) - 4;
  const zv::UnicodeString separator = in.Utf16(3);
  const zv::UnicodeString text = in.RestUtf16();
  zv::EndOfSentence(start, text);
  zv::FirstLetterOrDigitPosAfterSentenceEnd(text, start);
  zv::FirstCharAfterSentenceEndUpperCase(text, start);
  zv::FirstValidStartOfSentence(text, start);
  // One mode byte feeds several arguments. Bit 0 is the flag and the high nibble gives 0 to 15.
  // Further down, mode >> 2 minus 8 gives -8 to 55; for example, mode 0x41 gives 16 - 8 = 8.
  zv::SentencesExtractedFromParagraph((mode & 1) != 0, mode >> 4, text);
  zv::SentencesFromParagraph(text, (mode & 2) != 0 ? separator : zv::UnicodeString(), 0x0409,
                             static_cast<int32_t>(mode >> 2) - 8);
  // The result buffer holds one 16-bit slot per UTF-16 unit of the text, matching the length
  // passed. 1 + mode % 3 chooses 1, 2 or 3.
  std::u16string types(text.size(), u'\0');
  zv::GetStringTypeExNT2000(true, 0x0409, 1 + mode % 3, text.data(),
                            static_cast<int32_t>(text.size()),
                            reinterpret_cast<uint16_t*>(types.data()));
}

void Words(zv::fuzz::Input& in) {
  // Both positions are a byte minus 4, from -4 to 251. This makes the boundary and whole-word
  // checks see negative, in-range and out-of-range offsets.
  const int32_t a = static_cast<int32_t>(in.Byte()) - 4;
  const int32_t b = static_cast<int32_t>(in.Byte()) - 4;
  zv::TMySearchFlags flags;
  flags.bits = in.Byte();
  const zv::UnicodeString word = in.Utf16(6);
  const zv::UnicodeString other = in.Utf16(6);
  zv::UnicodeString text = in.RestUtf16();
  zv::BasicWordCount(text);
  zv::ContainsAlphanumCharacter(text);
  zv::BoundedAtLeft(text, a);
  zv::BoundedAtRight(text, 0, b);
  zv::BoundedWholeWord(text, a, b);
  zv::IsBoundedOnLeft(text, a);
  zv::IsBoundedOnRight(text, b);
  zv::IsWholeWord(text, a, b);
  zv::WholeWordPositionOfXinUpcaseText(a, word, text);
  zv::PositionsWordFoundIn(word, text, flags);
  zv::PosWordFoundIn(word, text, flags);
  zv::FirstLetterIsCapitalised(text);
  zv::NextWordCapitalised(text, a);
  zv::FirstCharIsLowerCase(text);
  zv::LastCharIsNotPunctuation(text);
  zv::FirstCharPosAboveSpace(text);
  zv::NextOrLastNonSpaceCharPos(a, text, (b & 1) != 0);
  zv::NextOrLastNonSpaceChar(a, text, (b & 1) != 0);
  zv::NextValidCharIsPunctuation(a, text);
  zv::StrippedSpacesBeforePunctuation(text);
  // Cut to 512 units, so the spaced-out copy stays bounded however long the input is.
  zv::InterspersedWithSpaces(text.substr(0, 512));
  zv::TitleCase(text, (b & 2) != 0);
  zv::CaseInsensitivePos(word, text);
  zv::CaseInsensitiveUpperedPos(word, text);
  zv::PosExNearer(text, word, other, a);
  zv::StrPosNearerW(text.c_str(), word.c_str(), other.c_str());
  // Each char16_t is narrowed to char by plain conversion, so these strings hold truncated code
  // units for the ANSI variant.
  const std::string narrow(text.begin(), text.end());
  const std::string narrow_word(word.begin(), word.end());
  const std::string narrow_other(other.begin(), other.end());
  zv::StrPosNearerA(narrow.c_str(), narrow_word.c_str(), narrow_other.c_str());
  // The casing routines write through data() in place, so they get a mutable copy. The upper-cased
  // buffer is then capitalised as it stands.
  zv::UnicodeString buffer = text;
  zv::WinUpperCased(0x0409, buffer.data(), true);
  zv::Capitalise(0x041F, buffer.data(), true);
  std::string bytes = narrow;
  zv::WinLowerCased(0x0419, bytes.data(), false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::fuzz::Input in(data, size);
  // The first byte mod 3 picks the routine. Every later byte is consumed by that routine alone.
  switch (in.Byte() % 3) {
    case 0: Markup(in); break;
    case 1: Sentences(in); break;
    default: Words(in); break;
  }
  return 0;
}

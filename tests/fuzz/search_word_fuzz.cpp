// The search-word parser over any typed line (with any markup pairs and wildcard symbols),
// the fixed-width search words of older records, and the other texts a user types into
// settings: character codes, text-selection conditions and markup pairs.

#include <cstdint>
#include <memory>

#include "fuzz_support.h"
#include "runtime/definitions/file_records.h"
#include "runtime/definitions/text_settings_records.h"
#include "runtime/search/search_word_syntax.h"
#include "runtime/text/character_codes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::fuzz::Input in(data, size);
  zv::TIgnore_tag_type tags{};
  const uint8_t pairs = in.Byte() % 7;
  for (uint8_t i = 0; i < pairs; ++i) {
    tags[zv::tag_on][i] = static_cast<char16_t>(in.Byte());
    tags[zv::tag_off][i] = static_cast<char16_t>(in.Byte());
  }
  const bool split = in.Flag();
  zv::UnicodeString line = in.RestUtf16();

  zv::UnicodeString flagged = line;
  const zv::TMySearchFlags flags = zv::FlagsFromSW(flagged);
  zv::SWStringPlusFlags(flagged, flags);
  zv::TagWildcardConverted(line);
  zv::Search_word_type32ToString(zv::StringToSearch_word_type32(line).data());
  zv::ZVFormattedWorkStringToReadableString(zv::ZVFormattedReadableStringToWorkString(line), 32);
  zv::TSelectTextFile_RecWToString(zv::StringToTSelectTextFile_RecW(line));
  zv::TIgnore_tag_type typed_tags{};
  zv::StringToIgnoreTag_Type(line, typed_tags);
  zv::IgnoreTag_TypeToString(typed_tags);

  std::unique_ptr<zv::platform::TStringList> words(zv::SplitSWList(line, split));
  for (int i = 0; words != nullptr && i < words->Count() && i < 16; ++i) {
    zv::UnicodeString word = (*words)[i];
    zv::UnicodeString plain = word;
    zv::TSearch_word_format_rec rec;
    zv::Parsed_SearchWord(tags, word, rec);
    zv::TSearch_word_format_rec light;
    zv::UnParsed_SearchWord(plain, light);
  }
  return 0;
}

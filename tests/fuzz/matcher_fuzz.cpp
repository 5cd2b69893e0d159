// The search engine and its matcher with a fuzzed search word and a fuzzed text: the word
// in the internal form (any wildcard marks, any bounds) or typed and parsed, the text as
// UTF-16 or as 8-bit units, with and without skipping punctuation.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/callback.h"
#include "runtime/search/search_engine.h"
#include "runtime/search/search_word_syntax.h"
#include "runtime/text/case_and_conversions.h"

namespace {

struct Hits {
  int32_t n = 0;
  bool OnFound(zv::TSearchAndDoEngine*, const zv::TSearchFound_Rec&) { return ++n < 10000; }
};

zv::TSearch_word_format_rec Raw(const zv::UnicodeString& internal, uint8_t bounds) {
  zv::TSearch_word_format_rec rec;
  rec.typed_in_text = internal;
  rec.search_text = internal;
  if ((bounds & 1) != 0) rec.flags.Include(zv::myLeftBounded);
  if ((bounds & 2) != 0) rec.flags.Include(zv::myRightBounded);
  if ((bounds & 4) != 0) rec.flags.Include(zv::myCaseIsSensitive);
  rec.copies[0] = internal;
  rec.copies[1] = zv::Uppercase(internal);
  rec.copies[2] = zv::Lowercase(internal);
  rec.copies[3] = rec.copies[2];
  if (!internal.empty()) rec.copies[3][0] = rec.copies[1][0];
  return rec;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::fuzz::Input in(data, size);
  const uint8_t mode = in.Byte();
  zv::UnicodeString pattern = in.Utf16(24);
  zv::TSearch_word_format_rec word;
  if ((mode & 1) != 0) {
    word = Raw(pattern, mode >> 1);
  } else {
    zv::Parsed_SearchWord(zv::Global_Blank_ignoreTags, pattern, word);
  }
  const bool wide = (mode & 0x10) != 0;
  const bool skip_punctuation = (mode & 0x20) != 0;

  Hits hits;
  if (wide) {
    zv::UnicodeString text = in.RestUtf16();
    // The engine reads a buffer up to its first zero character.
    for (char16_t& c : text) {
      if (c == 0) c = u' ';
    }
    zv::TSearchAndDoEngine engine(true, true, 0x0409);
    engine.SetSkipPunctuation(skip_punctuation);
    engine.PrepareFirst(text.c_str(), static_cast<int32_t>(text.size() * 2), 0,
                        zv::BindMember<&Hits::OnFound>(&hits), {});
    engine.SearchAndDo(&word);
  } else {
    std::string text(in.Rest());
    for (char& c : text) {
      if (c == 0) c = ' ';
    }
    zv::TSearchAndDoEngine engine(false, true, 0x0409);
    engine.SetSkipPunctuation(skip_punctuation);
    engine.PrepareFirst(text.c_str(), static_cast<int32_t>(text.size()), 0,
                        zv::BindMember<&Hits::OnFound>(&hits), {});
    engine.SearchAndDo(&word);
  }
  return 0;
}

#include "runtime/text/corpus_words.h"

#include "platform/char_types.h"

namespace zv {

namespace {

struct WordChars {
  const uint16_t* type1 = platform::CharType1Table();
  bool Word(char16_t c) const {
    return (type1[c] & (platform::C1_ALPHA | platform::C1_DIGIT)) != 0 || (c >= 0xD800 && c <= 0xDFFF);
  }
  static bool Joiner(char16_t c) { return c == u'\'' || c == u'-' || c == 0x2019; }
};

}  // namespace

void ForEachWordOfBlock(const CorpusBlock& block, Callback<void(std::u16string_view)> on_word) {
  const WordChars w;
  const char16_t* t = block.text;
  const int32_t n = block.size;
  int32_t i = block.own_from;
  // A word that began before the own text belongs to the block before: step past it.
  if (i > 0 && w.Word(t[i]) &&
      (w.Word(t[i - 1]) || (i >= 2 && WordChars::Joiner(t[i - 1]) && w.Word(t[i - 2])))) {
    while (i < n && (w.Word(t[i]) || (WordChars::Joiner(t[i]) && i + 1 < n && w.Word(t[i + 1])))) ++i;
  }
  while (i < block.own_to) {
    if (!w.Word(t[i])) {
      ++i;
      continue;
    }
    int32_t end = i + 1;
    while (end < n && (w.Word(t[end]) || (WordChars::Joiner(t[end]) && end + 1 < n && w.Word(t[end + 1]))))
      ++end;
    on_word(std::u16string_view(t + i, static_cast<size_t>(end - i)));
    i = end;
  }
}

}  // namespace zv

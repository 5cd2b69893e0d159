#include "runtime/text/corpus_words.h"

#include "runtime/text/word_units.h"

namespace zv {

namespace {

bool Joiner(char16_t c) { return c == u'\'' || c == u'-' || c == 0x2019; }

}  // namespace

void ForEachWordOfBlock(const CorpusBlock& block, Callback<void(std::u16string_view)> on_word) {
  if (block.text == nullptr || block.size <= 0) return;
  const std::u16string_view t(block.text, static_cast<size_t>(block.size));
  const auto own_from = static_cast<size_t>(block.own_from);
  const auto own_to = static_cast<size_t>(block.own_to);
  // A word that began before the own text belongs to the block before: start where nothing
  // that could hold a word goes on, and report only the words that start in the own text.
  size_t from = own_from;
  while (from > 0 && (Joiner(t[from - 1]) || IsWordUnitAt(t, from - 1))) --from;
  size_t start = 0, end = 0;
  bool found = NextWordSpan(t, from, start, end);
  while (found && start < own_to) {
    // An apostrophe or hyphen between two words joins them ("don't", "well-known").
    size_t next_start = 0, next_end = 0;
    while (end + 1 < t.size() && Joiner(t[end]) && NextWordSpan(t, end + 1, next_start, next_end) &&
           next_start == end + 1)
      end = next_end;
    if (start >= own_from) on_word(t.substr(start, end - start));
    found = NextWordSpan(t, end, start, end);
  }
}

}  // namespace zv

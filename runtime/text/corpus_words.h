#pragma once
// The words of a text read in blocks by a corpus reader: the words of the one word rule
// (runtime/text/word_units.h: letters and digits with the marks, joiners and surrogate
// halves that continue them; the dictionary's words in Chinese, Japanese, Thai, Lao, Khmer
// and Burmese), with an apostrophe, a hyphen or U+2019 joining two words where it stands
// between them ("don't", "well-known"). Each word is reported once, by the block whose own
// text it starts in; a word longer than the blocks' context is cut there, and a run of
// dictionary letters longer than the context may be segmented differently near its cut.

#include <string_view>
#include <type_traits>

#include "platform/callback.h"
#include "platform/export.h"
#include "runtime/text/corpus_reader.h"

namespace zv {

// Calls on_word (a view into the block, valid during the call) for every word that starts in
// the block's own text, in order.
ZV_EXPORT void ForEachWordOfBlock(const CorpusBlock& block,
                                  Callback<void(std::u16string_view word)> on_word);

// The same with any callable, for callers in this library's clients.
template <typename F>
void ForEachWordOfBlock(const CorpusBlock& block, F&& on_word) {
  using Fn = std::remove_reference_t<F>;
  ForEachWordOfBlock(block, Callback<void(std::u16string_view)>{
                                [](void* ctx, std::u16string_view w) { (*static_cast<Fn*>(ctx))(w); },
                                const_cast<void*>(static_cast<const void*>(&on_word))});
}

}  // namespace zv

#pragma once
// The words of a text read in blocks by a corpus reader: runs of letters and digits (a
// surrogate counts as a letter), with an apostrophe, a hyphen or U+2019 kept where it stands
// between two of them ("don't", "well-known"). Each word is reported once, by the block whose
// own text it starts in; a word longer than the blocks' context is cut there.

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

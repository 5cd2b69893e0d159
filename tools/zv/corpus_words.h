#pragma once
// The words of the texts named on the command line, in order, for the commands that count
// words (collocates, key words): one word rule (the word counter's), one way of reporting a
// text that cannot be read.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text/word_counter.h"

namespace zv::tool {

// Counts every word of each text in `paths` in `counter` and calls on_word with its entry
// (texts in order, words in order), then on_text_end after each text. A text that cannot be
// read is reported on stderr as "zv COMMAND: PATH: REASON" and skipped; the answer
// is false when that happened.
bool CountCorpusWords(const std::vector<std::string>& paths,
                      WordCounter& counter, const std::function<void(size_t entry)>& on_word,
                      const std::function<void()>& on_text_end);

}  // namespace zv::tool

/*
 * Feeds the words of each readable text, in order, into one shared WordCounter, calling on_word
 * with each word's entry and on_text_end after each text.
 */
#include "tools/zv/corpus_words.h"

#include "platform/utf16.h"
#include "runtime/text/encodings.h"
#include "tools/zv/report.h"

namespace zv::tool {

bool CountCorpusWords(const std::vector<std::string>& paths,
                      WordCounter& counter, const std::function<void(size_t entry)>& on_word,
                      const std::function<void()>& on_text_end) {
  bool all_read = true;
  UnicodeString text;
  for (const std::string& path : paths) {
    if (const std::string reason = InputProblem(path); !reason.empty()) {
      ReportError(path, reason);
      all_read = false;
      continue;
    }
    // One buffer is reused for every file and refilled here.
    TextFileContents(Utf8ToUtf16(path), text);
    ForEachWord(text, [&](std::u16string_view word) { on_word(counter.Add(word)); });
    on_text_end();
  }
  return all_read;
}

}  // namespace zv::tool

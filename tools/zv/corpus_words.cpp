#include "tools/zv/corpus_words.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/utf16.h"
#include "runtime/text/encodings.h"

namespace zv::tool {

namespace {

// Empty when path names a readable regular file, else the reason.
std::string Unreadable(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return std::strerror(errno);
  std::fclose(f);
  return {};
}

}  // namespace

bool CountCorpusWords(const char* command, const std::vector<std::string>& paths,
                      WordCounter& counter, const std::function<void(size_t entry)>& on_word,
                      const std::function<void()>& on_text_end) {
  bool all_read = true;
  UnicodeString text;
  for (const std::string& path : paths) {
    if (const std::string reason = Unreadable(path); !reason.empty()) {
      std::fflush(stdout);
      std::fprintf(stderr, "zv %s: cannot read %s: %s\n", command, path.c_str(), reason.c_str());
      all_read = false;
      continue;
    }
    TextFileContents(Utf8ToUtf16(path), text);
    ForEachWord(text, [&](std::u16string_view word) { on_word(counter.Add(word)); });
    on_text_end();
  }
  return all_read;
}

}  // namespace zv::tool

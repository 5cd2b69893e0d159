// zv stats: the platform layer at work on corpus texts. For each text, read in blocks through
// the runtime's corpus reader: how it was decoded (its byte-order mark, else UTF-8 by its
// bytes, else the ANSI code page), its lines and characters, and its most frequent words,
// upper-cased, ties in the order of the user's locale; then the same figures for all texts.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/case_mapping.h"
#include "platform/collation.h"
#include "platform/locale.h"
#include "platform/normalization.h"
#include "platform/utf16.h"
#include "runtime/text/corpus_reader.h"
#include "runtime/text/corpus_words.h"
#include "tools/zv/command.h"
#include "tools/zv/language_option.h"
#include "tools/zv/option_limits.h"
#include "tools/zv/progress.h"
#include "tools/zv/report.h"
#include "tools/zv/inputs.h"

namespace zv::tool {
namespace {

namespace zp = zv::platform;

// One word with its number of occurrences, the unit that Top ranks.
struct WordCount {
  std::u16string word;
  int64_t count;
};

using Counts = std::unordered_map<std::u16string, int64_t>;

// The figures for one text. The same struct holds the corpus total, whose encoding stays empty and
// is never printed.
struct TextStats {
  std::string encoding;
  int64_t lines = 0;
  int64_t characters = 0;
  int64_t words = 0;
  std::vector<WordCount> top;
};

// The top_n most frequent words, ties in the language's order.
std::vector<WordCount> Top(const Counts& counts, size_t top_n, uint32_t lcid) {
  std::vector<WordCount> all;
  all.reserve(counts.size());
  for (auto& [w, n] : counts) all.push_back({w, n});
  // Only the first k entries are sorted. A top_n of 0 gives an empty list.
  const size_t k = std::min(top_n, all.size());
  std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(k), all.end(),
                    [lcid](const WordCount& a, const WordCount& b) {
                      // Higher counts come first, and locale order decides ties. When the locale
                      // finds two words equal, ordinal order decides, so the result never depends
                      // on the unordered map's iteration order. For example, {C:5, A:3, B:3} with
                      // top_n 2 gives C then A, provided the locale puts A before B.
                      if (a.count != b.count) return a.count > b.count;
                      const int c = zp::CompareLocale(a.word, b.word, lcid, true);
                      return c != 0 ? c < 0 : zp::CompareOrdinal(a.word, b.word) < 0;
                    });
  all.resize(k);
  return all;
}

// One text's figures; its words are also added to `corpus`.
// Raised for a binary file, which is skipped with a note.
struct Binary {};

// Only the first block is checked for binary content. Binary is thrown before anything is counted,
// so `corpus` is left untouched. Progress is given the bytes read since the previous block, so
// each byte is added once.
TextStats Measure(zv::CorpusReader& reader, size_t top_n, uint32_t lcid, Counts& corpus, Progress& progress) {
  TextStats st;
  st.encoding = zv::CorpusEncodingName(reader.Encoding());
  Counts counts;
  std::u16string key;
  char16_t last = 0;
  zv::CorpusBlock block;
  int64_t bytes_counted = 0;
  bool first = true;
  while (reader.Next(block)) {
    if (first && IsBinary(reader.Encoding(), block)) throw Binary{};
    first = false;
    progress.AddBytes(reader.BytesRead() - bytes_counted);
    bytes_counted = reader.BytesRead();
    progress.Tick();
    const char16_t* t = block.text;
    // Lines end at CR LF, LF or CR; a last line without a break still counts.
    for (int32_t i = block.own_from; i < block.own_to; ++i) {
      const char16_t c = t[i];
      if (c == u'\n') {
        // An LF counts as a line end only when the unit just before it in the block text is not
        // CR, so CR LF counts once. At index 0 there is no unit to look back at, so the LF counts.
        if (i == 0 || t[i - 1] != u'\r') ++st.lines;
      } else if (c == u'\r') {
        ++st.lines;
      } else if (!(c >= 0xDC00 && c <= 0xDFFF)) {
        // Low surrogates are skipped, so a surrogate pair counts as one character. Line-break
        // units are never counted as characters.
        ++st.characters;
      }
    }
    // This keeps the last own unit across blocks, so that a last line without a break can be
    // counted after the loop.
    if (block.own_to > block.own_from) last = t[block.own_to - 1];
    zv::ForEachWordOfBlock(block, [&](std::u16string_view word) {
      // Canonically equal spellings (composed or not) are one word.
      if (std::all_of(word.begin(), word.end(), [](char16_t c) { return c < 0x0300; })) key.assign(word);
      else key = zp::FoldPrecomposed(word);
      // Upper-casing uses the chosen LCID, so "the" and "The" become one key, "THE".
      zp::UpperCaseInPlace(key.data(), key.size(), lcid);
      ++counts[key];
      ++st.words;
    });
  }
  // An empty text leaves `last` at 0 and so counts no lines.
  if (last != 0 && last != u'\n' && last != u'\r') ++st.lines;
  // Counts are merged into the corpus only after the whole text is read. A text that throws
  // partway through adds nothing to the totals.
  for (const auto& [w, n] : counts) corpus[w] += n;
  st.top = Top(counts, top_n, lcid);
  return st;
}

struct Options {
  InputOptions inputs;
  size_t top = 10;
  bool json = false;
  bool tsv = false;
  bool quiet = false;
  LanguageChoice language;
};

nlohmann::json TopJson(const std::vector<WordCount>& top) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& w : top) out.push_back(nlohmann::json{{"word", zv::Utf16ToUtf8(w.word)}, {"count", w.count}});
  return out;
}

void PrintFigures(const std::string& title, const TextStats& st, bool with_encoding) {
  std::printf("%s\n", title.c_str());
  if (with_encoding) std::printf("  encoding:   %s\n", st.encoding.c_str());
  std::printf("  lines:      %lld\n  characters: %lld\n  words:      %lld\n", static_cast<long long>(st.lines),
              static_cast<long long>(st.characters), static_cast<long long>(st.words));
  if (!st.top.empty()) std::printf("  most frequent:\n");
  for (const auto& w : st.top)
    std::printf("    %8lld  %s\n", static_cast<long long>(w.count), zv::Utf16ToUtf8(w.word).c_str());
}

// The TSV header is written before any text is read. A text that is binary or fails to open or
// read is skipped after FileDone, so it does not count in `measured` or the totals.
int Run(const Options& o) {
  const uint32_t lcid = ChosenLcid(o.language);
  nlohmann::json out = nlohmann::json::array();
  bool failed = false;  // reported through ReportError, which sets the final status
  const std::vector<Input> texts = ExpandInputs("stats", o.inputs, failed);
  Progress progress(o.quiet);
  progress.SetTotalFiles(static_cast<int64_t>(texts.size()));
  if (o.tsv) std::printf("file\tencoding\tlines\tcharacters\twords\n");
  Counts corpus;
  TextStats total;
  int64_t measured = 0;
  for (const Input& text : texts) {
    const std::string& file = text.name;
    TextStats st;
    try {
      zv::CorpusReaderOptions options;
      options.details = false;
      if (!text.InArchive()) CheckInput(file);
      zv::CorpusReader reader(SourceOf(text), options);
      st = Measure(reader, o.top, lcid, corpus, progress);
      progress.FileDone();
    } catch (const Binary&) {
      progress.FileDone();
      ReportNote(file, kBinaryNote);
      continue;
    } catch (const std::exception& e) {
      progress.FileDone();
      ReportError(file, ReasonOf(e));
      continue;
    }
    ++measured;
    total.lines += st.lines;
    total.characters += st.characters;
    total.words += st.words;
    // The progress line is cleared before each text's figures are written.
    progress.Clear();
    const std::string name = DisplayName(file);
    if (o.json) {
      out.push_back(nlohmann::json{{"file", name}, {"encoding", st.encoding}, {"lines", st.lines},
                                   {"characters", st.characters}, {"words", st.words}, {"top", TopJson(st.top)}});
    } else if (o.tsv) {
      std::printf("%s\t%s\t%lld\t%lld\t%lld\n", name.c_str(), st.encoding.c_str(), static_cast<long long>(st.lines),
                  static_cast<long long>(st.characters), static_cast<long long>(st.words));
    } else {
      PrintFigures(name, st, true);
    }
  }
  progress.Clear();
  // Corpus-wide top words use the same count-then-locale order as each text.
  total.top = Top(corpus, o.top, lcid);
  if (o.json) {
    const nlohmann::json figures{{"files", measured}, {"lines", total.lines}, {"characters", total.characters},
                                 {"words", total.words}, {"top", TopJson(total.top)}};
    std::printf("%s\n", nlohmann::json{{"files", out}, {"total", figures}}.dump(2).c_str());
  } else if (!o.tsv && texts.size() > 1) {
    PrintFigures("total (" + std::to_string(measured) + (measured == 1 ? " text)" : " texts)"), total, false);
  }
  return kExitDone;
}

const ZvCommand kStats{CommandSpec{
    "stats",
    "encoding, lines, characters and most frequent words of each text",
    [](CLI::App& sub) -> std::function<int()> {
      // Shared so that the closure run after parsing still holds the options CLI11 filled.
      auto o = std::make_shared<Options>();
      AddInputOptions(sub, o->inputs, "texts to measure");
      sub.add_option("--top", o->top,
                     "how many of the most frequent words to show (0-" + std::to_string(kMaxTop) + ", default 10)")
          ->check(CLI::Range(size_t{0}, kMaxTop));
      auto* json = sub.add_flag("--json", o->json, "write {files: [{file, encoding, lines, characters, words, top}], total}");
      // The JSON flag's handle is kept so that --tsv can exclude it, which makes the two output
      // forms mutually exclusive.
      sub.add_flag("--tsv", o->tsv, "write one row per text, tab-separated, under a header row")->excludes(json);
      AddLanguageOptions(sub, o->language, "upper-casing and order");
      sub.add_flag("-q,--quiet", o->quiet, "no progress line on stderr");
      return [o] { return Run(*o); };
    }}};

}  // namespace
}  // namespace zv::tool

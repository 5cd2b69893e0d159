// zv stats: the platform layer at work on corpus texts. For each text, read in blocks through
// the runtime's corpus reader: how it was decoded (its byte-order mark, else UTF-8 by its
// bytes, else the ANSI code page), its lines and characters, and its most frequent words,
// upper-cased, ties in the order of the user's locale.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/case_mapping.h"
#include "platform/code_pages.h"
#include "platform/collation.h"
#include "platform/locale.h"
#include "platform/normalization.h"
#include "platform/utf16.h"
#include "runtime/text/corpus_reader.h"
#include "runtime/text/corpus_words.h"
#include "tools/zv/command.h"
#include "tools/zv/inputs.h"
#include "tools/zv/language_option.h"

namespace zv::tool {
namespace {

namespace zp = zv::platform;

struct WordCount {
  std::u16string word;
  int64_t count;
};

struct TextStats {
  std::string encoding;
  int64_t lines = 0;
  int64_t characters = 0;
  int64_t words = 0;
  std::vector<WordCount> top;
};

std::string EncodingName(zv::CorpusEncoding e) {
  switch (e) {
    case zv::CorpusEncoding::kUtf8Signature: return "UTF-8 (byte-order mark)";
    case zv::CorpusEncoding::kUtf8: return "no byte-order mark: UTF-8 by its bytes";
    case zv::CorpusEncoding::kUtf16LE: return "UTF-16LE (byte-order mark)";
    case zv::CorpusEncoding::kUtf16BE: return "UTF-16BE (byte-order mark)";
    case zv::CorpusEncoding::kDocx: return "DOCX";
    case zv::CorpusEncoding::kAnsi: break;
  }
  return "no byte-order mark: ANSI code page " + std::to_string(zp::SystemAnsiCodePage());
}

TextStats Measure(zv::CorpusReader& reader, size_t top_n, uint32_t lcid) {
  TextStats st;
  st.encoding = EncodingName(reader.Encoding());
  std::unordered_map<std::u16string, int64_t> counts;
  std::u16string key;
  char16_t last = 0;
  zv::CorpusBlock block;
  while (reader.Next(block)) {
    const char16_t* t = block.text;
    // Lines end at CR LF, LF or CR; a last line without a break still counts.
    for (int32_t i = block.own_from; i < block.own_to; ++i) {
      const char16_t c = t[i];
      if (c == u'\n') {
        if (i == 0 || t[i - 1] != u'\r') ++st.lines;
      } else if (c == u'\r') {
        ++st.lines;
      } else if (!(c >= 0xDC00 && c <= 0xDFFF)) {
        ++st.characters;
      }
    }
    if (block.own_to > block.own_from) last = t[block.own_to - 1];
    zv::ForEachWordOfBlock(block, [&](std::u16string_view word) {
      // Canonically equal spellings (composed or not) are one word.
      if (std::all_of(word.begin(), word.end(), [](char16_t c) { return c < 0x0300; })) key.assign(word);
      else key = zp::FoldPrecomposed(word);
      zp::UpperCaseInPlace(key.data(), key.size(), lcid);
      ++counts[key];
      ++st.words;
    });
  }
  if (last != 0 && last != u'\n' && last != u'\r') ++st.lines;

  std::vector<WordCount> all;
  all.reserve(counts.size());
  for (auto& [w, n] : counts) all.push_back({w, n});
  const size_t k = std::min(top_n, all.size());
  std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(k), all.end(),
                    [lcid](const WordCount& a, const WordCount& b) {
                      if (a.count != b.count) return a.count > b.count;
                      const int c = zp::CompareLocale(a.word, b.word, lcid, true);
                      return c != 0 ? c < 0 : zp::CompareOrdinal(a.word, b.word) < 0;
                    });
  all.resize(k);
  st.top = std::move(all);
  return st;
}

int Run(const InputOptions& inputs, size_t top_n, bool json, const LanguageChoice& language) {
  const uint32_t lcid = ChosenLcid(language, "stats");
  if (lcid == 0) return 2;
  bool failed = false;
  const std::vector<Input> texts = ExpandInputs("stats", inputs, failed);
  int status = failed ? 1 : 0;
  nlohmann::json out = nlohmann::json::array();
  for (const Input& text : texts) {
    const std::string& file = text.name;
    TextStats st;
    try {
      zv::CorpusReaderOptions options;
      options.details = false;
      zv::CorpusReader reader(SourceOf(text), options);
      st = Measure(reader, top_n, lcid);
    } catch (const std::exception& e) {
      std::string why = e.what();
      if (why.rfind("cannot read: ", 0) == 0) why.erase(0, 13);
      ReportInputError("stats", file, why);
      status = 1;
      continue;
    }
    if (json) {
      nlohmann::json top = nlohmann::json::array();
      for (const auto& w : st.top) top.push_back(nlohmann::json{{"word", zv::Utf16ToUtf8(w.word)}, {"count", w.count}});
      out.push_back(nlohmann::json{{"file", file}, {"encoding", st.encoding}, {"lines", st.lines},
                     {"characters", st.characters}, {"words", st.words}, {"top", top}});
      continue;
    }
    std::printf("%s\n  encoding:   %s\n  lines:      %lld\n  characters: %lld\n  words:      %lld\n",
                file.c_str(), st.encoding.c_str(), static_cast<long long>(st.lines),
                static_cast<long long>(st.characters), static_cast<long long>(st.words));
    if (!st.top.empty()) std::printf("  most frequent:\n");
    for (const auto& w : st.top)
      std::printf("    %8lld  %s\n", static_cast<long long>(w.count), zv::Utf16ToUtf8(w.word).c_str());
  }
  if (json) std::printf("%s\n", out.dump(2).c_str());
  return status;
}

const ZvCommand kStats{CommandSpec{
    "stats",
    "encoding, lines, characters and most frequent words of each text",
    [](CLI::App& sub) -> std::function<int()> {
      auto inputs = std::make_shared<InputOptions>();
      auto top = std::make_shared<size_t>(10);
      auto json = std::make_shared<bool>(false);
      auto language = std::make_shared<LanguageChoice>();
      AddInputOptions(sub, *inputs, "texts to measure");
      sub.add_option("--top", *top, "how many frequent words to show (default 10)");
      sub.add_flag("--json", *json, "write the figures as JSON");
      AddLanguageOptions(sub, *language, "upper-casing and order");
      return [=] { return Run(*inputs, *top, *json, *language); };
    }}};

}  // namespace
}  // namespace zv::tool

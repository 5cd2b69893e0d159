// zv sentences: a text read in the encoding the runtime library detects (from its first
// megabytes), through the corpus reader, each paragraph (line) cut into sentences by the
// library's splitter, printed one numbered sentence a line.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/locale.h"
#include "platform/utf16.h"
#include "runtime/text/case_and_conversions.h"
#include "runtime/text/corpus_reader.h"
#include "runtime/text/encodings.h"
#include "runtime/text/sentences.h"
#include "tools/zv/command.h"
#include "tools/zv/language_option.h"

namespace zv::tool {
namespace {

// The reader settings for the encoding the classification settles on; false for a binary kind.
bool ReaderFor(const EncodingGuess& g, uint32_t lcid, CorpusReaderOptions& options) {
  options.details = false;
  options.force_encoding = true;
  switch (g.kind) {
    case EncodingKind::kEmpty:
    case EncodingKind::kUtf8:
      options.forced = CorpusEncoding::kUtf8;
      return true;
    case EncodingKind::kUtf16LE:
      options.forced = CorpusEncoding::kUtf16LE;
      return true;
    case EncodingKind::kUtf16BE:
      options.forced = CorpusEncoding::kUtf16BE;
      return true;
    case EncodingKind::kAscii:
    case EncodingKind::kAnsi:
      options.forced = CorpusEncoding::kAnsi;
      options.ansi_code_page = static_cast<uint32_t>(LCIDToCodePage(lcid));
      return true;
    default:
      return false;
  }
}

int Run(const std::string& file, const LanguageChoice& language, const std::string& separator,
        int32_t longest_tag, bool json) {
  const uint32_t lcid = ChosenLcid(language, "sentences");
  if (lcid == 0) return 2;
  EncodingGuess guess;
  if (!GuessFileEncoding(Utf8ToUtf16(file), guess)) {
    std::fprintf(stderr, "zv sentences: cannot read %s: missing, not a regular file or unreadable\n",
                 file.c_str());
    return 1;
  }
  const std::string kind = EncodingKindName(guess.kind);
  CorpusReaderOptions options;
  if (!ReaderFor(guess, lcid, options)) {
    std::fprintf(stderr, "zv sentences: %s is a %s, not a text\n", file.c_str(), kind.c_str());
    return 1;
  }
  const UnicodeString sep = Utf8ToUtf16(separator);
  nlohmann::json out = nlohmann::json::array();
  int64_t number = 0;
  // Line breaks (CR LF, LF or CR) end paragraphs; each paragraph is split on its own so that
  // a heading without a full stop does not run into the next paragraph.
  UnicodeString paragraph;
  const auto split = [&] {
    const auto list = SentencesFromParagraph(paragraph, sep, lcid, longest_tag);
    for (int k = 0; k < list->Count(); ++k) {
      ++number;
      const std::string s = Utf16ToUtf8((*list)[k]);
      if (json) out.push_back(s);
      else std::printf("%lld\t%s\n", static_cast<long long>(number), s.c_str());
    }
    paragraph.clear();
  };
  try {
    CorpusReader reader(CorpusSource{Utf8ToUtf16(file), u""}, options);
    CorpusBlock block;
    bool after_cr = false;
    while (reader.Next(block)) {
      for (int32_t i = block.own_from; i < block.own_to; ++i) {
        const char16_t c = block.text[i];
        if (c == u'\r' || (c == u'\n' && !after_cr)) split();
        else if (c != u'\n') paragraph += c;
        after_cr = c == u'\r';
      }
    }
    if (!paragraph.empty()) split();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zv sentences: %s: %s\n", file.c_str(), e.what());
    return 1;
  }
  if (json)
    std::printf("%s\n", nlohmann::json{{"file", file}, {"encoding", kind}, {"sentences", out}}
                            .dump(2)
                            .c_str());
  return 0;
}

const ZvCommand kSentences{CommandSpec{
    "sentences",
    "the sentences of a text, numbered, one a line",
    [](CLI::App& sub) -> std::function<int()> {
      auto file = std::make_shared<std::string>();
      auto language = std::make_shared<LanguageChoice>();
      auto separator = std::make_shared<std::string>();
      auto longest_tag = std::make_shared<int32_t>(100);
      auto json = std::make_shared<bool>(false);
      sub.add_option("file", *file, "text to split")->required();
      AddLanguageOptions(sub, *language, "the text (an 8-bit text is read in its code page)");
      sub.add_option("--separator", *separator,
                     "cut at this text instead of finding sentence ends");
      sub.add_option("--longest-tag", *longest_tag,
                     "longest markup tag whose letters do not count (default 100)");
      sub.add_flag("--json", *json, "write the sentences as JSON");
      return [=] { return Run(*file, *language, *separator, *longest_tag, *json); };
    }}};

}  // namespace
}  // namespace zv::tool

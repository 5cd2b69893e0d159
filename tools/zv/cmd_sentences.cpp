// zv sentences: a text read in the encoding the runtime library detects (from its first
// megabytes), through the corpus reader, each paragraph (line) cut into sentences by the
// library's splitter, printed one numbered sentence a line.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/archive.h"
#include "platform/locale.h"
#include "platform/utf16.h"
#include "runtime/text/case_and_conversions.h"
#include "runtime/text/corpus_reader.h"
#include "runtime/text/encodings.h"
#include "runtime/text/sentences.h"
#include "tools/zv/command.h"
#include "tools/zv/inputs.h"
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

// How the text's first megabytes look; false (and reported) when it cannot be read.
bool Guess(const Input& input, EncodingGuess& guess) {
  constexpr size_t kSample = size_t{4} << 20;
  if (!input.InArchive()) {
    if (GuessFileEncoding(input.path, guess, kSample)) return true;
    ReportInputError("sentences", input.name, "missing, not a regular file or unreadable");
    return false;
  }
  try {
    const platform::ZipArchive archive(input.path);
    const std::string head = archive.ExtractHead(input.entry_number - 1, kSample);
    guess = GuessEncoding(head, static_cast<int64_t>(head.size()) >= input.size);
    return true;
  } catch (const std::exception& e) {
    ReportInputError("sentences", input.name, e.what());
    return false;
  }
}

int RunOne(const Input& input, uint32_t lcid, const std::string& separator, int32_t longest_tag,
           bool json, bool several, nlohmann::json& all) {
  const std::string& file = input.name;
  EncodingGuess guess;
  if (!Guess(input, guess)) return 1;
  const std::string kind = EncodingKindName(guess.kind);
  CorpusReaderOptions options;
  if (!ReaderFor(guess, lcid, options)) {
    ReportInputError("sentences", file, "a " + kind + ", not a text");
    return 1;
  }
  if (several && !json) std::printf("==> %s <==\n", file.c_str());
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
    CorpusReader reader(SourceOf(input), options);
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
    ReportInputError("sentences", file, e.what());
    return 1;
  }
  if (json) all.push_back(nlohmann::json{{"file", file}, {"encoding", kind}, {"sentences", out}});
  return 0;
}

int Run(const InputOptions& inputs, const LanguageChoice& language, const std::string& separator,
        int32_t longest_tag, bool json) {
  const uint32_t lcid = ChosenLcid(language, "sentences");
  if (lcid == 0) return 2;
  bool failed = false;
  const std::vector<Input> texts = ExpandInputs("sentences", inputs, failed);
  int status = failed ? 1 : 0;
  nlohmann::json all = nlohmann::json::array();
  for (const Input& input : texts)
    if (RunOne(input, lcid, separator, longest_tag, json, texts.size() > 1, all) != 0) status = 1;
  // One text gives its object; several give an array of them.
  if (json && all.size() == 1 && texts.size() == 1) std::printf("%s\n", all[0].dump(2).c_str());
  else if (json) std::printf("%s\n", all.dump(2).c_str());
  return status;
}

const ZvCommand kSentences{CommandSpec{
    "sentences",
    "the sentences of a text, numbered, one a line",
    [](CLI::App& sub) -> std::function<int()> {
      auto inputs = std::make_shared<InputOptions>();
      auto language = std::make_shared<LanguageChoice>();
      auto separator = std::make_shared<std::string>();
      auto longest_tag = std::make_shared<int32_t>(100);
      auto json = std::make_shared<bool>(false);
      AddInputOptions(sub, *inputs, "texts to split (with several, each under a ==> name <== line, or a JSON array)");
      AddLanguageOptions(sub, *language, "the text (an 8-bit text is read in its code page)");
      sub.add_option("--separator", *separator,
                     "cut at this text instead of finding sentence ends");
      sub.add_option("--longest-tag", *longest_tag,
                     "longest markup tag whose letters do not count (default 100)");
      sub.add_flag("--json", *json, "write the sentences as JSON");
      return [=] { return Run(*inputs, *language, *separator, *longest_tag, *json); };
    }}};

}  // namespace
}  // namespace zv::tool

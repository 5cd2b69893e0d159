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
#include "runtime/text/sentence_numbers.h"
#include "runtime/text/sentences.h"
#include "tools/zv/command.h"
#include "tools/zv/inputs.h"
#include "tools/zv/language_option.h"
#include "tools/zv/report.h"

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

struct Options {
  InputOptions inputs;
  LanguageChoice language;
  std::string separator;
  int32_t longest_tag = kSentenceLongestTag;
  bool json = false;
};

// How the text's first megabytes look; false (and reported) when it cannot be read.
bool Guess(const Input& input, EncodingGuess& guess) {
  constexpr size_t kSample = size_t{4} << 20;
  if (!input.InArchive()) {
    if (const std::string why = InputProblem(input.name); !why.empty()) {
      ReportError(input.name, why);
      return false;
    }
    if (GuessFileEncoding(input.path, guess, kSample)) return true;
    ReportError(input.name, "missing, not a regular file or unreadable");
    return false;
  }
  try {
    const platform::ZipArchive archive(input.path);
    const std::string head = archive.ExtractHead(input.entry_number - 1, kSample);
    guess = GuessEncoding(head, static_cast<int64_t>(head.size()) >= input.size);
    return true;
  } catch (const std::exception& e) {
    ReportError(input.name, ReasonOf(e));
    return false;
  }
}

// The sentences of one text, numbered from 1; JSON collects them in `sentences`.
bool SplitFile(const Input& input, const Options& o, uint32_t lcid, bool several, nlohmann::json& out) {
  const std::string& file = input.name;
  EncodingGuess guess;
  if (!Guess(input, guess)) return false;
  CorpusReaderOptions options;
  if (!ReaderFor(guess, lcid, options)) {
    ReportError(file, std::string("a ") + EncodingKindName(guess.kind) + ", not a text");
    return false;
  }
  const UnicodeString sep = Utf8ToUtf16(o.separator);
  nlohmann::json sentences = nlohmann::json::array();
  int64_t number = 0;
  if (!o.json && several) std::printf("==> %s <==\n", DisplayName(file).c_str());
  // Line breaks (CR LF, LF or CR) end paragraphs; each paragraph is split on its own so that
  // a heading without a full stop does not run into the next paragraph.
  UnicodeString paragraph;
  const auto split = [&] {
    const auto list = SentencesFromParagraph(paragraph, sep, lcid, o.longest_tag);
    for (int k = 0; k < list->Count(); ++k) {
      ++number;
      const std::string s = Utf16ToUtf8((*list)[k]);
      if (o.json) sentences.push_back(s);
      else std::printf("%lld\t%s\n", static_cast<long long>(number), s.c_str());
    }
    paragraph.clear();
  };
  std::string encoding;
  try {
    CorpusReader reader(SourceOf(input), options);
    encoding = CorpusEncodingName(reader.Encoding());
    CorpusBlock block;
    bool after_cr = false;
    while (reader.Next(block)) {
      for (int32_t i = block.own_from; i < block.own_to; ++i) {
        const char16_t c = block.text[i];
        if (c == u'\r' || (c == u'\n' && !after_cr)) {
          split();
        } else if (c != u'\n') {
          paragraph += c;
          // A paragraph this long is cut as if a line break stood here (concord numbers alike).
          if (paragraph.size() >= kLongestParagraph) split();
        }
        after_cr = c == u'\r';
      }
    }
    if (!paragraph.empty()) split();
  } catch (const std::exception& e) {
    ReportError(file, ReasonOf(e));
    return false;
  }
  if (o.json) out.push_back({{"file", DisplayName(file)}, {"encoding", encoding}, {"sentences", sentences}});
  return true;
}

int Run(const Options& o) {
  const uint32_t lcid = ChosenLcid(o.language);
  bool failed = false;  // reported through ReportError, which sets the final status
  const std::vector<Input> texts = ExpandInputs("sentences", o.inputs, failed);
  nlohmann::json out = nlohmann::json::array();
  for (const Input& input : texts) SplitFile(input, o, lcid, texts.size() > 1, out);
  if (o.json) std::printf("%s\n", out.dump(2).c_str());
  return kExitDone;
}

const ZvCommand kSentences{CommandSpec{
    "sentences",
    "the sentences of texts, numbered, one a line",
    [](CLI::App& sub) -> std::function<int()> {
      auto o = std::make_shared<Options>();
      AddInputOptions(sub, o->inputs, "texts to split (with several, each under a ==> name <== line)");
      AddLanguageOptions(sub, o->language, "the text (an 8-bit text is read in its code page)");
      sub.add_option("--separator", o->separator, "cut at this text instead of finding sentence ends");
      sub.add_option("--longest-tag", o->longest_tag, "longest markup tag whose letters do not count (default 100)")
          ->check(CLI::Range(0, 100000));
      sub.add_flag("--json", o->json, "write [{file, encoding, sentences: [...]}] as JSON");
      return [o] { return Run(*o); };
    }}};

}  // namespace
}  // namespace zv::tool

// zv text: the plain text of documents, read through the runtime's corpus reader. A DOCX
// file (a zip archive) gives the text of its paragraphs; any other file is read as text
// (byte-order mark, else UTF-8 when its bytes are well-formed UTF-8, else the ANSI code page)
// and its markup is stripped: paragraph, division and heading ends become line breaks, then
// short spans between the tag marks are left out (this looks at the whole text, so a text is
// held whole). The text is written out in pieces as it is converted. With --html or --rtf it is written as
// a document instead, the search words of --highlight coloured as a text view shows them.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/utf16.h"
#include "runtime/text/corpus_reader.h"
#include "runtime/text/markup.h"
#include "tools/zv/command.h"
#include "tools/zv/report.h"
#include "tools/zv/inputs.h"
#include "tools/zv/text_highlight.h"

namespace zv::tool {
namespace {

namespace zp = zv::platform;

struct TextOptions {
  InputOptions inputs;
  std::string open = "<";
  std::string close = ">";
  int longest = 1000;
  bool para_breaks = true;
  std::string highlight;  // typed search words, split at "/"
  bool html = false;
  bool rtf = false;
  bool json = false;
};

// Writes UTF-16 text as UTF-8 in pieces, never splitting a surrogate pair.
void WriteOut(std::u16string_view text) {
  constexpr size_t kPiece = size_t{1} << 16;
  while (!text.empty()) {
    size_t n = std::min(kPiece, text.size());
    if (n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    const std::string utf8 = zv::Utf16ToUtf8(text.substr(0, n));
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    text.remove_prefix(n);
  }
}

// The single character of a mark option, or 0 when it is not one character.
char16_t MarkChar(const std::string& s) {
  const UnicodeString u = zv::Utf8ToUtf16(s);
  return u.size() == 1 ? u[0] : 0;
}

int Run(const TextOptions& o) {
  const char16_t open = MarkChar(o.open);
  const char16_t close = MarkChar(o.close);
  if (open == 0 || close == 0) throw UsageError("--open and --close take one character each");
  bool failed = false;  // reported through ReportError, which sets the final status
  const std::vector<Input> texts = ExpandInputs("text", o.inputs, failed);
  if ((o.html || o.rtf) && texts.size() + (failed ? 1 : 0) != 1)
    throw UsageError("--html and --rtf write one document: give one file");
  nlohmann::json out = nlohmann::json::array();
  for (const Input& input : texts) {
    const std::string& file = input.name;
    std::unique_ptr<zv::CorpusReader> reader;
    try {
      zv::CorpusReaderOptions options;
      options.details = false;
      if (!input.InArchive()) CheckInput(file);
      reader = std::make_unique<zv::CorpusReader>(SourceOf(input), options);
    } catch (const std::exception& e) {
      ReportError(file, ReasonOf(e));
      continue;
    }
    if (texts.size() > 1 && !o.json) std::printf("==> %s <==\n", DisplayName(file).c_str());
    try {
      UnicodeString text;
      zv::CorpusBlock block;
      bool binary = false;
      for (bool first = true; reader->Next(block); first = false) {
        if (first && IsBinary(reader->Encoding(), block)) {
          binary = true;
          break;
        }
        text.append(block.text + block.own_from, block.own_to - block.own_from);
      }
      if (binary) {
        ReportNote(file, kBinaryNote);
        continue;
      }
      if (reader->Encoding() != zv::CorpusEncoding::kDocx) {
        if (o.para_breaks) text = zv::ParaDivHeadingEndToCRLF(text);
        text = zv::WithoutMarkup(text, open, close, o.longest);
      }
      if (o.json) {
        out.push_back({{"file", DisplayName(file)}, {"encoding", zv::CorpusEncodingName(reader->Encoding())},
                       {"text", zv::Utf16ToUtf8(text)}});
      } else if (o.html || o.rtf) {
        int32_t hits = 0;
        const std::string doc = HighlightedText(text, zv::Utf8ToUtf16(o.highlight), o.rtf, hits);
        std::fwrite(doc.data(), 1, doc.size(), stdout);
      } else {
        WriteOut(text);
      }
      std::fflush(stdout);
    } catch (const std::exception& e) {
      ReportError(file, ReasonOf(e));
    }
  }
  if (o.json) std::printf("%s\n", out.dump(2).c_str());
  return kExitDone;
}

const ZvCommand kText{CommandSpec{
    "text",
    "plain text of DOCX files and marked-up texts, tags stripped",
    [](CLI::App& sub) -> std::function<int()> {
      auto o = std::make_shared<TextOptions>();
      AddInputOptions(sub, o->inputs, "DOCX files or texts with markup");
      sub.add_option("--open", o->open, "character that opens a tag (default <)");
      sub.add_option("--close", o->close, "character that closes a tag (default >)");
      sub.add_option("--longest", o->longest,
                     "longest tag span left out, in characters (default 1000; below 1 keeps all)");
      sub.add_flag("!--no-para-breaks", o->para_breaks,
                   "do not turn </p>, </div> and </head> into line breaks");
      sub.add_option("--highlight", o->highlight,
                     "search words to colour with --html or --rtf, separated by / (cat, run*, ~the)");
      auto* html = sub.add_flag("--html", o->html, "write an HTML document");
      auto* rtf = sub.add_flag("--rtf", o->rtf, "write an RTF document")->excludes(html);
      sub.add_flag("--json", o->json, "write [{file, encoding, text}] as JSON")->excludes(html)->excludes(rtf);
      return [o] { return Run(*o); };
    }}};

}  // namespace
}  // namespace zv::tool

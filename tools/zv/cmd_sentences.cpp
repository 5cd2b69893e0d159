// zv sentences: a text read in the encoding the runtime library detects, each paragraph
// (line) cut into sentences by the library's splitter, printed one numbered sentence a line.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/code_pages.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/utf16.h"
#include "runtime/text/case_and_conversions.h"
#include "runtime/text/encodings.h"
#include "runtime/text/sentences.h"
#include "tools/zv/command.h"

namespace zv::tool {
namespace {

constexpr uint64_t kMaxTextBytes = uint64_t{1} << 30;

UnicodeString Utf16Units(std::string_view bytes, bool big_endian) {
  UnicodeString out(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i) {
    const auto b0 = static_cast<uint8_t>(bytes[2 * i]), b1 = static_cast<uint8_t>(bytes[2 * i + 1]);
    out[i] = static_cast<char16_t>(big_endian ? (b0 << 8 | b1) : (b1 << 8 | b0));
  }
  return out;
}

// The text in the encoding the classification settles on; false for a binary kind.
bool Decode(std::string_view bytes, uint32_t lcid, UnicodeString& text, std::string& kind) {
  const EncodingGuess g = GuessEncoding(bytes);
  kind = EncodingKindName(g.kind);
  switch (g.kind) {
    case EncodingKind::kEmpty:
      text.clear();
      return true;
    case EncodingKind::kUtf8:
      text = Utf8ToUtf16(bytes.substr(g.signature ? 3 : 0));
      return true;
    case EncodingKind::kUtf16LE:
    case EncodingKind::kUtf16BE:
      text = Utf16Units(bytes.substr(g.signature ? 2 : 0), g.kind == EncodingKind::kUtf16BE);
      return true;
    case EncodingKind::kAscii:
    case EncodingKind::kAnsi:
      text = platform::AnsiToUnicode(bytes, static_cast<uint32_t>(LCIDToCodePage(lcid)));
      return true;
    default:
      return false;
  }
}

int Run(const std::string& file, uint32_t lcid, const std::string& separator, int32_t longest_tag,
        bool json) {
  if (lcid == 0) lcid = platform::UserDefaultLcid();
  std::string bytes;
  if (!platform::ReadRegularFile(Utf8ToUtf16(file), kMaxTextBytes, bytes)) {
    std::fprintf(stderr, "zv sentences: cannot read %s: missing, not a regular file, unreadable "
                 "or larger than 1 GB\n", file.c_str());
    return 1;
  }
  UnicodeString text;
  std::string kind;
  if (!Decode(bytes, lcid, text, kind)) {
    std::fprintf(stderr, "zv sentences: %s is a %s, not a text\n", file.c_str(), kind.c_str());
    return 1;
  }
  const UnicodeString sep = Utf8ToUtf16(separator);
  nlohmann::json out = nlohmann::json::array();
  int64_t number = 0;
  // Line breaks end paragraphs; each paragraph is split on its own so that a heading
  // without a full stop does not run into the next paragraph.
  size_t i = 0;
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && text[j] != u'\r' && text[j] != u'\n') ++j;
    const auto list = SentencesFromParagraph(std::u16string_view(text).substr(i, j - i), sep,
                                             lcid, longest_tag);
    for (int k = 0; k < list->Count(); ++k) {
      ++number;
      const std::string s = Utf16ToUtf8((*list)[k]);
      if (json) {
        out.push_back(s);
      } else {
        std::printf("%lld\t%s\n", static_cast<long long>(number), s.c_str());
      }
    }
    i = j;
    if (i < text.size() && text[i] == u'\r') ++i;
    if (i < text.size() && text[i] == u'\n') ++i;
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
      auto lcid = std::make_shared<uint32_t>(0);
      auto separator = std::make_shared<std::string>();
      auto longest_tag = std::make_shared<int32_t>(100);
      auto json = std::make_shared<bool>(false);
      sub.add_option("file", *file, "text to split")->required();
      sub.add_option("--lcid", *lcid,
                     "language of the text, e.g. 0x0408 Greek; an 8-bit text is read in its "
                     "code page (default: user's)");
      sub.add_option("--separator", *separator,
                     "cut at this text instead of finding sentence ends");
      sub.add_option("--longest-tag", *longest_tag,
                     "longest markup tag whose letters do not count (default 100)");
      sub.add_flag("--json", *json, "write the sentences as JSON");
      return [=] { return Run(*file, *lcid, *separator, *longest_tag, *json); };
    }}};

}  // namespace
}  // namespace zv::tool

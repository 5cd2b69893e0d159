// zv stats: the platform layer at work on corpus texts. For each text: how it was decoded
// (its byte-order mark, or the ANSI code page when it has none), its lines and characters,
// and its most frequent words, upper-cased, ties in the order of the user's locale.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/case_mapping.h"
#include "platform/char_types.h"
#include "platform/code_pages.h"
#include "platform/collation.h"
#include "platform/locale.h"
#include "platform/files.h"
#include "platform/text_file.h"
#include "platform/utf16.h"
#include "runtime/text/encodings.h"
#include "tools/zv/command.h"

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

std::string EncodingName(const zp::DecodedText& d) {
  switch (d.encoding) {
    case zp::TextEncoding::kUtf8:
      return d.had_bom ? "UTF-8 (byte-order mark)" : "no byte-order mark: UTF-8 by its bytes";
    case zp::TextEncoding::kUtf16LE: return "UTF-16LE (byte-order mark)";
    case zp::TextEncoding::kUtf16BE: return "UTF-16BE (byte-order mark)";
    case zp::TextEncoding::kAnsi: break;
  }
  return "no byte-order mark: ANSI code page " + std::to_string(zp::SystemAnsiCodePage());
}

bool IsWordChar(char16_t c) {
  return (zp::CharType1(c) & (zp::C1_ALPHA | zp::C1_DIGIT)) != 0 ||
         (c >= 0xD800 && c <= 0xDFFF);
}

TextStats Measure(const zp::DecodedText& decoded, size_t top_n, uint32_t lcid) {
  TextStats st;
  st.encoding = EncodingName(decoded);
  const std::u16string& t = decoded.text;
  // Lines end at CR LF, LF or CR; a last line without a break still counts.
  for (size_t i = 0; i < t.size(); ++i) {
    const char16_t c = t[i];
    if (c == u'\r' || c == u'\n') {
      ++st.lines;
      if (c == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') ++i;
    } else if (!(c >= 0xDC00 && c <= 0xDFFF)) {
      ++st.characters;
    }
  }
  if (!t.empty() && t.back() != u'\n' && t.back() != u'\r') ++st.lines;

  std::unordered_map<std::u16string, int64_t> counts;
  std::u16string word;
  for (size_t i = 0; i <= t.size(); ++i) {
    const char16_t c = i < t.size() ? t[i] : u' ';
    // An apostrophe or hyphen between letters stays inside the word ("don't", "well-known").
    const bool joiner = (c == u'\'' || c == u'-' || c == 0x2019) && !word.empty() &&
                        i + 1 < t.size() && IsWordChar(t[i + 1]);
    if (IsWordChar(c) || joiner) {
      word += c;
    } else if (!word.empty()) {
      zp::UpperCaseInPlace(word.data(), word.size(), lcid);
      ++counts[word];
      ++st.words;
      word.clear();
    }
  }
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

constexpr uint64_t kMaxTextBytes = uint64_t{1} << 30;

int Run(const std::vector<std::string>& files, size_t top_n, bool json, uint32_t lcid) {
  if (lcid == 0) lcid = zp::UserDefaultLcid();
  int status = 0;
  nlohmann::json out = nlohmann::json::array();
  for (const std::string& file : files) {
    std::string bytes;
    if (!zp::ReadRegularFile(zv::Utf8ToUtf16(file), kMaxTextBytes, bytes)) {
      std::fflush(stdout);
      std::fprintf(stderr, "zv stats: cannot read %s: missing, not a regular file, unreadable "
                   "or larger than 1 GB\n", file.c_str());
      status = 1;
      continue;
    }
    zp::DecodedText decoded = zp::DecodeTextBytes(bytes);
    // Without a byte-order mark, text that is well-formed UTF-8 beyond ASCII is UTF-8: an
    // 8-bit code page would rarely produce such sequences by chance.
    const bool beyond_ascii = std::any_of(bytes.begin(), bytes.end(),
                                          [](char b) { return static_cast<uint8_t>(b) >= 0x80; });
    if (!decoded.had_bom && decoded.encoding == zp::TextEncoding::kAnsi && beyond_ascii &&
        zv::IsWellFormedUtf8(bytes)) {
      decoded.text = zv::Utf8ToUtf16(bytes);
      decoded.encoding = zp::TextEncoding::kUtf8;
    }
    const TextStats st = Measure(decoded, top_n, lcid);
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
      auto files = std::make_shared<std::vector<std::string>>();
      auto top = std::make_shared<size_t>(10);
      auto json = std::make_shared<bool>(false);
      auto lcid = std::make_shared<uint32_t>(0);
      sub.add_option("files", *files, "texts to measure")->required();
      sub.add_option("--top", *top, "how many frequent words to show (default 10)");
      sub.add_flag("--json", *json, "write the figures as JSON");
      sub.add_option("--lcid", *lcid,
                     "language for upper-casing and order, e.g. 0x041F Turkish (default: user's)");
      return [=] { return Run(*files, *top, *json, *lcid); };
    }}};

}  // namespace
}  // namespace zv::tool

// zv detect: what the runtime library's classification makes of each file: the kinds of
// contents by the quick test (first bytes) and the thorough one (the whole file), and the
// text encoding it settles on, with or without a signature.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/archive.h"
#include "platform/files.h"
#include "platform/utf16.h"
#include "runtime/text/encodings.h"
#include "tools/zv/command.h"
#include "tools/zv/inputs.h"

namespace zv::tool {
namespace {

using K = TFileContentsTypes;

std::vector<std::string> KindNames(TFileContentsSet set) {
  static constexpr std::pair<K, const char*> kNames[] = {
      {K::_8_bit, "8-bit"},           {K::_UTF8, "UTF-8"},
      {K::_16_bit, "UTF-16LE"},       {K::_early_Word, "early word-processor"},
      {K::_Storage, "storage"},       {K::_Zip, "zip archive"},
      {K::_16_bit_reversed, "UTF-16BE"},
  };
  std::vector<std::string> out;
  for (auto [k, name] : kNames)
    if (set.Contains(k)) out.emplace_back(name);
  return out;
}

std::string Joined(const std::vector<std::string>& names) {
  if (names.empty()) return "-";
  std::string s;
  for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

std::string EncodingText(const EncodingGuess& g) {
  std::string s = EncodingKindName(g.kind);
  switch (g.kind) {
    case EncodingKind::kUtf8:
      s += g.signature ? " with signature" : " without signature";
      break;
    case EncodingKind::kUtf16LE:
    case EncodingKind::kUtf16BE:
      s += g.signature ? " with byte-order mark" : " without byte-order mark";
      break;
    default:
      break;
  }
  return s;
}

int Run(const InputOptions& inputs, bool json) {
  struct Row {
    std::string file, quick, thorough, encoding;
    std::vector<std::string> quick_kinds, thorough_kinds;
    EncodingGuess guess;
  };
  std::vector<Row> rows;
  bool failed = false;
  const std::vector<Input> found = ExpandInputs("detect", inputs, failed);
  int status = failed ? 1 : 0;
  for (const Input& input : found) {
    const std::string& file = input.name;
    Row r;
    r.file = file;
    if (input.InArchive()) {
      // An entry is classified from its bytes, read in place (the quick test looks at the
      // first bytes only).
      std::string bytes;
      try {
        bytes = platform::ZipArchive(input.path).Extract(input.entry_number - 1);
      } catch (const std::exception& e) {
        ReportInputError("detect", file, e.what());
        status = 1;
        continue;
      }
      r.quick_kinds = KindNames(FileBufferType(bytes.data(), static_cast<int64_t>(bytes.size()), false));
      r.thorough_kinds = KindNames(FileBufferType(bytes.data(), static_cast<int64_t>(bytes.size()), true));
      r.guess = GuessEncoding(bytes);
    } else {
      const UnicodeString& name = input.path;
      if (!platform::IsRegularFile(name) || !GuessFileEncoding(name, r.guess)) {
        ReportInputError("detect", file, "cannot read: missing, not a regular file or unreadable");
        status = 1;
        continue;
      }
      r.quick_kinds = KindNames(FileContentsType(name, false));
      r.thorough_kinds = KindNames(FileContentsType(name, true));
    }
    r.quick = Joined(r.quick_kinds);
    r.thorough = Joined(r.thorough_kinds);
    r.encoding = EncodingText(r.guess);
    rows.push_back(std::move(r));
  }
  if (json) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& r : rows)
      out.push_back(nlohmann::json{{"file", r.file},
                                   {"quick", r.quick_kinds},
                                   {"thorough", r.thorough_kinds},
                                   {"encoding", EncodingKindName(r.guess.kind)},
                                   {"signature", r.guess.signature}});
    std::printf("%s\n", out.dump(2).c_str());
    return status;
  }
  if (rows.empty()) return status;
  size_t wf = 4, wq = 5, wt = 8;
  for (const auto& r : rows) {
    wf = std::max(wf, r.file.size());
    wq = std::max(wq, r.quick.size());
    wt = std::max(wt, r.thorough.size());
  }
  const auto line = [&](const std::string& f, const std::string& q, const std::string& t,
                        const std::string& e) {
    std::printf("%-*s  %-*s  %-*s  %s\n", static_cast<int>(wf), f.c_str(), static_cast<int>(wq),
                q.c_str(), static_cast<int>(wt), t.c_str(), e.c_str());
  };
  line("file", "quick", "thorough", "encoding");
  for (const auto& r : rows) line(r.file, r.quick, r.thorough, r.encoding);
  return status;
}

const ZvCommand kDetect{CommandSpec{
    "detect",
    "kinds of contents and text encoding of each file",
    [](CLI::App& sub) -> std::function<int()> {
      auto inputs = std::make_shared<InputOptions>();
      auto json = std::make_shared<bool>(false);
      // A named archive is classified itself; archives met in folders give their entries.
      inputs->expand_named_archives = false;
      AddInputOptions(sub, *inputs, "files to classify");
      sub.add_flag("--json", *json, "write the answers as JSON");
      return [=] { return Run(*inputs, *json); };
    }}};

}  // namespace
}  // namespace zv::tool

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
#include "runtime/text/corpus_reader.h"
#include "runtime/text/encodings.h"
#include "tools/zv/command.h"
#include "tools/zv/report.h"
#include "tools/zv/inputs.h"

namespace zv::tool {
namespace {

using K = TFileContentsTypes;

// Turns a contents set into names in the order of this table, not the order of the enum, so every
// row lists its kinds alike; a kind the set holds but the table lacks gives no name.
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

// An empty list becomes "-", so a column of the plain table never goes blank; names are joined
// with ", ", so {"UTF-8", "zip archive"} gives "UTF-8, zip archive".
std::string Joined(const std::vector<std::string>& names) {
  if (names.empty()) return "-";
  std::string s;
  for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

// The same, saying so when UTF-16 comes without its byte-order mark.
std::string EncodingLine(const EncodingGuess& g) {
  // Only the two UTF-16 kinds get the note; for any other encoding a missing signature is not
  // mentioned.
  const bool utf16 = g.kind == EncodingKind::kUtf16LE || g.kind == EncodingKind::kUtf16BE;
  return std::string(CorpusEncodingName(g)) + (utf16 && !g.signature ? " (no byte-order mark)" : "");
}

// Every input is classified first and the rows are written afterwards in one layout; an input that
// cannot be read is reported and left out, and the rest still run.
int Run(const InputOptions& inputs, bool json, bool tsv) {
  struct Row {
    std::string file, quick, thorough, encoding;
    std::vector<std::string> quick_kinds, thorough_kinds;
    EncodingGuess guess;
  };
  std::vector<Row> rows;
  bool failed = false;  // reported through ReportError, which sets the final status
  for (const Input& input : ExpandInputs("detect", inputs, failed)) {
    const std::string& file = input.name;
    Row r;
    r.file = DisplayName(file);
    if (input.InArchive()) {
      // An entry is classified from its bytes, read in place (the quick test looks at the
      // first bytes only).
      std::string bytes;
      try {
        // The entry number counts from one, so it is lowered by one for Extract; a failing read
        // skips only this entry.
        bytes = platform::ZipArchive(input.path).Extract(input.entry_number - 1);
      } catch (const std::exception& e) {
        ReportError(file, ReasonOf(e));
        continue;
      }
      // The same bytes go through both tests: false asks for the quick test, true for the thorough
      // one.
      r.quick_kinds = KindNames(FileBufferType(bytes.data(), static_cast<int64_t>(bytes.size()), false));
      r.thorough_kinds = KindNames(FileBufferType(bytes.data(), static_cast<int64_t>(bytes.size()), true));
      r.guess = GuessEncoding(bytes);
    } else {
      // InputProblem runs before any reading, so a file it rejects is reported with its own reason
      // instead of the general one below.
      if (const std::string why = InputProblem(file); !why.empty()) {
        ReportError(file, why);
        continue;
      }
      const UnicodeString& name = input.path;
      // The encoding guess comes first; when it fails, neither contents test is run for this file.
      if (!GuessFileEncoding(name, r.guess)) {
        ReportError(file, "missing, not a regular file or unreadable");
        continue;
      }
      r.quick_kinds = KindNames(FileContentsType(name, false));
      r.thorough_kinds = KindNames(FileContentsType(name, true));
    }
    r.quick = Joined(r.quick_kinds);
    r.thorough = Joined(r.thorough_kinds);
    r.encoding = EncodingLine(r.guess);
    rows.push_back(std::move(r));
  }
  // JSON keeps the kinds as arrays and the signature as a boolean, and gives the encoding name
  // without the byte-order note; with no rows it prints [].
  if (json) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& r : rows)
      out.push_back(nlohmann::json{{"file", r.file},
                                   {"quick", r.quick_kinds},
                                   {"thorough", r.thorough_kinds},
                                   {"encoding", CorpusEncodingName(r.guess)},
                                   {"signature", r.guess.signature}});
    std::printf("%s\n", out.dump(2).c_str());
    return kExitDone;
  }
  // The header row is printed even when no file could be classified, and the signature is written
  // as yes or no.
  if (tsv) {
    std::printf("file\tquick\tthorough\tencoding\tsignature\n");
    for (const auto& r : rows)
      std::printf("%s\t%s\t%s\t%s\t%s\n", r.file.c_str(), r.quick.c_str(), r.thorough.c_str(),
                  CorpusEncodingName(r.guess), r.guess.signature ? "yes" : "no");
    return kExitDone;
  }
  // With no rows the plain table prints nothing, not even its header.
  if (rows.empty()) return kExitDone;
  // Each width starts at the length of its header ("file" 4, "quick" 5, "thorough" 8) and grows to
  // its longest value, so a 12-character file name makes the first column 12 wide.
  size_t wf = 4, wq = 5, wt = 8;
  for (const auto& r : rows) {
    wf = std::max(wf, r.file.size());
    wq = std::max(wq, r.quick.size());
    wt = std::max(wt, r.thorough.size());
  }
  const auto line = [&](const std::string& f, const std::string& q, const std::string& t,
                        const std::string& e) {
    // The encoding is the last column, so it is not padded.
    std::printf("%-*s  %-*s  %-*s  %s\n", static_cast<int>(wf), f.c_str(), static_cast<int>(wq),
                q.c_str(), static_cast<int>(wt), t.c_str(), e.c_str());
  };
  line("file", "quick", "thorough", "encoding");
  for (const auto& r : rows) line(r.file, r.quick, r.thorough, r.encoding);
  return kExitDone;
}

const ZvCommand kDetect{CommandSpec{
    "detect",
    "kinds of contents and text encoding of each file",
    [](CLI::App& sub) -> std::function<int()> {
      auto inputs = std::make_shared<InputOptions>();
      auto json = std::make_shared<bool>(false);
      auto tsv = std::make_shared<bool>(false);
      // A named archive is classified itself; archives met in folders give their entries.
      inputs->expand_named_archives = false;
      AddInputOptions(sub, *inputs, "files to classify");
      auto* json_flag =
          sub.add_flag("--json", *json, "write [{file, quick, thorough, encoding, signature}] as JSON");
      sub.add_flag("--tsv", *tsv, "write tab-separated rows under a header row")->excludes(json_flag);
      // The options sit in shared pointers so that this function, run after parsing, reads what
      // CLI11 stored through the references given above.
      return [=] { return Run(*inputs, *json, *tsv); };
    }}};

}  // namespace
}  // namespace zv::tool

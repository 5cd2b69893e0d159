// zv files: the texts a command would read for the same inputs: each file, and each entry
// of the zip archives met, with its size, date and the encoding its first bytes show.
// Exit status 0 when something was listed, 1 when nothing matched, 2 after an error.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive.h"
#include "platform/formatting.h"
#include "platform/utf16.h"
#include "runtime/text/encodings.h"
#include "tools/zv/command.h"
#include "tools/zv/inputs.h"
#include "tools/zv/report.h"

namespace zv::tool {
namespace {

namespace zp = zv::platform;

// Enough of a text to tell its encoding; the whole text is not read.
constexpr size_t kSampleBytes = size_t{64} << 10;

struct Options {
  InputOptions inputs;
  bool json = false;
};

std::string EncodingOf(const Input& in, std::string& error) {
  try {
    EncodingGuess guess;
    if (in.InArchive()) {
      zp::ZipArchive archive(in.path);
      const std::string head = archive.ExtractHead(in.entry_number - 1, kSampleBytes);
      guess = GuessEncoding(head, static_cast<int64_t>(head.size()) >= in.size);
    } else if (!GuessFileEncoding(in.path, guess, kSampleBytes)) {
      error = "cannot read";
      return {};
    }
    std::string s = EncodingKindName(guess.kind);
    if (guess.signature) s += " (signature)";
    return s;
  } catch (const std::exception& e) {
    error = e.what();
    return {};
  }
}

std::string DateText(double date) {
  if (date == 0) return "-";
  return Utf16ToUtf8(zp::FormatDateTime(u"yyyy-mm-dd hh:nn", date));
}

int Run(const Options& o) {
  bool failed = false;
  InputOptions inputs = o.inputs;
  inputs.progress = true;
  const std::vector<Input> found = ExpandInputs("files", inputs, failed);
  nlohmann::json out = nlohmann::json::array();
  size_t listed = 0;
  for (const Input& in : found) {
    if (in.path == u"-") continue;
    std::string error;
    const std::string encoding = EncodingOf(in, error);
    if (!error.empty()) {
      ReportError(in.name, error);
      continue;
    }
    ++listed;
    if (o.json) {
      nlohmann::json row{{"name", DisplayName(in.name)}, {"size", in.size}, {"date", DateText(in.date)},
                         {"encoding", encoding}};
      if (in.InArchive()) {
        row["archive"] = Utf16ToUtf8(in.path);
        row["entry"] = Utf16ToUtf8(in.entry);
        row["entry_number"] = in.entry_number;
      }
      out.push_back(std::move(row));
      continue;
    }
    std::printf("%12lld  %-16s  %-22s  %s\n", static_cast<long long>(in.size), DateText(in.date).c_str(),
                encoding.c_str(), DisplayName(in.name).c_str());
  }
  if (o.json) std::printf("%s\n", out.dump(2).c_str());
  return listed > 0 ? kExitDone : kExitNothingFound;
}

const ZvCommand kFiles{CommandSpec{
    "files",
    "the texts that inputs name: files, folders walked, zip archives' entries",
    [](CLI::App& sub) -> std::function<int()> {
      auto o = std::make_shared<Options>();
      AddInputOptions(sub, o->inputs, "what to list");
      sub.add_flag("--json", o->json, "write the list as JSON");
      return [=] { return Run(*o); };
    }}};

}  // namespace
}  // namespace zv::tool

// Stripping markup from the Brown corpus wrapped in tags: WithoutMarkup beside a single-pass
// copy loop that drops everything between "<" and ">" (the fastest any stripper can be), both
// over the same text in the same run. A second pair runs over a text of "<" without any ">",
// where a stripper that rescans for the closing character at every opening turns quadratic.
// The corpus is read from ../shared/data/brown-plain next to the source tree, or from
// $ZV_SHARED_DATA/brown-plain; without it the corpus benchmarks skip.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "runtime/text/markup.h"

namespace {

namespace fs = std::filesystem;

fs::path CorpusFolder() {
  if (const char* env = std::getenv("ZV_SHARED_DATA")) return fs::path(env) / "brown-plain";
  return fs::path(ZV_SOURCE_DIR) / ".." / "shared" / "data" / "brown-plain";
}

void AppendAscii(std::u16string& out, const std::string& s) {
  for (char c : s) out.push_back(static_cast<unsigned char>(c));
}

// Every text in <text id="..."> ... </text>, every line a <s n="k"> sentence inside a
// paragraph of five, and every tenth word in <hi rend="italic">. Empty when absent.
const std::u16string& TaggedCorpus() {
  static const std::u16string corpus = [] {
    std::u16string text;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(CorpusFolder(), ec)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      AppendAscii(text, "<text id=\"" + file.filename().string() + "\">\r\n<p>");
      std::ifstream in(file, std::ios::binary);
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        AppendAscii(text, "<s n=\"" + std::to_string(n) + "\">");
        int word = 0;
        size_t start = 0;
        while (start < line.size()) {
          size_t end = line.find(' ', start);
          if (end == std::string::npos) end = line.size();
          const std::string w = line.substr(start, end - start);
          AppendAscii(text, ++word % 10 == 0 ? "<hi rend=\"italic\">" + w + "</hi> " : w + " ");
          start = end + 1;
        }
        AppendAscii(text, "</s>\r\n");
        if (n % 5 == 0) AppendAscii(text, "</p>\r\n<p>");
      }
      AppendAscii(text, "</p>\r\n</text>\r\n");
    }
    return text;
  }();
  return corpus;
}

std::u16string Baseline(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  bool in_tag = false;
  for (char16_t c : text) {
    if (c == u'<') in_tag = true;
    if (!in_tag) out.push_back(c);
    if (c == u'>') in_tag = false;
  }
  return out;
}

void Run(benchmark::State& state, const std::u16string& text, bool baseline) {
  if (text.empty()) {
    state.SkipWithError("Brown corpus not found (../shared/data/brown-plain)");
    return;
  }
  for (auto _ : state) {
    std::u16string out = baseline ? Baseline(text) : zv::WithoutMarkup(text, u'<', u'>', 1000);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size() * sizeof(char16_t)));
}

void BM_StripCorpus_CopyLoop(benchmark::State& state) { Run(state, TaggedCorpus(), true); }
void BM_StripCorpus_WithoutMarkup(benchmark::State& state) { Run(state, TaggedCorpus(), false); }

const std::u16string& Openings() {
  static const std::u16string text = u"a" + std::u16string(size_t{4} << 20, u'<') + u"b";
  return text;
}
void BM_OpeningsOnly_CopyLoop(benchmark::State& state) { Run(state, Openings(), true); }
void BM_OpeningsOnly_WithoutMarkup(benchmark::State& state) { Run(state, Openings(), false); }

BENCHMARK(BM_StripCorpus_CopyLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripCorpus_WithoutMarkup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpeningsOnly_CopyLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpeningsOnly_WithoutMarkup)->Unit(benchmark::kMillisecond);

}  // namespace

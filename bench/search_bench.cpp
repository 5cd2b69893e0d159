// The search engine over the Brown corpus repeated to at least 100 MB of 8-bit text, held
// as UTF-16 with its buffer details prepared once, beside baselines in the same run:
//   - a literal word, case-sensitive and whole (==jury==), beside std::u16string_view::find
//     counting every occurrence of the same letters;
//   - a whole word ignoring case (the), beside a naive per-character scan that lower-cases
//     and tests both word boundaries;
//   - a wildcard word (run*), beside the same naive scan for words starting with "run";
//   - each of them beside ripgrep on the same text in 8-bit form, run as a subprocess
//     (--count-matches -w, plus -i where the engine ignores case), with the hit counts
//     compared: a difference is reported as an error of that benchmark.
// Details preparation (one table look-up per character) runs beside a plain copy of the
// same number of bytes. Rates are in characters per second (items).
//
// The corpus is read from ../shared/data/brown-plain next to the source tree, or from
// $ZV_SHARED_DATA/brown-plain, else from samples/brown-plain (repeated all the same).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/utf16.h"
#include "runtime/search/character_classes.h"
#include "runtime/search/search_engine.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kTargetBytes = size_t{100} << 20;

fs::path CorpusFolder() {
  if (const char* env = std::getenv("ZV_SHARED_DATA")) return fs::path(env) / "brown-plain";
  const fs::path shared = fs::path(ZV_SOURCE_DIR) / ".." / "shared" / "data" / "brown-plain";
  if (fs::is_directory(shared)) return shared;
  return fs::path(ZV_SOURCE_DIR) / "samples" / "brown-plain";
}

struct Corpus {
  std::string bytes;            // 8-bit, at least kTargetBytes
  std::u16string text;          // the same widened
  std::vector<uint16_t> details;
  std::string file;             // the 8-bit form on disk, for ripgrep
};

const Corpus& TheCorpus() {
  static const Corpus corpus = [] {
    Corpus c;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(CorpusFolder(), ec))
      if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::string once;
    for (const fs::path& file : files) {
      std::ifstream in(file, std::ios::binary);
      once.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (once.empty()) return c;
    while (c.bytes.size() < kTargetBytes) c.bytes += once;
    c.text.assign(c.bytes.begin(), c.bytes.end());
    for (char16_t& u : c.text) u &= 0xFF;
    c.details.assign(c.text.size() + 2, 0);
    zv::FillBufferDetailsW(c.text.data(), static_cast<int32_t>(c.text.size()), c.details.data());
    c.file = (fs::temp_directory_path() / "zv_search_bench_corpus.txt").string();
    std::ofstream(c.file, std::ios::binary).write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
    return c;
  }();
  return corpus;
}

bool HaveCorpus(benchmark::State& state) {
  if (TheCorpus().bytes.empty()) {
    state.SkipWithError("no Brown corpus (../shared/data/brown-plain or samples/brown-plain)");
    return false;
  }
  return true;
}

struct Word {
  const char* typed;      // for the engine
  const char* rg_args;    // for ripgrep
};
constexpr Word kWords[] = {
    {"==jury==", "-w jury"},
    {"the", "-w -i the"},
    {"run*", "-w -i 'run[[:alnum:]]*'"},
};

struct Counter {
  int64_t hits = 0;
  bool On(zv::TSearchAndDoEngine*, const zv::TSearchFound_Rec&) {
    ++hits;
    return true;
  }
};

int64_t EngineCount(const Corpus& c, const char* typed) {
  Counter counter;
  zv::TSearchAndDoEngine engine(true, true, 0x0409);
  const int32_t n = static_cast<int32_t>(c.text.size());
  engine.PrepareForConcordancing(u"corpus", c.text.data(),
                                 const_cast<uint16_t*>(c.details.data()),
                                 c.details.data() + n + 1, n * 2, n, 0, false,
                                 zv::BindMember<&Counter::On>(&counter), {});
  zv::UnicodeString s = zv::Utf8ToUtf16(typed);
  zv::TSearch_word_format_rec rec;
  zv::TIgnore_tag_type tags{};
  zv::Parsed_SearchWord(tags, s, rec);
  engine.SearchAndDo(&rec);
  return counter.hits;
}

int64_t RipgrepCount(const Corpus& c, const char* args) {
  const std::string command = std::string("rg --count-matches ") + args + " '" + c.file + "' 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return -1;
  char line[64] = {};
  const bool got = std::fgets(line, sizeof line, p) != nullptr;
  const int status = pclose(p);
  if (!got || status == -1) return -1;
  return std::atoll(line);
}

void BM_SearchAndDo(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  const Corpus& c = TheCorpus();
  const Word& w = kWords[state.range(0)];
  int64_t hits = 0;
  for (auto _ : state) hits = EngineCount(c, w.typed);
  state.SetLabel(std::string(w.typed) + " hits=" + std::to_string(hits));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(c.text.size()));
}
BENCHMARK(BM_SearchAndDo)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Ripgrep(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  const Corpus& c = TheCorpus();
  const Word& w = kWords[state.range(0)];
  int64_t hits = 0;
  for (auto _ : state) hits = RipgrepCount(c, w.rg_args);
  if (hits < 0) {
    state.SkipWithError("ripgrep (rg) not found");
    return;
  }
  const int64_t engine_hits = EngineCount(c, w.typed);
  if (engine_hits != hits)
    state.SkipWithError(("hit counts differ: engine " + std::to_string(engine_hits) + ", ripgrep " +
                         std::to_string(hits)).c_str());
  state.SetLabel(std::string(w.typed) + " hits=" + std::to_string(hits));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(c.bytes.size()));
}
BENCHMARK(BM_Ripgrep)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Baseline_U16Find(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  const std::u16string_view text = TheCorpus().text;
  int64_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (size_t at = text.find(u"jury"); at != std::u16string_view::npos; at = text.find(u"jury", at + 1))
      ++hits;
    benchmark::DoNotOptimize(hits);
  }
  state.SetLabel("jury hits=" + std::to_string(hits));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Baseline_U16Find)->Unit(benchmark::kMillisecond)->UseRealTime();

inline bool Alnum(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}
inline char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + 32 : c; }

// Whole words (or word starts when `prefix`) equal to `word` ignoring ASCII case.
void BM_Baseline_NaiveScan(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  const std::u16string_view text = TheCorpus().text;
  const bool prefix = state.range(0) == 1;
  const std::u16string_view word = prefix ? u"run" : u"the";
  int64_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    const size_t n = text.size(), m = word.size();
    for (size_t i = 0; i + m <= n; ++i) {
      size_t k = 0;
      while (k < m && Lower(text[i + k]) == word[k]) ++k;
      if (k < m || (i > 0 && Alnum(text[i - 1]))) continue;
      if (!prefix && i + m < n && Alnum(text[i + m])) continue;
      ++hits;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetLabel(std::string(prefix ? "run*" : "the") + " hits=" + std::to_string(hits));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Baseline_NaiveScan)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrepareDetails(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  const Corpus& c = TheCorpus();
  std::vector<uint16_t> details(c.text.size() + 2);
  for (auto _ : state) {
    zv::FillBufferDetailsW(c.text.data(), static_cast<int32_t>(c.text.size()), details.data());
    benchmark::DoNotOptimize(details.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(c.text.size()));
}
BENCHMARK(BM_PrepareDetails)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Baseline_CopySameBytes(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  const Corpus& c = TheCorpus();
  std::vector<uint16_t> details(c.text.size() + 2);
  for (auto _ : state) {
    std::memcpy(details.data(), c.text.data(), c.text.size() * 2);
    benchmark::DoNotOptimize(details.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(c.text.size()));
}
BENCHMARK(BM_Baseline_CopySameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

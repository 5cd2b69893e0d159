// Searching the Brown corpus as UTF-16: FastStrPosW beside std::u16string_view::find and
// std::boyer_moore_horspool_searcher, and FastStrIPosW beside two ways of searching with ICU
// case folding. Every benchmark counts all occurrences of its word, so each walks the whole
// corpus. The corpus is read from ../shared/data/brown-plain next to the source tree, or from
// $ZV_SHARED_DATA/brown-plain; without it the benchmarks skip.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "runtime/text/buffer_primitives.h"

namespace {

namespace fs = std::filesystem;

fs::path CorpusFolder() {
  if (const char* env = std::getenv("ZV_SHARED_DATA")) return fs::path(env) / "brown-plain";
  return fs::path(ZV_SOURCE_DIR) / ".." / "shared" / "data" / "brown-plain";
}

// The 500 texts, ASCII widened to UTF-16, in file-name order. Empty when absent.
const std::u16string& Corpus() {
  static const std::u16string corpus = [] {
    std::u16string text;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(CorpusFolder(), ec)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::ifstream in(file, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (char c : bytes) text.push_back(static_cast<unsigned char>(c));
    }
    return text;
  }();
  return corpus;
}

bool HaveCorpus(benchmark::State& state) {
  if (Corpus().empty()) {
    state.SkipWithError("Brown corpus not found (../shared/data/brown-plain)");
    return false;
  }
  return true;
}

// A short, common word (many candidates share its first letter) and a long, rare one.
constexpr std::u16string_view kShort = u"jury";
constexpr std::u16string_view kLong = u"administration";
constexpr std::u16string_view kShortUpper = u"JURY";
constexpr std::u16string_view kLongUpper = u"ADMINISTRATION";

std::u16string_view Word(int which) { return which == 0 ? kShort : kLong; }
std::u16string_view WordUpper(int which) { return which == 0 ? kShortUpper : kLongUpper; }

void Report(benchmark::State& state, size_t found) {
  state.counters["found"] = static_cast<double>(found);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(Corpus().size() * sizeof(char16_t)));
}

void BM_Find_FastStrPosW(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  const std::u16string& text = Corpus();
  const std::u16string word(Word(static_cast<int>(state.range(0))));
  size_t found = 0;
  for (auto _ : state) {
    found = 0;
    const char16_t* p = text.data();
    const char16_t* end = text.data() + text.size();
    while (const char16_t* hit =
               zv::FastStrPosW(p, word.c_str(), static_cast<int32_t>(end - p))) {
      ++found;
      p = hit + 1;
    }
    benchmark::DoNotOptimize(found);
  }
  Report(state, found);
}

void BM_Find_U16ViewFind(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  const std::u16string_view text = Corpus();
  const std::u16string_view word = Word(static_cast<int>(state.range(0)));
  size_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (size_t at = text.find(word); at != text.npos; at = text.find(word, at + 1)) ++found;
    benchmark::DoNotOptimize(found);
  }
  Report(state, found);
}

void BM_Find_BoyerMooreHorspool(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  const std::u16string_view text = Corpus();
  const std::u16string_view word = Word(static_cast<int>(state.range(0)));
  const std::boyer_moore_horspool_searcher searcher(word.begin(), word.end());
  size_t found = 0;
  for (auto _ : state) {
    found = 0;
    auto it = text.begin();
    while (true) {
      it = std::search(it, text.end(), searcher);
      if (it == text.end()) break;
      ++found;
      ++it;
    }
    benchmark::DoNotOptimize(found);
  }
  Report(state, found);
}

void BM_IFind_FastStrIPosW(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  const std::u16string& text = Corpus();
  const int which = static_cast<int>(state.range(0));
  const std::u16string lower(Word(which)), upper(WordUpper(which));
  size_t found = 0;
  for (auto _ : state) {
    found = 0;
    const char16_t* p = text.data();
    const char16_t* end = text.data() + text.size();
    while (const char16_t* hit = zv::FastStrIPosW(p, lower.c_str(), upper.c_str(),
                                                  static_cast<int32_t>(end - p))) {
      ++found;
      p = hit + 1;
    }
    benchmark::DoNotOptimize(found);
  }
  Report(state, found);
}

// The plain loop a case-insensitive search is otherwise written as: every text unit folded
// with ICU and compared with the folded word.
void BM_IFind_IcuFoldEachUnit(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  const std::u16string& text = Corpus();
  const std::u16string_view word = Word(static_cast<int>(state.range(0)));
  std::u16string folded;
  for (char16_t c : word) folded.push_back(static_cast<char16_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT)));
  const size_t n = text.size(), m = folded.size();
  size_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (size_t i = 0; i + m <= n; ++i) {
      size_t k = 0;
      while (k < m && static_cast<char16_t>(u_foldCase(text[i + k], U_FOLD_CASE_DEFAULT)) ==
                          folded[k])
        ++k;
      found += k == m;
    }
    benchmark::DoNotOptimize(found);
  }
  Report(state, found);
}

// Folding the whole text with ICU first, then an exact search over the folded copy.
void BM_IFind_IcuFoldThenFind(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  const std::u16string& text = Corpus();
  const std::u16string_view word = Word(static_cast<int>(state.range(0)));
  std::u16string folded(text.size() + 16, u'\0');
  size_t found = 0;
  for (auto _ : state) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t len = u_strFoldCase(folded.data(), static_cast<int32_t>(folded.size()),
                                      text.data(), static_cast<int32_t>(text.size()),
                                      U_FOLD_CASE_DEFAULT, &status);
    const std::u16string_view view(folded.data(), static_cast<size_t>(std::max(len, 0)));
    found = 0;
    for (size_t at = view.find(word); at != view.npos; at = view.find(word, at + 1)) ++found;
    benchmark::DoNotOptimize(found);
  }
  Report(state, found);
}

// Argument 0: the short word; 1: the long word.
BENCHMARK(BM_Find_FastStrPosW)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find_U16ViewFind)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find_BoyerMooreHorspool)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IFind_FastStrIPosW)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IFind_IcuFoldEachUnit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IFind_IcuFoldThenFind)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

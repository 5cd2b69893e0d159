// Searching the Brown corpus as UTF-16: FastStrPosW beside std::u16string_view::find and
// std::boyer_moore_horspool_searcher, and FastStrIPosW beside two ways of searching with ICU
// case folding. Every benchmark counts all occurrences of its word, so each walks the whole
// corpus. The corpus is read from ../shared/data/brown-plain next to the source tree, or from
// $ZV_SHARED_DATA/brown-plain; without it the benchmarks skip.
//
// Case mapping of the sample texts (samples/brown-plain, ASCII; samples/udhr, nine languages
// and scripts): UppercaseIt and LowercaseIt by language beside a plain loop over a 65,536-entry
// table and beside ICU's whole-string mapping.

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

#include "platform/utf16.h"
#include "runtime/text/buffer_primitives.h"
#include "runtime/text/case_and_conversions.h"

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

// ---- Case mapping of the samples ----------------------------------------------------------

// Argument 0: the Brown sample (ASCII); 1: the declaration in nine languages and scripts.
// Both are read from samples/ as UTF-8 and widened once.
const std::u16string& Sample(int which) {
  static const std::vector<std::u16string> texts = [] {
    std::vector<std::u16string> out;
    for (const char* folder : {"brown-plain", "udhr"}) {
      std::vector<fs::path> files;
      std::error_code ec;
      for (const auto& entry :
           fs::directory_iterator(fs::path(ZV_SOURCE_DIR) / "samples" / folder, ec)) {
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end());
      std::u16string text;
      for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        text += zv::Utf8ToUtf16(bytes);
      }
      out.push_back(std::move(text));
    }
    return out;
  }();
  return texts[static_cast<size_t>(which)];
}

bool HaveSample(benchmark::State& state, const std::u16string& text) {
  if (text.empty()) {
    state.SkipWithError("sample texts not found (samples/)");
    return false;
  }
  return true;
}

void ReportSample(benchmark::State& state, const std::u16string& text) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size() * sizeof(char16_t)));
}

constexpr uint32_t kEnglish = 0x0409;

// Each iteration copies the text into a NUL-terminated work buffer and maps it in place, as a
// tool does with a line it is about to search.
template <bool kUpper>
void BM_Case_MapIt(benchmark::State& state) {
  const std::u16string& text = Sample(static_cast<int>(state.range(0)));
  if (!HaveSample(state, text)) return;
  std::u16string work(text.size() + 1, u'\0');
  for (auto _ : state) {
    std::copy(text.begin(), text.end(), work.begin());
    if constexpr (kUpper) zv::UppercaseIt(kEnglish, work.data());
    else zv::LowercaseIt(kEnglish, work.data());
    benchmark::DoNotOptimize(work.data());
  }
  ReportSample(state, text);
}

// Baseline: one lookup per unit in a table of ICU's simple mapping, built before timing. The
// table ignores surrogate pairs and language rules, so it is the floor for this kind of work.
template <bool kUpper>
void BM_Case_TableLoop(benchmark::State& state) {
  const std::u16string& text = Sample(static_cast<int>(state.range(0)));
  if (!HaveSample(state, text)) return;
  std::vector<char16_t> table(65536);
  for (UChar32 c = 0; c < 65536; ++c) {
    const UChar32 m = kUpper ? u_toupper(c) : u_tolower(c);
    table[static_cast<size_t>(c)] = static_cast<char16_t>(m <= 0xFFFF ? m : c);
  }
  std::u16string work(text.size() + 1, u'\0');
  for (auto _ : state) {
    std::copy(text.begin(), text.end(), work.begin());
    for (char16_t* p = work.data(); *p != 0; ++p) *p = table[*p];
    benchmark::DoNotOptimize(work.data());
  }
  ReportSample(state, text);
}

// Baseline: ICU's whole-string mapping (full mapping, so ß becomes SS and lengths may change).
template <bool kUpper>
void BM_Case_IcuString(benchmark::State& state) {
  const std::u16string& text = Sample(static_cast<int>(state.range(0)));
  if (!HaveSample(state, text)) return;
  std::u16string work(text.size() * 3 + 16, u'\0');
  for (auto _ : state) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t len =
        kUpper ? u_strToUpper(work.data(), static_cast<int32_t>(work.size()), text.data(),
                              static_cast<int32_t>(text.size()), "en", &status)
               : u_strToLower(work.data(), static_cast<int32_t>(work.size()), text.data(),
                              static_cast<int32_t>(text.size()), "en", &status);
    benchmark::DoNotOptimize(len);
  }
  ReportSample(state, text);
}

BENCHMARK_TEMPLATE(BM_Case_MapIt, true)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Case_TableLoop, true)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Case_IcuString, true)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Case_MapIt, false)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Case_TableLoop, false)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Case_IcuString, false)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

// The lists tools fill with hundreds of thousands of entries, each beside a baseline doing
// the same work in the same run:
//  - the frequency sort of a word list (TStringListWithALongint::SortOnFreq, and the
//    string tie-break of TStringListWithFreqPointers) beside std::sort of (string, value)
//    pairs on the same keys;
//  - loading "word TAB number" lines (SetTextStr, unsorted and sorted) beside a plain loop
//    that cuts the lines and converts the numbers;
//  - a 100,000-word search file loaded into a search-item list and into a simple search
//    list, beside reading its lines alone;
//  - file names added to the folder-efficient list and looked up again.
// Words come from a fixed seed; frequencies follow a rough Zipf curve, so ties are many.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/formatting.h"
#include "platform/string_list.h"
#include "runtime/collections/file_name_lists.h"
#include "runtime/collections/search_lists.h"
#include "runtime/collections/string_value_lists.h"
#include "runtime/search/search_items.h"

namespace {

using zv::UnicodeString;

// Builds n (word, value) pairs from an mt19937 seeded with 7, so every run and every benchmark
// sees the same list. Each draw is taken in a fixed order: the length, then the letters, then the
// value. The value is 100000 / (1 + r % 5000) in integer division. So r % 5000 == 0 gives 100000,
// 1 gives 50000, and 4999 gives 20. Large values are rare and small ones repeat across many words.
std::vector<std::pair<UnicodeString, int32_t>> Words(int n) {
  std::mt19937 rng(7);
  std::vector<std::pair<UnicodeString, int32_t>> v;
  v.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    UnicodeString w;
    // The length is 3 plus r % 8, so between 3 and 10 letters before the index is appended.
    const int len = 3 + static_cast<int>(rng() % 8);
    for (int k = 0; k < len; ++k) w.push_back(static_cast<char16_t>(u'a' + rng() % 26));
    w += zv::platform::IntToStr(i);  // distinct words
    v.emplace_back(std::move(w), static_cast<int32_t>(100000 / (1 + rng() % 5000)));
  }
  return v;
}

// Writes one "word TAB value CRLF" line per pair. Every line, the last included, ends in CRLF; the
// plain loop below depends on that.
std::u16string TabLines(const std::vector<std::pair<UnicodeString, int32_t>>& words) {
  std::u16string text;
  for (const auto& [w, f] : words) {
    text += w;
    text += u'\t';
    text += zv::platform::IntToStr(f);
    text += u"\r\n";
  }
  return text;
}

// Only SortOnFreq is timed. Filling the list and the Clear call run with the timer paused, so
// every iteration sorts the same insertion order. Passing GetOne(0) to DoNotOptimize keeps the
// sort from being discarded.
void BM_SortOnFreq(benchmark::State& state) {
  const auto words = Words(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    zv::TStringListWithALongint l;
    for (const auto& [w, f] : words) l.AddOne(w, f);
    state.ResumeTiming();
    l.SortOnFreq();
    benchmark::DoNotOptimize(l.GetOne(0));
    state.PauseTiming();
    l.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The baseline copies the pairs with the timer paused, then orders them by value, highest first.
// Ties are left in whatever order std::sort produces, as with a key on frequency alone.
void BM_SortOnFreq_StdSort(benchmark::State& state) {
  const auto words = Words(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto v = words;
    state.ResumeTiming();
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    benchmark::DoNotOptimize(v.front().second);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The list is rebuilt with the timer paused, but it is not cleared. It is destroyed at the end of
// each iteration while the timer is running.
void BM_FreqPointersSort(benchmark::State& state) {
  const auto words = Words(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    zv::TStringListWithFreqPointers l;
    for (const auto& [w, f] : words) l.AddObject(w, f);
    state.ResumeTiming();
    l.SortOnFreq();
    benchmark::DoNotOptimize(l.Objects(0));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Orders by value descending, then by word ascending. Because every word is distinct, this is a
// total order and the sorted result is the same on every run.
void BM_FreqPointersSort_StdSort(benchmark::State& state) {
  const auto words = Words(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto v = words;
    state.ResumeTiming();
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) {
      return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    benchmark::DoNotOptimize(v.front().second);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// range(1) selects whether the list is set sorted before loading. Construction, SetTextStr and
// destruction are all inside the timed loop.
void BM_SetTextStr(benchmark::State& state) {
  const std::u16string text = TabLines(Words(static_cast<int>(state.range(0))));
  const bool sorted = state.range(1) != 0;
  for (auto _ : state) {
    zv::TStringListWithALongint l;
    l.SetSorted(sorted);
    l.SetTextStr(text);
    benchmark::DoNotOptimize(l.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetLabel(sorted ? "sorted" : "unsorted");
}

// Cuts each line at its '\r' and splits it at the first tab. The text after the tab goes to
// TryStrToInt and the text before it becomes the word. For "abc0\t20\r\n" at p = 0: e = 7, the
// line is "abc0\t20", tab = 4, the number text is "20" and the next p is 9.
void BM_SetTextStr_PlainLoop(benchmark::State& state) {
  const std::u16string text = TabLines(Words(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::vector<std::pair<UnicodeString, int32_t>> out;
    size_t p = 0;
    while (p < text.size()) {
      size_t e = text.find(u'\r', p);
      if (e == std::u16string::npos) e = text.size();
      const std::u16string_view line(text.data() + p, e - p);
      const size_t tab = line.find(u'\t');
      int64_t n = -1;
      zv::platform::TryStrToInt(line.substr(tab + 1), n);
      out.emplace_back(UnicodeString(line.substr(0, tab)), static_cast<int32_t>(n));
      // Skipping two code units steps over the "\r\n" pair that TabLines puts after every line.
      p = e + 2;
    }
    benchmark::DoNotOptimize(out.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A word file of n lines, written once per process.
std::string WordFile(int n) {
  // The file name carries n, so different sizes use different files. A file that already exists
  // under that name is reused as it is, without checking its contents.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("zv_lists_bench_" + std::to_string(n) + ".txt")).string();
  if (!std::filesystem::exists(path)) {
    std::ofstream f(path, std::ios::binary);
    // Building a std::string from the char16_t range narrows each code unit to a char. The words
    // are ASCII letters and digits, so they survive unchanged. Lines end in LF here, not CRLF.
    for (const auto& [w, freq] : Words(n)) f << std::string(w.begin(), w.end()) << "\n";
  }
  return path;
}

// Widens each byte of the path to one char16_t.
UnicodeString U16(const std::string& s) { return UnicodeString(s.begin(), s.end()); }

void BM_SearchItemsLoadFile(benchmark::State& state) {
  const UnicodeString path = U16(WordFile(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    // Each iteration constructs, loads and destroys a fresh list, all of it timed. The
    // LoadFromFile result is kept alive through DoNotOptimize.
    zv::TSearchWordItems l(zv::TIgnore_tag_type{}, 0, true);
    benchmark::DoNotOptimize(l.LoadFromFile(path, 1));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SimpleSearchlistLoadFile(benchmark::State& state) {
  const UnicodeString path = U16(WordFile(static_cast<int>(state.range(0))));
  // The settings are filled with their defaults once, outside the timed loop, and shared by every
  // iteration.
  zv::TSimpleSearchSettings settings;
  zv::DefaultSimpleSearchSettings(settings);
  for (auto _ : state) {
    zv::TSimpleSearchlist l(settings);
    benchmark::DoNotOptimize(l.LoadFromFile(path, false));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Loads the same file into a plain TStringList: the cost of reading the lines, which both loaders
// above also pay.
void BM_WordFileLines_Baseline(benchmark::State& state) {
  const UnicodeString path = U16(WordFile(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    zv::platform::TStringList l;
    l.LoadFromFile(path);
    benchmark::DoNotOptimize(l.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The names spread over 200 folders through i % 200, and each name is unique through i. For
// example, i = 205 gives "/corpus/part5/text205.txt". Building the names is untimed, while both
// the Add loop and the IndexOf loop are timed.
void BM_FolderEfficientAddAndIndexOf(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<UnicodeString> names;
  for (int i = 0; i < n; ++i) {
    names.push_back(u"/corpus/part" + zv::platform::IntToStr(i % 200) + u"/text" +
                    zv::platform::IntToStr(i) + u".txt");
  }
  for (auto _ : state) {
    zv::TFolderEfficientFileStringlist l;
    for (const auto& s : names) l.Add(s);
    int64_t found = 0;
    // The returned indexes are summed only so that the lookups cannot be optimised away; the sum
    // is never checked.
    for (const auto& s : names) found += l.IndexOf(s);
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_SortOnFreq)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortOnFreq_StdSort)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreqPointersSort)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreqPointersSort_StdSort)->Arg(300000)->Unit(benchmark::kMillisecond);
// The two argument sets give an unsorted and a sorted run over the same 300000 lines, told apart
// by the label.
BENCHMARK(BM_SetTextStr)->Args({300000, 0})->Args({300000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetTextStr_PlainLoop)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchItemsLoadFile)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimpleSearchlistLoadFile)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordFileLines_Baseline)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderEfficientAddAndIndexOf)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// Sorting a string list of up to a million words in the user's locale order
// (TStringList::Sort: one collation sort key per string, then a sort of the keys), beside
//  - the code-unit order the list once used (case-folded UTF-16 units as keys, the same
//    stable sort): what locale order costs over the cheapest order there is;
//  - std::stable_sort calling the collator for every comparison: what the sort keys save.
// Words come from a fixed seed over a Latin alphabet with accented letters and capitals,
// so case folding and accents both matter to the order.

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/case_mapping.h"
#include "platform/collation.h"
#include "platform/locale.h"
#include "platform/string_list.h"

namespace {

using zv::UnicodeString;
namespace zp = zv::platform;

const std::vector<UnicodeString>& Words(size_t n) {
  static std::vector<UnicodeString> words;
  if (words.size() >= n) return words;
  static const std::u16string kLetters =
      u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\u00E9\u00E8\u00EA\u00E0\u00E4"
      u"\u00F6\u00FC\u00DF\u00E7\u00F1\u00C9\u00C4\u00D6\u00E5\u00F8";
  std::mt19937 rng(11);
  words.clear();
  words.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    UnicodeString w;
    const size_t len = 3 + rng() % 9;
    for (size_t k = 0; k < len; ++k) w.push_back(kLetters[rng() % kLetters.size()]);
    words.push_back(std::move(w));
  }
  return words;
}

zp::TStringList ListOf(size_t n) {
  zp::TStringList l;
  const auto& words = Words(n);
  for (size_t i = 0; i < n; ++i) l.Add(words[i]);
  return l;
}

void BM_StringListSort(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  const zp::TStringList unsorted = ListOf(n);
  for (auto _ : state) {
    state.PauseTiming();
    zp::TStringList l = unsorted;
    state.ResumeTiming();
    l.Sort();
    benchmark::DoNotOptimize(l[0]);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

// The order the list kept before: case-folded code units as big-endian key bytes.
std::string CodeUnitKey(const UnicodeString& s) {
  std::string k;
  k.reserve(s.size() * 2);
  for (char16_t c : s) {
    c = c < 0x80 ? (c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c)
                 : zp::LowerChar(c);
    k.push_back(static_cast<char>(c >> 8));
    k.push_back(static_cast<char>(c & 0xFF));
  }
  return k;
}

template <class KeyOf>
void SortByKeys(benchmark::State& state, KeyOf key_of) {
  const auto n = static_cast<size_t>(state.range(0));
  const auto& words = Words(n);
  for (auto _ : state) {
    std::vector<std::string> keys;
    keys.reserve(n);
    for (size_t i = 0; i < n; ++i) keys.push_back(key_of(words[i]));
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

void BM_StringSort_CodeUnitKeys(benchmark::State& state) { SortByKeys(state, CodeUnitKey); }

void BM_StringSort_CollatorKeys(benchmark::State& state) {
  SortByKeys(state, [](const UnicodeString& s) {
    return zp::SortKey(s, zp::kLocaleUserDefault, true);
  });
}

void BM_StringSort_CollatorCompares(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  const auto& words = Words(n);
  for (auto _ : state) {
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return zp::CompareLocale(words[a], words[b], zp::kLocaleUserDefault, true) < 0;
    });
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

}  // namespace

BENCHMARK(BM_StringListSort)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringSort_CodeUnitKeys)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringSort_CollatorKeys)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringSort_CollatorCompares)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

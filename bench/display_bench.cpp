// Colouring 100,000 hits of a search word in a 10-million-character text view
// (RichEdit_ColourAllTheseWords on the text model: search, section list, two format changes
// per hit, redraw off) beside a plain loop that only finds the same hits in a lower-cased
// copy of the text and records them. The text is words drawn with a fixed seed; "Target"
// stands at 100,000 places, in changing letter case.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/case_mapping.h"
#include "runtime/display/rich_edit_helpers.h"

namespace {

constexpr int kHits = 100000;
constexpr size_t kChars = 10000000;

const std::u16string& Text() {
  static const std::u16string text = [] {
    const char16_t* words[] = {u"the", u"corpus", u"of", u"texts", u"and", u"words", u"in",
                               u"lines", u"tar", u"gets", u"concordance", u"list"};
    std::mt19937 rng(7);
    std::u16string t;
    t.reserve(kChars + 64);
    // One hit every ~100 characters.
    const size_t gap = kChars / kHits;
    size_t next_hit = gap / 2;
    int hits = 0;
    while (t.size() < kChars) {
      if (t.size() >= next_hit && hits < kHits) {
        t += (hits % 3 == 0) ? u"TARGET" : (hits % 3 == 1 ? u"Target" : u"target");
        ++hits;
        next_hit += gap;
      } else {
        t += words[rng() % std::size(words)];
      }
      t += (rng() % 12 == 0) ? u"\r\n" : u" ";
    }
    return t;
  }();
  return text;
}

void BM_ColourAllTheseWords(benchmark::State& state) {
  zv::TSimpleSearchSettings settings;
  zv::DefaultSimpleSearchSettings(settings);
  zv::TSimpleSearchlist words(settings);
  words.AddOne({u"target", 0, {zv::myLeftBounded, zv::myRightBounded}});
  zv::T3LongintList sections;
  zv::TRichTextModel view;
  bool busy = false;
  for (auto _ : state) {
    state.PauseTiming();
    view.SetText(Text());
    state.ResumeTiming();
    zv::RichEdit_ColourAllTheseWords(view, u"", 0xFFFFFF, 0x000080, 0x808080, 0xFFFFFF,
                                     zv::rtfBold, 0, &words, &sections, {}, busy);
  }
  if (sections.Count() != kHits) state.SkipWithError("wrong number of hits");
  state.SetItemsProcessed(state.iterations() * sections.Count());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Text().size() * 2));
}
BENCHMARK(BM_ColourAllTheseWords)->Unit(benchmark::kMillisecond);

void BM_FindAllHits_Naive(benchmark::State& state) {
  std::vector<int32_t> hits;
  for (auto _ : state) {
    hits.clear();
    std::u16string plain;
    for (char16_t c : Text()) {
      if (c != u'\r') plain.push_back(c);
    }
    const std::u16string folded = zv::platform::LowerCase(plain);
    for (size_t p = folded.find(u"target"); p != std::u16string::npos;
         p = folded.find(u"target", p + 6)) {
      hits.push_back(static_cast<int32_t>(p));
    }
    benchmark::DoNotOptimize(hits.data());
  }
  if (hits.size() != kHits) state.SkipWithError("wrong number of hits");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(hits.size()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Text().size() * 2));
}
BENCHMARK(BM_FindAllHits_Naive)->Unit(benchmark::kMillisecond);

}  // namespace

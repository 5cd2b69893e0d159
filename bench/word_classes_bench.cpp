// Preparing buffer details with the word rules (marks, joiners and surrogate pairs continue a
// word; dictionary word starts in scripts without spaces) beside the plain type-1 table
// look-up per character that details preparation was before, on the same texts in the same
// run: English (the Brown corpus), and the UDHR in Vietnamese (decomposed accents), Hindi,
// Arabic, Thai, Japanese and Chinese, each repeated to about 8 MB of UTF-16. Rates are in
// characters per second (items); compare each text's cost per character with English's.
// BM_ComposedWordClasses adds what a search that finds canonically equal spellings pays:
// composing the text (NFC) first, with the map back to the text as read.
//
// The texts are read from ../shared/data next to the source tree, or $ZV_SHARED_DATA, else
// from samples/ (the same texts, fewer Brown files).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/char_types.h"
#include "platform/normalization.h"
#include "platform/utf16.h"
#include "runtime/search/character_classes.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kTargetUnits = size_t{4} << 20;

fs::path DataFolder() {
  if (const char* env = std::getenv("ZV_SHARED_DATA")) return fs::path(env);
  const fs::path shared = fs::path(ZV_SOURCE_DIR) / ".." / "shared" / "data";
  if (fs::is_directory(shared)) return shared;
  return fs::path(ZV_SOURCE_DIR) / "samples";
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text named (a UDHR language, or "brown"), repeated to kTargetUnits.
const std::u16string& Text(const std::string& name) {
  static std::map<std::string, std::u16string> texts;
  auto& text = texts[name];
  if (!text.empty()) return text;
  std::string once;
  if (name == "brown") {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(DataFolder() / "brown-plain", ec))
      if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      once += ReadAll(f);
      if (once.size() > kTargetUnits) break;
    }
  } else {
    once = ReadAll(DataFolder() / "udhr" / (name + ".txt"));
  }
  const std::u16string wide = zv::Utf8ToUtf16(once);
  if (wide.empty()) return text;
  while (text.size() < kTargetUnits) text += wide;
  return text;
}

// Details as they were prepared before the word rules: one table look-up per character.
void BM_TableOnly(benchmark::State& state, const std::string& name) {
  const std::u16string& text = Text(name);
  if (text.empty()) {
    state.SkipWithError("text not found");
    return;
  }
  std::vector<uint16_t> details(text.size() + 2, 0);
  const uint16_t* type1 = zv::platform::CharType1Table();
  for (auto _ : state) {
    for (size_t i = 0; i < text.size(); ++i) details[i] = type1[text[i]];
    benchmark::DoNotOptimize(details.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_WordClasses(benchmark::State& state, const std::string& name) {
  const std::u16string& text = Text(name);
  if (text.empty()) {
    state.SkipWithError("text not found");
    return;
  }
  std::vector<uint16_t> details(text.size() + 2, 0);
  for (auto _ : state) {
    zv::FillBufferDetailsW(text.data(), static_cast<int32_t>(text.size()), details.data());
    benchmark::DoNotOptimize(details.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ComposedWordClasses(benchmark::State& state, const std::string& name) {
  const std::u16string& text = Text(name);
  if (text.empty()) {
    state.SkipWithError("text not found");
    return;
  }
  std::u16string composed;
  composed.reserve(text.size());
  std::vector<zv::platform::CompositionShift> shifts;
  std::vector<uint16_t> details(text.size() + 2, 0);
  for (auto _ : state) {
    composed.clear();
    shifts.clear();
    zv::platform::AppendComposed(text, true, composed, shifts);
    // Composing may lengthen a text (Devanagari letters with nukta are decomposed).
    if (details.size() < composed.size() + 2) details.resize(composed.size() + 2, 0);
    zv::FillBufferDetailsW(composed.data(), static_cast<int32_t>(composed.size()), details.data());
    benchmark::DoNotOptimize(details.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

#define ZV_TEXT_BENCHMARKS(label, name)                                                     \
  BENCHMARK_CAPTURE(BM_TableOnly, label, std::string(name))->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(BM_WordClasses, label, std::string(name))->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(BM_ComposedWordClasses, label, std::string(name))->Unit(benchmark::kMillisecond);

ZV_TEXT_BENCHMARKS(english_brown, "brown")
ZV_TEXT_BENCHMARKS(english_udhr, "en")
ZV_TEXT_BENCHMARKS(vietnamese, "vi")
ZV_TEXT_BENCHMARKS(hindi, "hi")
ZV_TEXT_BENCHMARKS(arabic, "ar")
ZV_TEXT_BENCHMARKS(thai, "th")
ZV_TEXT_BENCHMARKS(japanese, "ja")
ZV_TEXT_BENCHMARKS(chinese, "zh-Hans")

}  // namespace

BENCHMARK_MAIN();

// 8-bit to UTF-16 conversion and upper-casing of a corpus, each beside a plain 256-entry table
// loop over the same bytes, the floor that any conversion or case mapping could reach. The
// corpus is samples/ (always there) and, when present, the Brown corpus of ../shared/data.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/case_mapping.h"
#include "platform/code_pages.h"

namespace {

namespace fs = std::filesystem;
namespace zp = zv::platform;

// Concatenates every regular file under folder, subfolders included, skipping .tsv files. Paths
// are sorted first so the bytes come in the same order on every run. A missing folder sets ec and
// ends the iteration at once, so the result is an empty string rather than an exception.
std::string ReadFolder(const fs::path& folder) {
  std::string out;
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().extension() != ".tsv") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    out.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return out;
}

// The function-local static reads the folder once, on first use, and keeps it for the rest of the
// process.
const std::string& SampleBytes() {
  static const std::string bytes = ReadFolder(fs::path(ZV_SOURCE_DIR) / "samples");
  return bytes;
}

const std::string& BrownBytes() {
  static const std::string bytes = [] {
    const char* env = std::getenv("ZV_SHARED_DATA");
    // ZV_SHARED_DATA, when set, replaces the default location beside the source tree.
    const fs::path root = env ? fs::path(env) : fs::path(ZV_SOURCE_DIR) / ".." / "shared" / "data";
    return ReadFolder(root / "brown");
  }();
  return bytes;
}

// 0 selects samples/, and any other value selects the Brown corpus.
const std::string& Corpus(int which) { return which == 0 ? SampleBytes() : BrownBytes(); }

// Reports an empty corpus as a skipped benchmark. Callers return at once when this gives false, so
// they never time empty input.
bool Have(benchmark::State& state, const std::string& bytes) {
  if (bytes.empty()) {
    state.SkipWithError("corpus not found");
    return false;
  }
  return true;
}

// The baseline: one table look-up per byte into a preallocated UTF-16 buffer.
void BM_Widen_TableLoop(benchmark::State& state) {
  const std::string& bytes = Corpus(static_cast<int>(state.range(0)));
  if (!Have(state, bytes)) return;
  // An identity table maps byte i to code unit i. The output buffer is allocated once, outside the
  // loop, so only the look-ups and stores are timed.
  char16_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = static_cast<char16_t>(i);
  std::u16string out(bytes.size(), u'\0');
  for (auto _ : state) {
    for (size_t i = 0; i < bytes.size(); ++i) out[i] = table[static_cast<uint8_t>(bytes[i])];
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_Widen_AnsiToUnicode1252(benchmark::State& state) {
  const std::string& bytes = Corpus(static_cast<int>(state.range(0)));
  if (!Have(state, bytes)) return;
  for (auto _ : state) {
    // Each call builds and returns a new string, so allocating the result is timed here, unlike in
    // the table loop.
    std::u16string out = zp::AnsiToUnicode(bytes, 1252);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_Widen_AnsiToUnicode932(benchmark::State& state) {
  const std::string& bytes = Corpus(static_cast<int>(state.range(0)));
  if (!Have(state, bytes)) return;
  for (auto _ : state) {
    std::u16string out = zp::AnsiToUnicode(bytes, 932);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// The baseline: an 8-bit upper-case table applied in place.
void BM_Upper_TableLoop(benchmark::State& state) {
  const std::string& bytes = Corpus(static_cast<int>(state.range(0)));
  if (!Have(state, bytes)) return;
  uint8_t table[256];
  // Only 'a' to 'z' change, each minus 32: 'a' (97) becomes 'A' (65). Every other byte maps to
  // itself.
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i >= 'a' && i <= 'z' ? i - 32 : i);
  std::string work = bytes;
  for (auto _ : state) {
    // Restoring the original bytes is untimed, so every iteration upper-cases mixed-case text
    // rather than text already upper-cased by the previous pass.
    state.PauseTiming();
    work = bytes;
    state.ResumeTiming();
    for (char& c : work) c = static_cast<char>(table[static_cast<uint8_t>(c)]);
    benchmark::DoNotOptimize(work.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// The bytes are widened through code page 1252 once, outside timing. The rate is still counted in
// 8-bit input bytes, not UTF-16 bytes, so it can be compared with the 8-bit loops.
void UpperUtf16(benchmark::State& state, uint32_t lcid) {
  const std::string& bytes = Corpus(static_cast<int>(state.range(0)));
  if (!Have(state, bytes)) return;
  const std::u16string text = zp::AnsiToUnicode(bytes, 1252);
  std::u16string work = text;
  for (auto _ : state) {
    state.PauseTiming();
    work = text;
    state.ResumeTiming();
    zp::UpperCaseInPlace(work.data(), work.size(), lcid);
    benchmark::DoNotOptimize(work.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_Upper_UpperCaseInPlaceEnglish(benchmark::State& state) { UpperUtf16(state, 0x0409); }
void BM_Upper_UpperCaseInPlaceTurkish(benchmark::State& state) { UpperUtf16(state, 0x041F); }

void BM_Upper_UpperCaseAnsiInPlace1252(benchmark::State& state) {
  const std::string& bytes = Corpus(static_cast<int>(state.range(0)));
  if (!Have(state, bytes)) return;
  std::string work = bytes;
  for (auto _ : state) {
    state.PauseTiming();
    work = bytes;
    state.ResumeTiming();
    // Upper-cases the 8-bit bytes directly, with code page 1252 and the locale 0x0409.
    zp::UpperCaseAnsiInPlace(work.data(), work.size(), 1252, 0x0409);
    benchmark::DoNotOptimize(work.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// Argument 0: samples/; argument 1: the shared Brown corpus.
BENCHMARK(BM_Widen_TableLoop)->Arg(0)->Arg(1);
BENCHMARK(BM_Widen_AnsiToUnicode1252)->Arg(0)->Arg(1);
BENCHMARK(BM_Widen_AnsiToUnicode932)->Arg(0)->Arg(1);
BENCHMARK(BM_Upper_TableLoop)->Arg(0)->Arg(1);
BENCHMARK(BM_Upper_UpperCaseInPlaceEnglish)->Arg(0)->Arg(1);
BENCHMARK(BM_Upper_UpperCaseInPlaceTurkish)->Arg(0)->Arg(1);
BENCHMARK(BM_Upper_UpperCaseAnsiInPlace1252)->Arg(0)->Arg(1);

}  // namespace

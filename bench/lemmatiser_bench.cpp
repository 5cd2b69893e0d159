// The lemmatiser loaded by file name, on generated lists of 100,000 variants (fixed seed):
// loading in ascending, descending and random order, 8-bit and UTF-16, folded or not,
// beside parsing the same file into a std::unordered_map; FoundInTheList and
// TallyoChangeWord beside std::unordered_map look-ups of the same words, with the heap
// allocations per look-up counted; LemmaHeadWords over all head words at two list sizes;
// clearing and unloading a loaded list. Loads report the heap they hold at their peak
// (peak_MB). ZV_BENCH_LEMMATISER=<path> times another build of the library beside the
// same baselines.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "lemmatiser/include/zentrova_lemmatiser.h"
#include "platform/dynamic_library.h"
#include "platform/utf16.h"

// Every heap allocation of the process, the library's included, passes through here. The
// replacements pair malloc with free; GCC cannot see that through inlined allocators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Counts each call of the replacement operator new, in every thread.
std::atomic<int64_t> g_allocations{0};
// Measured with malloc_usable_size, which can exceed the size asked for; adding and subtracting
// use the same measure, so the balance holds.
std::atomic<int64_t> g_live_bytes{0};
// Highest g_live_bytes seen since PeakHeap::Start last reset it.
std::atomic<int64_t> g_peak_bytes{0};

// Subtracts the usable size operator new added, before freeing; null is ignored, as deleting a
// null pointer must do nothing.
void Release(void* p) noexcept {
  if (p == nullptr) return;
  g_live_bytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}
}  // namespace
// The standard's default operator new[] calls this function, so array allocations are counted too.
void* operator new(size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // A zero-byte request asks malloc for 1 byte so that a distinct non-null pointer comes back.
  if (void* p = std::malloc(n ? n : 1)) {
    // fetch_add answers the value before the add, so adding the size again gives the total after
    // this allocation.
    const int64_t live =
        g_live_bytes.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed) +
        static_cast<int64_t>(malloc_usable_size(p));
    int64_t peak = g_peak_bytes.load(std::memory_order_relaxed);
    // A failed compare_exchange_weak reloads peak, so the loop ends once peak is at least live,
    // whether this thread or another raised it.
    while (live > peak && !g_peak_bytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
    return p;
  }
  throw std::bad_alloc();
}
// Both plain and sized delete go to Release, so the byte count stays in step either way.
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }

namespace {

namespace fs = std::filesystem;
using zv::platform::DynamicLibrary;

constexpr int kVariants = 100000;

// Resolves each exported function by name into a pointer typed from the header's declaration, so
// the library must match the header's signatures.
struct Api {
  explicit Api(const std::string& path) : lib(path) {
    LoadedOne = lib.Function<decltype(LoadedOne)>("LoadedOne");
    ClearOne = lib.Function<decltype(ClearOne)>("ClearOne");
    FoundInTheList = lib.Function<decltype(FoundInTheList)>("FoundInTheList");
    TallyoChangeWord = lib.Function<decltype(TallyoChangeWord)>("TallyoChangeWord");
    LemmaHeadWords = lib.Function<decltype(LemmaHeadWords)>("LemmaHeadWords");
    LemmaHeadWordsCount = lib.Function<decltype(LemmaHeadWordsCount)>("LemmaHeadWordsCount");
  }
  // Declared before the pointers, so it is initialised first and the constructor body can resolve
  // symbols from it.
  DynamicLibrary lib;
  decltype(&::LoadedOne) LoadedOne;
  decltype(&::ClearOne) ClearOne;
  decltype(&::FoundInTheList) FoundInTheList;
  decltype(&::TallyoChangeWord) TallyoChangeWord;
  decltype(&::LemmaHeadWords) LemmaHeadWords;
  decltype(&::LemmaHeadWordsCount) LemmaHeadWordsCount;
};

// An empty ZV_BENCH_LEMMATISER counts as unset; the Api is never deleted, so the library stays
// loaded until the process ends.
Api& TheApi() {
  static Api* api = [] {
    const char* other = std::getenv("ZV_BENCH_LEMMATISER");
    return new Api(other != nullptr && *other != 0 ? other : ZV_LEMMATISER_FILE);
  }();
  return *api;
}

// Distinct lower-case words of 6 to 12 letters; the head word of a variant is its first
// three letters, about six variants each.
std::vector<std::string> Words(int n) {
  std::mt19937 rng(20261212);
  std::vector<std::string> words;
  words.reserve(n);
  for (int i = 0; i < n; ++i) {
    std::string w;
    // 4 to 8 random letters, then the base-26 digits of i, lowest first, until i is used up and
    // the word has at least len + 2 letters: i = 0 appends "aa", i = 27 appends "bb".
    const int len = 4 + static_cast<int>(rng() % 5);
    for (int k = 0; k < len; ++k) w += static_cast<char>('a' + rng() % 26);
    for (int v = i; v > 0 || w.size() < static_cast<size_t>(len + 2); v /= 26) w += static_cast<char>('a' + v % 26);
    words.push_back(w);
  }
  return words;
}

// "h" plus the first three letters, all from the random part: "abcdefgh" gives "habc".
std::string HeadOf(const std::string& variant) { return std::string("h").append(variant, 0, 3); }

enum Order { kAscending, kDescending, kRandom };
const char* const kOrderNames[] = {"ascending", "descending", "random"};

// One UTF-16 unit per byte, which is right for ASCII, and every generated word is ASCII.
std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

fs::path DataDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / "zv_lemmatiser_bench";
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// Writes (once) the lemma file of n variants in an order and encoding; answers its path.
std::string LemmaFile(int n, Order order, bool utf16) {
  // The name encodes n, order and encoding; an existing file is reused without checking its
  // content.
  const fs::path path = DataDir() / (std::string("lemmas_") + std::to_string(n) + "_" + kOrderNames[order] + (utf16 ? "_w" : "_a"));
  if (fs::exists(path)) return path.string();
  std::vector<std::string> words = Words(n);
  // Ascending and descending sort by variant, not by head word.
  if (order != kRandom) std::sort(words.begin(), words.end());
  if (order == kDescending) std::reverse(words.begin(), words.end());
  std::string text;
  for (const std::string& w : words) text += HeadOf(w) + " -> " + w + "\r\n";
  std::ofstream out(path, std::ios::binary);
  if (!utf16) {
    out << text;
  } else {
    // The UTF-16 little-endian byte order mark, then each byte followed by a zero byte:
    // little-endian UTF-16 for ASCII text.
    out << "\xFF\xFE";
    for (char c : text) out.put(c).put('\0');
  }
  return path.string();
}

// The most heap held since the last call, above what was held then, in MB.
class PeakHeap {
 public:
  // Resetting the peak to the bytes held now discards earlier peaks, so Stop sees only the rise
  // after this call.
  void Start() {
    base_ = g_live_bytes.load();
    g_peak_bytes.store(base_);
  }
  // Keeps the largest rise over all iterations.
  void Stop() { most_ = std::max(most_, g_peak_bytes.load() - base_); }
  void Report(benchmark::State& state) const {
    state.counters["peak_MB"] = static_cast<double>(most_) / 1e6;
  }

 private:
  int64_t base_ = 0;
  int64_t most_ = 0;
};

// List 0 is cleared with timing paused, so every timed load starts empty and the heap rise counts
// only the load.
void Load(benchmark::State& state, Order order, bool utf16, bool fold) {
  Api& api = TheApi();
  const std::u16string file = zv::Utf8ToUtf16(LemmaFile(kVariants, order, utf16));
  PeakHeap heap;
  for (auto _ : state) {
    state.PauseTiming();
    api.ClearOne(0, ZV_AS_LEMMA);
    heap.Start();
    state.ResumeTiming();
    // -1 is taken as success, anything else skips the run with an error; the seventh argument is 0
    // for folded runs and 1 for kept ones.
    if (api.LoadedOne(0, file.c_str(), ZV_AS_LEMMA, {}, {}, 0x0409, fold ? 0 : 1, 0) != -1)
      state.SkipWithError("load failed");
    heap.Stop();
  }
  heap.Report(state);
  state.SetItemsProcessed(state.iterations() * kVariants);
}

// The baseline: the same file read and cut into a map from variant to head word.
void LoadBaseline(benchmark::State& state, Order order) {
  const std::string path = LemmaFile(kVariants, order, false);
  PeakHeap heap;
  for (auto _ : state) {
    heap.Start();
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::unordered_map<std::u16string, std::u16string> map;
    size_t p = 0;
    while (p < text.size()) {
      size_t e = text.find("\r\n", p);
      if (e == std::string::npos) e = text.size();
      const size_t arrow = text.find(" -> ", p);
      // arrow < e keeps a " -> " from a later line out; a line without one adds nothing, and p = e
      // + 2 steps past CR LF, passing the size at the end so the loop stops.
      if (arrow < e) map.emplace(Widen(text.substr(arrow + 4, e - arrow - 4)), Widen(text.substr(p, arrow - p)));
      p = e + 2;
    }
    benchmark::DoNotOptimize(map.size());
    heap.Stop();
  }
  heap.Report(state);
  state.SetItemsProcessed(state.iterations() * kVariants);
}

// The words looked up: every variant once, shuffled.
const std::vector<std::string>& Queries() {
  static const std::vector<std::string> q = [] {
    std::vector<std::string> words = Words(kVariants);
    // Its own seed gives every look-up benchmark the same words in the same order.
    std::shuffle(words.begin(), words.end(), std::mt19937(7));
    return words;
  }();
  return q;
}
const std::vector<std::u16string>& WideQueries() {
  static const std::vector<std::u16string> q = [] {
    std::vector<std::u16string> w;
    for (const std::string& s : Queries()) w.push_back(Widen(s));
    return w;
  }();
  return q;
}

void EnsureLoaded(bool utf16) {
  // Which file list 0 holds: -1 none, 0 the 8-bit file, 1 the UTF-16 file; asking for the other
  // encoding loads again.
  static int loaded = -1;
  if (loaded == static_cast<int>(utf16)) return;
  const std::u16string file = zv::Utf8ToUtf16(LemmaFile(kVariants, kRandom, utf16));
  TheApi().LoadedOne(0, file.c_str(), ZV_AS_LEMMA, {}, {}, 0x0409, 1, 0);
  loaded = static_cast<int>(utf16);
}

template <typename Body>
void CountingLookups(benchmark::State& state, Body body) {
  size_t i = 0;
  const int64_t before = g_allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(body(i));
    if (++i == static_cast<size_t>(kVariants)) i = 0;
  }
  state.counters["allocs/op"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.SetItemsProcessed(state.iterations());
}

void BM_FoundInTheList_Utf16(benchmark::State& state) {
  EnsureLoaded(true);
  const auto& q = WideQueries();
  // The third argument is 1 for UTF-16 queries; the 8-bit benchmark passes 0.
  CountingLookups(state, [&](size_t i) { return TheApi().FoundInTheList(0, q[i].c_str(), 1, ZV_AS_LEMMA); });
}

void BM_TallyoChangeWord_Utf16(benchmark::State& state) {
  EnsureLoaded(true);
  const auto& q = WideQueries();
  CountingLookups(state, [&](size_t i) { return TheApi().TallyoChangeWord(0, q[i].c_str(), 0, -1); });
}

void BM_FoundInTheList_8bit(benchmark::State& state) {
  EnsureLoaded(false);
  const auto& q = Queries();
  CountingLookups(state, [&](size_t i) { return TheApi().FoundInTheList(0, q[i].c_str(), 0, ZV_AS_LEMMA); });
}

void BM_TallyoChangeWord_8bit(benchmark::State& state) {
  EnsureLoaded(false);
  const auto& q = Queries();
  CountingLookups(state, [&](size_t i) { return TheApi().TallyoChangeWord(0, q[i].c_str(), 0, -1); });
}

void BM_UnorderedMapFind_Utf16(benchmark::State& state) {
  std::unordered_map<std::u16string, std::u16string> map;
  for (const std::string& w : Words(kVariants)) map.emplace(Widen(w), Widen(HeadOf(w)));
  const auto& q = WideQueries();
  // find(...)->second is valid only because every query is a key: both come from Words(kVariants).
  CountingLookups(state, [&](size_t i) { return map.find(q[i])->second.data(); });
}

void BM_UnorderedMapFind_8bit(benchmark::State& state) {
  std::unordered_map<std::string, std::u16string> map;
  for (const std::string& w : Words(kVariants)) map.emplace(w, Widen(HeadOf(w)));
  const auto& q = Queries();
  CountingLookups(state, [&](size_t i) { return map.find(q[i])->second.data(); });
}

// Every head word by index; the time per head word stays flat as the list grows.
void BM_LemmaHeadWords_All(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::u16string file = zv::Utf8ToUtf16(LemmaFile(n, kRandom, true));
  Api& api = TheApi();
  // List 1 leaves list 0, used by the look-up benchmarks, untouched, and is cleared at the end.
  api.LoadedOne(1, file.c_str(), ZV_AS_LEMMA, {}, {}, 0x0409, 1, 0);
  const int32_t heads = api.LemmaHeadWordsCount(1);
  for (auto _ : state) {
    for (int32_t k = 0; k < heads; ++k) benchmark::DoNotOptimize(api.LemmaHeadWords(1, k));
  }
  state.SetItemsProcessed(state.iterations() * heads);
  state.counters["heads"] = heads;
  api.ClearOne(1, ZV_AS_LEMMA);
}

void BM_VectorIndex_All(benchmark::State& state) {
  std::vector<std::u16string> heads;
  for (const std::string& w : Words(static_cast<int>(state.range(0)))) heads.push_back(Widen(HeadOf(w)));
  for (auto _ : state) {
    for (const auto& h : heads) benchmark::DoNotOptimize(h.c_str());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(heads.size()));
}

void BM_ClearOne(benchmark::State& state) {
  Api& api = TheApi();
  const std::u16string file = zv::Utf8ToUtf16(LemmaFile(kVariants, kRandom, true));
  for (auto _ : state) {
    state.PauseTiming();
    // List 2 is loaded with timing paused, so only ClearOne is timed.
    api.LoadedOne(2, file.c_str(), ZV_AS_LEMMA, {}, {}, 0x0409, 1, 0);
    state.ResumeTiming();
    api.ClearOne(2, ZV_AS_LEMMA);
  }
}

void BM_UnorderedMapClear(benchmark::State& state) {
  const std::vector<std::string> words = Words(kVariants);
  for (auto _ : state) {
    state.PauseTiming();
    std::unordered_map<std::u16string, std::u16string> map;
    for (const std::string& w : words) map.emplace(Widen(w), Widen(HeadOf(w)));
    state.ResumeTiming();
    map.clear();
  }
}

// Unloading a private copy of the library that holds 100,000 variants in every kind's
// first list: the time of dlclose, which destroys every list.
void BM_UnloadLoaded(benchmark::State& state) {
  // A copy under another path loads as a separate instance, so Unload releases it rather than only
  // dropping a reference to a library TheApi may hold open.
  const fs::path copy = DataDir() / "libcopy.so";
  fs::copy_file(ZV_LEMMATISER_FILE, copy, fs::copy_options::overwrite_existing);
  const std::u16string file = zv::Utf8ToUtf16(LemmaFile(kVariants, kRandom, true));
  for (auto _ : state) {
    Api api(copy.string());
    // Fills list 0 of two kinds, lemma and stop, so unloading has two full lists to destroy.
    api.LoadedOne(0, file.c_str(), ZV_AS_LEMMA, {}, {}, 0x0409, 1, 0);
    api.LoadedOne(0, file.c_str(), ZV_AS_STOP, {}, {}, 0x0409, 1, 0);
    // Only Unload is timed; SetIterationTime supplies the time that UseManualTime makes the
    // benchmark report.
    const auto start = std::chrono::steady_clock::now();
    api.lib.Unload();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

// Runs during static initialisation, before main runs the benchmarks: 12 load variants (3 orders,
// 2 encodings, folded or kept) and one baseline per order, named like
// "BM_LoadLemmas/random/utf16/folded"; the lambdas copy the loop values because they run after the
// loop ends.
const bool kRegistered = [] {
  for (Order order : {kAscending, kDescending, kRandom}) {
    for (bool utf16 : {false, true}) {
      for (bool fold : {false, true}) {
        const std::string name = std::string("BM_LoadLemmas/") + kOrderNames[order] + (utf16 ? "/utf16" : "/8bit") +
                                 (fold ? "/folded" : "/kept");
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) { Load(s, order, utf16, fold); })
            ->Unit(benchmark::kMillisecond);
      }
    }
    benchmark::RegisterBenchmark((std::string("BM_LoadUnorderedMapBaseline/") + kOrderNames[order]).c_str(),
                                 [=](benchmark::State& s) { LoadBaseline(s, order); })
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

BENCHMARK(BM_FoundInTheList_Utf16);
BENCHMARK(BM_TallyoChangeWord_Utf16);
BENCHMARK(BM_UnorderedMapFind_Utf16);
BENCHMARK(BM_FoundInTheList_8bit);
BENCHMARK(BM_TallyoChangeWord_8bit);
BENCHMARK(BM_UnorderedMapFind_8bit);
// Each size has its own generated file, so per-head-word times can be set side by side.
BENCHMARK(BM_LemmaHeadWords_All)->Arg(10000)->Arg(100000);
BENCHMARK(BM_VectorIndex_All)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ClearOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnorderedMapClear)->Unit(benchmark::kMillisecond);
// Fixed at 5 iterations, since each loads a fresh library copy and two full lists.
BENCHMARK(BM_UnloadLoaded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// A list of 1,000,000 words with frequencies handed over through named shared memory
// (TWordFreqMemList: CopyToMemmap in one list, LoadFromMemmap in another holding the same
// block) beside the same records written to a memory stream and read back into a list, with
// the same per-element calls and the same allocations: the block's bounds checks and sizing
// against a plain growable buffer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "platform/streams.h"
#include "platform/utf16.h"
#include "runtime/collections/shared_memory_lists.h"

namespace {

constexpr int kN = 1000000;

std::vector<zv::TWordFreqMemRec> Words() {
  std::vector<zv::TWordFreqMemRec> v;
  v.reserve(kN);
  for (int i = 0; i < kN; ++i) v.push_back({zv::Utf8ToUtf16("word" + std::to_string(i)), i});
  return v;
}

void BM_SharedMemoryList_CopyAndLoad(benchmark::State& state) {
  const zv::UnicodeString name = zv::Utf8ToUtf16("bench-" + std::to_string(getpid()));
  zv::TWordFreqMemList writer(name);
  for (const auto& w : Words()) writer.AddOne(w);
  zv::TWordFreqMemList reader(name);
  for (auto _ : state) {
    if (!writer.CopyToMemmap() || !reader.LoadFromMemmap() || reader.Count() != kN) {
      state.SkipWithError("shared memory refused the list");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kN);
  state.SetBytesProcessed(state.iterations() * writer.memmap->Size());
}
BENCHMARK(BM_SharedMemoryList_CopyAndLoad)->Unit(benchmark::kMillisecond);

void BM_MemoryStream_WriteAndRead(benchmark::State& state) {
  const auto words = Words();
  std::vector<zv::TWordFreqMemRec*> list;
  zv::platform::TMemoryStream stream;
  for (auto _ : state) {
    stream.SetSize(0);
    stream.SetPosition(0);
    for (const auto& w : words) {
      int32_t head[2] = {static_cast<int32_t>(w.word.size()) + 1, w.freq};
      stream.Write(head, sizeof head);
      stream.Write(w.word.data(), static_cast<int64_t>(w.word.size() * 2));
    }
    for (auto* p : list) delete p;
    list.clear();
    stream.SetPosition(0);
    int32_t lead = 0;
    while (stream.Read(&lead, 4) == 4 && lead > 0) {
      auto rec = std::make_unique<zv::TWordFreqMemRec>();
      stream.Read(&rec->freq, 4);
      rec->word.resize(static_cast<size_t>(lead - 1));
      stream.Read(rec->word.data(), int64_t{lead - 1} * 2);
      list.push_back(rec.release());
    }
    benchmark::DoNotOptimize(list.data());
  }
  for (auto* p : list) delete p;
  state.SetItemsProcessed(state.iterations() * kN);
  state.SetBytesProcessed(state.iterations() * stream.Size());
}
BENCHMARK(BM_MemoryStream_WriteAndRead)->Unit(benchmark::kMillisecond);

}  // namespace

// A file's 32-bit word-sum checksum (CheckSumOfAFile, reading in blocks) over a 256 MiB file
// that sits in the page cache, beside the checksum programs a user would run on the same
// file in the same run: cksum (CRC-32) and sha1sum. The programs' figures include starting a
// process, which is small against reading 256 MiB.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/utf16.h"
#include "runtime/files/file_checksums.h"

namespace {

constexpr size_t kFileBytes = size_t{256} << 20;

// Made once for the whole run, removed at exit.
const std::string& BenchFile() {
  static const std::string path = [] {
    std::string p = zv::Utf16ToUtf8(zv::platform::TempDirectory()) + "zv-checksum-bench-" +
                    std::to_string(getpid()) + ".bin";
    FILE* f = std::fopen(p.c_str(), "wb");
    std::string block(1 << 20, '\0');
    uint32_t x = 2463534242u;
    for (char& b : block) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      b = static_cast<char>(x);
    }
    for (size_t done = 0; f != nullptr && done < kFileBytes; done += block.size()) {
      std::fwrite(block.data(), 1, block.size(), f);
    }
    if (f != nullptr) std::fclose(f);
    std::atexit([] { ::unlink(BenchFile().c_str()); });
    return p;
  }();
  return path;
}

void BM_CheckSumOfAFile(benchmark::State& state) {
  const zv::UnicodeString name = zv::Utf8ToUtf16(BenchFile());
  for (auto _ : state) benchmark::DoNotOptimize(zv::CheckSumOfAFile(name));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_CheckSumOfAFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void RunProgram(benchmark::State& state, const char* program) {
  const std::string command = std::string(program) + " '" + BenchFile() + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("the program failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

void BM_Cksum(benchmark::State& state) { RunProgram(state, "cksum"); }
BENCHMARK(BM_Cksum)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sha1sum(benchmark::State& state) { RunProgram(state, "sha1sum"); }
BENCHMARK(BM_Sha1sum)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

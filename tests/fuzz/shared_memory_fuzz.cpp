// A shared-memory block holding any bytes, its size word included, read back as a word list
// the way a tool reads a block another program wrote. Whatever was read must lie inside the
// block, and written to a block of its own it must read back the same. Then reads at offsets
// and counts taken from the input.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/utf16.h"
#include "runtime/collections/shared_memory_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  static const zv::UnicodeString name = zv::Utf8ToUtf16("fuzz-" + std::to_string(getpid()));
  zv::TFlexibleSizeMap block(name, static_cast<int32_t>(size));
  if (!block.Mapped()) return 0;  // no shared memory to be had: nothing to test
  if (!block.WriteToMemmap(data, 0, static_cast<int32_t>(size))) std::abort();

  zv::TWordFreqMemList reader(name);
  reader.LoadFromMemmap();
  int64_t bytes = 4;
  for (int32_t i = 0; i < reader.Count(); ++i) bytes += 8 + 2 * int64_t(reader.At(i)->word.size());
  if (bytes > reader.memmap->MappedLength() && reader.Count() > 0) std::abort();

  {
    zv::TWordFreqMemList copy(name + u"-copy");
    for (int32_t i = 0; i < reader.Count(); ++i) copy.AddOne(*reader.At(i));
    if (!copy.CopyToMemmap()) std::abort();
    zv::TWordFreqMemList again(name + u"-copy");
    if (!again.LoadFromMemmap() || again.Count() != reader.Count()) std::abort();
    for (int32_t i = 0; i < again.Count(); ++i) {
      if (again.At(i)->word != reader.At(i)->word || again.At(i)->freq != reader.At(i)->freq) {
        std::abort();
      }
    }
  }

  // Reads and writes at offsets and counts from the input, on the block as the reader sees it.
  uint8_t buffer[64];
  for (size_t k = 0; k + 8 <= size && k < 64; k += 8) {
    int32_t index, count;
    std::memcpy(&index, data + k, 4);
    std::memcpy(&count, data + k + 4, 4);
    int32_t n = reader.memmap->ReadFromMemmap(buffer, index, count < 64 ? count : 64);
    if (n < 0 || n > 64 || (n > 0 && int64_t{index} + n > reader.memmap->Size())) std::abort();
    if (reader.memmap->WriteToMemmap(buffer, index, n) &&
        int64_t{index} + n > reader.memmap->MappedLength()) {
      std::abort();
    }
  }
  return 0;
}

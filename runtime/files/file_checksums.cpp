#include "runtime/files/file_checksums.h"

#include <memory>

#include "platform/exception.h"
#include "platform/files.h"
#include "runtime/text/buffer_primitives.h"

namespace zv {

namespace {
// A multiple of 4, so that only the last block can end inside a word.
constexpr int32_t kBlockBytes = 1 << 20;
}  // namespace

uint32_t TMyCheckSumFileStream::GetChecksum() {
  RequireRegular();
  SetPosition(0);
  const auto block = std::make_unique<unsigned char[]>(kBlockBytes);
  uint32_t sum = 0;
  for (;;) {
    const int64_t n = Read(block.get(), kBlockBytes);
    if (n <= 0) break;
    sum += My4Checksum(block.get(), static_cast<int32_t>(n));  // the trailing 1-3 bytes drop out
    if (n < kBlockBytes) break;
  }
  return sum;
}

uint32_t CheckSumOfAFile(const UnicodeString& name) {
  if (!platform::FileExists(name)) return 0;
  try {
    TMyCheckSumFileStream stream(name, platform::fmOpenRead);
    return stream.GetChecksum();
  } catch (const zv::Exception&) {
    return 0;
  }
}

}  // namespace zv

#pragma once
// A file's 32-bit checksum: the sum, modulo 2^32, of its little-endian 32-bit words, the
// last 1 to 3 bytes of a size that is no multiple of 4 not counting (My4Checksum over the
// whole file). The file is read in blocks, so its size is not limited by memory.

#include <cstdint>

#include "platform/export.h"
#include "platform/streams.h"
#include "platform/types.h"

namespace zv {

// A read-only file stream that can sum its file.
class ZV_EXPORT TMyCheckSumFileStream : public platform::TFileStream {
 public:
  explicit TMyCheckSumFileStream(const UnicodeString& path,
                                 uint16_t mode = platform::fmOpenRead)
      : platform::TFileStream(path, mode) {}

  // The checksum of the whole file, read from its start. Raises "Cannot open file "name".
  // Not a regular file" for a FIFO, device or the like, which may never end.
  uint32_t GetChecksum();
};

// The checksum of the file `name`; 0 when it does not exist, is not a regular file or cannot
// be read.
ZV_EXPORT uint32_t CheckSumOfAFile(const UnicodeString& name);

}  // namespace zv

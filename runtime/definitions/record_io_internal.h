#pragma once
// Reading stored records: whether a stream gave every byte asked for. Shared by the record
// readers of this folder.

#include <cstdint>

#include "platform/streams.h"

namespace zv::detail {

inline bool ReadFully(platform::TStream& stream, void* buffer, int64_t count) {
  return stream.Read(buffer, count) == count;
}

}  // namespace zv::detail

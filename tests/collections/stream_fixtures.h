#pragma once
// Byte fixtures for the stream tests: building streams from hex bytes, reading a stream's
// bytes back, and a stream that takes only so many bytes.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/streams.h"

namespace zv::testing {

inline std::string Bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s.push_back(static_cast<char>(b));
  return s;
}

inline std::string Le32(int64_t v) {
  const auto u = static_cast<uint32_t>(v);
  return Bytes({static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF),
                static_cast<int>((u >> 16) & 0xFF), static_cast<int>(u >> 24)});
}

inline std::string StreamBytes(platform::TMemoryStream& m) {
  return std::string(static_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size()));
}

// A memory stream holding bytes, positioned at its start.
class ByteStream : public platform::TMemoryStream {
 public:
  explicit ByteStream(const std::string& bytes = {}) {
    if (!bytes.empty()) WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    SetPosition(0);
  }
  std::string AllBytes() { return StreamBytes(*this); }
};

// Takes the first `capacity` bytes written to it and refuses the rest.
class ShortWriteStream : public platform::TMemoryStream {
 public:
  explicit ShortWriteStream(int64_t capacity) : capacity_(capacity) {}
  int64_t Write(const void* buffer, int64_t count) override {
    const int64_t room = capacity_ - Size();
    const int64_t n = count < room ? count : (room > 0 ? room : 0);
    return n > 0 ? platform::TMemoryStream::Write(buffer, n) : 0;
  }

 private:
  int64_t capacity_;
};

}  // namespace zv::testing

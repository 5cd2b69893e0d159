#pragma once
// Byte fixtures for record and stream tests: records laid out by hand at the offsets of their
// tables (little-endian, as the files are), and memory streams filled from and read into
// byte strings.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/streams.h"

namespace zv::testing {

struct Bytes {
  std::string b;
  explicit Bytes(size_t n) : b(n, '\0') {}
  template <typename T>
  void Put(size_t at, T v) {
    std::memcpy(&b[at], &v, sizeof v);  // the host is little-endian, as the files are
  }
  void U8(size_t at, uint8_t v) { Put(at, v); }
  void U16(size_t at, uint16_t v) { Put(at, v); }
  void U32(size_t at, uint32_t v) { Put(at, v); }
  void Wide(size_t at, std::u16string_view s) {
    for (size_t i = 0; i < s.size(); ++i) Put<char16_t>(at + 2 * i, s[i]);
  }
  // A length byte (the text's length unless given) and the 8-bit text.
  void Short(size_t at, std::string_view s, int length_byte = -1) {
    U8(at, length_byte < 0 ? static_cast<uint8_t>(s.size()) : static_cast<uint8_t>(length_byte));
    std::memcpy(&b[at + 1], s.data(), s.size());
  }
};

inline void Fill(platform::TMemoryStream& s, const std::string& bytes) {
  s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  s.SetPosition(0);
}

inline std::string Contents(platform::TMemoryStream& s) {
  return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

inline std::string Le32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

}  // namespace zv::testing

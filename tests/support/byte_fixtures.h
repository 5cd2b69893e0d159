#pragma once
// Byte fixtures for the stream and record tests: byte strings from hex values and from
// UTF-16 text (little-endian, as the files are), records laid out by hand at the offsets of
// their tables, memory streams filled from and read into byte strings, and a stream that
// takes only so many bytes.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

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

inline std::string Utf16LeBytes(std::u16string_view text) {
  std::string bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

inline std::string Utf16BeBytes(std::u16string_view text) {
  std::string bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c >> 8));
    bytes.push_back(static_cast<char>(c & 0xFF));
  }
  return bytes;
}

// A record of n zero bytes, filled in at its fields' offsets.
struct RecordBytes {
  std::string b;
  explicit RecordBytes(size_t n) : b(n, '\0') {}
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

inline std::string StreamBytes(platform::TMemoryStream& m) {
  return std::string(static_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size()));
}

// Writes bytes to s and puts it back at its start.
inline void Fill(platform::TMemoryStream& s, const std::string& bytes) {
  s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  s.SetPosition(0);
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

#pragma once
// Helpers shared by the harnesses: a reader that splits a fuzzer's input into choices and
// pieces, and a scratch file for readers that take a path.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/streams.h"
#include "platform/types.h"
#include "platform/utf16.h"

namespace zv::fuzz {

// Consumes the input from the front: choices first, then the remaining bytes as the text.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : p_(data), n_(size) {}

  size_t Remaining() const { return n_; }

  uint8_t Byte() {
    if (n_ == 0) return 0;
    --n_;
    return *p_++;
  }
  bool Flag() { return (Byte() & 1) != 0; }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return v;
  }
  // Up to max bytes, the length taken from the input.
  std::string_view Bytes(size_t max) {
    size_t len = Byte();
    if (len > max) len = max;
    return Take(len);
  }
  std::string_view Rest() { return Take(n_); }
  // The rest as UTF-16 code units (an odd last byte dropped), any unit allowed.
  UnicodeString RestUtf16() { return ToUtf16(Rest()); }
  UnicodeString Utf16(size_t max_units) { return ToUtf16(Bytes(max_units * 2)); }

  static UnicodeString ToUtf16(std::string_view bytes) {
    UnicodeString out(bytes.size() / 2, u'\0');
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
  }

 private:
  std::string_view Take(size_t len) {
    if (len > n_) len = n_;
    const std::string_view out(reinterpret_cast<const char*>(p_), len);
    p_ += len;
    n_ -= len;
    return out;
  }
  const uint8_t* p_;
  size_t n_;
};

// A memory stream holding bytes, positioned at its start.
inline void Fill(platform::TMemoryStream& stream, std::string_view bytes) {
  stream.SetSize(0);
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream.SetPosition(0);
}

// One file per process under the temporary folder, rewritten for every input and removed
// at exit.
class ScratchFile {
 public:
  explicit ScratchFile(const char* suffix = ".txt") {
    const char* tmp = std::getenv("TMPDIR");
    path_ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zv-fuzz-" +
            std::to_string(::getpid()) + suffix;
  }
  ~ScratchFile() { ::unlink(path_.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Writes bytes as the whole file and answers its path.
  const UnicodeString& Write(std::string_view bytes) {
    FILE* f = std::fopen(path_.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
    wide_ = Utf8ToUtf16(path_);
    return wide_;
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  UnicodeString wide_;
};

}  // namespace zv::fuzz

/*
 * Reads and writes strings on platform streams in several counted forms: an int32 count with
 * UTF-16 units, an int32 count with 8- or 16-bit units, a uint16 count with bytes, and a uint8
 * count with bytes. Every reader passes its count through ReadUnits, which fills the text in
 * bounded chunks and empties it if the stream runs short. The pointer readers copy the result into
 * a new[] NUL-terminated array, which StrDisposeA or StrDisposeW frees. TMySaveStringList stores
 * an int32 count, then per entry an optional int32 object slot followed by one WriteAString
 * string.
 */
#include "runtime/collections/stream_strings.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/exception.h"
#include "runtime/collections/comparators.h"

namespace zv {

namespace {

// Marked noreturn, so callers can raise inside a condition without a return after it.
[[noreturn]] void ThrowReadError(const char* reader) {
  throw zv::Exception(std::string("file read error : ") + reader);
}

// Reads `units` characters of type C into out, growing it as the bytes arrive, so that a
// false count costs no more memory than the stream holds. False when the stream ends first.
template <class C>
bool ReadUnits(platform::TStream& stream, int64_t units, std::basic_string<C>& out) {
  // For char16_t one chunk is 64 KiB. A count of 1,000,000 units on a stream holding 10 bytes
  // allocates one chunk, then fails on the first Read.
  constexpr int64_t kChunkUnits = 32 * 1024;
  out.clear();
  while (units > 0) {
    const int64_t n = std::min(units, kChunkUnits);
    const size_t old = out.size();
    // The tail is sized first so that Read writes straight into the string's storage.
    out.resize(old + static_cast<size_t>(n));
    const int64_t bytes = n * static_cast<int64_t>(sizeof(C));
    // Read answers the bytes it actually took, so a smaller figure means the stream ended inside
    // the text.
    if (stream.Read(out.data() + old, bytes) != bytes) {
      out.clear();
      return false;
    }
    units -= n;
  }
  return true;
}

template <class C>
C* NewText(const std::basic_string<C>& s) {
  // One extra element for the terminator, so an empty s still gives a one-element array holding 0.
  C* p = new C[s.size() + 1];
  std::memcpy(p, s.data(), s.size() * sizeof(C));
  p[s.size()] = 0;
  return p;
}

int32_t ReadCount32(platform::TStream& stream) {
  // Starts at 0, so the value is defined even before ReadBuffer fills it.
  int32_t n = 0;
  stream.ReadBuffer(&n, 4);
  return n;
}

}  // namespace

bool WriteAString(platform::TStream& Stream, const UnicodeString& s) {
  // Longer strings are cut at INT32_MAX units so that the count fits its field.
  const int32_t n = static_cast<int32_t>(std::min<size_t>(s.size(), INT32_MAX));
  Stream.WriteBuffer(&n, 4);
  // The byte count is formed in 64 bits, so 2n cannot overflow.
  if (n > 0) Stream.WriteBuffer(s.data(), int64_t{n} * 2);
  return true;
}

void ReadAString(platform::TStream& Stream, UnicodeString& s) {
  ReadAString(Stream, global_string_safety_limit, s);
}

void ReadAString(platform::TStream& Stream, int32_t limit, UnicodeString& s) {
  s.clear();
  const int32_t n = ReadCount32(Stream);
  // A zero count returns before the limit check, leaving s empty.
  if (n == 0) return;
  // Checked before anything is allocated, so a negative count never reaches ReadUnits.
  if (n < 0 || n > limit) ThrowReadError("ReadAString");
  if (!ReadUnits(Stream, n, s)) ThrowReadError("ReadAString");
}

bool WriteKnownLengthPointer(platform::TStream& Stream, const void* p, bool wide, int32_t n) {
  // A null p forces a count of 0, so p is never read.
  if (p == nullptr) n = 0;
  if (Stream.Write(&n, 4) != 4) return false;
  // Also covers a negative n from the caller: the count is written but no body follows.
  if (n < 1) return true;
  const int64_t bytes = wide ? int64_t{n} * 2 : int64_t{n};
  return Stream.Write(p, bytes) == bytes;
}

bool WriteUnknownLengthPointer(platform::TStream& Stream, const void* p, bool wide) {
  size_t n = 0;
  if (p != nullptr) {
    n = wide ? std::char_traits<char16_t>::length(static_cast<const char16_t*>(p))
             : std::strlen(static_cast<const char*>(p));
  }
  return WriteKnownLengthPointer(Stream, p, wide,
                                 static_cast<int32_t>(std::min<size_t>(n, INT32_MAX)));
}

void* ReadUnknownLengthPointer(platform::TStream& Stream, bool wide) {
  // The default limit is 50000 units.
  return ReadUnknownLengthPointerMaxSize(Stream, wide, 50000);
}

void* ReadUnknownLengthPointerMaxSize(platform::TStream& Stream, bool wide, int32_t maxsize) {
  const int32_t n = ReadCount32(Stream);
  // A count of 0 still yields a fresh empty text, never null.
  if (n < 0 || n > maxsize) ThrowReadError("ReadUnknownLengthPointer");
  if (wide) {
    std::u16string s;
    if (!ReadUnits(Stream, n, s)) ThrowReadError("ReadUnknownLengthPointer");
    return NewText(s);
  }
  std::string s;
  if (!ReadUnits(Stream, n, s)) ThrowReadError("ReadUnknownLengthPointer");
  return NewText(s);
}

void WriteWidePchar(platform::TStream& Stream, const char16_t* p) {
  const size_t len = p == nullptr ? 0 : std::char_traits<char16_t>::length(p);
  const int32_t n = static_cast<int32_t>(std::min<size_t>(len, INT32_MAX));
  Stream.WriteBuffer(&n, 4);
  if (n > 0) Stream.WriteBuffer(p, int64_t{n} * 2);
}

char16_t* ReadWidePchar(platform::TStream& Stream) {
  const int32_t n = ReadCount32(Stream);
  std::u16string s;
  // There is no upper limit here. Only the chunked growth in ReadUnits bounds memory for a false
  // count.
  if (n < 0 || !ReadUnits(Stream, n, s)) ThrowReadError("ReadWidePchar");
  return NewText(s);
}

int32_t WriteAnsiPchar(platform::TStream& Stream, const char* p) {
  const size_t len = p == nullptr ? 0 : std::strlen(p);
  // Texts longer than 65,535 bytes are cut there.
  const uint16_t n = static_cast<uint16_t>(std::min<size_t>(len, UINT16_MAX));
  if (Stream.Write(&n, 2) != 2) return 0;
  // Answers 0 both for an empty text and for a failed count write.
  if (n == 0) return 0;
  // Answers the bytes the stream took, which can be fewer than n.
  return static_cast<int32_t>(Stream.Write(p, n));
}

char* ReadAnsiPchar(platform::TStream& Stream) {
  uint16_t n = 0;
  // An unsigned 16-bit count cannot be negative, so no range check is needed.
  Stream.ReadBuffer(&n, 2);
  std::string s;
  if (!ReadUnits(Stream, n, s)) ThrowReadError("ReadAnsiPchar");
  return NewText(s);
}

bool WriteShortString(platform::TStream& Stream, const AnsiString& s) {
  const uint8_t n = static_cast<uint8_t>(std::min<size_t>(s.size(), UINT8_MAX));
  Stream.WriteBuffer(&n, 1);
  if (n > 0) Stream.WriteBuffer(s.data(), n);
  return true;
}

void ReadShortString(platform::TStream& Stream, AnsiString& s) {
  s.clear();
  uint8_t n = 0;
  Stream.ReadBuffer(&n, 1);
  // A zero count leaves s empty without touching the stream further.
  if (n > 0 && !ReadUnits(Stream, n, s)) ThrowReadError("ReadShortString");
}

// These match the new[] in NewText.
void StrDisposeW(char16_t* p) { delete[] p; }
void StrDisposeA(char* p) { delete[] p; }

TMyFileStream::TMyFileStream(const UnicodeString& path, uint16_t mode)
    : platform::TFileStream(path, mode) {}
TMyFileStream::~TMyFileStream() = default;

bool TMyFileStream::WriteAShortString(const AnsiString& s) { return WriteShortString(*this, s); }

TMySaveStringList::TMySaveStringList(bool saving_objects_as_integer)
    : save_Objects_too(saving_objects_as_integer) {}
TMySaveStringList::~TMySaveStringList() = default;

void TMySaveStringList::SaveToStream(platform::TStream& Stream) const {
  const int32_t n = Count();
  Stream.WriteBuffer(&n, 4);
  for (int32_t i = 0; i < n; ++i) {
    if (save_Objects_too) {
      // The slot holds a 32-bit integer stored in a pointer-sized field.
      const int32_t object = static_cast<int32_t>(Objects(i));
      Stream.WriteBuffer(&object, 4);
    }
    WriteAString(Stream, Get(i));
  }
}

void TMySaveStringList::LoadFromStream(platform::TStream& Stream) {
  // A negative count makes the loop below run zero times.
  const int32_t n = ReadCount32(Stream);
  UnicodeString s;
  for (int32_t i = 0; i < n; ++i) {
    if (save_Objects_too) {
      int32_t object = 0;
      Stream.ReadBuffer(&object, 4);
      ReadAString(Stream, s);
      AddObject(s, object);
    } else {
      ReadAString(Stream, s);
      Add(s);
    }
  }
}

}  // namespace zv

#pragma once
// The stored text forms of the library's files and streams (all counts little-endian, no
// terminator stored):
//   counted UTF-16 string   int32 n, then 2n bytes          WriteAString / ReadAString
//   counted text            int32 n, then 2n or n bytes     Write/ReadUnknownLengthPointer...
//   counted UTF-16 text     int32 n, then 2n bytes          WriteWidePchar / ReadWidePchar
//   short counted 8-bit     uint16 n, then n bytes          WriteAnsiPchar / ReadAnsiPchar
//   short string            uint8 n, then n bytes           WriteShortString / ReadShortString
// and TMySaveStringList, a string list stored as int32 count, then per string (the object
// slot as int32 when save_Objects_too) and the counted UTF-16 string.
//
// Readers fail with zv::Exception "file read error : <reader>" on a count out of range or a
// stream that ends inside the characters; a string output is emptied before any failure
// propagates. Texts grow as their bytes arrive, so a false count never allocates more than
// the stream holds. Texts returned as pointers are the caller's: free them with
// StrDisposeA / StrDisposeW.

#include <cstdint>

#include "platform/export.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/types.h"

namespace zv {

// Writes the count and the code units. Answers true; a stream that takes fewer bytes raises
// "Stream write error".
ZV_EXPORT bool WriteAString(platform::TStream& Stream, const UnicodeString& s);
// Reads a counted UTF-16 string of at most global_string_safety_limit code units.
ZV_EXPORT void ReadAString(platform::TStream& Stream, UnicodeString& s);
// Reads a counted UTF-16 string of at most limit code units; a count below 0 or above the
// limit, or a short stream, raises "file read error : ReadAString".
ZV_EXPORT void ReadAString(platform::TStream& Stream, int32_t limit, UnicodeString& s);

// Writes n, then n units of p (2n bytes when wide, else n). A null p writes the count 0.
// True when every byte was taken.
ZV_EXPORT bool WriteKnownLengthPointer(platform::TStream& Stream, const void* p, bool wide,
                                       int32_t n);
// WriteKnownLengthPointer with n the length of p up to its terminator (0 for null).
ZV_EXPORT bool WriteUnknownLengthPointer(platform::TStream& Stream, const void* p, bool wide);
// ReadUnknownLengthPointerMaxSize with a maxsize of 50000.
ZV_EXPORT void* ReadUnknownLengthPointer(platform::TStream& Stream, bool wide);
// A new NUL-terminated text (char16_t when wide, else char), never null; a count below 0 or
// above maxsize, or a short stream, raises "file read error : ReadUnknownLengthPointer".
ZV_EXPORT void* ReadUnknownLengthPointerMaxSize(platform::TStream& Stream, bool wide,
                                                int32_t maxsize);

// Writes the length of p up to its terminator, then its code units; a null p writes 0. A
// short write raises "Stream write error".
ZV_EXPORT void WriteWidePchar(platform::TStream& Stream, const char16_t* p);
// A new NUL-terminated UTF-16 text; a negative count or a short stream raises
// "file read error : ReadWidePchar".
ZV_EXPORT char16_t* ReadWidePchar(platform::TStream& Stream);
// Writes at most 65,535 bytes of p (longer texts are cut there) after their 16-bit count;
// a null p writes 0. Answers the number of text bytes the stream took.
ZV_EXPORT int32_t WriteAnsiPchar(platform::TStream& Stream, const char* p);
// A new NUL-terminated 8-bit text; a short stream raises "file read error : ReadAnsiPchar".
ZV_EXPORT char* ReadAnsiPchar(platform::TStream& Stream);

// Writes at most 255 bytes of s (longer texts are cut there) after their count byte.
// Answers true; a short write raises "Stream write error".
ZV_EXPORT bool WriteShortString(platform::TStream& Stream, const AnsiString& s);
// Reads a short string; a short stream raises "file read error : ReadShortString".
ZV_EXPORT void ReadShortString(platform::TStream& Stream, AnsiString& s);

// Free the texts of the pointer readers.
ZV_EXPORT void StrDisposeW(char16_t* p);
ZV_EXPORT void StrDisposeA(char* p);

class ZV_EXPORT TMyFileStream : public platform::TFileStream {
 public:
  TMyFileStream(const UnicodeString& path, uint16_t mode);
  ~TMyFileStream() override;
  bool WriteAShortString(const AnsiString& s);
};

class ZV_EXPORT TMySaveStringList : public platform::TStringList {
 public:
  explicit TMySaveStringList(bool saving_objects_as_integer);
  ~TMySaveStringList() override;

  // Writes the count, then per string its object slot as int32 (when save_Objects_too) and
  // the string.
  void SaveToStream(platform::TStream& Stream) const;
  // Appends the stored strings, under the list's sorting and duplicates settings. A short
  // stream or a string over global_string_safety_limit raises; what was added stays.
  void LoadFromStream(platform::TStream& Stream);

  bool save_Objects_too;
};

}  // namespace zv

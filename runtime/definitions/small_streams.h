#pragma once
// Small stream formats stored inside results files: the byte positions of a text's sections
// (TSectionStartsList, also as a file of its own behind a results-file header) and plain
// string lists (TMyStreamableStringlist). Counts read from a stream are never trusted: a
// reader appends as its bytes arrive and stops at the first short read.

#include <cstdint>
#include <vector>

#include "platform/export.h"
#include "platform/string_list.h"
#include "platform/types.h"

namespace zv {

namespace platform {
class TStream;
}

struct TSectionTagRec {
  int32_t start_byte_position = -1;  // byte offset of the section in its text
  UnicodeString w;                   // the section's tag
};

struct TSectionStartInfo {
  UnicodeString section;
  int32_t section_number = -1;  // index in the list; -1 when no section holds the position
};

// Orders two sections by start_byte_position: <0, 0 or >0.
ZV_EXPORT int SortSectionTags(const TSectionTagRec& a, const TSectionTagRec& b);

class ZV_EXPORT TSectionStartsList {
 public:
  TSectionStartsList();
  ~TSectionStartsList();

  int Count() const { return static_cast<int>(items_.size()); }
  void Clear() { items_.clear(); }
  void AddSection(int32_t start_byte_position, const UnicodeString& tag);
  // start_byte_position -1 and an empty tag for an index out of range.
  TSectionTagRec GetASection(int index) const;
  void Sort();

  // int32 count, then per section its int32 start and its tag as a counted UTF-16 string.
  bool SaveToStream(platform::TStream& stream) const;
  // Appends the stored sections; false at the first short read or damaged tag (what was
  // read stays). Other stream errors propagate.
  bool ReadFromStream(platform::TStream& stream);
  // A results-file header for the running tool and the sections list type, then the list.
  // False when the file cannot be made or read, the header is not the expected one, or the
  // list is short.
  bool SaveToFile(const UnicodeString& name) const;
  bool ReadFromFile(const UnicodeString& name);

  // The last section, from count_from on, that starts at or before byte_position.
  TSectionStartInfo SectionFromBytePosition(int count_from, int32_t byte_position) const;

 private:
  std::vector<TSectionTagRec> items_;
};

class ZV_EXPORT TMyStreamableStringlist : public platform::TStringList {
 public:
  TMyStreamableStringlist();
  ~TMyStreamableStringlist() override;

  // The negated count (an empty list writes 0), then each string as a counted UTF-16
  // string, yielding once per string. False instead of raising when the stream fails.
  bool SaveToStream(platform::TStream& stream) const;
  // Clears, then reads a negative count n as |n| counted UTF-16 strings and a positive
  // count as that many short 8-bit strings in the ANSI code page. False instead of raising
  // at the first failure; what was read stays.
  bool ReadFromStream(platform::TStream& stream);
};

}  // namespace zv

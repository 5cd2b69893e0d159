/*
 * Streams the section-starts list and the string list in small binary formats. TSectionStartsList
 * keeps its sections in the order they were added until Sort orders them by start. SaveToFile and
 * ReadFromFile wrap the stream form in a results-file header for the running tool and the sections
 * list type, and they turn an Exception into false. TMyStreamableStringlist writes its count
 * negated, and its reader takes a negative count to mean UTF-16 strings and a positive one to mean
 * 8-bit strings.
 */
#include "runtime/definitions/small_streams.h"

#include <algorithm>
#include <cstring>

#include "platform/code_pages.h"
#include "platform/exception.h"
#include "platform/streams.h"
#include "runtime/collections/stream_strings.h"
#include "runtime/definitions/results_files.h"
#include "runtime/definitions/tools_and_lists.h"
#include "runtime/definitions/yield_and_wait.h"

namespace zv {

namespace {

bool ReadInt32(platform::TStream& stream, int32_t& v) {
  return stream.Read(&v, 4) == 4;
}

}  // namespace

int SortSectionTags(const TSectionTagRec& a, const TSectionTagRec& b) {
  return a.start_byte_position < b.start_byte_position   ? -1
         : a.start_byte_position > b.start_byte_position ? 1
                                                          : 0;
}

TSectionStartsList::TSectionStartsList() = default;
TSectionStartsList::~TSectionStartsList() = default;

void TSectionStartsList::AddSection(int32_t start_byte_position, const UnicodeString& tag) {
  items_.push_back(TSectionTagRec{start_byte_position, tag});
}

TSectionTagRec TSectionStartsList::GetASection(int index) const {
  if (index < 0 || index >= Count()) return TSectionTagRec{};
  return items_[static_cast<size_t>(index)];
}

void TSectionStartsList::Sort() {
  // stable_sort keeps sections with equal starts in the order they were added.
  std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
    return SortSectionTags(a, b) < 0;
  });
}

bool TSectionStartsList::SaveToStream(platform::TStream& stream) const {
  const int32_t n = Count();
  // The count is written as it stands, not negated, and every tag is always written as a UTF-16
  // string.
  stream.WriteBuffer(&n, 4);
  for (const TSectionTagRec& s : items_) {
    stream.WriteBuffer(&s.start_byte_position, 4);
    WriteAString(stream, s.w);
  }
  return true;
}

bool TSectionStartsList::ReadFromStream(platform::TStream& stream) {
  int32_t n = 0;
  if (!ReadInt32(stream, n)) return false;
  // A zero or negative count reads no sections and answers true.
  for (int32_t i = 0; i < n; ++i) {
    TSectionTagRec s;
    if (!ReadInt32(stream, s.start_byte_position)) return false;
    try {
      ReadAString(stream, s.w);
    } catch (const Exception&) {
      return false;  // a short or damaged tag ends the list
    }
    items_.push_back(std::move(s));
  }
  return true;
}

bool TSectionStartsList::SaveToFile(const UnicodeString& name) const {
  try {
    // Commit is reached only after both the header and the list were written; every earlier return
    // skips it.
    platform::TSafeFileStream out(name);
    TCheckSignature sig;
    // The header is zeroed so that infosize and the saved window sizes, which the writer leaves as
    // the caller set them, go out as 0.
    std::memset(&sig, 0, sizeof sig);
    if (!DiskSignatureISOKForToolAndList(sig, current_tool_var, lt_sections_list, out, writing))
      return false;
    if (!SaveToStream(out)) return false;
    out.Commit();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TSectionStartsList::ReadFromFile(const UnicodeString& name) {
  try {
    platform::TFileStream in(name, platform::fmOpenRead);
    TCheckSignature sig;
    std::memset(&sig, 0, sizeof sig);
    // A file whose header belongs to another tool or list type answers false without reading the
    // list.
    if (!DiskSignatureISOKForToolAndList(sig, current_tool_var, lt_sections_list, in, reading))
      return false;
    return ReadFromStream(in);
  } catch (const Exception&) {
    return false;
  }
}

TSectionStartInfo TSectionStartsList::SectionFromBytePosition(int count_from,
                                                              int32_t byte_position) const {
  TSectionStartInfo best;
  // INT32_MIN lets any start, even -1, win the first comparison. With starts 0, 100, 100 and 250,
  // position 120 gives index 1, while position -5 gives section_number -1 and an empty section.
  int32_t best_start = INT32_MIN;
  // A negative count_from is treated as 0; a count_from at or past Count gives the no-section
  // result.
  for (int i = std::max(count_from, 0); i < Count(); ++i) {
    const TSectionTagRec& s = items_[static_cast<size_t>(i)];
    // The nearest start at or before the position; the first of equal starts wins.
    if (s.start_byte_position <= byte_position && s.start_byte_position > best_start) {
      best_start = s.start_byte_position;
      best.section = s.w;
      best.section_number = i;
    }
  }
  return best;
}

TMyStreamableStringlist::TMyStreamableStringlist() = default;
TMyStreamableStringlist::~TMyStreamableStringlist() = default;

bool TMyStreamableStringlist::SaveToStream(platform::TStream& stream) const {
  try {
    // Negating the count marks the strings as UTF-16 for ReadFromStream; an empty list writes 0,
    // which reads back as an empty list.
    const int32_t n = -Count();
    stream.WriteBuffer(&n, 4);
    for (int i = 0; i < Count(); ++i) {
      WriteAString(stream, Get(i));
      MyYieldProcess();
    }
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TMyStreamableStringlist::ReadFromStream(platform::TStream& stream) {
  // The list is cleared before any read, so after a failure it holds only the strings read so far
  // from this stream.
  Clear();
  try {
    int32_t n = 0;
    if (!ReadInt32(stream, n)) return false;
    const bool wide = n < 0;
    // The count is widened to 64 bits before negating, so INT32_MIN gives 2147483648 instead of
    // overflowing.
    const int64_t count = wide ? -static_cast<int64_t>(n) : n;
    for (int64_t i = 0; i < count; ++i) {
      if (wide) {
        UnicodeString s;
        ReadAString(stream, s);
        Add(s);
      } else {
        AnsiString bytes;
        ReadShortString(stream, bytes);
        // In the 8-bit layout, each short string is widened through the ANSI code page.
        Add(platform::AnsiToUnicode(bytes, platform::kCpAcp));
      }
      MyYieldProcess();
    }
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace zv

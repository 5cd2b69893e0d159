#include "tools/zv/sorted_lines.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/exception.h"
#include "platform/files.h"
#include "platform/temp_files.h"
#include "platform/utf16.h"

namespace zv::tool {

namespace {

// A line's record, in memory and in the scratch file alike:
//   offset  size
//        0     8  sequence: the line's place among those added, from 0
//        8     4  bytes of the whole record
//       12     4  bytes of the payload
//       16    12  UTF-16 units of each of the three keys (0 for a key not used)
//       28     .  the keys one after the other, each unit two bytes, high byte first, so
//                 that comparing the bytes compares the units
//        .     .  the payload
constexpr size_t kHead = 28;
constexpr size_t kSequenceAt = 0;
constexpr size_t kSizeAt = 8;
constexpr size_t kPayloadAt = 12;
constexpr size_t kUnitsAt = 16;

uint32_t U32At(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

uint64_t U64At(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void PutU32(char* p, uint32_t v) { std::memcpy(p, &v, sizeof v); }
void PutU64(char* p, uint64_t v) { std::memcpy(p, &v, sizeof v); }

size_t KeyBytes(const char* record) {
  return 2 * (size_t{U32At(record + kUnitsAt)} + U32At(record + kUnitsAt + 4) + U32At(record + kUnitsAt + 8));
}

std::string_view PayloadOf(const char* record) {
  return {record + kHead + KeyBytes(record), U32At(record + kPayloadAt)};
}

// The order of two lines: by their keys, one after the other, each by its units (a key that
// is the start of the other comes first); then by the order in which they were added. The
// sort of a run and the merge of the runs both order by this and nothing else.
bool LineBefore(const char* a, const char* b) {
  const char* ka = a + kHead;
  const char* kb = b + kHead;
  for (size_t k = 0; k < SortedLines::kMaxKeys; ++k) {
    const size_t na = U32At(a + kUnitsAt + 4 * k);
    const size_t nb = U32At(b + kUnitsAt + 4 * k);
    if (const int c = std::memcmp(ka, kb, 2 * std::min(na, nb)); c != 0) return c < 0;
    if (na != nb) return na < nb;
    ka += 2 * na;
    kb += 2 * nb;
  }
  return U64At(a + kSequenceAt) < U64At(b + kSequenceAt);
}

// The first four units of a key as one number, missing units as 0: where two prefixes
// differ, they order the keys as LineBefore does.
uint64_t PrefixOf(std::u16string_view key) {
  uint64_t prefix = 0;
  for (size_t i = 0; i < 4; ++i) prefix = (prefix << 16) | (i < key.size() ? key[i] : 0u);
  return prefix;
}

[[noreturn]] void Damaged() { throw Exception("A sorted run read back from the temporary file is damaged"); }

}  // namespace

// Reads one run's records in order: from the scratch file through a buffer, or from the
// lines still held in memory.
class SortedLines::Cursor {
 public:
  Cursor(const platform::ScratchFile& file, Run run, size_t buffer_bytes)
      : file_(&file), next_(run.begin), end_(run.end), buffer_(buffer_bytes, '\0') {
    Load();
  }
  Cursor(const std::string& held, const std::vector<Entry>& entries)
      : held_(&held), entry_(entries.data()), entries_end_(entries.data() + entries.size()) {
    Load();
  }

  // The current record; null once the run is done.
  const char* Record() const { return record_; }

  void Next() {
    if (held_) ++entry_;
    else at_ += U32At(record_ + kSizeAt);
    Load();
  }

 private:
  void Load() {
    if (held_) {
      record_ = entry_ < entries_end_ ? held_->data() + entry_->offset : nullptr;
      return;
    }
    record_ = nullptr;
    if (at_ == filled_ && next_ == end_) return;
    if (!Have(kHead)) Damaged();
    const uint32_t size = U32At(buffer_.data() + at_ + kSizeAt);
    if (size < kHead || !Have(size)) Damaged();
    record_ = buffer_.data() + at_;
  }

  // Whether `bytes` from at_ are in the buffer, reading more of the run when they are not.
  bool Have(size_t bytes) {
    if (filled_ - at_ >= bytes) return true;
    std::memmove(buffer_.data(), buffer_.data() + at_, filled_ - at_);
    filled_ -= at_;
    at_ = 0;
    if (buffer_.size() < bytes) buffer_.resize(bytes);
    const size_t more = static_cast<size_t>(std::min<uint64_t>(buffer_.size() - filled_, end_ - next_));
    file_->Read(next_, buffer_.data() + filled_, more);
    next_ += more;
    filled_ += more;
    return filled_ >= bytes;
  }

  const platform::ScratchFile* file_ = nullptr;
  uint64_t next_ = 0, end_ = 0;  // bytes of the run not yet read
  std::string buffer_;
  size_t at_ = 0, filled_ = 0;
  const std::string* held_ = nullptr;
  const Entry* entry_ = nullptr;
  const Entry* entries_end_ = nullptr;
  const char* record_ = nullptr;
};

SortedLines::SortedLines(size_t key_count, size_t memory_limit, UnicodeString temp_folder)
    : key_count_(std::clamp<size_t>(key_count, 1, kMaxKeys)),
      memory_limit_(memory_limit),
      temp_folder_(std::move(temp_folder)) {}

SortedLines::~SortedLines() {
  if (writer_.joinable()) writer_.join();
}

void SortedLines::Add(const std::u16string_view* keys, std::string_view payload) {
  size_t key_units = 0;
  for (size_t k = 0; k < key_count_; ++k) key_units += keys[k].size();
  const size_t size = kHead + 2 * key_units + payload.size();
  if (size > std::numeric_limits<uint32_t>::max()) throw Exception("A line too long to sort");
  // Half the limit here, half for the run being written.
  const size_t room = memory_limit_ / 2;
  if (!entries_.empty() && held_.size() + size + (entries_.size() + 1) * sizeof(Entry) > room) Spill();
  // Reserved, not touched: the pages come as the lines do.
  if (held_.capacity() < room && room <= (size_t{1} << 30)) held_.reserve(room);

  const size_t offset = held_.size();
  held_.resize(offset + size);
  char* r = held_.data() + offset;
  PutU64(r + kSequenceAt, static_cast<uint64_t>(next_sequence_++));
  PutU32(r + kSizeAt, static_cast<uint32_t>(size));
  PutU32(r + kPayloadAt, static_cast<uint32_t>(payload.size()));
  char* at = r + kHead;
  for (size_t k = 0; k < kMaxKeys; ++k) {
    const std::u16string_view key = k < key_count_ ? keys[k] : std::u16string_view();
    PutU32(r + kUnitsAt + 4 * k, static_cast<uint32_t>(key.size()));
    for (const char16_t unit : key) {
      *at++ = static_cast<char>(unit >> 8);
      *at++ = static_cast<char>(unit & 0xFF);
    }
  }
  if (!payload.empty()) std::memcpy(at, payload.data(), payload.size());
  entries_.push_back({PrefixOf(keys[0]), offset});
}

void SortedLines::Sort(const std::string& held, std::vector<Entry>& entries) {
  const char* records = held.data();
  std::sort(entries.begin(), entries.end(), [records](const Entry& a, const Entry& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return LineBefore(records + a.offset, records + b.offset);
  });
}

void SortedLines::Spill() {
  WaitForWriter();
  if (!scratch_) scratch_ = std::make_unique<platform::ScratchFile>(temp_folder_);
  // The lines held become the run to write; their memory is taken over by the next lines.
  held_.swap(writing_);
  entries_.swap(writing_entries_);
  held_.clear();
  entries_.clear();
  writer_ = std::thread([this] {
    try {
      WriteRun();
    } catch (...) {
      writer_error_ = std::current_exception();
    }
  });
}

void SortedLines::WaitForWriter() {
  if (writer_.joinable()) writer_.join();
  if (writer_error_) std::rethrow_exception(std::exchange(writer_error_, nullptr));
}

void SortedLines::WriteRun() {
  Sort(writing_, writing_entries_);
  constexpr size_t kWriteBytes = size_t{1} << 20;
  const uint64_t begin = scratch_->Size();
  std::string out;
  out.reserve(kWriteBytes);
  for (const Entry& e : writing_entries_) {
    const char* record = writing_.data() + e.offset;
    out.append(record, U32At(record + kSizeAt));
    if (out.size() >= kWriteBytes) {
      scratch_->Append(out);
      out.clear();
    }
  }
  scratch_->Append(out);
  runs_.push_back({begin, scratch_->Size()});
}

bool SortedLines::Take(const std::function<bool(std::string_view payload)>& take) {
  WaitForWriter();
  Sort(held_, entries_);
  if (runs_.empty()) {
    for (const Entry& e : entries_)
      if (!take(PayloadOf(held_.data() + e.offset))) return false;
    return true;
  }
  // The memory of the last run written serves as buffers for reading the runs back, a
  // quarter of the limit in all; the lines still held (added last) are merged from memory.
  std::string().swap(writing_);
  std::vector<Entry>().swap(writing_entries_);
  const size_t buffer_bytes = std::clamp<size_t>(memory_limit_ / 4 / runs_.size(), size_t{4} << 10, size_t{4} << 20);
  std::vector<std::unique_ptr<Cursor>> cursors;
  for (const Run& run : runs_) cursors.push_back(std::make_unique<Cursor>(*scratch_, run, buffer_bytes));
  cursors.push_back(std::make_unique<Cursor>(held_, entries_));
  std::vector<Cursor*> heap;
  for (const auto& c : cursors)
    if (c->Record()) heap.push_back(c.get());
  // A heap whose top is the cursor with the first line.
  const auto after = [](const Cursor* a, const Cursor* b) { return LineBefore(b->Record(), a->Record()); };
  std::make_heap(heap.begin(), heap.end(), after);
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), after);
    Cursor* first = heap.back();
    if (!take(PayloadOf(first->Record()))) return false;
    first->Next();
    if (first->Record()) std::push_heap(heap.begin(), heap.end(), after);
    else heap.pop_back();
  }
  return true;
}

size_t SortMemoryLimit() {
  constexpr size_t kLeast = size_t{16} << 10;
  constexpr size_t kMost = size_t{1} << 40;
  const std::string text = Utf16ToUtf8(platform::GetEnvironment(u"ZV_SORT_MEMORY"));
  if (text.empty()) return SortedLines::kDefaultMemoryLimit;
  size_t value = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value <= kMost; ++i)
    value = value * 10 + static_cast<size_t>(text[i] - '0');
  const size_t digits = i;
  int shift = 0;
  if (i + 1 == text.size()) {
    const int unit = std::toupper(static_cast<unsigned char>(text[i]));
    shift = unit == 'K' ? 10 : unit == 'M' ? 20 : unit == 'G' ? 30 : -1;
    ++i;
  }
  if (digits == 0 || i != text.size() || shift < 0 || value > (kMost >> shift) || (value << shift) < kLeast)
    throw Exception("ZV_SORT_MEMORY takes a size of at least 16K, such as 65536, 512K or 64M");
  return value << shift;
}

}  // namespace zv::tool

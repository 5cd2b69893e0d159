#pragma once
// Output lines in the order of up to three sort keys, in bounded memory. A line is its keys
// (words already lower case, compared code unit by code unit) and the bytes that print it,
// which this module keeps without looking into them. Lines are held in memory up to half the
// limit; beyond it the lines held are sorted and written as one run to an unnamed scratch
// file in the temporary folder on a thread of their own, while the next half fills, and the
// runs are merged as the lines are taken. The order is the same whether anything spilled or
// not: by the first key, then the second, then the third, and lines whose keys are all equal
// in the order they were added. One thread calls the public functions.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/types.h"

namespace zv::platform {
class ScratchFile;
}

namespace zv::tool {

class SortedLines {
 public:
  static constexpr size_t kDefaultMemoryLimit = size_t{64} << 20;
  static constexpr size_t kMaxKeys = 3;

  // Lines with key_count keys (1 to 3), held in memory up to about memory_limit bytes in
  // all; runs beyond it go to temp_folder (which ends in "/"), where a scratch file is made only when
  // the first run spills.
  SortedLines(size_t key_count, size_t memory_limit, UnicodeString temp_folder);
  ~SortedLines();
  SortedLines(const SortedLines&) = delete;
  SortedLines& operator=(const SortedLines&) = delete;

  // Adds a line: key_count keys and its bytes. Raises zv::Exception when a run cannot be
  // written (an unwritable folder, a full disk): at once, or at the next run or Take.
  void Add(const std::u16string_view* keys, std::string_view payload);

  // Hands every line's bytes to take in order, once; take answers false to stop there.
  // Answers false when stopped. Raises zv::Exception when a run cannot be read back.
  bool Take(const std::function<bool(std::string_view payload)>& take);

  int64_t Count() const { return next_sequence_; }

 private:
  struct Entry {
    uint64_t prefix;  // the first key's first four units, for quick comparisons
    size_t offset;    // of the record in held_
  };
  struct Run {
    uint64_t begin, end;  // bytes of the scratch file
  };
  class Cursor;

  // Sorts entries by the records they point to in held.
  static void Sort(const std::string& held, std::vector<Entry>& entries);
  void Spill();
  // Waits for the run being written; raises what writing it raised.
  void WaitForWriter();
  void WriteRun();

  size_t key_count_;
  size_t memory_limit_;
  UnicodeString temp_folder_;
  std::string held_;  // records of the lines in memory, in the order they came
  std::vector<Entry> entries_;
  // The run being written by writer_, which alone touches these and runs_ until it is joined.
  std::string writing_;
  std::vector<Entry> writing_entries_;
  std::thread writer_;
  std::exception_ptr writer_error_;
  std::vector<Run> runs_;
  std::unique_ptr<platform::ScratchFile> scratch_;
  int64_t next_sequence_ = 0;
};

// The memory limit for sorted lines: ZV_SORT_MEMORY when set (bytes, or a number with K, M
// or G after it; at least 16K), else kDefaultMemoryLimit. Raises zv::Exception saying what
// it takes on any other value.
size_t SortMemoryLimit();

}  // namespace zv::tool

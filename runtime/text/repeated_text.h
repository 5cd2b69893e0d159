#pragma once
// Repeated text: long stretches that recur within a text, a text cut into pieces at a mark,
// and the sentences that recur within and across a set of text files with their counts per
// file. String positions count from 1, list indexes from 0; an invalid index never fails.
// Returned lists belong to the caller; the lists here own the occurrence lists they hold.
// Long loops call the yield hook. Not thread-safe.

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/export.h"
#include "platform/types.h"
#include "runtime/collections/file_name_lists.h"
#include "runtime/collections/numeric_lists.h"
#include "runtime/collections/string_value_lists.h"
#include "runtime/text/word_lists.h"

namespace zv {

// The text cut into consecutive stretches of chunk_length characters (while a whole stretch
// fits), each trimmed of white space and controls; a trimmed stretch longer than 100
// characters that occurs again later in the text becomes an item with (count of later
// occurrences, overlapping ones included; position of the first of them). The search of a
// stretch stops early once the list holds largest_count items of which largest_count occur
// more than once. At the end items below min_frequency are removed and the rest sorted by
// count. A chunk length below 1 gives an empty list. Found through a rolling hash, each
// candidate confirmed by comparing the characters.
ZV_EXPORT std::unique_ptr<TStringListWith2LongintList> RepeatedXCharChunks(
    int32_t chunk_length, int32_t min_frequency, int32_t largest_count, TTellCountEvent progress,
    std::u16string_view text);

// The text cut at occurrences of mark into pieces of at least min_length characters, each
// piece ending with the mark's first character: prefix, piece, CR LF for each, then prefix and
// the rest. 'ab.cd.ef' with '>' and '.' and 2 gives '>ab.' CR LF '>cd.' CR LF '>ef'. An empty
// mark gives an empty text.
ZV_EXPORT UnicodeString StringInNCharacterChunks(std::u16string_view text, std::u16string_view prefix,
                                                 std::u16string_view mark, int32_t min_length);

// Pairs (file number, frequency in that file).
using TListOfOccurrences = T2LongintList;

// A string list whose every item owns one TListOfOccurrences. Items are found ignoring case
// (simple case folding) through a hash index.
class ZV_EXPORT TStringlistWithListOfOccurrences : public TIndexCheckStringlist {
 public:
  TStringlistWithListOfOccurrences();
  ~TStringlistWithListOfOccurrences() override;

  // The item's index; a missing item is added with an empty occurrence list. Then the pair
  // for file_number gets freq added, or is appended with freq.
  int32_t AddOrIncOneByFreq(const UnicodeString& text, int32_t file_number, int32_t freq);
  // The index of text ignoring case, or -1.
  int32_t IndexOfText(std::u16string_view text) const;
  void Clear();
  void Delete(int32_t index);
  // Null for an invalid index. Owned by the list.
  TListOfOccurrences* GetAListOfOccurrences(int32_t index) const;
  // Items that occur in more than one file.
  int32_t Repeateds() const;
  // By the sum of the frequencies, descending; ties in descending code-unit order.
  void SortAllOccurrencesFreqDescending();
  // By the file number of the first pair, ascending; ties in descending code-unit order.
  void SortAllOccurrencesFileAscending();

 private:
  void Reindex() const;
  mutable std::unordered_map<UnicodeString, int32_t> index_;
  mutable bool index_stale_ = false;
};

// Finds the sentences that occur repeatedly in a set of text files. A tool loads each file,
// then adds its sentences; chunks_list gathers each sentence with its count per file.
class ZV_EXPORT TRepeatedChunks {
 public:
  TRepeatedChunks();
  ~TRepeatedChunks();
  TRepeatedChunks(const TRepeatedChunks&) = delete;
  TRepeatedChunks& operator=(const TRepeatedChunks&) = delete;

  void SetSettings(bool include_unterminated, int32_t tag_span, int32_t min_hits_, int32_t min_length,
                   TTellCountEvent this_progress, TTellCountEvent overall_progress,
                   TTellCountEvent running_total_progress);
  // Adds the file's name to fnames and keeps its text (every line ended by CR LF) without
  // markup of at most tag_span characters; answers its index in fnames. -1, adding nothing,
  // when the file does not exist or cannot be read.
  int32_t LoadATextFile(const UnicodeString& file_name);
  // Runs AddedToRepeatedSentencesInTxt on the text last loaded, reporting file_number * 100
  // div total_files to overall progress first and the size of chunks_list afterwards.
  // Raises zv::Exception "list not assigned" without chunks_list.
  void AddToRepeatedSentencesInTxt(int32_t file_number, int32_t total_files);
  // Every line (ended by CR LF, LF or the end of the text) is cut into sentences; each
  // distinct sentence (ignoring case) that occurs at least min_hits times in the text as a
  // sentence goes into chunks_list with its count for file_number. Answers how many new
  // items chunks_list got. Raises zv::Exception "chunks_list not assigned" without it.
  int32_t AddedToRepeatedSentencesInTxt(int32_t file_number, std::u16string_view tagless);
  // The running search ends before its next line.
  void Stop() { processing = false; }
  void Clear();
  // Empty for an invalid index.
  UnicodeString GetAFilename(int32_t index) const;
  void SortDescendingFreq();
  void SortAScendingFilenumbers();

  const UnicodeString& LoadedText() const { return tagless_; }

  bool processing = false;
  bool include_unterminated_sentences = false;
  int32_t min_sentence_length = 0;
  int32_t min_hits = 2;
  int32_t tag_span = 0;
  TTellCountEvent this_reporting;
  TTellCountEvent overall_reporting;
  TTellCountEvent running_total_reporting;
  std::unique_ptr<TZVLongintList> display_index;
  std::unique_ptr<TFolderEfficientFileStringlist> fnames;
  std::unique_ptr<TStringlistWithListOfOccurrences> chunks_list;

 private:
  UnicodeString tagless_;
};

}  // namespace zv

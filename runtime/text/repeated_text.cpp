/*
 * Finds text that repeats within a corpus in two ways. RepeatedXCharChunks cuts one text into
 * fixed-length chunks and counts the later exact copies of each with a rolling hash.
 * TRepeatedChunks collects repeated sentences across files: SetSettings first, then for each file
 * LoadATextFile, whose tag-stripped text it keeps, and AddToRepeatedSentencesInTxt with the number
 * that file received. Sentences go into a TStringlistWithListOfOccurrences, which owns a list of
 * (file number, frequency) pairs for each sentence and finds sentences ignoring case through a
 * lazily rebuilt index.
 */
#include "runtime/text/repeated_text.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_set>
#include <vector>

#include "platform/case_mapping.h"
#include "platform/char_types.h"
#include "platform/exception.h"
#include "platform/files.h"
#include "runtime/core/yield_hook.h"
#include "runtime/text/markup.h"
#include "runtime/text/sentences.h"
#include "runtime/text/sentences_internal.h"

namespace zv {
namespace {

constexpr size_t kShortestStretch = 100;  // stretches must be longer than this

// Codes up to 0x20 (controls and the space) and anything the platform types as space are trimmed.
bool IsTrimmed(char16_t c) { return c <= 0x20 || (platform::CharType1(c) & platform::C1_SPACE) != 0; }

UnicodeString Folded(std::u16string_view s) {
  // Indexed by the UTF-16 unit itself, so the table must hold an entry for every unit value.
  // Surrogate halves are mapped one by one, not as a character.
  static const char16_t* const fold = platform::CaseFoldTable();
  UnicodeString out(s);
  for (char16_t& c : out) c = fold[c];
  return out;
}

// One trimmed chunk and what the search found for it. Only copies starting at or after start +
// length are counted, so the chunk itself and copies that overlap it are not.
struct Stretch {
  size_t start = 0;   // 0-based, after trimming
  size_t length = 0;  // after trimming
  int64_t count = 0;  // later occurrences
  size_t first = 0;   // 0-based start of the first of them
};

// Fills count and first of every stretch of one length with a rolling hash over the text.
void FindLaterOccurrences(std::u16string_view text, size_t m, std::vector<Stretch*>& group) {
  // Arithmetic wraps modulo 2^64. Equal hashes are always confirmed with memcmp, so a collision
  // costs time but never a false match.
  const uint64_t kBase = 0x100000001B3ULL;
  // Removing the unit that leaves the window needs its weight, base^(m-1). Every stretch comes
  // from the text, so m never exceeds the text length and hash_of(0) stays inside it.
  uint64_t top = 1;  // kBase^(m-1)
  for (size_t i = 1; i < m; ++i) top *= kBase;
  auto hash_of = [&](size_t from) {
    uint64_t h = 0;
    for (size_t i = 0; i < m; ++i) h = h * kBase + text[from + i];
    return h;
  };
  // Stretches with the same text share one list of matching positions.
  std::unordered_map<uint64_t, std::vector<size_t>> by_hash;  // hash -> distinct texts (index in texts)
  std::vector<Stretch*> texts;
  std::vector<std::vector<size_t>> positions;
  // Stretches with equal text get one entry, so the scan below runs one memcmp for each distinct
  // text at each hash hit instead of one for each stretch.
  for (Stretch* s : group) {
    auto& candidates = by_hash[hash_of(s->start)];
    bool known = false;
    for (size_t t : candidates)
      if (std::memcmp(text.data() + texts[t]->start, text.data() + s->start, m * sizeof(char16_t)) == 0) known = true;
    if (!known) {
      candidates.push_back(texts.size());
      texts.push_back(s);
      positions.emplace_back();
    }
  }
  uint64_t h = hash_of(0);
  for (size_t i = 0;; ++i) {
    if (auto it = by_hash.find(h); it != by_hash.end()) {
      for (size_t t : it->second)
        if (std::memcmp(text.data() + texts[t]->start, text.data() + i, m * sizeof(char16_t)) == 0)
          positions[t].push_back(i);
    }
    // The last window starts at size - m; the loop stops there before the roll would read past the
    // end.
    if (i + m >= text.size()) break;
    h = (h - text[i] * top) * kBase + text[i + m];
    // Yields to the host once every 65,536 positions, starting at position 0.
    if ((i & 0xFFFF) == 0) MyYieldProcess();
  }
  for (Stretch* s : group) {
    for (size_t t : by_hash[hash_of(s->start)]) {
      if (std::memcmp(text.data() + texts[t]->start, text.data() + s->start, m * sizeof(char16_t)) != 0) continue;
      const std::vector<size_t>& found = positions[t];
      // For a stretch at 0 of length 120 with matches at 0, 50, 300 and 310, the search starts at
      // 120: count is 2 and first is 300.
      const auto later = std::lower_bound(found.begin(), found.end(), s->start + m);
      s->count = found.end() - later;
      if (later != found.end()) s->first = *later;
    }
  }
}

// Reversed exact comparison by code unit, so on equal keys the greater text comes first.
int CompareTextsDescending(const UnicodeString& a, const UnicodeString& b) { return a < b ? 1 : (b < a ? -1 : 0); }

struct SortKeys {
  std::vector<int64_t> key;
  bool descending;
};

int CompareByKeys(void* ctx, platform::TStringList* list, int a, int b) {
  const auto* k = static_cast<const SortKeys*>(ctx);
  const int64_t ka = k->key[static_cast<size_t>(a)], kb = k->key[static_cast<size_t>(b)];
  // Ascending returns -1 when ka < kb; descending flips this, returning -1 when ka > kb.
  if (ka != kb) return (ka < kb) != k->descending ? -1 : 1;
  return CompareTextsDescending(list->Get(a), list->Get(b));
}

}  // namespace

std::unique_ptr<TStringListWith2LongintList> RepeatedXCharChunks(int32_t chunk_length, int32_t min_frequency,
                                                                 int32_t largest_count, TTellCountEvent progress,
                                                                 std::u16string_view text) {
  auto list = std::make_unique<TStringListWith2LongintList>();
  // A length below 1 gives an empty list.
  if (chunk_length < 1) return list;
  const size_t length = static_cast<size_t>(chunk_length);
  std::vector<Stretch> stretches;
  // Each chunk must be followed by at least one more unit. For a text of 250 and a length of 120,
  // chunks start at 0 and 120, and none at 240. A chunk length of 100 or less never yields a
  // stretch.
  for (size_t pos = 0; pos + 1 + length <= text.size(); pos += length) {
    size_t a = pos, b = pos + length;
    while (a < b && IsTrimmed(text[a])) ++a;
    while (b > a && IsTrimmed(text[b - 1])) --b;
    if (b - a > kShortestStretch) stretches.push_back(Stretch{a, b - a, 0, 0});
  }
  std::map<size_t, std::vector<Stretch*>> by_length;
  // Grouping by trimmed length means the text is scanned once for each distinct length, with one
  // window size each time.
  for (Stretch& s : stretches) by_length[s.length].push_back(&s);
  for (auto& [m, group] : by_length) FindLaterOccurrences(text, m, group);

  // Stretches in text order, each found occurrence counted as the search would meet it.
  int32_t repeated = 0;
  for (const Stretch& s : stretches) {
    MyYieldProcess();
    // Reached only when there are stretches, so the text is not empty and the division is defined.
    if (progress) progress(static_cast<int32_t>(s.start * 100 / text.size()));
    if (s.count == 0) continue;
    // long0 starts at 1; long1 is the 1-based position of the first later copy.
    const T2_longint_rec first{1, static_cast<int32_t>(s.first + 1)};
    const int32_t index = list->AddOne(UnicodeString(text.substr(s.start, s.length)), first);
    int64_t count = 1;
    // Counts up to the number of later copies. Once the list holds largest_count items and
    // largest_count stretches have reached 2, each later stretch stays at 1.
    while (count < s.count && !(list->Count() >= largest_count && repeated >= largest_count)) {
      if (++count == 2) ++repeated;
    }
    list->SetOne(index, T2_longint_rec{static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX)), first.long1});
  }
  if (list->Count() > 1) list->SortOnFreq();
  // Walks backwards so that deleting an item does not shift any item not yet checked.
  for (int32_t i = list->Count() - 1; i >= 0; --i)
    if (list->GetOne(i).long0 < min_frequency) list->Delete(i);
  return list;
}

UnicodeString StringInNCharacterChunks(std::u16string_view text, std::u16string_view prefix, std::u16string_view mark,
                                       int32_t min_length) {
  UnicodeString out;
  // An empty mark gives an empty result, not the text.
  if (mark.empty()) return out;
  size_t start = 0;  // 0-based start of the open piece
  // Each search restarts one unit past the previous hit, so overlapping marks are found too.
  for (size_t p = text.find(mark); p != std::u16string_view::npos; p = text.find(mark, p + 1)) {
    // With mark "." and min_length 3, "ab.cd.ef" skips the dot at 2 (2 units from the start) and
    // cuts at 5: prefix "ab.cd." CR LF, then prefix "ef". Each piece ends with the first unit of
    // the mark.
    if (static_cast<int64_t>(p) - static_cast<int64_t>(start) < min_length) continue;
    out.append(prefix).append(text.substr(start, p + 1 - start)).append(u"\r\n");
    start = p + 1;
  }
  // The rest always gets the prefix but no CR LF, even when it is empty.
  out.append(prefix).append(text.substr(std::min(start, text.size())));
  return out;
}

// ---- TStringlistWithListOfOccurrences ------------------------------------------------------

TStringlistWithListOfOccurrences::TStringlistWithListOfOccurrences() = default;

// The occurrence lists are owned through the item objects, so Clear must delete them before the
// items go.
TStringlistWithListOfOccurrences::~TStringlistWithListOfOccurrences() { Clear(); }

void TStringlistWithListOfOccurrences::Reindex() const {
  index_.clear();
  // emplace keeps the first index when two items fold to the same text.
  for (int32_t i = 0; i < Count(); ++i) index_.emplace(Folded(Get(i)), i);
  index_stale_ = false;
}

int32_t TStringlistWithListOfOccurrences::IndexOfText(std::u16string_view text) const {
  if (index_stale_) Reindex();
  const UnicodeString key = Folded(text);
  auto it = index_.find(key);
  // The platform list's own members may have moved items; check before trusting the index.
  if (it != index_.end() && (it->second >= Count() || Folded(Get(it->second)) != key)) {
    Reindex();
    it = index_.find(key);
  }
  return it == index_.end() ? -1 : it->second;
}

int32_t TStringlistWithListOfOccurrences::AddOrIncOneByFreq(const UnicodeString& text, int32_t file_number,
                                                            int32_t freq) {
  int32_t index = IndexOfText(text);
  if (index < 0) {
    // Each new item owns a new occurrence list, stored as its object.
    index = AddObject(text, reinterpret_cast<intptr_t>(new TListOfOccurrences()));
    // A sorted list may insert in the middle and shift later items, so the whole index is marked
    // stale. An unsorted list appends, so one entry is enough.
    if (Sorted()) index_stale_ = true;
    else index_.emplace(Folded(text), index);
  }
  TListOfOccurrences* occurrences = GetAListOfOccurrences(index);
  const int32_t pair = occurrences->LongIndexOf(file_number, t2_long0);
  // A pair is matched by file number in long0; its frequency in long1 grows by freq. Otherwise a
  // new pair {file_number, freq} is added.
  if (pair >= 0) occurrences->AddToOneFreq(pair, freq, t2_long1);
  else occurrences->AddOne(T2_longint_rec{file_number, freq});
  return index;
}

void TStringlistWithListOfOccurrences::Clear() {
  // The lists are deleted first, because the base Clear drops the object pointers without freeing
  // them.
  for (int32_t i = Count() - 1; i >= 0; --i) delete GetAListOfOccurrences(i);
  platform::TStringList::Clear();
  index_.clear();
  index_stale_ = false;
}

void TStringlistWithListOfOccurrences::Delete(int32_t index) {
  // An index out of range is ignored.
  if (!IndexAssignedOK(index)) return;
  delete GetAListOfOccurrences(index);
  platform::TStringList::Delete(index);
  // Later items move down by one, so every stored index after this one is wrong.
  index_stale_ = true;
}

TListOfOccurrences* TStringlistWithListOfOccurrences::GetAListOfOccurrences(int32_t index) const {
  // nullptr for an index out of range.
  if (!IndexAssignedOK(index)) return nullptr;
  return reinterpret_cast<TListOfOccurrences*>(Objects(index));
}

int32_t TStringlistWithListOfOccurrences::Repeateds() const {
  int32_t n = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    const TListOfOccurrences* occurrences = GetAListOfOccurrences(i);
    // Pairs are kept one per file number, so this counts sentences found in more than one file.
    if (occurrences != nullptr && occurrences->Count() > 1) ++n;
  }
  return n;
}

void TStringlistWithListOfOccurrences::SortAllOccurrencesFreqDescending() {
  // A list kept sorted is left as it is.
  if (Sorted()) return;
  SortKeys keys{std::vector<int64_t>(static_cast<size_t>(Count())), true};
  for (int32_t i = 0; i < Count(); ++i) {
    int64_t sum = 0;
    const TListOfOccurrences* occurrences = GetAListOfOccurrences(i);
    for (int32_t k = 0; occurrences != nullptr && k < occurrences->Count(); ++k)
      sum += occurrences->GetADouble(k).long1;
    keys.key[static_cast<size_t>(i)] = sum;
  }
  CustomSort(platform::TStringListSortCompare{&CompareByKeys, &keys});
  index_stale_ = true;
}

void TStringlistWithListOfOccurrences::SortAllOccurrencesFileAscending() {
  if (Sorted()) return;
  SortKeys keys{std::vector<int64_t>(static_cast<size_t>(Count())), false};
  for (int32_t i = 0; i < Count(); ++i) {
    const TListOfOccurrences* occurrences = GetAListOfOccurrences(i);
    // The key is the file number of the item's first pair. Items with no pairs get INT64_MAX and
    // go last.
    keys.key[static_cast<size_t>(i)] = occurrences != nullptr && occurrences->Count() > 0
                                           ? occurrences->GetADouble(0).long0
                                           : INT64_MAX;
  }
  CustomSort(platform::TStringListSortCompare{&CompareByKeys, &keys});
  index_stale_ = true;
}

// ---- TRepeatedChunks -----------------------------------------------------------------------

TRepeatedChunks::TRepeatedChunks()
    : display_index(std::make_unique<TZVLongintList>()),
      fnames(std::make_unique<TFolderEfficientFileStringlist>()),
      chunks_list(std::make_unique<TStringlistWithListOfOccurrences>()) {}

TRepeatedChunks::~TRepeatedChunks() = default;

void TRepeatedChunks::SetSettings(bool include_unterminated, int32_t tag_span_, int32_t min_hits_,
                                  int32_t min_length, TTellCountEvent this_progress,
                                  TTellCountEvent overall_progress, TTellCountEvent running_total_progress) {
  include_unterminated_sentences = include_unterminated;
  tag_span = tag_span_;
  min_hits = min_hits_;
  min_sentence_length = min_length;
  this_reporting = this_progress;
  overall_reporting = overall_progress;
  running_total_reporting = running_total_progress;
}

int32_t TRepeatedChunks::LoadATextFile(const UnicodeString& file_name) {
  // A missing or unreadable file returns -1 and leaves the previous tag-stripped text in place.
  if (!platform::FileExists(file_name)) return -1;
  platform::TStringList lines;
  try {
    lines.LoadFromFile(file_name);
  } catch (const std::exception&) {
    return -1;  // nothing added, so names and texts stay in step
  }
  // Tags of at most tag_span units are removed; a tag_span below 1 keeps them all.
  tagless_ = WithoutMarkup(lines.Text(), u'<', u'>', tag_span);
  return fnames->AddOne(file_name);
}

void TRepeatedChunks::AddToRepeatedSentencesInTxt(int32_t file_number, int32_t total_files) {
  if (!chunks_list) throw Exception("list not assigned");
  // AddedToRepeatedSentencesInTxt only loops while processing stays true; setting it here starts
  // each file afresh.
  processing = true;
  if (overall_reporting && total_files > 0)
    overall_reporting(static_cast<int32_t>(int64_t{file_number} * 100 / total_files));
  // Works on the text of the last successful LoadATextFile, whatever file_number is passed.
  AddedToRepeatedSentencesInTxt(file_number, tagless_);
  if (running_total_reporting) running_total_reporting(chunks_list->Count());
}

int32_t TRepeatedChunks::AddedToRepeatedSentencesInTxt(int32_t file_number, std::u16string_view tagless) {
  if (!chunks_list) throw Exception("chunks_list not assigned");
  const int32_t before = chunks_list->Count();
  const int64_t length = static_cast<int64_t>(tagless.size());
  // Every sentence met, exactly as written, and the distinct ones (ignoring case) in order.
  std::unordered_map<UnicodeString, int64_t> occurrences;
  std::unordered_set<UnicodeString> handled;
  std::vector<UnicodeString> distinct;
  int32_t start = FirstValidStartOfSentence(tagless, 1);
  while (processing && start >= 1 && start <= length) {
    MyYieldProcess();
    // Progress is reported only for texts over 100,000 units.
    if (this_reporting && length > 100000) this_reporting(static_cast<int32_t>(start * int64_t{100} / length));
    const size_t from = static_cast<size_t>(start - 1);
    size_t line_end = tagless.find(u'\n', from);
    if (line_end == std::u16string_view::npos) line_end = tagless.size();
    const std::u16string_view line = detail::TrimSpaces(tagless.substr(from, line_end - from));
    if (!line.empty()) {
      const auto sentences =
          SentencesExtractedFromParagraph(include_unterminated_sentences, min_sentence_length, line);
      for (int i = 0; i < sentences->Count(); ++i) {
        const UnicodeString& sentence = sentences->Get(i);
        if (sentence.empty()) continue;
        ++occurrences[sentence];
        // The first spelling met stands for each case-insensitive group.
        if (handled.insert(Folded(sentence)).second) distinct.push_back(sentence);
      }
    }
    // Stops when the newline is the last unit or there is none (line_end is then the size).
    if (line_end + 1 >= tagless.size()) break;
    // line_end is the 0-based index of the newline, so +2 gives the 1-based position just after
    // it.
    start = FirstValidStartOfSentence(tagless, static_cast<int32_t>(line_end + 2));
  }
  for (const UnicodeString& sentence : distinct) {
    // The count is that of the first spelling, exactly as written. "The Cat." twice and "the cat."
    // once give 2.
    const int64_t count = occurrences[sentence];
    if (count >= min_hits)
      chunks_list->AddOrIncOneByFreq(sentence, file_number, static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX)));
  }
  // Only new sentences count; added frequencies on existing items do not change the result.
  return chunks_list->Count() - before;
}

void TRepeatedChunks::Clear() {
  // Each list is checked before use, since any of them may have been released.
  if (chunks_list) chunks_list->Clear();
  if (fnames) fnames->Clear();
  if (display_index) display_index->Clear();
}

UnicodeString TRepeatedChunks::GetAFilename(int32_t index) const { return fnames->GetFullFilename(index); }

void TRepeatedChunks::SortDescendingFreq() { chunks_list->SortAllOccurrencesFreqDescending(); }

void TRepeatedChunks::SortAScendingFilenumbers() { chunks_list->SortAllOccurrencesFileAscending(); }

}  // namespace zv

#pragma once
// Lists of parsed search words: the user's search words, context words, exclusion words and
// markup context words. A list parses typed text into TSearch_word_format_rec entries, keeps
// per-word hit counts, requested counts and languages, reorders entries, and saves itself to
// a byte stream or a plain text file. Entries are identified by their typed_in_text (exact,
// case-sensitive); look-ups by it go through a hash index. Indexes count from 0. The lists
// own their entries and everything they create. Not thread-safe.
//
// Stream: int32 count, then per entry a counted UTF-16 string (int32 length, UTF-16LE
// units): typed_in_text TAB hits_found TAB Langnum, the numbers in decimal.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/export.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/types.h"
#include "runtime/collections/pointer_list.h"
#include "runtime/collections/search_lists.h"
#include "runtime/definitions/text_settings_records.h"
#include "runtime/search/search_engine.h"
#include "runtime/search/search_word_syntax.h"

namespace zv {

class ZV_EXPORT TSWHolder {
 public:
  explicit TSWHolder(const TSearch_word_format_rec& rec) : data(rec) {}
  TSearch_word_format_rec data;
};

// Owns its TSWHolder entries.
class ZV_EXPORT TSWList : public TPointerList {
 public:
  ~TSWList() override;
  // Frees every holder, then empties the list.
  void Clear() override;
  TSWHolder* Holder(int32_t index) const { return static_cast<TSWHolder*>(Get(index)); }
  // Replaces the order of the holders with the given one (the same holders).
  void Reorder(std::vector<void*>&& holders) { items_ = std::move(holders); }
};

class ZV_EXPORT TBaseSearchItems {
 public:
  TBaseSearchItems();
  TBaseSearchItems(const TIgnore_tag_type& Aignore_tags, uint32_t AnLCID,
                   bool aSplit_SWs_at_slashes);
  virtual ~TBaseSearchItems();
  TBaseSearchItems(const TBaseSearchItems&) = delete;
  TBaseSearchItems& operator=(const TBaseSearchItems&) = delete;

  // Parses the typed line s (runs of spaces collapsed, split as the list's switch says) and
  // answers one index per part with a non-empty search text, last part first: the entry
  // with the part's typed text, added when there is none.
  virtual void fAddedSearchWordsIndices(const UnicodeString& s, std::vector<int32_t>& indices);

  std::vector<int32_t> AddedSearchWords(const UnicodeString& s);
  // The same, then Langnum := Language on every entry returned.
  std::vector<int32_t> AddedSearchWords(const UnicodeString& s, int16_t Language);
  // The same, then auto_lemma_added := auto_lemma on every entry returned.
  std::vector<int32_t> AddedSearchWords(const UnicodeString& s, bool auto_lemma);
  // The same, then n_to_find := max_to_get on every entry returned.
  std::vector<int32_t> AddedSearchWords(const UnicodeString& s, int32_t max_to_get);
  // Appends a copy of anItem, unchecked; answers its index.
  int32_t AddOneSW(const TSearch_word_format_rec& anItem);
  int32_t EnsureContains(const TSearch_word_format_rec& arec);
  // Adds s, then moves each distinct added entry that stands beyond the first n positions
  // (n = the number of indices) to the position of its first index; answers each index's
  // entry position after the moves.
  std::vector<int32_t> InsertSearchWordsAtTop(const UnicodeString& s, bool use_any_lemmas);

  // The first entry whose typed_in_text is s, else -1.
  int32_t TypeInIndexOf(const UnicodeString& s) const;
  // TypeInIndexOf(s.typed_in_text), but -1 when that entry's Langnum differs.
  int32_t IndexOf(const TSearch_word_format_rec& s) const;
  // The parts of a typed line; the caller owns the list.
  platform::TStringList* TypeInParts(const UnicodeString& s) const;

  TSearch_word_format_rec GetSWR(int32_t i) const;  // zero record when out of range
  void PutSWR(int32_t i, const TSearch_word_format_rec& rec);
  // The stored record (null out of range); valid until the entry is removed.
  TSearch_word_format_rec* GetPtr(int32_t i);
  TMySearchFlags GetAFlag(int32_t i) const;
  void SetAFlag(int32_t i, TMySearchFlags flags);
  // The setters below raise "List index out of bounds (%d)" out of range.
  int32_t GetHitsFound(int32_t i) const;
  void SetHitsFound(int32_t i, int32_t n);
  int32_t GetNToFind(int32_t i) const;
  void SetNToFind(int32_t i, int32_t n);
  int16_t GetLanguage(int32_t i) const;
  void SetLanguage(int32_t i, int16_t n);
  bool GetSearchFound(int32_t i) const;
  void SetSearchFound(int32_t i, bool b);
  int32_t GetSpacesInSW(int32_t i) const;
  bool GetAutoLemmaAdded(int32_t i) const;
  void SetAutoLemmaAdded(int32_t i, bool b);
  void IncrementHits(int32_t i);

  int32_t Count() const { return fSearchWordList->Count(); }
  // Empties the plain list and the entries; fFrom_a_file := false.
  void Clear();
  void ClearOne(int32_t i);
  void ClearHits();
  void SetHits(const std::vector<int32_t>& a);
  int32_t TotalHits() const;  // wrapping sum
  void MoveToTop(int32_t old_index);
  std::vector<TSearch_word_format_rec> CopyOfArrayOFSWItems(const std::vector<int32_t>& from) const;
  // Typed texts joined by "/"; abbreviated: the first 10, then " etc." when there are more.
  UnicodeString AllTypedSearchWordsAsOne(bool abbreviated) const;
  // Refills and answers the plain list (still owned by this list).
  TSimpleSearchlist* ComputePlainSearchWords();

  // False when anything fails during the transfer; entries read before it stay. Reading
  // appends; a negative count reads nothing.
  bool SaveToStream(platform::TStream& Stream) const;
  bool ReadFromStream(platform::TStream& Stream);
  // One typed text per line, UTF-16LE with a byte-order mark and CR LF; a write failure
  // raises.
  bool SaveToFile(const UnicodeString& Filename) const;
  // Replaces the entries with the file's non-empty lines, each with n_to_find := n_wanted;
  // true (kept in fFrom_a_file) when some line gave an entry.
  bool LoadFromFile(const UnicodeString& Filename, int32_t n_wanted);

  std::unique_ptr<TSimpleSearchlist> fPlainSWS;
  int32_t fCurrentSearch = 0;
  std::unique_ptr<TSWList> fSearchWordList;
  uint32_t fLCID = 0;
  bool fSplitting_at_slashes = false;
  bool fFormatPreChecked = false;
  bool fFrom_a_file = false;
  int32_t process_one_specific_SW_number = -1;
  TIgnore_tag_type ignore_tags{};

 protected:
  TSWHolder* At(int32_t i) const { return fSearchWordList->Holder(i); }
  TSWHolder& AtOrRaise(int32_t i) const;
  // Index of typed texts; rebuilt after any change but an append.
  void IndexChanged() const { index_valid_ = false; }

 private:
  void IndexAppended(int32_t i) const;
  mutable std::unordered_map<UnicodeString, int32_t> typed_index_;
  mutable bool index_valid_ = true;
};

class ZV_EXPORT TContextWordItems : public TBaseSearchItems {
 public:
  using TBaseSearchItems::TBaseSearchItems;
  ~TContextWordItems() override;
  int32_t sought_context_word_pos = 0;
  bool require_one_context_word_position = false;
  bool require_all_context_words = false;
};

class ZV_EXPORT TExclusionWordItems : public TBaseSearchItems {
 public:
  using TBaseSearchItems::TBaseSearchItems;
  ~TExclusionWordItems() override;
};

class ZV_EXPORT TTagContextWordItems : public TBaseSearchItems {
 public:
  using TBaseSearchItems::TBaseSearchItems;
  ~TTagContextWordItems() override;
};

class ZV_EXPORT TSearchWordItems : public TBaseSearchItems {
 public:
  using TBaseSearchItems::TBaseSearchItems;
  ~TSearchWordItems() override;
  // Adds nothing when the whole of s is already an entry's typed text. When entry 0 has a
  // file-based context word, makes the context-word list and the engine that checks them.
  void fAddedSearchWordsIndices(const UnicodeString& s, std::vector<int32_t>& indices) override;
  // has_file_based_context_word of entry i (false out of range); true also sets
  // HasAnyContextWords.
  bool GetHasContextWord(int32_t i);

  std::unique_ptr<TSearchAndDoEngine> ftempEngine;
  std::unique_ptr<TContextWordItems> ftempCWItems;
  int32_t ColunaPraProcura = 0;
  bool HasAnyContextWords = false;
};

}  // namespace zv

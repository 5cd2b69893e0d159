#pragma once
// TReadFileTree: the tree that fills itself from a list file. It recognises the encoding
// (FF FE or FE FF: UTF-16, else 8-bit text in the system ANSI code page), folds to upper
// case when asked, cuts the text into trimmed pieces at line breaks and commas, skips ";"
// comments and hands every piece to the list kind's format check, which stores it. Texts
// and entry records live in the list's arena until the next clear. One thread; loads and
// walks call the yield hook, and from inside it only look-ups, walks and the cancel flag may
// touch the list (Busy() tells the exports when to refuse).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/lemma_stop_match_types.h"
#include "lemmatiser/arena.h"
#include "lemmatiser/flat_index.h"
#include "lemmatiser/general_tree.h"
#include "platform/busy_flag.h"
#include "platform/streams.h"
#include "platform/types.h"

namespace zv {

// The 19 seed texts, inserted before a file's entries; any text holding "_8z" counts as one.
inline constexpr int kSeedCount = 19;
extern const char* const kSeedWordsA[kSeedCount];
extern const char16_t* const kSeedWordsW[kSeedCount];

class TReadFileTree : public TGeneral_Tree {
 public:
  // Folding (force_upper_case) is the negation of aCase_sensitive.
  explicit TReadFileTree(bool aCase_sensitive);

  // True once an entry was accepted since the last clear.
  bool LoadedOK() const { return This_list_has_data; }

  // lines 0, cancel withdrawn, LoadedOK false, every entry released.
  virtual void Clear();

  // False, changing nothing, unless Filename is a regular file. Otherwise clears the list
  // and reads it; raises zv::Exception when it cannot be read. True when it held at least
  // 2 bytes, also when cancelled.
  bool LoadFromFile(TAnnounceNumberAndMessageProc aSetNLinesProc, TShowSomeProgressProc aProgressProc,
                    uint32_t anLCID, bool aForceUpperCase, const UnicodeString& Filename);
  // Reads the whole stream from its start (the list is not cleared first).
  bool LoadFromStream(platform::TStream& stream);
  // The same over bytes that the list takes over and cuts in place.
  bool LoadFromBytes(std::string bytes);

  // Whether an entry (whose first field is its text pointer) is a seed.
  bool IsASeed(void* entry) override;
  bool IsSeedText(const void* text) const;

  // Announces n with the list's process name.
  void TellTotalLines(int32_t n);

  void SetNLinesProc(TAnnounceNumberAndMessageProc p) { fSetNLinesProc = p; }
  void SetProgressProc(TShowSomeProgressProc p) { fProgressProc = p; }

  // The stored entry whose text equals text (in the list's encoding), or null. Exact
  // matches are what the list's ordinal order calls equal, so a hash index answers them
  // without a descent.
  void* FindEntry(const void* text);

  // word in the list's encoding: word itself, or the whole word converted through the
  // system ANSI code page into one of the holders.
  const void* SearchKeyFor(const void* word, bool word_is_utf16, std::string& ansi_holder,
                           std::u16string& wide_holder) const;

  // Checks and stores one trimmed, non-comment piece; true when it counts as a line.
  virtual bool FormatIsOKA(std::string_view s) = 0;
  virtual bool FormatIsOKW(std::u16string_view s) = 0;
  virtual void SetEncodingFunctions(bool unicode);

  int32_t lines = 0;
  bool cancelled = false;
  bool using_Unicode = false;
  bool allow_strings_with_commas = false;

  // Re-entry state: a load or clear running, walks in progress.
  bool Busy() const { return loading_ || walks_ > 0; }
  // Marks the list loading (or clearing) for the life of the returned guard.
  [[nodiscard]] platform::BusyFlag MarkLoading() { return platform::BusyFlag(loading_); }

  // Counts a walk in progress for the life of the guard; walks nest.
  class BusyWalking {
   public:
    explicit BusyWalking(TReadFileTree& t) : t_(t) { ++t_.walks_; }
    ~BusyWalking() { --t_.walks_; }
    BusyWalking(const BusyWalking&) = delete;
    BusyWalking& operator=(const BusyWalking&) = delete;

   private:
    TReadFileTree& t_;
  };

 protected:
  // Walks in order, handing every node to list.Show(handler, node). The handler is this
  // walk's own copy, whatever a walk started from the yield hook installs meanwhile.
  template <typename List, typename Handler>
  void WalkShowing(List& list, Handler handler) {
    struct Walk {
      List* list;
      Handler handler;
    } walk{&list, handler};
    SettleEntries();
    BusyWalking busy(*this);
    Traverse(TDo_Something{[](void* ctx, anything_ptr& item) {
                             auto* w = static_cast<Walk*>(ctx);
                             w->list->Show(w->handler, item);
                           },
                           &walk});
  }

  // Room in the index for the entries of a file of lines_in_file lines.
  void ReserveEntries(int32_t lines_in_file);

  // Adds a new entry (its first field its text) unless an equal one is stored; answers
  // whether it was added. The entry stays the caller's when it was not. Look-ups find it at
  // once; the tree gets it with the others of its load (SettleEntries).
  bool AddIndexed(void* entry);
  // The same with the hash of its text (TextHash), which PrefetchEntry may have used.
  bool AddIndexed(void* entry, uint64_t text_hash);
  // The index's hash of n units of text in the list's encoding.
  uint64_t TextHash(const void* s, size_t n) const;
  void PrefetchEntry(uint64_t text_hash) const { index_.Prefetch(text_hash); }

  // Puts the entries added since the last call into the tree, in one sorted pass. Loads
  // end with it and walks start with it, so a walk from the yield hook during a load sees
  // the part loaded so far.
  virtual void SettleEntries();

  // A copy of n units of text in the list's encoding, in the arena.
  const void* NewText(const void* s, size_t n);
  void SetProcessName(const char16_t* name);

  bool This_list_has_data = false;
  bool force_upper_case = false;
  int32_t fCodepage = 0;
  uint32_t fLCID = 0;
  hundredwidechar name_of_process{};
  TAnnounceNumberAndMessageProc fSetNLinesProc;
  TShowSomeProgressProc fProgressProc;
  detail::Arena arena_;

 private:
  int32_t CompareEntries(void* a, void* b);
  uint64_t KeyPrefix(void* entry);
  uint64_t HashText(const void* text) const;
  bool SameText(const void* a, const void* b) const;
  template <typename Ch>
  void ParseText(Ch* text, size_t n);

  detail::FlatIndex<void> index_;
  std::vector<void*> unsettled_;  // indexed, not yet in the tree

  bool loading_ = false;
  int walks_ = 0;
};

}  // namespace zv

#pragma once
// TLemmaList: variants grouped under head words. The tree holds one TLemmaEntryRec per
// variant, keyed by the variant's exact text; the head words are kept apart, unique and in
// the user locale's order ignoring case, each with its variants in file order. Pointers to
// head words and variants live until the list is cleared or reloaded.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lemmatiser/arena.h"
#include "lemmatiser/flat_index.h"
#include "lemmatiser/read_file_tree.h"

namespace zv {

class TLemmaList : public TReadFileTree {
 public:
  explicit TLemmaList(bool aCase_sensitive);
  ~TLemmaList() override;

  // Also forgets the head words and the most recent head word.
  void Clear() override;

  void Seed_Tree() override;
  void Do_In_Order(anything_ptr& item) override;
  void Do_Deleting(anything_ptr& item) override;
  bool FormatIsOKA(std::string_view s) override;
  bool FormatIsOKW(std::u16string_view s) override;

  // The entry of variant x (in the list's encoding, compared exactly); variantp x and a
  // null head word when x is not stored.
  TLemmaEntryRec FoundVariant(const void* x);

  // The head word's variants joined by separated_with, in WideReturnBuffer.
  const char16_t* LemmaVariantsOf(const char16_t* headword, const char16_t* separated_with);

  // Head words in order; null outside 0..HeadWordCount()-1.
  const char16_t* HeadWord(int32_t n);
  int32_t HeadWordCount() const { return static_cast<int32_t>(heads_.size()); }

  int32_t lemma_pair_entries = 0;

  void WalkWith(THandleLemmaProc handler);
  THandleLemmaProc ShowProc;

  // Hands the node's entry to handler unless it is a seed.
  void Show(THandleLemmaProc handler, anything_ptr item);

 protected:
  // Also hands the variants stored since the last call to their head words.
  void SettleEntries() override;

 private:
  struct HeadWordRec {
    uint32_t id;  // position in heads_
    const char16_t* text;  // as first seen; the entries point at it
    std::string_view key;  // collation key ignoring case: one head word per key
    std::vector<const TLemmaEntryRec*> variants;  // in file order
  };
  // One spelling of a head word in the file's own units, which follow the record.
  struct Spelling {
    const char16_t* head_text;
    uint32_t head;
    uint32_t bytes;
    bool wide;
    const char* Units() const { return reinterpret_cast<const char*>(this + 1); }
  };

  const Spelling& HeadWordFor(const void* spelling, size_t units);
  HeadWordRec& AddHeadWord(std::u16string_view text, std::string key);
  const HeadWordRec* FindHeadWord(std::u16string_view text);
  bool StorePair(const void* variant, size_t variant_len, const void* head, size_t head_len);
  void SettleVariants();

  AnsiString last_replaceA;
  UnicodeString last_replaceW;
  // Head words, their keys, texts and spellings live in heads_arena_ and heads_ until the
  // list is cleared (not in the tree's arena, whose latest texts a repeated variant takes
  // back).
  detail::Arena heads_arena_;
  std::deque<HeadWordRec> heads_;
  detail::FlatIndex<HeadWordRec> by_key_;
  detail::FlatIndex<Spelling> by_spelling_;  // spares most pieces a sort key
  const Spelling* last_spelling_ = nullptr;  // spares runs of one head word the index
  // Variants stored and not yet in their head word's list: the lists grow once per load,
  // in head-word order, rather than once per piece in the file's random order.
  std::vector<std::pair<uint32_t, const TLemmaEntryRec*>> unsettled_variants_;
  std::vector<const HeadWordRec*> by_index_;  // in key order; rebuilt on demand after additions
  bool by_index_stale_ = false;
};

}  // namespace zv

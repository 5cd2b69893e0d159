#pragma once
// TLemmaList: variants grouped under head words. The tree holds one TLemmaEntryRec per
// variant, keyed by the variant's exact text; the head words are kept apart, unique and in
// the user locale's order ignoring case, each with its variants in file order. Pointers to
// head words and variants live until the list is cleared or reloaded.

#include <map>
#include <memory>
#include <string>
#include <vector>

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
  int32_t HeadWordCount() const { return static_cast<int32_t>(headwords_.size()); }

  int32_t lemma_pair_entries = 0;

  void WalkWith(THandleLemmaProc handler);
  THandleLemmaProc ShowProc;

  // Hands the node's entry to handler unless it is a seed.
  void Show(THandleLemmaProc handler, anything_ptr item);

 private:
  struct HeadWordRec {
    UnicodeString text;
    std::vector<const TLemmaEntryRec*> variants;
  };

  HeadWordRec* HeadWordFor(std::u16string_view head);
  bool StorePair(const void* variant, size_t variant_len, std::u16string_view head);

  AnsiString last_replaceA;
  UnicodeString last_replaceW;
  // Keyed by collation sort key, so equal keys are the same head word ignoring case.
  std::map<std::string, std::unique_ptr<HeadWordRec>> headwords_;
  detail::FlatIndex<HeadWordRec> by_spelling_;  // exact spellings; spares sort keys
  std::vector<HeadWordRec*> by_index_;  // rebuilt on demand after additions
  bool by_index_stale_ = false;
  HeadWordRec* last_head_ = nullptr;  // spares a sort key for runs of one head word
};

}  // namespace zv

#pragma once
// TMatchList and TStopList: sets of words or phrases read from list files, one entry per
// distinct text (TMatchEntryRec). Match and relation lists are TMatchList, stop lists
// TStopList; only the name they announce differs. Returned texts point into the list and
// live until it is cleared or reloaded.

#include "lemmatiser/read_file_tree.h"

namespace zv {

class TMatchList : public TReadFileTree {
 public:
  explicit TMatchList(bool aCase_sensitive);

  void Seed_Tree() override;
  void Do_In_Order(anything_ptr& item) override;
  void Do_Deleting(anything_ptr& item) override;
  bool FormatIsOKA(std::string_view s) override;
  bool FormatIsOKW(std::u16string_view s) override;

  // The stored text equal to word (converted to the list's encoding first), or null.
  const void* Find(const void* word, bool word_is_utf16);

  // Installs handler as ShowProc and walks: every entry but the seeds, ascending.
  void WalkWith(THandleMatchProc handler);

  THandleMatchProc ShowProc;

  // Hands the node's entry to handler unless it is a seed.
  void Show(THandleMatchProc handler, anything_ptr item);

 private:
  void AddEntry(const void* text, size_t n);
};

class TStopList : public TMatchList {
 public:
  explicit TStopList(bool aCase_sensitive);
  THandleStopProc HandleStopProc;
};

}  // namespace zv

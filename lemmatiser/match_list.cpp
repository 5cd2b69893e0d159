/*
 * Stores each distinct non-empty piece of a match, relation or stop file as one TMatchEntryRec.
 * Its text is copied into the tree's arena and indexed by exact text, and a repeat is dropped at
 * once. Find converts the caller's word to the list's encoding and searches the hash index. Walks
 * hand every non-seed entry to the handler in tree order.
 */
#include "lemmatiser/match_list.h"

#include <cstring>

#include "platform/utf16.h"

namespace zv {

TMatchList::TMatchList(bool aCase_sensitive) : TReadFileTree(aCase_sensitive) {
  SetProcessName(LemmaMatchStopnames_of_processes(as_match));
}

TStopList::TStopList(bool aCase_sensitive) : TMatchList(aCase_sensitive) {
  SetProcessName(LemmaMatchStopnames_of_processes(as_stop));
}

void TMatchList::AddEntry(const void* text, size_t n) {
  // The mark lets a repeat give back both its record and its text copy.
  const detail::Arena::Mark mark = arena_.GetMark();
  auto* entry = arena_.New<TMatchEntryRec>();
  entry->searchp = NewText(text, n);
  // A repeat is not stored: its copy is taken back at once.
  if (!AddIndexed(entry)) arena_.Release(mark);
}

void TMatchList::Seed_Tree() {
  for (int i = 0; i < kSeedCount; ++i) {
    if (using_Unicode) AddEntry(kSeedWordsW[i], zv_u16len(kSeedWordsW[i]));
    else AddEntry(kSeedWordsA[i], std::strlen(kSeedWordsA[i]));
  }
}

bool TMatchList::FormatIsOKA(std::string_view s) {
  // An empty piece is not counted; any other piece counts as a line, whether or not it is a
  // repeat.
  if (s.empty()) return false;
  This_list_has_data = true;
  AddEntry(s.data(), s.size());
  return true;
}

bool TMatchList::FormatIsOKW(std::u16string_view s) {
  if (s.empty()) return false;
  This_list_has_data = true;
  AddEntry(s.data(), s.size());
  return true;
}

// Entries live in the arena and go with it; the node only forgets its entry.
void TMatchList::Do_Deleting(anything_ptr& item) {
  if (item != nullptr) item->this_ = nullptr;
}

void TMatchList::Show(THandleMatchProc handler, anything_ptr item) {
  if (handler.code == nullptr || item == nullptr || item->this_ == nullptr) return;
  const auto* entry = static_cast<const TMatchEntryRec*>(item->this_);
  // Seed entries stay in the tree but are never handed to a handler.
  if (entry->searchp == nullptr || IsSeedText(entry->searchp)) return;
  handler(*entry, using_Unicode ? 1 : 0, going(), counter());
}

void TMatchList::Do_In_Order(anything_ptr& item) { Show(ShowProc, item); }

void TMatchList::WalkWith(THandleMatchProc handler) {
  ShowProc = handler;
  WalkShowing(*this, handler);
}

const void* TMatchList::Find(const void* word, bool word_is_utf16) {
  if (word == nullptr) return nullptr;
  std::string ansi;
  std::u16string wide;
  // ansi and wide hold any converted copy and must outlive the search. The pointer returned is the
  // stored text, not the word passed in.
  const auto* found = static_cast<const TMatchEntryRec*>(FindEntry(SearchKeyFor(word, word_is_utf16, ansi, wide)));
  return found != nullptr ? found->searchp : nullptr;
}

}  // namespace zv

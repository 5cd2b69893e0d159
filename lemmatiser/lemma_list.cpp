#include "lemmatiser/lemma_list.h"

#include <cstring>

#include "lemmatiser/return_buffers.h"
#include "platform/code_pages.h"
#include "platform/collation.h"
#include "platform/locale.h"
#include "platform/utf16.h"

namespace zv {

namespace {

template <typename Ch>
std::basic_string_view<Ch> Trim(std::basic_string_view<Ch> s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && static_cast<std::make_unsigned_t<Ch>>(s[b]) <= 0x20) ++b;
  while (e > b && static_cast<std::make_unsigned_t<Ch>>(s[e - 1]) <= 0x20) --e;
  return s.substr(b, e - b);
}

// Splits "head -> variant" at the first arrow; without an arrow the piece is a variant of
// the most recent head word, which an arrow always replaces (valid pair or not).
template <typename Ch, typename Str>
bool SplitPiece(std::basic_string_view<Ch> s, Str& last_head, std::basic_string_view<Ch>& head,
                std::basic_string_view<Ch>& variant) {
  const Ch arrow[2] = {static_cast<Ch>('-'), static_cast<Ch>('>')};
  const size_t at = s.find(std::basic_string_view<Ch>(arrow, 2));
  if (at != std::basic_string_view<Ch>::npos) {
    last_head.assign(Trim(s.substr(0, at)));
    variant = Trim(s.substr(at + 2));
  } else {
    variant = s;
  }
  head = last_head;
  return !head.empty() && !variant.empty() && head != variant;
}

std::string HeadWordKey(std::u16string_view head) {
  return platform::SortKey(head, platform::UserDefaultLcid(), /*ignore_case=*/true);
}

}  // namespace

TLemmaList::TLemmaList(bool aCase_sensitive) : TReadFileTree(aCase_sensitive) {
  SetProcessName(LemmaMatchStopnames_of_processes(as_lemma));
}

TLemmaList::~TLemmaList() = default;

void TLemmaList::Clear() {
  TReadFileTree::Clear();
  headwords_.clear();
  by_spelling_.Clear();
  by_index_.clear();
  by_index_stale_ = false;
  last_head_ = nullptr;
  lemma_pair_entries = 0;
  // A new file starts afresh: its first arrow-less pieces must not join the old file's
  // last head word.
  last_replaceA.clear();
  last_replaceW.clear();
}

void TLemmaList::Seed_Tree() {
  for (int i = 0; i < kSeedCount; ++i) {
    auto* entry = arena_.New<TLemmaEntryRec>();
    if (using_Unicode) entry->variantp = NewText(kSeedWordsW[i], zv_u16len(kSeedWordsW[i]));
    else entry->variantp = NewText(kSeedWordsA[i], std::strlen(kSeedWordsA[i]));
    AddIndexed(entry);
  }
  lemma_pair_entries = 0;
}

TLemmaList::HeadWordRec* TLemmaList::HeadWordFor(std::u16string_view head) {
  if (last_head_ != nullptr && last_head_->text == head) return last_head_;
  // The same head word spelt the same way is found by its hash, without a sort key; a new
  // spelling may still be a known head word in another case.
  const uint64_t hash = detail::HashUnits(head.data(), head.size());
  if (HeadWordRec* seen = by_spelling_.Find(hash, [&](HeadWordRec* r) { return r->text == head; }))
    return last_head_ = seen;
  std::string key = HeadWordKey(head);
  auto it = headwords_.find(key);
  if (it == headwords_.end()) {
    auto rec = std::make_unique<HeadWordRec>();
    rec->text = head;
    it = headwords_.emplace(std::move(key), std::move(rec)).first;
    by_index_stale_ = true;
  }
  last_head_ = it->second.get();
  by_spelling_.Insert(hash, last_head_);
  return last_head_;
}

bool TLemmaList::StorePair(const void* variant, size_t variant_len, std::u16string_view head) {
  This_list_has_data = true;
  const detail::Arena::Mark mark = arena_.GetMark();
  auto* entry = arena_.New<TLemmaEntryRec>();
  entry->variantp = NewText(variant, variant_len);
  HeadWordRec* rec = HeadWordFor(head);
  entry->headwordp = rec->text.c_str();
  if (AddIndexed(entry)) {
    ++lemma_pair_entries;
    rec->variants.push_back(entry);
  } else {
    // The variant stays with the head word it was first stored under.
    arena_.Release(mark);
  }
  return true;
}

bool TLemmaList::FormatIsOKW(std::u16string_view s) {
  std::u16string_view head, variant;
  if (!SplitPiece(s, last_replaceW, head, variant)) return false;
  return StorePair(variant.data(), variant.size(), head);
}

// The piece is split and trimmed in its own bytes: neither "->" nor the bytes trimmed can
// be the second byte of a double-byte character.
bool TLemmaList::FormatIsOKA(std::string_view s) {
  std::string_view head, variant;
  if (!SplitPiece(s, last_replaceA, head, variant)) return false;
  const UnicodeString wide_head = platform::AnsiToUnicode(head, platform::SystemAnsiCodePage());
  return StorePair(variant.data(), variant.size(), wide_head);
}

void TLemmaList::Do_Deleting(anything_ptr& item) {
  if (item != nullptr) item->this_ = nullptr;
}

void TLemmaList::Show(THandleLemmaProc handler, anything_ptr item) {
  if (handler.code == nullptr || item == nullptr || item->this_ == nullptr) return;
  const auto* entry = static_cast<const TLemmaEntryRec*>(item->this_);
  if (entry->variantp == nullptr || entry->headwordp == nullptr || IsSeedText(entry->variantp)) return;
  handler(*entry, using_Unicode ? 1 : 0, going(), counter());
}

void TLemmaList::Do_In_Order(anything_ptr& item) { Show(ShowProc, item); }

void TLemmaList::WalkWith(THandleLemmaProc handler) {
  ShowProc = handler;
  WalkShowing(*this, handler);
}

TLemmaEntryRec TLemmaList::FoundVariant(const void* x) {
  if (const auto* found = static_cast<const TLemmaEntryRec*>(FindEntry(x))) return *found;
  return TLemmaEntryRec{x, nullptr};
}

const char16_t* TLemmaList::LemmaVariantsOf(const char16_t* headword, const char16_t* separated_with) {
  ReturnWide(u"");
  if (headword == nullptr) return WideReturnBuffer;
  const auto it = headwords_.find(HeadWordKey(U16View(headword)));
  if (it == headwords_.end()) return WideReturnBuffer;
  const auto& variants = it->second->variants;
  const uint32_t code_page = platform::SystemAnsiCodePage();
  for (size_t i = 0; i < variants.size(); ++i) {
    if (using_Unicode) {
      AppendWide(U16View(static_cast<const char16_t*>(variants[i]->variantp)));
    } else {
      AppendWide(platform::AnsiToUnicode(static_cast<const char*>(variants[i]->variantp), code_page));
    }
    if (i + 1 < variants.size()) AppendWide(U16View(separated_with));
  }
  return WideReturnBuffer;
}

const char16_t* TLemmaList::HeadWord(int32_t n) {
  if (n < 0 || n >= HeadWordCount()) return nullptr;
  if (by_index_stale_) {
    by_index_.clear();
    by_index_.reserve(headwords_.size());
    for (auto& [key, rec] : headwords_) by_index_.push_back(rec.get());
    by_index_stale_ = false;
  }
  return by_index_[static_cast<size_t>(n)]->text.c_str();
}

}  // namespace zv

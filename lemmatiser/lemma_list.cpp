/*
 * Builds a lemma list from "head -> variant" pieces. Each variant becomes a tree entry keyed by
 * its exact text and pointing at a shared head-word text. Head words are kept once per
 * case-ignoring sort key of the user locale. A piece's head spelling is first matched by its raw
 * units (the last spelling, then a hash index), so only a new spelling is converted to UTF-16 and
 * given a key. New variants wait in unsettled_variants_ and reach their head words in one counting
 * sort, either when the tree settles its entries or before LemmaVariantsOf reads them. HeadWord
 * re-sorts the head words by key only after additions.
 */
#include "lemmatiser/lemma_list.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "lemmatiser/return_buffers.h"
#include "platform/code_pages.h"
#include "platform/collation.h"
#include "platform/locale.h"
#include "platform/utf16.h"

namespace zv {

namespace {

// Drops leading and trailing units at or below 0x20 (space and control characters). They are
// compared unsigned, so 8-bit bytes above 0x7F are kept. For example, "  go \t" gives "go".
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
  // The arrow is built unit by unit so that one template serves both char and char16_t text.
  const Ch arrow[2] = {static_cast<Ch>('-'), static_cast<Ch>('>')};
  const size_t at = s.find(std::basic_string_view<Ch>(arrow, 2));
  if (at != std::basic_string_view<Ch>::npos) {
    // The trimmed head replaces last_head even when the variant part turns out empty, so "GO ->"
    // still sets GO for the arrow-less pieces that follow.
    last_head.assign(Trim(s.substr(0, at)));
    variant = Trim(s.substr(at + 2));
  } else {
    // An arrow-less piece arrives already trimmed by ParseText, so it is used as it is.
    variant = s;
  }
  head = last_head;
  // Rejected, and so not counted as a line, when no head word has been seen yet, when the variant
  // is empty, or when the variant equals the head exactly. For example, "GO -> GO" gives false
  // even though GO becomes the head.
  return !head.empty() && !variant.empty() && head != variant;
}

// Two head words with equal keys are one head word, and HeadWord orders head words by this key.
std::string HeadWordKey(std::u16string_view head) {
  return platform::SortKey(head, platform::UserDefaultLcid(), /*ignore_case=*/true);
}

}  // namespace

TLemmaList::TLemmaList(bool aCase_sensitive) : TReadFileTree(aCase_sensitive) {
  SetProcessName(LemmaMatchStopnames_of_processes(as_lemma));
}

TLemmaList::~TLemmaList() = default;

void TLemmaList::Clear() {
  // Before the tree is disposed of: a walk from the yield hook meanwhile settles nothing.
  unsettled_variants_.clear();
  TReadFileTree::Clear();
  by_index_.clear();
  by_index_stale_ = false;
  // last_spelling_ points into heads_arena_, which is reset below, so it has to be dropped
  // together with it.
  last_spelling_ = nullptr;
  by_spelling_.Clear();
  by_key_.Clear();
  heads_.clear();
  heads_arena_.Reset();
  lemma_pair_entries = 0;
  // A new file starts afresh: its first arrow-less pieces must not join the old file's
  // last head word.
  last_replaceA.clear();
  last_replaceW.clear();
}

void TLemmaList::Seed_Tree() {
  // Seeds go straight to AddIndexed rather than through StorePair, so they get no head-word record
  // and no place in unsettled_variants_.
  for (int i = 0; i < kSeedCount; ++i) {
    auto* entry = arena_.New<TLemmaEntryRec>();
    if (using_Unicode) entry->variantp = NewText(kSeedWordsW[i], zv_u16len(kSeedWordsW[i]));
    else entry->variantp = NewText(kSeedWordsA[i], std::strlen(kSeedWordsA[i]));
    AddIndexed(entry);
  }
  // lemma_pair_entries counts stored pairs only, so seeding leaves it at zero.
  lemma_pair_entries = 0;
}

// When the key is already known, the existing record is returned, so the first spelling seen stays
// the head word's text: "Go" then "GO" share one record whose text is "Go". Otherwise the key and
// text are copied into heads_arena_ (the key's string_view must outlive the std::string passed
// in). The record is appended to heads_, whose deque keeps the addresses held by by_key_ and
// by_index_ valid.
TLemmaList::HeadWordRec& TLemmaList::AddHeadWord(std::u16string_view text, std::string key) {
  const uint64_t hash = detail::HashUnits(key.data(), key.size());
  if (HeadWordRec* known = by_key_.Find(hash, [&](HeadWordRec* r) { return r->key == key; })) return *known;
  const char* key_copy = heads_arena_.CopyText(key.data(), key.size());
  HeadWordRec& rec = heads_.emplace_back(HeadWordRec{static_cast<uint32_t>(heads_.size()),
                                                     heads_arena_.CopyText(text.data(), text.size()),
                                                     std::string_view(key_copy, key.size()),
                                                     {}});
  by_key_.Insert(hash, &rec);
  // by_index_ no longer lists every head word; HeadWord rebuilds it on its next use.
  by_index_stale_ = true;
  return rec;
}

// Looks up by the same case-ignoring key, so "go", "Go" and "GO" all find one record.
const TLemmaList::HeadWordRec* TLemmaList::FindHeadWord(std::u16string_view text) {
  const std::string key = HeadWordKey(text);
  return by_key_.Find(detail::HashUnits(key.data(), key.size()), [&](HeadWordRec* r) { return r->key == key; });
}

// spelling: units of the list's encoding. Pieces are matched by their units, so a head word
// seen before costs a hash probe; only a new spelling is converted and given a sort key.
const TLemmaList::Spelling& TLemmaList::HeadWordFor(const void* spelling, size_t units) {
  const bool wide = using_Unicode;
  const size_t bytes = units * (wide ? sizeof(char16_t) : 1);
  const auto same = [&](const Spelling* sp) {
    return sp->wide == wide && sp->bytes == bytes && std::memcmp(sp->Units(), spelling, bytes) == 0;
  };
  // Consecutive pieces under one head word, such as arrow-less continuations, are answered here
  // without hashing.
  if (last_spelling_ != nullptr && same(last_spelling_)) return *last_spelling_;
  // The encoding bit keeps an 8-bit spelling and a UTF-16 spelling with equal bytes apart; `same`
  // checks the encoding as well.
  const uint64_t hash = detail::HashUnits(static_cast<const char*>(spelling), bytes) ^ (wide ? 1 : 0);
  if (const Spelling* seen = by_spelling_.Find(hash, same)) return *(last_spelling_ = seen);

  // An 8-bit spelling is widened with the system ANSI code page.
  const UnicodeString text =
      wide ? UnicodeString(static_cast<const char16_t*>(spelling), units)
           : platform::AnsiToUnicode(std::string_view(static_cast<const char*>(spelling), units),
                                     platform::SystemAnsiCodePage());
  const HeadWordRec& rec = AddHeadWord(text, HeadWordKey(text));
  // The spelling's units are stored right after the record in one allocation, where Units() reads
  // them back. Different spellings of one head word share the record's id and text.
  void* place = heads_arena_.Allocate(sizeof(Spelling) + bytes, alignof(Spelling));
  auto* sp = new (place) Spelling{rec.text, rec.id, static_cast<uint32_t>(bytes), wide};
  if (bytes != 0) std::memcpy(sp + 1, spelling, bytes);
  by_spelling_.Insert(hash, sp);
  return *(last_spelling_ = sp);
}

// Always returns true, so each well-formed pair counts as a line, even when its variant is a
// repeat.
bool TLemmaList::StorePair(const void* variant, size_t variant_len, const void* head, size_t head_len) {
  This_list_has_data = true;
  // The variant's place in the index is fetched while the head word is looked up.
  const uint64_t variant_hash = TextHash(variant, variant_len);
  PrefetchEntry(variant_hash);
  const Spelling& spelling = HeadWordFor(head, head_len);
  // The mark lets a repeated variant give back both its entry record and its text copy.
  const detail::Arena::Mark mark = arena_.GetMark();
  auto* entry = arena_.New<TLemmaEntryRec>();
  entry->variantp = NewText(variant, variant_len);
  entry->headwordp = spelling.head_text;
  // Only a new variant is counted and queued, together with its head-word id, so SettleVariants
  // can group it.
  if (AddIndexed(entry, variant_hash)) {
    ++lemma_pair_entries;
    unsettled_variants_.emplace_back(spelling.head, entry);
  } else {
    // The variant stays with the head word it was first stored under.
    arena_.Release(mark);
  }
  return true;
}

// The base class first moves the new entries into the tree; the queued variants then join their
// head words.
void TLemmaList::SettleEntries() {
  TReadFileTree::SettleEntries();
  SettleVariants();
}

void TLemmaList::SettleVariants() {
  if (unsettled_variants_.empty()) return;
  // A counting sort by head word that keeps the file order within each.
  std::vector<uint32_t> start(heads_.size() + 1, 0);
  // After this loop, start[h+1] counts the variants of head h; after the prefix sum, start[h] is
  // where head h's run begins. For example, the queue (1,a),(0,b),(1,c) gives counts [0,1,2] and
  // sums [0,1,3]. That groups the entries as b,a,c, so head 0 gets b and head 1 gets a then c.
  for (const auto& [head, entry] : unsettled_variants_) ++start[head + 1];
  for (size_t h = 1; h < start.size(); ++h) start[h] += start[h - 1];
  std::vector<const TLemmaEntryRec*> grouped(unsettled_variants_.size());
  {
    std::vector<uint32_t> at(start.begin(), start.end() - 1);
    for (const auto& [head, entry] : unsettled_variants_) grouped[at[head]++] = entry;
  }
  for (size_t h = 0; h + 1 < start.size(); ++h) {
    if (start[h] == start[h + 1]) continue;
    auto& variants = heads_[h].variants;
    // Variants are appended, so those settled by earlier calls stay first.
    variants.insert(variants.end(), grouped.begin() + start[h], grouped.begin() + start[h + 1]);
  }
  unsettled_variants_.clear();
}

bool TLemmaList::FormatIsOKW(std::u16string_view s) {
  std::u16string_view head, variant;
  // last_replaceW carries the UTF-16 head word between pieces; 8-bit pieces carry theirs in
  // last_replaceA.
  if (!SplitPiece(s, last_replaceW, head, variant)) return false;
  return StorePair(variant.data(), variant.size(), head.data(), head.size());
}

// The piece is split and trimmed in its own bytes: neither "->" nor the bytes trimmed can
// be the second byte of a double-byte character.
bool TLemmaList::FormatIsOKA(std::string_view s) {
  std::string_view head, variant;
  if (!SplitPiece(s, last_replaceA, head, variant)) return false;
  return StorePair(variant.data(), variant.size(), head.data(), head.size());
}

void TLemmaList::Do_Deleting(anything_ptr& item) {
  // The entry lives in the tree's arena and is freed when the arena is reset, so the node only
  // drops its pointer.
  if (item != nullptr) item->this_ = nullptr;
}

void TLemmaList::Show(THandleLemmaProc handler, anything_ptr item) {
  if (handler.code == nullptr || item == nullptr || item->this_ == nullptr) return;
  const auto* entry = static_cast<const TLemmaEntryRec*>(item->this_);
  // This also skips nodes emptied by Do_Deleting and entries without a head word. The position and
  // total passed on come from the tree walk's counters.
  if (entry->variantp == nullptr || entry->headwordp == nullptr || IsSeedText(entry->variantp)) return;
  handler(*entry, using_Unicode ? 1 : 0, going(), counter());
}

void TLemmaList::Do_In_Order(anything_ptr& item) { Show(ShowProc, item); }

void TLemmaList::WalkWith(THandleLemmaProc handler) {
  // The handler is also installed as ShowProc, which Do_In_Order passes to Show for each node.
  ShowProc = handler;
  WalkShowing(*this, handler);
}

TLemmaEntryRec TLemmaList::FoundVariant(const void* x) {
  // The match is exact, in the list's encoding and without case folding.
  if (const auto* found = static_cast<const TLemmaEntryRec*>(FindEntry(x))) return *found;
  return TLemmaEntryRec{x, nullptr};
}

const char16_t* TLemmaList::LemmaVariantsOf(const char16_t* headword, const char16_t* separated_with) {
  // The buffer is emptied first, so a null or unknown head word gives an empty text, never null.
  ReturnWide(u"");
  if (headword == nullptr) return WideReturnBuffer;
  // Variants still queued from the current load are grouped first, so they are listed too.
  SettleVariants();
  const HeadWordRec* rec = FindHeadWord(U16View(headword));
  if (rec == nullptr) return WideReturnBuffer;
  const auto& variants = rec->variants;
  const uint32_t code_page = platform::SystemAnsiCodePage();
  for (size_t i = 0; i < variants.size(); ++i) {
    if (using_Unicode) {
      AppendWide(U16View(static_cast<const char16_t*>(variants[i]->variantp)));
    } else {
      // 8-bit variants are widened with the system ANSI code page.
      AppendWide(platform::AnsiToUnicode(static_cast<const char*>(variants[i]->variantp), code_page));
    }
    // The separator goes only between variants: A, B and C with ", " give "A, B, C".
    if (i + 1 < variants.size()) AppendWide(U16View(separated_with));
  }
  return WideReturnBuffer;
}

const char16_t* TLemmaList::HeadWord(int32_t n) {
  if (n < 0 || n >= HeadWordCount()) return nullptr;
  // The index is rebuilt only after new head words were added, so a run of calls for n =
  // 0..count-1 after a load sorts just once.
  if (by_index_stale_) {
    by_index_.clear();
    by_index_.reserve(heads_.size());
    for (const HeadWordRec& rec : heads_) by_index_.push_back(&rec);
    std::sort(by_index_.begin(), by_index_.end(),
              [](const HeadWordRec* a, const HeadWordRec* b) { return a->key < b->key; });
    by_index_stale_ = false;
  }
  // The text returned is the head word as first seen, not an upper-cased form.
  return by_index_[static_cast<size_t>(n)]->text;
}

}  // namespace zv

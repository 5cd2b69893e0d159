/*
 * Keeps lists of parsed search words. Each typed line is collapsed, split and parsed, and each
 * part is either found by its typed text or appended as a new holder. A hash from typed text to
 * position speeds look-ups: appends extend it, while reorders, removals, record replacements and
 * pointer handouts mark it stale, so the next look-up rebuilds it. Getters answer a zero value out
 * of range, while several setters raise. Entries are saved to a counted stream of tab-separated
 * strings and to plain text files, and reading either one sends each typed text back through the
 * same parsing path as typed input.
 */
#include "runtime/search/search_items.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "platform/exception.h"
#include "platform/formatting.h"
#include "runtime/collections/stream_strings.h"
#include "runtime/core/logging.h"
#include "runtime/core/message_table.h"
#include "runtime/definitions/yield_and_wait.h"
#include "runtime/search/search_engine.h"

ZV_REGISTER_MESSAGES(search_item_messages, {"_ZVEtc", u"etc."});

namespace zv {

namespace {

// Turns each run of spaces into one space, so "a   b" gives "a b"; tabs and other whitespace stay
// as they are.
UnicodeString CollapseSpaces(const UnicodeString& s) {
  UnicodeString r;
  r.reserve(s.size());
  for (char16_t c : s) {
    if (c == u' ' && !r.empty() && r.back() == u' ') continue;
    r.push_back(c);
  }
  return r;
}

[[noreturn]] void RaiseIndexError(int32_t i) {
  throw Exception(u"List index out of bounds (" + platform::IntToStr(i) + u")");
}

// A decimal number that fits; absent otherwise.
bool ReadNumber(std::u16string_view s, int64_t low, int64_t high, int64_t& out) {
  // Callers must ignore out when this answers false, because a value that parses but is out of
  // range is still left in it.
  return platform::TryStrToInt(s, out) && out >= low && out <= high;
}

}  // namespace

// ---- TSWList --------------------------------------------------------------------------------

TSWList::~TSWList() { Clear(); }

void TSWList::Clear() {
  // Holders are deleted before the base list drops its pointers; the base Clear only forgets them.
  for (void* p : items_) delete static_cast<TSWHolder*>(p);
  TPointerList::Clear();
}

// ---- construction -----------------------------------------------------------------------------

TBaseSearchItems::TBaseSearchItems() : fSearchWordList(std::make_unique<TSWList>()) {
  TSimpleSearchSettings settings;
  DefaultSimpleSearchSettings(settings);
  fPlainSWS = std::make_unique<TSimpleSearchlist>(settings);
}

TBaseSearchItems::TBaseSearchItems(const TIgnore_tag_type& Aignore_tags, uint32_t AnLCID,
                                   bool aSplit_SWs_at_slashes)
    : TBaseSearchItems() {
  // Delegating first means both owned lists exist before these fields are set.
  ignore_tags = Aignore_tags;
  fLCID = AnLCID;
  fSplitting_at_slashes = aSplit_SWs_at_slashes;
}

TBaseSearchItems::~TBaseSearchItems() = default;
TContextWordItems::~TContextWordItems() = default;
TExclusionWordItems::~TExclusionWordItems() = default;
TTagContextWordItems::~TTagContextWordItems() = default;

// ---- the typed-text index -------------------------------------------------------------------

void TBaseSearchItems::IndexAppended(int32_t i) const {
  // Only extends a current index. A stale one is rebuilt whole on the next look-up, so skipping
  // the append loses nothing.
  if (index_valid_) typed_index_.emplace(At(i)->data.typed_in_text, i);
}

int32_t TBaseSearchItems::TypeInIndexOf(const UnicodeString& s) const {
  MyYieldProcess();
  // At most two rounds. If the first finds a position whose entry no longer has that typed text,
  // it marks the index stale, and the second round rebuilds it from the current entries.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!index_valid_) {
      typed_index_.clear();
      typed_index_.reserve(static_cast<size_t>(Count()));
      // emplace ignores later duplicates, so the lowest position wins: entries "cat" at 2 and at 5
      // index as 2.
      for (int32_t i = 0; i < Count(); ++i) typed_index_.emplace(At(i)->data.typed_in_text, i);
      index_valid_ = true;
    }
    auto it = typed_index_.find(s);
    if (it == typed_index_.end()) return -1;
    // A record changed through GetPtr may have left the index behind: check the hit.
    if (TSWHolder* h = At(it->second); h && h->data.typed_in_text == s) return it->second;
    index_valid_ = false;
  }
  return -1;
}

int32_t TBaseSearchItems::IndexOf(const TSearch_word_format_rec& s) const {
  const int32_t i = TypeInIndexOf(s.typed_in_text);
  // Langnum must match as well, so the same typed text in another language counts as absent.
  if (i < 0 || At(i)->data.Langnum != s.Langnum) return -1;
  return i;
}

platform::TStringList* TBaseSearchItems::TypeInParts(const UnicodeString& s) const {
  UnicodeString text = CollapseSpaces(s);
  return SplitSWList(text, fSplitting_at_slashes);
}

// ---- adding ---------------------------------------------------------------------------------

void TBaseSearchItems::fAddedSearchWordsIndices(const UnicodeString& s,
                                                std::vector<int32_t>& indices) {
  indices.clear();
  std::unique_ptr<platform::TStringList> parts(TypeInParts(s));
  // Parts are visited last to first. For a line split into A and B, B is added and indexed before
  // A, and the answer lists B's index first.
  for (int32_t p = parts->Count() - 1; p >= 0; --p) {
    UnicodeString text = (*parts)[p];
    TSearch_word_format_rec rec;
    // With fFormatPreChecked the text goes through UnParsed_SearchWord, which takes no
    // ignore_tags; otherwise Parsed_SearchWord also applies them.
    if (fFormatPreChecked) {
      UnParsed_SearchWord(text, rec);
    } else {
      Parsed_SearchWord(ignore_tags, text, rec);
    }
    if (keeping_log) {
      AddToLogFile(u"\"" + (*parts)[p] + u"\" = \"" + rec.search_text + u"\"");
    }
    // Parts that parse to an empty search text are dropped, so the answer may be shorter than the
    // part count, or empty.
    if (rec.search_text.empty()) continue;
    // Look-up uses the parsed record's typed_in_text. Two parts with the same typed text therefore
    // share one entry, and its index appears twice.
    int32_t i = TypeInIndexOf(rec.typed_in_text);
    if (i < 0) i = AddOneSW(rec);
    indices.push_back(i);
  }
}

std::vector<int32_t> TBaseSearchItems::AddedSearchWords(const UnicodeString& s) {
  std::vector<int32_t> indices;
  fAddedSearchWordsIndices(s, indices);
  return indices;
}

std::vector<int32_t> TBaseSearchItems::AddedSearchWords(const UnicodeString& s, int16_t Language) {
  // The language is written to entries that already existed as well as to new ones, overwriting
  // their earlier Langnum; the next two overloads likewise overwrite existing entries.
  auto indices = AddedSearchWords(s);
  for (int32_t i : indices) {
    if (TSWHolder* h = At(i)) h->data.Langnum = Language;
  }
  return indices;
}

std::vector<int32_t> TBaseSearchItems::AddedSearchWords(const UnicodeString& s, bool auto_lemma) {
  auto indices = AddedSearchWords(s);
  for (int32_t i : indices) {
    if (TSWHolder* h = At(i)) h->data.auto_lemma_added = auto_lemma;
  }
  return indices;
}

std::vector<int32_t> TBaseSearchItems::AddedSearchWords(const UnicodeString& s,
                                                        int32_t max_to_get) {
  auto indices = AddedSearchWords(s);
  for (int32_t i : indices) {
    if (TSWHolder* h = At(i)) h->data.n_to_find = max_to_get;
  }
  return indices;
}

int32_t TBaseSearchItems::AddOneSW(const TSearch_word_format_rec& anItem) {
  // The holder stays in a unique_ptr until Add returns, so it is freed if Add throws.
  auto h = std::make_unique<TSWHolder>(anItem);
  const int32_t i = fSearchWordList->Add(h.get());
  h.release();
  // No duplicate check is made here. An appended entry with an existing typed text is not found by
  // look-ups, which keep answering the first one.
  IndexAppended(i);
  return i;
}

int32_t TBaseSearchItems::EnsureContains(const TSearch_word_format_rec& arec) {
  // Because IndexOf also compares Langnum, a record that differs only in language gets an entry of
  // its own.
  const int32_t i = IndexOf(arec);
  return i >= 0 ? i : AddOneSW(arec);
}

std::vector<int32_t> TBaseSearchItems::InsertSearchWordsAtTop(const UnicodeString& s,
                                                              bool use_any_lemmas) {
  // use_any_lemmas selects the bool overload, so auto_lemma_added is set on every returned entry.
  const std::vector<int32_t> added = AddedSearchWords(s, use_any_lemmas);
  const auto n = static_cast<int32_t>(added.size());
  // Each distinct entry beyond the first n positions goes to the position of its first
  // index; an entry named twice moves once.
  std::vector<std::pair<int32_t, void*>> moves;  // (target, holder), ascending targets
  std::unordered_set<void*> moving;
  for (int32_t k = 0; k < n; ++k) {
    void* h = fSearchWordList->Get(added[static_cast<size_t>(k)]);
    // An entry already within the first n positions is not moved; the target is the slot k of its
    // first index. With added = [7, 1], the holder at 7 targets 0 and the holder at 1 stays.
    if (h && added[static_cast<size_t>(k)] > n - 1 && moving.insert(h).second) {
      moves.emplace_back(k, h);
    }
  }
  // Holders are captured before reordering, so each answer can be mapped by identity to its new
  // position.
  std::vector<void*> holders(added.size());
  for (size_t k = 0; k < added.size(); ++k) holders[k] = fSearchWordList->Get(added[k]);
  if (!moves.empty()) {
    std::vector<void*> order;
    order.reserve(static_cast<size_t>(Count()));
    for (int32_t i = 0; i < Count(); ++i) {
      void* h = fSearchWordList->Get(i);
      // The entries that are not moving keep their relative order.
      if (!moving.count(h)) order.push_back(h);
    }
    // Ascending targets: each insertion leaves the ones before it in place. Every target is
    // below n, and the n first positions never move, so each target exists.
    for (auto& [target, h] : moves) order.insert(order.begin() + target, h);
    fSearchWordList->Reorder(std::move(order));
    // Positions have shifted, so the hash would otherwise answer old positions.
    IndexChanged();
  }
  std::unordered_map<void*, int32_t> position;
  // Example: [A..H] with added = [7, 1]. H is lifted out and inserted at 0, giving [H, A, B, ...],
  // so the answer is [0, 2].
  for (int32_t i = 0; i < Count(); ++i) position.emplace(fSearchWordList->Get(i), i);
  std::vector<int32_t> result(added.size());
  for (size_t k = 0; k < added.size(); ++k) {
    // An index with no holder, for example an out-of-range one, is answered unchanged.
    result[k] = holders[k] ? position[holders[k]] : added[k];
  }
  return result;
}

// ---- entries ----------------------------------------------------------------------------------

TSWHolder& TBaseSearchItems::AtOrRaise(int32_t i) const {
  TSWHolder* h = At(i);
  if (!h) RaiseIndexError(i);
  return *h;
}

TSearch_word_format_rec TBaseSearchItems::GetSWR(int32_t i) const {
  TSWHolder* h = At(i);
  // Out of range gives a default-constructed record.
  return h ? h->data : TSearch_word_format_rec{};
}

void TBaseSearchItems::PutSWR(int32_t i, const TSearch_word_format_rec& rec) {
  if (TSWHolder* h = At(i)) {
    h->data = rec;
    // The new record may have a different typed_in_text, so the index must be rebuilt.
    IndexChanged();
  }
}

TSearch_word_format_rec* TBaseSearchItems::GetPtr(int32_t i) {
  TSWHolder* h = At(i);
  if (!h) return nullptr;
  // Marked stale before the pointer is handed out, because the caller may change typed_in_text
  // through it.
  IndexChanged();
  return &h->data;
}

TMySearchFlags TBaseSearchItems::GetAFlag(int32_t i) const {
  TSWHolder* h = At(i);
  return h ? h->data.flags : TMySearchFlags{};
}

void TBaseSearchItems::SetAFlag(int32_t i, TMySearchFlags flags) {
  if (TSWHolder* h = At(i)) h->data.flags = flags;
}

int32_t TBaseSearchItems::GetHitsFound(int32_t i) const {
  TSWHolder* h = At(i);
  return h ? h->data.hits_found : 0;
}

// Unlike SetAFlag and SetSearchFound, which do nothing out of range, this setter raises.
void TBaseSearchItems::SetHitsFound(int32_t i, int32_t n) { AtOrRaise(i).data.hits_found = n; }

int32_t TBaseSearchItems::GetNToFind(int32_t i) const {
  TSWHolder* h = At(i);
  return h ? h->data.n_to_find : 0;
}

void TBaseSearchItems::SetNToFind(int32_t i, int32_t n) { AtOrRaise(i).data.n_to_find = n; }

int16_t TBaseSearchItems::GetLanguage(int32_t i) const {
  TSWHolder* h = At(i);
  return h ? h->data.Langnum : int16_t{0};
}

void TBaseSearchItems::SetLanguage(int32_t i, int16_t n) { AtOrRaise(i).data.Langnum = n; }

bool TBaseSearchItems::GetSearchFound(int32_t i) const {
  TSWHolder* h = At(i);
  return h && h->data.achou_suficiente;
}

void TBaseSearchItems::SetSearchFound(int32_t i, bool b) {
  if (TSWHolder* h = At(i)) h->data.achou_suficiente = b;
}

int32_t TBaseSearchItems::GetSpacesInSW(int32_t i) const {
  TSWHolder* h = At(i);
  return h ? h->data.spaces_in_sw : 0;
}

bool TBaseSearchItems::GetAutoLemmaAdded(int32_t i) const {
  TSWHolder* h = At(i);
  return h && h->data.auto_lemma_added;
}

void TBaseSearchItems::SetAutoLemmaAdded(int32_t i, bool b) {
  AtOrRaise(i).data.auto_lemma_added = b;
}

void TBaseSearchItems::IncrementHits(int32_t i) {
  if (TSWHolder* h = At(i)) {
    // Adding in uint32_t makes INT32_MAX wrap to INT32_MIN instead of overflowing signed
    // arithmetic.
    h->data.hits_found =
        static_cast<int32_t>(static_cast<uint32_t>(h->data.hits_found) + 1u);
  }
}

// ---- whole list ------------------------------------------------------------------------------

void TBaseSearchItems::Clear() {
  fPlainSWS->Clear();
  fSearchWordList->Clear();
  fFrom_a_file = false;
  // Every position may have changed, so the hash is marked stale.
  IndexChanged();
}

void TBaseSearchItems::ClearOne(int32_t i) {
  TSWHolder* h = At(i);
  if (!h) return;
  // The holder is freed here, then its slot is removed. Later entries shift down one place, which
  // is why the index goes stale.
  delete h;
  fSearchWordList->Delete(i);
  IndexChanged();
}

void TBaseSearchItems::ClearHits() {
  // Only the hit counts are reset; requested counts, flags and languages stay.
  for (int32_t i = 0; i < Count(); ++i) At(i)->data.hits_found = 0;
}

void TBaseSearchItems::SetHits(const std::vector<int32_t>& a) {
  // Only the overlap is written. With 5 entries and {3, 4}, entries 0 and 1 get 3 and 4, and the
  // rest stay as they were.
  const size_t n = std::min(static_cast<size_t>(Count()), a.size());
  for (size_t k = 0; k < n; ++k) At(static_cast<int32_t>(k))->data.hits_found = a[k];
}

int32_t TBaseSearchItems::TotalHits() const {
  uint32_t sum = 0;
  // The unsigned sum wraps instead of overflowing, and the result is then read back as int32.
  for (int32_t i = 0; i < Count(); ++i) sum += static_cast<uint32_t>(At(i)->data.hits_found);
  return static_cast<int32_t>(sum);
}

void TBaseSearchItems::MoveToTop(int32_t old_index) {
  // Position 0 is already the top, and out-of-range positions are ignored.
  if (old_index <= 0 || old_index >= Count()) return;
  void* h = fSearchWordList->Get(old_index);
  fSearchWordList->Delete(old_index);
  fSearchWordList->Insert(0, h);
  IndexChanged();
}

std::vector<TSearch_word_format_rec> TBaseSearchItems::CopyOfArrayOFSWItems(
    const std::vector<int32_t>& from) const {
  std::vector<TSearch_word_format_rec> result(from.size());
  for (size_t k = 0; k < from.size(); ++k) {
    // A negative index leaves a default record in its slot, so the result stays aligned with from.
    if (from[k] >= 0) result[k] = GetSWR(from[k]);
  }
  return result;
}

UnicodeString TBaseSearchItems::AllTypedSearchWordsAsOne(bool abbreviated) const {
  UnicodeString result;
  // With 12 entries, abbreviated gives the first 10 joined by "/", then the message-table text for
  // "etc.".
  const int32_t n = abbreviated ? std::min(Count(), 10) : Count();
  for (int32_t i = 0; i < n; ++i) {
    if (!result.empty()) result += u'/';
    result += At(i)->data.typed_in_text;
  }
  if (abbreviated && Count() > 10) result += u" " + ZVMessage("_ZVEtc");
  return result;
}

TSimpleSearchlist* TBaseSearchItems::ComputePlainSearchWords() {
  // Rebuilt from scratch on each call so it mirrors the current entries. Each plain entry wants
  // one hit and takes flags derived from its typed text.
  fPlainSWS->Clear();
  for (int32_t i = 0; i < Count(); ++i) {
    TSimpleSearch_rec r;
    r.seek = At(i)->data.typed_in_text;
    r.flags = FlagsFromSW(r.seek);
    r.n_wanted = 1;
    fPlainSWS->AddOne(r);
  }
  return fPlainSWS.get();
}

// ---- persistence ---------------------------------------------------------------------------

bool TBaseSearchItems::SaveToStream(platform::TStream& Stream) const {
  try {
    const int32_t count = Count();
    // The count is written as its raw four bytes, in host byte order.
    Stream.WriteBuffer(&count, sizeof count);
    for (int32_t i = 0; i < count; ++i) {
      MyYieldProcess();
      const TSearch_word_format_rec& r = At(i)->data;
      // Only typed text, hits and Langnum are saved; reading rebuilds the other fields by parsing
      // the typed text again.
      WriteAString(Stream, r.typed_in_text + u'\t' + platform::IntToStr(r.hits_found) + u'\t' +
                               platform::IntToStr(r.Langnum));
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TBaseSearchItems::ReadFromStream(platform::TStream& Stream) {
  try {
    int32_t count = 0;
    Stream.ReadBuffer(&count, sizeof count);
    // The count is not trusted: entries are read one by one as their bytes arrive.
    for (int32_t n = 0; n < count; ++n) {
      MyYieldProcess();
      UnicodeString text;
      ReadAString(Stream, text);
      std::u16string_view view = text;
      std::u16string_view typed = view;
      bool has_hits = false, has_lang = false;
      int64_t hits = 0, lang = 0;
      const size_t tab = view.find(u'\t');
      // A string without a tab is treated as typed text only, and the entry's existing hits and
      // language are left alone.
      if (tab != std::u16string_view::npos) {
        typed = view.substr(0, tab);
        const std::u16string_view rest = view.substr(tab + 1);
        const size_t tab2 = rest.find(u'\t');
        // Without a second tab, substr(0, npos) takes the rest of the string. Each number is
        // checked against its field's range, so a Langnum of 40000 is ignored rather than wrapped.
        has_hits = ReadNumber(rest.substr(0, tab2), INT32_MIN, INT32_MAX, hits);
        has_lang = tab2 != std::u16string_view::npos &&
                   ReadNumber(rest.substr(tab2 + 1), INT16_MIN, INT16_MAX, lang);
      }
      std::vector<int32_t> indices;
      // This goes through the virtual adder. In TSearchWordItems, a typed text already present
      // yields no indices, so its saved numbers are not applied.
      fAddedSearchWordsIndices(UnicodeString(typed), indices);
      for (int32_t i : indices) {
        TSWHolder* h = At(i);
        if (!h) continue;
        // Numbers read from the stream also overwrite the counts of entries that already existed.
        if (has_hits) h->data.hits_found = static_cast<int32_t>(hits);
        if (has_lang) h->data.Langnum = static_cast<int16_t>(lang);
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TBaseSearchItems::SaveToFile(const UnicodeString& Filename) const {
  platform::TStringList lines;
  // Only typed texts are written; hits, languages and requested counts are not saved.
  for (int32_t i = 0; i < Count(); ++i) lines.Add(At(i)->data.typed_in_text);
  lines.SaveToFile(Filename, platform::TextEncoding::kUtf16LE, true);
  return true;
}

bool TBaseSearchItems::LoadFromFile(const UnicodeString& Filename, int32_t n_wanted) {
  platform::TStringList lines;
  lines.LoadFromFile(Filename);
  // The file is read before anything is cleared, so a failing load leaves the entries as they
  // were. Unlike Clear, the plain list is not emptied here.
  fSearchWordList->Clear();
  IndexChanged();
  bool any = false;
  for (int32_t i = 0; i < lines.Count(); ++i) {
    if (lines[i].empty()) continue;
    // A line counts only when it yields at least one entry; lines whose parts all parse empty do
    // not.
    if (!AddedSearchWords(lines[i], n_wanted).empty()) any = true;
  }
  fFrom_a_file = any;
  return any;
}

// ---- TSearchWordItems ----------------------------------------------------------------------

TSearchWordItems::~TSearchWordItems() {
  // The engine is released before the context-word list, the reverse of the members' default
  // destruction order.
  ftempEngine.reset();
  ftempCWItems.reset();
}

bool TSearchWordItems::GetHasContextWord(int32_t i) {
  TSWHolder* h = At(i);
  if (!h || !h->data.has_file_based_context_word) return false;
  // HasAnyContextWords is only ever set to true here, never cleared.
  HasAnyContextWords = true;
  return true;
}

void TSearchWordItems::fAddedSearchWordsIndices(const UnicodeString& s,
                                                std::vector<int32_t>& indices) {
  indices.clear();
  // The whole line is tested against typed texts before splitting, so "cat/dog" stored as one
  // entry adds nothing and answers no indices.
  if (TypeInIndexOf(s) >= 0) return;
  TBaseSearchItems::fAddedSearchWordsIndices(s, indices);
  // Entry 0 is tested, not the added entries. The helpers are created once, as an 8-bit-buffer
  // engine with UTF-16 search words and no caller details, and are kept until destruction.
  if (!indices.empty() && GetHasContextWord(0) && !ftempCWItems && !ftempEngine) {
    ftempCWItems = std::make_unique<TContextWordItems>(ignore_tags, fLCID, true);
    ftempEngine = std::make_unique<TSearchAndDoEngine>(false, true, fLCID, nullptr);
  }
}

}  // namespace zv

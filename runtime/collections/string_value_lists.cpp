/*
 * Provides string lists whose entries carry a heap-allocated value through the platform list's
 * per-string object slot, together with shared list helpers, record lists that stream their string
 * fields, and key=value parsing. TValueOwningStringlist owns those values: Clear and Delete zero
 * each slot before passing the object to DestroyValue, which each value list overrides to delete
 * its own holder type, and the four value lists' destructors call Clear. Single adds go through
 * AddHolder, which lets go of the new holder only when the list really stored it. The frequency
 * sorts copy their keys into vectors, sort an index array, and apply the permutation with
 * Exchange. TStringListWith2LongintList records in values_ which of its two holder types each
 * object is.
 */
#include "runtime/collections/string_value_lists.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

#include "platform/exception.h"
#include "platform/formatting.h"
#include "platform/guarded_sort.h"
#include "runtime/collections/stream_strings.h"
#include "runtime/collections/string_lists_internal.h"

namespace zv {

// ---- shared helpers --------------------------------------------------------------------------

namespace detail {

// Trims every character up to and including space, control characters too, from both ends. An
// all-blank text gives an empty view.
std::u16string_view TrimView(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return s.substr(b, e - b);
}

bool TryStrToInt32(std::u16string_view s, int32_t& out) {
  int64_t v = 0;
  // Parses into int64 so that values outside the int32 range can be rejected rather than
  // truncated. On failure out is left unchanged.
  if (!platform::TryStrToInt(s, v) || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// Follows each cycle of the permutation with Exchange, so n positions take at most n-1 exchanges.
// Example: for [A,B,C] with order {2,0,1}, i=0 exchanges 0 and 2, giving [C,B,A], then 2 and 1,
// giving [C,A,B]. It stops because order[1] is 0.
void ApplyOrder(platform::TStringList& list, const std::vector<int32_t>& order) {
  const size_t n = order.size();
  // Marks positions already placed, so each cycle is walked only once.
  std::vector<bool> done(n, false);
  for (size_t i = 0; i < n; ++i) {
    if (done[i]) continue;
    size_t cur = i;
    done[cur] = true;
    while (static_cast<size_t>(order[cur]) != i) {
      const size_t next = static_cast<size_t>(order[cur]);
      list.Exchange(static_cast<int>(cur), static_cast<int>(next));
      cur = next;
      done[cur] = true;
    }
  }
}

void AddManyObjects(platform::TStringList& list,
                    std::vector<std::pair<UnicodeString, intptr_t>>&& items,
                    void (*drop)(intptr_t object)) {
  // Adds items from index from onward. If AddObject throws, the current and all later objects are
  // handed to drop before rethrowing, so none of them is lost.
  auto one_by_one = [&](size_t from) {
    for (size_t k = from; k < items.size(); ++k) {
      int pos;
      try {
        pos = list.AddObject(items[k].first, items[k].second);
      } catch (...) {
        for (size_t r = k; r < items.size(); ++r) drop(items[r].second);
        throw;
      }
      // A different object at pos means the list kept an earlier equal string, so the new object
      // is not stored.
      if (list.Objects(pos) != items[k].second) drop(items[k].second);
    }
  };
  // The batch path only pays off on an empty sorted list with at least two items. Any other case
  // adds one by one.
  if (!list.Sorted() || list.Count() != 0 || items.size() < 2) {
    one_by_one(0);
    return;
  }
  // Append unsorted, then let the list sort itself once (stable, by sort keys): equal
  // strings then stand in the order they were added, and the policy works on neighbours.
  const platform::TDuplicates policy = list.Duplicates();
  // Appending while unsorted skips the per-add search and duplicate checks.
  list.SetSorted(false);
  for (const auto& [s, object] : items) list.AddObject(s, object);
  list.SetSorted(true);
  const int n = list.Count();
  // Under dupAccept every string stays, and only the order of equal strings needs adjusting.
  if (policy == platform::dupAccept) {
    // One-by-one adds insert before the equal strings: each run of equals is reversed.
    for (int i = 0; i < n;) {
      // j ends at the first string that differs from its predecessor. Example: X1, X2, X3 added
      // equal stand as [X1,X2,X3] after the stable sort; the reversal makes them [X3,X2,X1].
      int j = i + 1;
      while (j < n && list.CompareStrings(list[j - 1], list[j]) == 0) ++j;
      for (int a = i, b = j - 1; a < b; ++a, --b) list.Exchange(a, b);
      i = j;
    }
    return;
  }
  bool has_duplicate = false;
  // Any duplicate stands next to its equal after the sort, so comparing neighbours is enough.
  for (int i = 1; i < n && !has_duplicate; ++i) {
    has_duplicate = list.CompareStrings(list[i - 1], list[i]) == 0;
  }
  // Without duplicates the sorted batch already matches the one-by-one result.
  if (!has_duplicate) return;
  if (policy == platform::dupError) {
    // Replay one by one, so that the error comes where it would have come.
    list.platform::TStringList::Clear();
    one_by_one(0);
    return;
  }
  // dupIgnore: each run keeps its first string, the earliest added.
  std::vector<std::pair<UnicodeString, intptr_t>> kept;
  kept.reserve(static_cast<size_t>(n));
  std::vector<intptr_t> dropped;
  // The first string of each run is kept. Every later equal neighbour has only its object
  // collected.
  for (int i = 0; i < n; ++i) {
    if (i > 0 && list.CompareStrings(list[i - 1], list[i]) == 0) {
      dropped.push_back(list.Objects(i));
    } else {
      kept.emplace_back(list[i], list.Objects(i));
    }
  }
  // Unsorted while re-adding, since kept is already in order and needs no search.
  list.SetSorted(false);
  list.platform::TStringList::Clear();
  for (auto& [s, object] : kept) list.AddObject(s, object);
  list.SetSorted(true);
  // Dropped objects are released only after the list no longer refers to them.
  for (intptr_t object : dropped) drop(object);
}

}  // namespace detail

namespace {

// Float order with NaN after every number and equal to NaN, whatever the direction.
int CompareFloatsNanLast(float a, float b, bool descending) {
  const bool na = std::isnan(a), nb = std::isnan(b);
  // NaN compares above every number and equal to NaN before descending is applied, so NaNs stay
  // last in both directions.
  if (na || nb) return na == nb ? 0 : (na ? 1 : -1);
  const int c = detail::Compare3(a, b);
  // Descending is obtained by negating the three-way result.
  return descending ? -c : c;
}

// Frequency sorts leave a sorted list alone: its order belongs to its strings.
template <class Less>
void SortPositions(platform::TStringList& list, Less less) {
  if (!list.Sorted()) detail::SortListPositions(list, less);
}

template <class Holder>
Holder* HolderAt(const platform::TStringList& list, int32_t index) {
  // An index out of range gives null, and the getters then answer their zero value.
  if (index < 0 || index >= list.Count()) return nullptr;
  // The slot is reinterpreted as the holder type, which holds only while the list stores its own
  // holders there.
  return reinterpret_cast<Holder*>(list.Objects(index));
}

// The platform's add-with-object for a new holder: a string the list ignores as a
// duplicate, or one it refuses, leaves no holder behind.
template <class Holder>
int32_t AddHolder(platform::TStringList& list, const UnicodeString& s,
                  std::unique_ptr<Holder> holder) {
  // The address is taken before AddObject so it can be compared with what the list stored.
  const intptr_t object = reinterpret_cast<intptr_t>(holder.get());
  const int pos = list.AddObject(s, object);
  // When the list answered an existing entry, the unique_ptr still owns the holder and deletes it
  // on return, as it also does if AddObject throws.
  if (list.Objects(pos) == object) holder.release();
  return pos;
}

}  // namespace

// ---- bases -----------------------------------------------------------------------------------

TIndexCheckStringlist::~TIndexCheckStringlist() = default;

void TIndexCheckStringlist::ReverseTheSort() {
  // Swaps the ends inward, reversing the current order.
  for (int i = 0, j = Count() - 1; i < j; ++i, --j) Exchange(i, j);
}

TIndexCheckList::~TIndexCheckList() = default;

TValueOwningStringlist::TValueOwningStringlist() = default;
// Each list's own destructor clears it, while its DestroyValue can still be reached.
TValueOwningStringlist::~TValueOwningStringlist() = default;

void TValueOwningStringlist::Clear() {
  for (int i = 0; i < Count(); ++i) {
    const intptr_t object = Objects(i);
    // The slot is zeroed before destruction, so no entry points at a freed value while
    // DestroyValue runs.
    PutObject(i, 0);
    DestroyValue(object);
  }
  // Entries are removed only after every value has been destroyed.
  platform::TStringList::Clear();
}

void TValueOwningStringlist::Delete(int32_t index) {
  if (!IndexAssignedOK(index)) return;
  const intptr_t object = Objects(index);
  // The object is taken and the slot zeroed before the entry is deleted; the value is destroyed
  // only once the list no longer holds it.
  PutObject(index, 0);
  platform::TStringList::Delete(index);
  DestroyValue(object);
}

// ---- TStringListWithALongint ------------------------------------------------------------------

TStringListWithALongint::~TStringListWithALongint() { Clear(); }

int32_t TStringListWithALongint::AddOne(const UnicodeString& S, int32_t m) {
  auto h = std::make_unique<TLongIntHolder>();
  h->data = m;
  return AddHolder(*this, S, std::move(h));
}

int32_t TStringListWithALongint::GetOne(int32_t index) const {
  auto* h = HolderAt<TLongIntHolder>(*this, index);
  // A missing entry answers 0, the same as a stored 0.
  return h ? h->data : 0;
}

bool TStringListWithALongint::SetOne(int32_t index, int32_t value) {
  auto* h = HolderAt<TLongIntHolder>(*this, index);
  if (!h) return false;
  h->data = value;
  return true;
}

int32_t TStringListWithALongint::HighestFrequency() const {
  // Starting at 0 means an empty list, or one with only negative values, answers 0.
  int32_t best = 0;
  for (int i = 0; i < Count(); ++i) best = std::max(best, GetOne(i));
  return best;
}

void TStringListWithALongint::SortOnFreq() {
  // Values are copied first because ApplyOrder moves the objects, while the comparator indexes by
  // the original positions.
  std::vector<int32_t> keys(static_cast<size_t>(Count()));
  for (int i = 0; i < Count(); ++i) keys[static_cast<size_t>(i)] = GetOne(i);
  // Orders by the long value, highest first.
  SortPositions(*this, [&](int32_t a, int32_t b) { return keys[a] > keys[b]; });
}

void TStringListWithALongint::SetTextStr(std::u16string_view text) {
  // Clears first, which destroys the old holders.
  Clear();
  std::vector<std::u16string_view> lines;
  // With a CRLF break, any CR, LF or CRLF ends a line, and a NUL character ends the text. Example:
  // "a\r\n\nb" gives "a", "", "b". A trailing break adds no empty line.
  if (LineBreak == u"\r\n") {
    size_t p = 0;
    while (p < text.size() && text[p] != 0) {
      const size_t start = p;
      while (p < text.size() && text[p] != 0 && text[p] != u'\n' && text[p] != u'\r') ++p;
      lines.push_back(text.substr(start, p - start));
      if (p < text.size() && text[p] == u'\r') ++p;
      if (p < text.size() && text[p] == u'\n') ++p;
    }
  } else if (!LineBreak.empty()) {
    size_t p = 0;
    while (p < text.size()) {
      // Any other break splits only at the exact break string. Example: with "|", the text "|a|"
      // gives "", "a".
      const size_t found = text.find(LineBreak, p);
      const size_t end = found == std::u16string_view::npos ? text.size() : found;
      lines.push_back(text.substr(p, end - p));
      p = found == std::u16string_view::npos ? text.size() : found + LineBreak.size();
    }
  } else if (!text.empty()) {
    lines.push_back(text);
  }

  std::vector<std::pair<UnicodeString, intptr_t>> items;
  items.reserve(lines.size());
  try {
    for (std::u16string_view line : lines) {
      auto h = std::make_unique<TLongIntHolder>();
      // -1 stands for a line without a valid number after a tab.
      h->data = -1;
      std::u16string_view s = line;
      const size_t tab = line.find(u'\t');
      int32_t n = 0;
      // Only a tab after at least one character counts. Example: "word\t12" stores "word" with 12.
      // Both "word\tx" and "\t12" keep the whole line with -1.
      if (tab != std::u16string_view::npos && tab > 0 &&
          detail::TryStrToInt32(line.substr(tab + 1), n)) {
        s = line.substr(0, tab);
        h->data = n;
      }
      // The holder is released into the pair, and items owns it from here on.
      items.emplace_back(UnicodeString(s), reinterpret_cast<intptr_t>(h.release()));
    }
  } catch (...) {
    // If building the batch throws, every holder already moved into items is deleted here, and the
    // one still in h is freed by its unique_ptr.
    for (auto& item : items) delete reinterpret_cast<TLongIntHolder*>(item.second);
    throw;
  }
  // drop deletes the holders of strings that the duplicate policy discards.
  detail::AddManyObjects(*this, std::move(items),
                         [](intptr_t o) { delete reinterpret_cast<TLongIntHolder*>(o); });
}

void TStringListWithALongint::DestroyValue(intptr_t object) {
  delete reinterpret_cast<TLongIntHolder*>(object);
}

// ---- TStringListWithASingle -----------------------------------------------------------------

TStringListWithASingle::~TStringListWithASingle() { Clear(); }

int32_t TStringListWithASingle::AddOne(const UnicodeString& S, float m) {
  auto h = std::make_unique<TSingleHolder>();
  h->data = m;
  return AddHolder(*this, S, std::move(h));
}

float TStringListWithASingle::GetOne(int32_t index) const {
  auto* h = HolderAt<TSingleHolder>(*this, index);
  // A missing entry answers 0.0f.
  return h ? h->data : 0.0f;
}

bool TStringListWithASingle::SetOne(int32_t index, float value) {
  auto* h = HolderAt<TSingleHolder>(*this, index);
  if (!h) return false;
  h->data = value;
  return true;
}

void TStringListWithASingle::SortOnFreq() {
  std::vector<float> keys(static_cast<size_t>(Count()));
  for (int i = 0; i < Count(); ++i) keys[static_cast<size_t>(i)] = GetOne(i);
  SortPositions(*this, [&](int32_t a, int32_t b) {
    // Highest first, with NaN values last.
    return CompareFloatsNanLast(keys[a], keys[b], true) < 0;
  });
}

void TStringListWithASingle::DestroyValue(intptr_t object) {
  delete reinterpret_cast<TSingleHolder*>(object);
}

// ---- TStringListWithIntAndSingle --------------------------------------------------------------

TStringListWithIntAndSingle::~TStringListWithIntAndSingle() { Clear(); }

int32_t TStringListWithIntAndSingle::AddOne(const UnicodeString& S, const TIntegerAndSingleRec& m) {
  auto h = std::make_unique<TIntegerAndSingleHolder>();
  h->data = m;
  return AddHolder(*this, S, std::move(h));
}

TIntegerAndSingleRec TStringListWithIntAndSingle::GetOne(int32_t index) const {
  auto* h = HolderAt<TIntegerAndSingleHolder>(*this, index);
  return h ? h->data : TIntegerAndSingleRec{};
}

bool TStringListWithIntAndSingle::SetOne(int32_t index, const TIntegerAndSingleRec& m) {
  auto* h = HolderAt<TIntegerAndSingleHolder>(*this, index);
  if (!h) return false;
  h->data = m;
  return true;
}

// Orders by the int in the chosen direction. Equal ints fall back to the float in the same
// direction, with NaN last.
void TStringListWithIntAndSingle::SortOnInt(bool ascending) {
  std::vector<TIntegerAndSingleRec> keys(static_cast<size_t>(Count()));
  for (int i = 0; i < Count(); ++i) keys[static_cast<size_t>(i)] = GetOne(i);
  SortPositions(*this, [&](int32_t a, int32_t b) {
    int c = detail::Compare3(keys[a].int_, keys[b].int_);
    if (!ascending) c = -c;
    if (c == 0) c = CompareFloatsNanLast(keys[a].s, keys[b].s, ascending);
    return c < 0;
  });
}

// Orders by the float, NaN last. Equal floats fall back to the int, in the direction opposite to
// the float's.
void TStringListWithIntAndSingle::SortOnSingle(bool ascending) {
  std::vector<TIntegerAndSingleRec> keys(static_cast<size_t>(Count()));
  for (int i = 0; i < Count(); ++i) keys[static_cast<size_t>(i)] = GetOne(i);
  SortPositions(*this, [&](int32_t a, int32_t b) {
    int c = CompareFloatsNanLast(keys[a].s, keys[b].s, !ascending);
    if (c == 0) {
      c = detail::Compare3(keys[a].int_, keys[b].int_);
      if (ascending) c = -c;
    }
    return c < 0;
  });
}

void TStringListWithIntAndSingle::SortOnStrings(bool descending) {
  std::vector<float> keys(static_cast<size_t>(Count()));
  for (int i = 0; i < Count(); ++i) keys[static_cast<size_t>(i)] = GetOne(i).s;
  SortPositions(*this, [&](int32_t a, int32_t b) {
    // Get by original index is still valid because std::sort only moves indices. The list itself
    // changes only in ApplyOrder.
    int c = Get(a).compare(Get(b));
    // Reduced to -1, 0 or 1, so negating it for descending is exact.
    c = (c > 0) - (c < 0);
    if (descending) c = -c;
    // Equal strings are ordered by the float in the same direction, with NaN last.
    if (c == 0) c = CompareFloatsNanLast(keys[a], keys[b], descending);
    return c < 0;
  });
}

void TStringListWithIntAndSingle::DestroyValue(intptr_t object) {
  delete reinterpret_cast<TIntegerAndSingleHolder*>(object);
}

// ---- TStringListWith2LongintList ----------------------------------------------------------

TStringListWith2LongintList::~TStringListWith2LongintList() { Clear(); }

void TStringListWith2LongintList::DestroyValue(intptr_t object) {
  // values_ decides which holder type to delete. An object it does not record, such as a zeroed
  // slot, is left alone.
  auto it = values_.find(object);
  if (it == values_.end()) return;
  if (it->second == ValueKind::kPair) {
    delete reinterpret_cast<T2LongIntHolder*>(object);
  } else {
    delete reinterpret_cast<T2LongintList*>(object);
  }
  values_.erase(it);
}

// Null for an invalid index, for an untracked object, and for an entry holding a pair list.
T2LongIntHolder* TStringListWith2LongintList::PairAt(int32_t index) const {
  if (!IndexAssignedOK(index)) return nullptr;
  const intptr_t object = Objects(index);
  auto it = values_.find(object);
  if (it == values_.end() || it->second != ValueKind::kPair) return nullptr;
  return reinterpret_cast<T2LongIntHolder*>(object);
}

T2LongintList* TStringListWith2LongintList::GetPairList(int32_t index) const {
  if (!IndexAssignedOK(index)) return nullptr;
  const intptr_t object = Objects(index);
  auto it = values_.find(object);
  if (it == values_.end() || it->second != ValueKind::kPairList) return nullptr;
  return reinterpret_cast<T2LongintList*>(object);
}

int32_t TStringListWith2LongintList::AddOne(const UnicodeString& S, const T2_longint_rec& m) {
  auto h = std::make_unique<T2LongIntHolder>();
  h->data = m;
  const intptr_t object = reinterpret_cast<intptr_t>(h.get());
  // Registered before the add, so that values_ knows the object if the list keeps it.
  values_.emplace(object, ValueKind::kPair);
  int pos;
  try {
    pos = AddHolder(*this, S, std::move(h));
  } catch (...) {
    // If the add throws, AddHolder has already deleted the holder, so its record must go too.
    values_.erase(object);
    throw;
  }
  // The list kept an earlier entry, so the new holder was deleted and its record is removed.
  if (Objects(pos) != object) values_.erase(object);
  return pos;
}

int32_t TStringListWith2LongintList::AddOrIncOne(const UnicodeString& S,
                                                 const T2_longint_rec& m) {
  // An existing string is reused. Only a missing one gets a new pair list, registered as
  // kPairList.
  int pos = IndexOf(S);
  if (pos < 0) {
    auto fresh = std::make_unique<T2LongintList>();
    const intptr_t object = reinterpret_cast<intptr_t>(fresh.get());
    pos = AddObject(S, object);
    fresh.release();
    values_.emplace(object, ValueKind::kPairList);
  }
  // If the entry at pos holds a single pair rather than a pair list, m is not added.
  if (T2LongintList* pairs = GetPairList(pos)) pairs->AddOne(m);
  return pos;
}

T2_longint_rec TStringListWith2LongintList::GetOne(int32_t index) const {
  auto* h = PairAt(index);
  return h ? h->data : T2_longint_rec{};
}

bool TStringListWith2LongintList::SetOne(int32_t index, const T2_longint_rec& m) {
  auto* h = PairAt(index);
  if (!h) return false;
  h->data = m;
  return true;
}

void TStringListWith2LongintList::AddToOneFreq(int32_t index, int32_t freq, T2LongintSort which) {
  auto* h = PairAt(index);
  if (!h) return;
  int32_t& field = which == t2_long0 ? h->data.long0 : h->data.long1;
  // The sum is formed in uint32_t, where overflow wraps. For example, 2147483647 + 1 gives the bit
  // pattern of -2147483648.
  field = static_cast<int32_t>(static_cast<uint32_t>(field) + static_cast<uint32_t>(freq));
}

void TStringListWith2LongintList::IncOne(int32_t index, T2LongintSort which) {
  AddToOneFreq(index, 1, which);
}

int32_t TStringListWith2LongintList::Repeateds(T2LongintSort which) const {
  int32_t n = 0;
  for (int i = 0; i < Count(); ++i) {
    // Counts entries whose chosen field exceeds 1. Pair-list entries are skipped.
    if (auto* h = PairAt(i)) n += (which == t2_long0 ? h->data.long0 : h->data.long1) > 1;
  }
  return n;
}

void TStringListWith2LongintList::SortOnFreq() {
  struct Key {
    bool has_pair;
    T2_longint_rec r;
  };
  std::vector<Key> keys(static_cast<size_t>(Count()));
  for (int i = 0; i < Count(); ++i) {
    auto* h = PairAt(i);
    keys[static_cast<size_t>(i)] = Key{h != nullptr, h ? h->data : T2_longint_rec{}};
  }
  SortPositions(*this, [&](int32_t a, int32_t b) {
    const Key& x = keys[a];
    const Key& y = keys[b];
    // Entries holding a pair come before all others. After that the order is long0 highest first,
    // then long1 lowest first.
    if (x.has_pair != y.has_pair) return x.has_pair;
    if (x.r.long0 != y.r.long0) return x.r.long0 > y.r.long0;
    return x.r.long1 < y.r.long1;
  });
}

// ---- TStringListWithFreqPointers -----------------------------------------------------------

TStringListWithFreqPointers::~TStringListWithFreqPointers() = default;

void TStringListWithFreqPointers::SortOnFreq() {
  std::vector<int32_t> keys(static_cast<size_t>(Count()));
  // Here the object slot itself holds the frequency as an integer, not a pointer to a holder.
  for (int i = 0; i < Count(); ++i) keys[static_cast<size_t>(i)] = static_cast<int32_t>(Objects(i));
  SortPositions(*this, [&](int32_t a, int32_t b) {
    // Highest frequency first. Equal frequencies are ordered by string ascending.
    if (keys[a] != keys[b]) return keys[a] > keys[b];
    return Get(a) < Get(b);
  });
}

// ---- record lists with string fields -------------------------------------------------------

namespace {

bool ReadInt32Pair(platform::TStream& s, int32_t& a, int32_t& b) {
  int32_t v[2];
  // Both ints are read in one 8-byte Read. A short read leaves a and b untouched.
  if (s.Read(v, sizeof v) != static_cast<int64_t>(sizeof v)) return false;
  a = v[0];
  b = v[1];
  return true;
}

bool WriteInt32Pair(platform::TStream& s, int32_t a, int32_t b) {
  const int32_t v[2] = {a, b};
  return s.Write(v, sizeof v) == static_cast<int64_t>(sizeof v);
}

// A refused or short string answers false instead of raising.
bool ReadStringField(platform::TStream& s, UnicodeString& out) {
  try {
    // Only zv::Exception is turned into false. Other exceptions still propagate.
    ReadAString(s, out);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool WriteStringField(platform::TStream& s, const UnicodeString& text) {
  try {
    return WriteAString(s, text);
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace

TStringColumnAndColourHolder::~TStringColumnAndColourHolder() = default;

bool TStringColumnAndColourHolder::ReadFromStream(platform::TStream& Stream) {
  TStringColumnAndColourRec r;
  // Fields are read into a local record, so a failure partway leaves data unchanged. The order is
  // column, colour, then string.
  if (!ReadInt32Pair(Stream, r.column_number, r.background_colour)) return false;
  if (!ReadStringField(Stream, r.s)) return false;
  data = std::move(r);
  return true;
}

bool TStringColumnAndColourHolder::SaveToStream(platform::TStream& Stream) {
  // Stops at the first failed write.
  return WriteInt32Pair(Stream, data.column_number, data.background_colour) &&
         WriteStringField(Stream, data.s);
}

TStringColumnAndColourList::TStringColumnAndColourList()
    : TUsefulBaseList(EntriesClassOf<TStringColumnAndColourHolder>()) {}
TStringColumnAndColourList::~TStringColumnAndColourList() = default;

TStringColumnAndColourHolder* TStringColumnAndColourList::At(int32_t index) const {
  // Null when Element yields null or an element of another type.
  return dynamic_cast<TStringColumnAndColourHolder*>(Element(index));
}

int32_t TStringColumnAndColourList::AddOne(const TStringColumnAndColourRec& e) {
  auto h = std::make_unique<TStringColumnAndColourHolder>();
  h->data = e;
  // The holder is released only after Add returns, so a throwing Add leaves it to the unique_ptr.
  const int32_t pos = Add(h.get());
  h.release();
  return pos;
}

int32_t TStringColumnAndColourList::GetAColumn(int32_t index) const {
  auto* h = At(index);
  // -1 marks a missing entry.
  return h ? h->data.column_number : -1;
}

int32_t TStringColumnAndColourList::GetABackgroundColour(int32_t index) const {
  auto* h = At(index);
  return h ? h->data.background_colour : -1;
}

UnicodeString TStringColumnAndColourList::GetAString(int32_t index) const {
  auto* h = At(index);
  return h ? h->data.s : UnicodeString();
}

TStringColumnAndColourRec TStringColumnAndColourList::GetAStringColumnAndColour(
    int32_t index) const {
  auto* h = At(index);
  return h ? h->data : TStringColumnAndColourRec{};
}

void TStringColumnAndColourList::SetAColumn(int32_t index, int32_t column) {
  if (auto* h = At(index)) h->data.column_number = column;
}

void TStringColumnAndColourList::SetABackgroundColour(int32_t index, int32_t colour) {
  if (auto* h = At(index)) h->data.background_colour = colour;
}

void TStringColumnAndColourList::SetAString(int32_t index, const UnicodeString& s) {
  if (auto* h = At(index)) h->data.s = s;
}

void TStringColumnAndColourList::SetAStringColumnAndColour(int32_t index,
                                                           const TStringColumnAndColourRec& e) {
  if (auto* h = At(index)) h->data = e;
}

T2StringsAnd2IntegersHolder::~T2StringsAnd2IntegersHolder() = default;

bool T2StringsAnd2IntegersHolder::ReadFromStream(platform::TStream& Stream) {
  T2StringsAnd2IntegersRec r;
  if (!ReadInt32Pair(Stream, r.int1, r.int2)) return false;
  // The order is int1, int2, s1, s2, matching SaveToStream.
  if (!ReadStringField(Stream, r.s1) || !ReadStringField(Stream, r.s2)) return false;
  data = std::move(r);
  return true;
}

bool T2StringsAnd2IntegersHolder::SaveToStream(platform::TStream& Stream) {
  return WriteInt32Pair(Stream, data.int1, data.int2) && WriteStringField(Stream, data.s1) &&
         WriteStringField(Stream, data.s2);
}

T2StringsAnd2IntegersList::T2StringsAnd2IntegersList()
    : TUsefulBaseList(EntriesClassOf<T2StringsAnd2IntegersHolder>()) {}
T2StringsAnd2IntegersList::~T2StringsAnd2IntegersList() = default;

int32_t T2StringsAnd2IntegersList::AddOne(const T2StringsAnd2IntegersRec& m) {
  auto h = std::make_unique<T2StringsAnd2IntegersHolder>();
  h->data = m;
  const int32_t pos = Add(h.get());
  h.release();
  return pos;
}

T2StringsAnd2IntegersRec T2StringsAnd2IntegersList::GetTwoStringsAndInt(int32_t index) const {
  auto* h = dynamic_cast<T2StringsAnd2IntegersHolder*>(Element(index));
  return h ? h->data : T2StringsAnd2IntegersRec{};
}

// ---- key=value -------------------------------------------------------------------------------

UnicodeString KeyOfKeyPlusValue(std::u16string_view text) {
  // Only the first '=' splits the text. Example: " a = 5" gives key "a". Text without '=' gives an
  // empty key.
  const size_t eq = text.find(u'=');
  if (eq == std::u16string_view::npos) return {};
  return UnicodeString(detail::TrimView(text.substr(0, eq)));
}

int32_t ValueOfKeyPlusValue(std::u16string_view text) {
  const size_t eq = text.find(u'=');
  if (eq == std::u16string_view::npos) return 0;
  int32_t n = 0;
  // The text after the first '=' is trimmed and parsed. A missing '=' or a non-integer value
  // answers 0.
  return detail::TryStrToInt32(detail::TrimView(text.substr(eq + 1)), n) ? n : 0;
}

}  // namespace zv

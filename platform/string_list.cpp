/*
 * Implements TStringList, a vector of string and object pairs. It keeps them either in insertion
 * order or, when sorted, in the user locale's collation order, with case folded unless the list is
 * case-sensitive. Sorting uses collation keys and a stable sort of positions, while lookups bisect
 * with CompareStrings. Bulk loads (SetText, SetDelimitedText) go through AddBulk, which sorts once
 * and then applies the duplicates policy, while single adds bisect with Find. Plain-text,
 * delimited and name=value forms convert to and from strings, and file I/O decodes or encodes
 * bytes and saves through TSafeFileStream.
 */
#include "platform/string_list.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "platform/collation.h"
#include "platform/exception.h"
#include "platform/guarded_sort.h"
#include "platform/locale.h"
#include "platform/streams.h"

namespace zv::platform {

namespace {

// The list's order: the user's default locale through the collator, case ignored (accents
// still count) unless the list is case-sensitive. Sort keys order exactly as Collate does,
// so a sort by keys and a bisection by Collate agree.
int Collate(std::u16string_view a, std::u16string_view b, bool ignore_case) {
  return CompareLocale(a, b, kLocaleUserDefault, ignore_case);
}

std::string CollationKey(std::u16string_view s, bool ignore_case) {
  return SortKey(s, kLocaleUserDefault, ignore_case);
}

// Positions 0..n-1 in a stable order by less3(a, b) (<0, 0, >0): equal elements keep their
// order through the position as the last key. The guarded sort never reads outside the
// range, even for a comparison that is not a consistent order.
template <typename Less3>
std::vector<size_t> StableOrder(size_t n, Less3 less3) {
  // The guarded sort works on void* arrays, so it sorts pointers to the position values;
  // afterwards refs[k] points at the position that comes k-th.
  std::vector<size_t> positions(n);
  std::iota(positions.begin(), positions.end(), size_t{0});
  std::vector<void*> refs(n);
  for (size_t i = 0; i < n; ++i) refs[i] = &positions[i];
  zv::detail::SortPointers(refs.data(), static_cast<ptrdiff_t>(n), [&](void* x, void* y) {
    const size_t a = *static_cast<const size_t*>(x);
    const size_t b = *static_cast<const size_t*>(y);
    const int c = less3(a, b);
    // Ties break on the original position, e.g. equal items at 2 and 5 keep 2 first.
    return c != 0 ? c : (a < b ? -1 : (a > b ? 1 : 0));
  });
  std::vector<size_t> order(n);
  for (size_t k = 0; k < n; ++k) order[k] = *static_cast<const size_t*>(refs[k]);
  return order;
}

// The stable order of the strings by their collation keys, and the keys.
template <typename Items>
std::vector<size_t> KeyOrder(const Items& items, bool ignore_case, std::vector<std::string>& keys) {
  keys.clear();
  keys.reserve(items.size());
  // One key per string, made once, so the sort compares bytes instead of collating every pair.
  for (const auto& it : items) keys.push_back(CollationKey(it.s, ignore_case));
  return StableOrder(items.size(), [&](size_t a, size_t b) { return keys[a].compare(keys[b]); });
}

[[noreturn]] void ThrowIndex(int index) {
  throw zv::Exception("List index out of bounds (" + std::to_string(index) + ")");
}
[[noreturn]] void ThrowDuplicate() {
  throw zv::Exception("String list does not allow duplicates");
}
[[noreturn]] void ThrowSorted() { throw zv::Exception("Operation not allowed on sorted list"); }

// CR, LF and CRLF each end a line. A final line without a terminator is kept, and a trailing
// terminator adds no empty line: "a\r\nb\n" gives "a" and "b", "a\r\r" gives "a" and "", and empty
// text gives no lines.
std::vector<UnicodeString> SplitLines(std::u16string_view text) {
  std::vector<UnicodeString> lines;
  size_t start = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      lines.emplace_back(text.substr(start, i - start));
      if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
      start = i + 1;
    }
  }
  if (start < n) lines.emplace_back(text.substr(start));
  return lines;
}

// Each quote inside is doubled, so a"b becomes "a""b".
UnicodeString Quoted(std::u16string_view s, char16_t quote) {
  UnicodeString r(1, quote);
  for (char16_t c : s) {
    r.push_back(c);
    if (c == quote) r.push_back(quote);
  }
  r.push_back(quote);
  return r;
}

}  // namespace

TStringList::TStringList() = default;
TStringList::~TStringList() = default;

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) ThrowIndex(index);
}

const UnicodeString& TStringList::Get(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].s;
}

// Refused on sorted lists because a new string could break the order; objects can still change
// through PutObject.
void TStringList::Put(int index, const UnicodeString& s) {
  if (sorted_) ThrowSorted();
  CheckIndex(index);
  items_[static_cast<size_t>(index)].s = s;
}

intptr_t TStringList::Objects(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].object;
}

void TStringList::PutObject(int index, intptr_t object) {
  CheckIndex(index);
  items_[static_cast<size_t>(index)].object = object;
}

int TStringList::CompareStrings(std::u16string_view a, std::u16string_view b) const {
  return Collate(a, b, !case_sensitive_);
}

int TStringList::Add(const UnicodeString& s) { return AddObject(s, 0); }

// An unsorted list appends. A sorted list uses Find for the first position not below s. On a
// match, dupIgnore answers the existing index, dupError raises, and any other policy inserts
// before the equal entries.
int TStringList::AddObject(const UnicodeString& s, intptr_t object) {
  int index;
  if (!sorted_) {
    index = Count();
  } else if (Find(s, index)) {
    if (duplicates_ == dupIgnore) return index;
    if (duplicates_ == dupError) ThrowDuplicate();
  }
  InsertItem(index, s, object);
  return index;
}

// A sorted list takes each item through AddObject so that its order and duplicates policy hold; an
// unsorted list appends copies of all items, objects included.
void TStringList::AddStrings(const TStringList& other) {
  if (sorted_) {
    for (const auto& it : other.items_) AddObject(it.s, it.object);
  } else {
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
  }
}

void TStringList::Assign(const TStringList& other) {
  // Without this check Clear would empty the source before it is copied.
  if (this == &other) return;
  Clear();
  AddStrings(other);
}

void TStringList::Insert(int index, const UnicodeString& s) { InsertObject(index, s, 0); }

void TStringList::InsertObject(int index, const UnicodeString& s, intptr_t object) {
  if (sorted_) ThrowSorted();
  // index == Count() is allowed and appends.
  if (index < 0 || index > Count()) ThrowIndex(index);
  InsertItem(index, s, object);
}

void TStringList::InsertItem(int index, const UnicodeString& s, intptr_t object) {
  items_.insert(items_.begin() + index, Item{s, object});
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
}

void TStringList::Clear() { items_.clear(); }

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  std::swap(items_[static_cast<size_t>(index1)], items_[static_cast<size_t>(index2)]);
}

// Both indexes are checked against the current count. Erasing and then inserting at new_index
// leaves the item exactly there, e.g. Move(0, 2) on a, b, c gives b, c, a.
void TStringList::Move(int cur_index, int new_index) {
  if (cur_index == new_index) return;
  CheckIndex(cur_index);
  CheckIndex(new_index);
  Item item = std::move(items_[static_cast<size_t>(cur_index)]);
  items_.erase(items_.begin() + cur_index);
  items_.insert(items_.begin() + new_index, std::move(item));
}

// Uses the list's own comparison, so a case-insensitive list finds "ABC" for "abc". Sorted lists
// bisect and others scan; a miss answers -1.
int TStringList::IndexOf(std::u16string_view s) const {
  if (sorted_) {
    int index;
    return Find(s, index) ? index : -1;
  }
  for (size_t i = 0; i < items_.size(); ++i) {
    if (CompareStrings(items_[i].s, s) == 0) return static_cast<int>(i);
  }
  return -1;
}

int TStringList::IndexOfObject(intptr_t object) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].object == object) return static_cast<int>(i);
  }
  return -1;
}

// Lower-bound bisection: on exit index is the first item not less than s, found or not. With a, c,
// c, e, looking for c gives 1 and true, and looking for d gives 3 and false. The answer relies on
// the items being in CompareStrings order.
bool TStringList::Find(std::u16string_view s, int& index) const {
  size_t lo = 0, hi = items_.size();
  bool found = false;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    const int c = CompareStrings(items_[mid].s, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      if (c == 0) found = true;
      hi = mid;
    }
  }
  index = static_cast<int>(lo);
  return found;
}

// Items move into a new vector in key order, so each object travels with its string.
void TStringList::SortItems() {
  std::vector<std::string> keys;
  const std::vector<size_t> order = KeyOrder(items_, !case_sensitive_, keys);
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  for (size_t i : order) sorted.push_back(std::move(items_[i]));
  items_ = std::move(sorted);
}

void TStringList::Sort() {
  if (items_.size() > 1) SortItems();
}

// The callback gets the list and two original indexes. Items are moved only once the whole order
// is known, so the callback sees an unchanged list throughout. The sorted flag is left as it is.
void TStringList::CustomSort(TStringListSortCompare compare) {
  if (items_.size() < 2 || !compare) return;
  const std::vector<size_t> order = StableOrder(items_.size(), [&](size_t a, size_t b) {
    return compare(this, static_cast<int>(a), static_cast<int>(b));
  });
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  for (size_t i : order) sorted.push_back(std::move(items_[i]));
  items_ = std::move(sorted);
}

// A plain function pointer is stored in ctx and cast back inside a captureless thunk.
void TStringList::CustomSort(int (*compare)(TStringList* list, int index1, int index2)) {
  TStringListSortCompare cb;
  cb.ctx = reinterpret_cast<void*>(compare);
  cb.code = [](void* ctx, TStringList* list, int a, int b) {
    return reinterpret_cast<int (*)(TStringList*, int, int)>(ctx)(list, a, b);
  };
  CustomSort(cb);
}

// Turning sorting on sorts the items and keeps any duplicates already present; turning it off
// keeps the current order.
void TStringList::SetSorted(bool sorted) {
  if (sorted && !sorted_) Sort();
  sorted_ = sorted;
}

// A sorted list is sorted again, because case changes the order.
void TStringList::SetCaseSensitive(bool cs) {
  if (cs == case_sensitive_) return;
  case_sensitive_ = cs;
  if (sorted_) Sort();
}

void TStringList::AddBulk(std::vector<UnicodeString>&& strings) {
  if (!sorted_) {
    items_.reserve(items_.size() + strings.size());
    for (auto& s : strings) items_.push_back(Item{std::move(s), 0});
    return;
  }
  // Many strings: sort once with sort keys, then apply the duplicates policy to neighbours.
  const size_t first_new = items_.size();
  items_.reserve(items_.size() + strings.size());
  for (auto& s : strings) items_.push_back(Item{std::move(s), 0});
  // dupAccept needs no pass over neighbours, only one sort of the old and new items together.
  if (duplicates_ == dupAccept) {
    SortItems();
    return;
  }
  // Stable: among equal strings, those already in the list come first and are kept.
  std::vector<std::string> keys;
  const std::vector<size_t> order = KeyOrder(items_, !case_sensitive_, keys);
  std::vector<bool> drop(order.size(), false);
  // Keys match exactly when the strings collate equal, so equal strings are adjacent in order and
  // a comparison with the previous one finds each duplicate. With dupIgnore, a case-insensitive
  // list [b] given [a, B] orders a, b, B, drops the new B and becomes a, b.
  for (size_t k = 1; k < order.size(); ++k) {
    const size_t i = order[k];
    if (keys[order[k - 1]] != keys[i]) continue;
    // Duplicates already in the list (added under another policy) stay.
    if (i < first_new && order[k - 1] < first_new) continue;
    if (duplicates_ == dupError) {
      items_.resize(first_new);  // the list stays as it was
      ThrowDuplicate();
    }
    drop[k] = true;
  }
  std::vector<Item> result;
  result.reserve(items_.size());
  for (size_t k = 0; k < order.size(); ++k) {
    if (!drop[k]) result.push_back(std::move(items_[order[k]]));
  }
  items_ = std::move(result);
}

// Every line, the last included, ends in CRLF, so an empty list gives an empty string; the reserve
// counts two units per terminator.
UnicodeString TStringList::Text() const {
  UnicodeString r;
  size_t total = 0;
  for (const auto& it : items_) total += it.s.size() + 2;
  r.reserve(total);
  for (const auto& it : items_) {
    r += it.s;
    r += u"\r\n";
  }
  return r;
}

// After Clear the duplicates policy applies only among the new lines.
void TStringList::SetText(std::u16string_view text) {
  Clear();
  AddBulk(SplitLines(text));
}

UnicodeString TStringList::DelimitedText() const {
  // A lone empty string is written as two quote characters so it reads back as one item; an empty
  // list gives an empty string.
  if (items_.size() == 1 && items_[0].s.empty()) return UnicodeString(2, quote_char_);
  UnicodeString r;
  for (size_t i = 0; i < items_.size(); ++i) {
    const UnicodeString& s = items_[i].s;
    bool quote = false;
    for (char16_t c : s) {
      // Quoting covers the quote character, the delimiter and U+0000, and without StrictDelimiter
      // any character up to space, since the reader would split on those.
      if (c == quote_char_ || c == delimiter_ || c == 0 || (!strict_delimiter_ && c <= u' ')) {
        quote = true;
        break;
      }
    }
    if (i > 0) r.push_back(delimiter_);
    r += quote ? Quoted(s, quote_char_) : s;
  }
  return r;
}

void TStringList::SetDelimitedText(std::u16string_view text) {
  Clear();
  std::vector<UnicodeString> parts;
  const size_t n = text.size();
  // Without StrictDelimiter every character up to space, U+0000 included, separates
  // parts; each step of the loop below then consumes at least one character.
  const auto is_blank = [&](size_t i) { return i < n && text[i] <= u' '; };
  size_t p = 0;
  if (!strict_delimiter_) {
    while (is_blank(p)) ++p;
  }
  while (p < n) {
    UnicodeString s;
    // A doubled quote stands for one quote, a single quote ends the part, and a part whose quote
    // is never closed runs to the end of the text.
    if (text[p] == quote_char_) {
      ++p;
      while (p < n) {
        if (text[p] == quote_char_) {
          if (p + 1 < n && text[p + 1] == quote_char_) {
            s.push_back(quote_char_);
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        s.push_back(text[p++]);
      }
    } else {
      const size_t start = p;
      while (p < n && text[p] != delimiter_ && (strict_delimiter_ || text[p] > u' ')) ++p;
      s.assign(text.substr(start, p - start));
    }
    parts.push_back(std::move(s));
    // Without StrictDelimiter blanks also end a part, so "a b" gives two parts even with no
    // delimiter between them.
    if (!strict_delimiter_) {
      while (is_blank(p)) ++p;
    }
    // One delimiter is consumed after a part; a delimiter that is the last character adds a
    // trailing empty part, so "a,b," gives a, b and "".
    if (p < n && text[p] == delimiter_) {
      if (p + 1 == n) parts.emplace_back();
      ++p;
      if (!strict_delimiter_) {
        while (is_blank(p)) ++p;
      }
    }
  }
  AddBulk(std::move(parts));
}

// Only the items are copied into a new list, so formatting uses that list's delimiter, quote and
// strict settings, not this list's.
UnicodeString TStringList::CommaText() const {
  TStringList tmp;
  tmp.items_ = items_;
  return tmp.DelimitedText();
}

// Switches to comma, double quote and splitting on blanks for the parse, then restores the
// previous settings on both the normal and the exception path.
void TStringList::SetCommaText(std::u16string_view text) {
  const char16_t d = delimiter_, q = quote_char_;
  const bool strict = strict_delimiter_;
  delimiter_ = u',';
  quote_char_ = u'"';
  strict_delimiter_ = false;
  try {
    SetDelimitedText(text);
  } catch (...) {
    delimiter_ = d;
    quote_char_ = q;
    strict_delimiter_ = strict;
    throw;
  }
  delimiter_ = d;
  quote_char_ = q;
  strict_delimiter_ = strict;
}

// The split is at the first separator, so a=b=c gives the name a and the value b=c; a line without
// a separator has an empty name and value.
UnicodeString TStringList::Names(int index) const {
  const UnicodeString& s = Get(index);
  const size_t eq = s.find(name_value_separator_);
  return eq == UnicodeString::npos ? UnicodeString() : s.substr(0, eq);
}

UnicodeString TStringList::ValueFromIndex(int index) const {
  const UnicodeString& s = Get(index);
  const size_t eq = s.find(name_value_separator_);
  return eq == UnicodeString::npos ? UnicodeString() : s.substr(eq + 1);
}

// A linear scan even on sorted lists: lines without a separator are skipped, names compare under
// the list's case rule, and the first match wins.
int TStringList::IndexOfName(std::u16string_view name) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    const UnicodeString& s = items_[i].s;
    const size_t eq = s.find(name_value_separator_);
    if (eq == UnicodeString::npos) continue;
    if (CompareStrings(std::u16string_view(s).substr(0, eq), name) == 0) return static_cast<int>(i);
  }
  return -1;
}

UnicodeString TStringList::Values(std::u16string_view name) const {
  const int i = IndexOfName(name);
  return i < 0 ? UnicodeString() : ValueFromIndex(i);
}

// An empty value deletes the entry if it exists; otherwise the line name, separator, value
// replaces the match in place or is appended.
void TStringList::SetValue(std::u16string_view name, std::u16string_view value) {
  int i = IndexOfName(name);
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  UnicodeString line(name);
  line.push_back(name_value_separator_);
  line += value;
  if (i < 0) {
    Add(line);
  } else if (sorted_) {
    // Replacing may move the line; keep the order by removing and adding.
    const intptr_t obj = Objects(i);
    Delete(i);
    AddObject(line, obj);
  } else {
    items_[static_cast<size_t>(i)].s = std::move(line);
  }
}

// The detected encoding is kept, so the one-argument saves write the text back the same way.
void TStringList::LoadFromText(std::string_view bytes) {
  DecodedText d = DecodeTextBytes(bytes);
  encoding_ = d.encoding;
  SetText(d.text);
}

// Reads from the current position to the end, not from the start; a position at or past the end
// loads empty text.
void TStringList::LoadFromStream(TStream& stream) {
  const int64_t pos = stream.Position();
  const int64_t size = stream.Size();
  std::string bytes;
  if (size > pos) {
    bytes.resize(static_cast<size_t>(size - pos));
    stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  }
  LoadFromText(bytes);
}

void TStringList::LoadFromFile(const UnicodeString& path) {
  TFileStream f(path, fmOpenRead);
  LoadFromStream(f);
}

void TStringList::SaveToStream(TStream& stream) const {
  // A byte order mark is written for every encoding except kAnsi.
  SaveToStream(stream, encoding_, encoding_ != TextEncoding::kAnsi);
}

void TStringList::SaveToStream(TStream& stream, TextEncoding encoding, bool bom) const {
  const std::string bytes = EncodeText(Text(), encoding, bom);
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TStringList::SaveToFile(const UnicodeString& path) const {
  SaveToFile(path, encoding_, encoding_ != TextEncoding::kAnsi);
}

// If encoding or writing throws, the stream is destroyed without Commit and the old file is left
// untouched.
void TStringList::SaveToFile(const UnicodeString& path, TextEncoding encoding, bool bom) const {
  TSafeFileStream f(path);
  SaveToStream(f, encoding, bom);
  f.Commit();
}

}  // namespace zv::platform

#include "runtime/collections/base_list.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/exception.h"
#include "runtime/collections/buffered_streams_internal.h"
#include "runtime/core/yield_hook.h"

namespace zv {

namespace {

// A list whose records take no bytes may hold many elements in a short stream, so a count
// above the bytes that remain is only believed up to this many elements.
constexpr int64_t kMaxCountBeyondData = int64_t{1} << 20;

}  // namespace

TUsefulBaseListObject::TUsefulBaseListObject() = default;
TUsefulBaseListObject::~TUsefulBaseListObject() = default;
bool TUsefulBaseListObject::ReadFromStream(platform::TStream&) { return true; }
bool TUsefulBaseListObject::SaveToStream(platform::TStream&) { return true; }

TUsefulBaseList::TUsefulBaseList(const TUsefulBaseListObjectClass* AnEntriesClass)
    : fEntriesClass(AnEntriesClass != nullptr ? AnEntriesClass
                                              : EntriesClassOf<TUsefulBaseListObject>()) {}

TUsefulBaseList::~TUsefulBaseList() { TUsefulBaseList::Clear(); }

bool TUsefulBaseList::IndexAssignedOK(int32_t index) const { return Get(index) != nullptr; }

void TUsefulBaseList::DestroyElement(TUsefulBaseListObject* element) {
  if (element == nullptr) return;
  if (AnInstance == element) AnInstance = nullptr;
  delete element;
}

void TUsefulBaseList::FreeOne(int32_t index) {
  if (!IndexAssignedOK(index)) return;
  TUsefulBaseListObject* element = Element(index);
  TPointerList::Put(index, nullptr);
  DestroyElement(element);
}

void TUsefulBaseList::Put(int32_t index, TUsefulBaseListObject* item) {
  if (!ValidIndex(index)) return;
  TUsefulBaseListObject* old = Element(index);
  TPointerList::Put(index, item);
  if (old != item) DestroyElement(old);
}

void TUsefulBaseList::Delete(int32_t index) {
  if (!ValidIndex(index)) return;
  TUsefulBaseListObject* element = Element(index);
  TPointerList::Delete(index);
  DestroyElement(element);
}

void TUsefulBaseList::Clear() {
  for (int32_t i = 0; i < Count(); ++i) {
    if (items_[static_cast<size_t>(i)] != nullptr) FreeOne(i);
  }
  TPointerList::Clear();
}

int32_t TUsefulBaseList::ComparedValues(int32_t, int32_t) { return -1; }

bool TUsefulBaseList::ReadElements(platform::TStream& Stream, int32_t count) {
  if (count <= 0) return true;
  detail::ReadAheadStream in(Stream);
  if (count > in.Remaining() && count > kMaxCountBeyondData) return false;
  bool ok = true;
  for (int32_t k = 0; k < count; ++k) {
    MyYieldProcess();
    TUsefulBaseListObject* element = fEntriesClass->Create();
    Add(element);
    AnInstance = element;
    if (!element->ReadFromStream(in)) {
      ok = false;
      break;
    }
  }
  in.Finish();
  return ok;
}

int32_t TUsefulBaseList::LiveCount() const {
  int32_t live = 0;
  for (void* p : items_) live += p != nullptr ? 1 : 0;
  return live;
}

bool TUsefulBaseList::WriteElements(platform::TStream& Stream) {
  detail::WriteBehindStream out(Stream);
  bool ok = true;
  for (int32_t i = 0; i < Count() && ok; ++i) {
    MyYieldProcess();
    TUsefulBaseListObject* element = Element(i);
    // A freed slot holds nothing to store; the count written before is that of the live
    // elements, so the stored form stays whole for every reader.
    if (element == nullptr) continue;
    if (!fEntriesClass->IsInstance(element)) throw zv::Exception("Invalid class typecast");
    AnInstance = element;
    ok = element->SaveToStream(out) && !out.Failed();
  }
  return out.Finish() && ok;
}

bool TUsefulBaseList::ReadFromStream(platform::TStream& Stream) {
  int32_t count = 0;
  if (Stream.Read(&count, 4) != 4) return false;
  return ReadElements(Stream, count);
}

bool TUsefulBaseList::SaveToStream(platform::TStream& Stream) {
  const int32_t count = LiveCount();
  if (Stream.Write(&count, 4) != 4) return false;
  return WriteElements(Stream);
}

bool TUsefulBaseList::LoadFromFile(const UnicodeString& aFilename) {
  platform::TFileStream file(aFilename, platform::fmOpenRead);
  return ReadFromStream(file);
}

bool TUsefulBaseList::SaveToFile(const UnicodeString& aFilename) {
  platform::TSafeFileStream file(aFilename);
  if (!SaveToStream(file)) return false;
  file.Commit();
  return true;
}

TUsefulBaseListSorts::TUsefulBaseListSorts(const TUsefulBaseListObjectClass* AnEntriesClass)
    : TUsefulBaseList(AnEntriesClass) {}

TUsefulBaseListSorts::~TUsefulBaseListSorts() = default;

void TUsefulBaseListSorts::Clear() {
  TUsefulBaseList::Clear();
  sorted = false;
  nearest = -1;
}

std::optional<int32_t> TUsefulBaseListSorts::CompareInSortOrder(int32_t, int32_t) {
  return std::nullopt;
}

std::optional<bool> TUsefulBaseListSorts::LiveElementsInOrder(int32_t from) {
  int32_t previous = -1;
  for (int32_t i = std::max(from, 0); i < Count(); ++i) {
    if (Get(i) == nullptr) continue;
    if (previous >= 0) {
      const std::optional<int32_t> c = CompareInSortOrder(previous, i);
      if (!c.has_value()) return std::nullopt;
      if (*c > 0) return false;
    }
    previous = i;
  }
  return true;
}

bool TUsefulBaseListSorts::ReadFromStream(platform::TStream& Stream) {
  int32_t count = 0;
  if (Stream.Read(&count, 4) != 4) return false;
  uint8_t flag = 0;
  if (Stream.Read(&flag, 1) != 1) return false;
  const int32_t held = Count();
  const bool was_sorted = sorted || held == 0;
  const bool ok = ReadElements(Stream, count);
  // Reading appends, so the stream's flag speaks only for the elements it brought. The
  // list is sorted afterwards when it was before (or was empty), the stream says so, and
  // the elements from the last one held onwards are in order. A list that cannot compare
  // its elements cannot check an append, so it then keeps the flag only when it was empty.
  sorted = flag != 0 && was_sorted && LiveElementsInOrder(held - 1).value_or(held == 0);
  return ok;
}

bool TUsefulBaseListSorts::SaveToStream(platform::TStream& Stream) {
  const int32_t count = LiveCount();
  if (Stream.Write(&count, 4) != 4) return false;
  // A flag once stored is believed by every reader: never store it over elements out of
  // order (values changed in place, an insertion the list could not check).
  const uint8_t flag = sorted && LiveElementsInOrder(0).value_or(true) ? 1 : 0;
  if (Stream.Write(&flag, 1) != 1) return false;
  return WriteElements(Stream);
}

void TUsefulBaseListSorts::Sort(TListSortCompare Compare) {
  if (Compare == nullptr) return;
  TPointerList::Sort(Compare);
  sorted = true;
}

void TUsefulBaseListSorts::ReverseTheSort() {
  const int32_t n = Count();
  for (int32_t i = 0; i < n - 1 - i; ++i) Exchange(i, n - 1 - i);
}

void TUsefulBaseListSorts::RemoveDuplicates() {
  const int32_t n = Count();
  int32_t a = 0;
  bool removed = false;
  while (a < n) {
    int32_t next = a + 1;
    while (next < n && ComparedValues(a, next) == 0) {
      AnInstance = Element(next);
      FreeOne(next);
      removed = true;
      ++next;
    }
    a = next;
  }
  if (removed) Pack();
}

}  // namespace zv

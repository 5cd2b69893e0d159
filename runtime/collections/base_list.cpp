#include "runtime/collections/base_list.h"

#include <memory>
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
  Put(index, nullptr);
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

bool TUsefulBaseList::WriteElements(platform::TStream& Stream) {
  detail::WriteBehindStream out(Stream);
  bool ok = true;
  for (int32_t i = 0; i < Count() && ok; ++i) {
    MyYieldProcess();
    TUsefulBaseListObject* element = Element(i);
    if (element == nullptr) {
      // An emptied slot still counts: write what a fresh element would, so the stored
      // count stays true.
      std::unique_ptr<TUsefulBaseListObject> blank(fEntriesClass->Create());
      ok = blank->SaveToStream(out);
      continue;
    }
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
  const int32_t count = Count();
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

bool TUsefulBaseListSorts::ReadFromStream(platform::TStream& Stream) {
  int32_t count = 0;
  if (Stream.Read(&count, 4) != 4) return false;
  uint8_t flag = 0;
  if (Stream.Read(&flag, 1) != 1) return false;
  sorted = flag != 0;
  return ReadElements(Stream, count);
}

bool TUsefulBaseListSorts::SaveToStream(platform::TStream& Stream) {
  const int32_t count = Count();
  if (Stream.Write(&count, 4) != 4) return false;
  const uint8_t flag = sorted ? 1 : 0;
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

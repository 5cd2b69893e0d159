/*
 * Keeps an owning list of highlight-range records: each slot holds a heap copy of a TExtraFontRec,
 * which is freed on Delete, Clear and destruction. AddOne, SetAFontFrec and XReadFromStream raise
 * insert_space_between_words whenever a record carries a default or highlight typeface. Only the
 * start of a read lowers it. Sorting runs through the base list's SetBase/Compare hooks, which
 * share base_int: SetBase stores the pivot's key there, and each Compare measures a record against
 * it.
 */
#include "runtime/definitions/extra_font_list.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/callback.h"
#include "platform/streams.h"

namespace zv {

namespace {

// Used for out-of-range reads and as the start of every record read from a stream, so a 28-byte
// old record leaves the newer fields at zero.
TExtraFontRec Zeroed() {
  TExtraFontRec r;
  std::memset(&r, 0, sizeof r);
  return r;
}

}  // namespace

TExtraFontList::TExtraFontList() = default;

TExtraFontList::~TExtraFontList() { Clear(); }

void TExtraFontList::Clear() {
  // The base list only drops its pointers, so each record must be freed here first.
  for (void* p : items_) delete static_cast<TExtraFontRec*>(p);
  T3SortNonYieldingList::Clear();
}

bool TExtraFontList::HasTypeface(const TExtraFontRec& rec) {
  return rec.default_typeface != 0 || rec.highlight_typeface != 0;
}

int32_t TExtraFontList::AddOne(const TExtraFontRec& rec) {
  // The copy stays owned by the unique_ptr until Add returns, so it is freed if Add throws;
  // release then hands it to the list.
  auto holder = std::make_unique<TExtraFontRec>(rec);
  if (HasTypeface(rec)) insert_space_between_words = true;
  const int32_t at = Add(holder.get());
  holder.release();
  return at;
}

void TExtraFontList::Delete(int32_t index) {
  if (!ValidIndex(index)) return;
  delete At(index);
  T3SortNonYieldingList::Delete(index);
}

TExtraFontRec TExtraFontList::GetAFontFrec(int32_t index) const {
  const TExtraFontRec* r = At(index);
  return r ? *r : Zeroed();
}

void TExtraFontList::SetAFontFrec(int32_t index, const TExtraFontRec& rec) {
  TExtraFontRec* r = At(index);
  if (!r) return;
  *r = rec;
  if (HasTypeface(rec)) insert_space_between_words = true;
}

int32_t TExtraFontList::IndexOfStart(int32_t startpoint) const {
  for (int32_t i = 0; i < Count(); ++i) {
    const int32_t start = At(i)->basics.switch_on_at_char;
    if (start == startpoint) return i;
    // With starts 3, 5 and 9 and a search for 4, a sorted list stops at 5 and answers -1. This
    // early stop holds only while the list really is in ascending start order.
    if (sorted && start > startpoint) break;
  }
  return -1;
}

int32_t TExtraFontList::IndexOfStartAndEnd(int32_t startpoint, int32_t endpoint) const {
  for (int32_t i = 0; i < Count(); ++i) {
    const TExtraFontRecOld& b = At(i)->basics;
    // With startpoint 5 and endpoint 8, a range 6 to 8 matches, a range 6 to -1 matches as open,
    // and a range 4 to 8 does not.
    const bool start_in = b.switch_on_at_char >= startpoint && b.switch_on_at_char <= endpoint;
    const bool end_in = b.switch_off_at_char < 0 ||
                        (b.switch_off_at_char >= startpoint && b.switch_off_at_char <= endpoint);
    if (start_in && end_in) return i;
  }
  return -1;
}

int32_t TExtraFontList::KeyOf(const TExtraFontRec& rec) const {
  // The other levels read the four bytes as one int32 in the machine's byte order, so which of
  // them weighs most depends on the platform.
  if (current_sort_rec.current_sort_doing == sort_first_sort) return rec.basics.switch_on_at_char;
  int32_t v;
  std::memcpy(&v, &rec.applies_to, 4);  // applies_to and the three bytes after it
  return v;
}

void TExtraFontList::SetBase(void* P, int32_t) {
  // A null pivot gives key 0.
  base_int = P ? KeyOf(*static_cast<const TExtraFontRec*>(P)) : 0;
}

int32_t TExtraFontList::Compare(void* a) {
  const int32_t key = KeyOf(*static_cast<const TExtraFontRec*>(a));
  return key < base_int ? -1 : key > base_int ? 1 : 0;
}

void TExtraFontList::SortOnStartpoints() {
  SetSortToAscend(sort_first_sort, true);
  DoASingleSort(BindMember<&TExtraFontList::Compare>(this), 0);
}

bool TExtraFontList::XSaveToStream(platform::TStream& stream, int32_t) {
  // Readers of versions below 3 overwrite both typefaces from spare_typefaces, so the saved
  // version must be at least 3 for the stored typefaces to survive a round trip.
  if (fEFVersion < 3) fEFVersion = 3;
  const int32_t n = Count();
  stream.WriteBuffer(&n, 4);
  stream.WriteBuffer(&fEFVersion, 4);
  for (int32_t i = 0; i < n; ++i) {
    TExtraFontRec r = *At(i);
    // Padding is cleared on the copy so the written bytes do not depend on leftover memory.
    std::memset(r.basics.padding, 0, sizeof r.basics.padding);
    std::memset(r.padding, 0, sizeof r.padding);
    stream.WriteBuffer(&r, sizeof r);
  }
  return true;
}

bool TExtraFontList::XReadFromStream(platform::TStream& stream, int32_t aWorkBaseVersionNumber) {
  int32_t n = 0;
  stream.ReadBuffer(&n, 4);
  int64_t count = n;
  if (aWorkBaseVersionNumber >= 20) {
    // A negative stored count is read as its size; widening to 64 bits first keeps INT32_MIN from
    // overflowing.
    count = std::llabs(static_cast<int64_t>(n));
    stream.ReadBuffer(&fEFVersion, 4);
  } else {
    // Files before version 20 carry no layout version, and version 0 selects the 28-byte records
    // below.
    fEFVersion = 0;
  }
  // The list is not cleared, so earlier ranges stay, but the flag is recomputed only from the
  // ranges read here.
  insert_space_between_words = false;
  // The count only bounds the loop: each record is appended as its bytes arrive.
  for (int64_t i = 0; i < count; ++i) {
    TExtraFontRec r = Zeroed();
    stream.ReadBuffer(&r, fEFVersion != 0 ? sizeof(TExtraFontRec) : sizeof(TExtraFontRecOld));
    // Layouts before version 3 keep their typeface in spare_typefaces, which fills both newer
    // fields, even when a 72-byte record was read.
    if (fEFVersion < 3) r.default_typeface = r.highlight_typeface = r.basics.spare_typefaces;
    if (HasTypeface(r)) insert_space_between_words = true;
    AddOne(r);
  }
  return true;
}

}  // namespace zv

/*
 * Keeps the walk's found files as heap-allocated holders in a pointer list that records its
 * current order, and ties one such list to a folder for saving and loading. TMySearchRecList owns
 * its holders: AddRec allocates them, Clear frees them, and SetSort sorts in place with CompareBy,
 * which Find reuses for a binary search. TFolderful creates its list lazily through EnsureList and
 * fills it through TPeruseDir::HandleAllFilesIn. When storing, it writes its own fields and then
 * the list's entries in the folder-list stream layout.
 */
#include "runtime/files/folder_walk_lists.h"

#include <cstring>

#include "platform/collation.h"
#include "platform/exception.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/utf16.h"
#include "runtime/collections/comparators.h"
#include "runtime/collections/stream_strings.h"
#include "runtime/core/yield_hook.h"
#include "runtime/files/folder_walk.h"

namespace zv {

namespace {

namespace zp = zv::platform;

// The fixed part of one stored file entry: DateTime 8, Size 4, Attr 4, entry number 2 + 2.
constexpr int64_t kEntryFixedBytes = 20;
// The smallest stored entry: the fixed part and an empty counted name.
constexpr int64_t kEntryMinBytes = kEntryFixedBytes + 4;

// The dot must lie after the last slash: "dir.d/file" has no extension and "a/b.tar.gz" gives
// ".gz", so names without an extension sort together.
UnicodeString ExtensionOf(const UnicodeString& name) {
  const size_t slash = name.rfind(u'/');
  const size_t dot = name.rfind(u'.');
  if (dot == UnicodeString::npos || (slash != UnicodeString::npos && dot < slash)) return {};
  return name.substr(dot);
}

int32_t CompareNoCase(const UnicodeString& a, const UnicodeString& b) {
  // Only the sign of the locale comparison is kept, giving -1, 0 or 1.
  const int c = zp::CompareLocale(a, b, zp::UserDefaultLcid(), true);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The key comparison of each order; 0 for sr_sort_none.
int32_t CompareBy(TMySearchRecSort order, const TMySearchRec& a, const TMySearchRec& b) {
  switch (order) {
    case sr_sort_by_name: return CompareNoCase(a.ShortName, b.ShortName);
    case sr_sort_by_date: return CompareDates(a.DateTime, b.DateTime);
    case sr_sort_by_size: return CompareLongints(a.Size, b.Size);
    case sr_sort_by_attr: return CompareLongints(a.Attr, b.Attr);
    case sr_sort_by_extension: return CompareNoCase(ExtensionOf(a.ShortName), ExtensionOf(b.ShortName));
    case sr_sort_none: break;
  }
  return 0;
}

// Attr and Number_Within_Zip are not compared, so two entries that differ only in those fields
// count as the same.
bool SameEntry(const TMySearchRec& a, const TMySearchRec& b) {
  return a.Size == b.Size && a.DateTime == b.DateTime && a.ShortName == b.ShortName;
}

TMySearchRecSort SortFromByte(uint8_t b) {
  // Any value above sr_sort_by_extension, such as a damaged stored byte, reads as sr_sort_none.
  return b <= sr_sort_by_extension ? static_cast<TMySearchRecSort>(b) : sr_sort_none;
}

}  // namespace

// ---- TMySearchRecList --------------------------------------------------------------

TMySearchRecList::TMySearchRecList() = default;

// The qualified call names this class's Clear explicitly, so the holders are freed before the base
// list is destroyed.
TMySearchRecList::~TMySearchRecList() { TMySearchRecList::Clear(); }

void TMySearchRecList::Clear() {
  // The list owns its holders, so they are deleted before the pointers are dropped.
  for (void* p : items_) delete static_cast<TMySearchRecHolder*>(p);
  TPointerList::Clear();
  fSort = sr_sort_none;
}

int32_t TMySearchRecList::AddRec(const TMySearchRec& rec) {
  auto* holder = new TMySearchRecHolder;
  holder->data = rec;
  // Ownership passes to the list; Clear or the destructor later deletes the holder.
  return Add(holder);
}

TMySearchRec TMySearchRecList::GetAMySearchRec(int32_t index) const {
  const TMySearchRecHolder* h = Holder(index);
  return h != nullptr ? h->data : TMySearchRec{};
}

int32_t TMySearchRecList::Find(const TMySearchRec& item) const {
  const auto scan = [&]() -> int32_t {
    for (int32_t i = 0; i < Count(); ++i)
      if (SameEntry(Holder(i)->data, item)) return i;
    return -1;
  };
  // Without a known order, only a linear scan can find the entry.
  if (fSort == sr_sort_none) return scan();
  int32_t lo = 0, hi = Count() - 1;
  while (lo <= hi) {
    MyYieldProcess();
    const int32_t mid = lo + (hi - lo) / 2;
    const TMySearchRec& m = Holder(mid)->data;
    const int32_t c = CompareBy(fSort, m, item);
    // Equal keys do not mean the same entry: with two "a.txt" of different sizes sorted by name,
    // mid may land on the other one, and the wanted entry could lie on either side of it, so the
    // whole list is scanned.
    if (c == 0) return SameEntry(m, item) ? mid : scan();
    if (c < 0) lo = mid + 1;
    else hi = mid - 1;
  }
  return -1;
}

void TMySearchRecList::SetSort(TMySearchRecSort wanted) {
  if (wanted == fSort) return;
  fSort = SortFromByte(wanted);
  if (fSort == sr_sort_none) return;
  // The comparison lambda captures nothing, so the order reaches it through this thread-local,
  // which is set just before sorting.
  static thread_local TMySearchRecSort order;
  order = fSort;
  TPointerList::Sort([](void* a, void* b) {
    return CompareBy(order, static_cast<TMySearchRecHolder*>(a)->data,
                     static_cast<TMySearchRecHolder*>(b)->data);
  });
}

bool TMySearchRecList::ReadFromStream(zp::TStream& stream) {
  int32_t count = 0;
  stream.ReadBuffer(&count, 4);
  // A zero or negative count reads as an empty list and leaves the stream just past the count.
  if (count <= 0) return true;
  // Every entry takes at least kEntryMinBytes: a count the stream cannot hold is refused
  // before anything is made.
  const int64_t remaining = stream.Size() - stream.Position();
  // For example, a count of 1000 needs at least 24000 bytes, so with 10000 bytes left the read is
  // refused before any holder is made.
  if (remaining >= 0 && static_cast<int64_t>(count) * kEntryMinBytes > remaining)
    throw Exception("Stream read error");
  for (int32_t i = 0; i < count; ++i) {
    MyYieldProcess();
    unsigned char fixed[kEntryFixedBytes];
    stream.ReadBuffer(fixed, kEntryFixedBytes);
    TMySearchRec rec;
    std::memcpy(&rec.DateTime, fixed, 8);
    std::memcpy(&rec.Size, fixed + 8, 4);
    std::memcpy(&rec.Attr, fixed + 12, 4);
    uint16_t low = 0, high = 0;
    std::memcpy(&low, fixed + 16, 2);
    std::memcpy(&high, fixed + 18, 2);
    // The two halves are joined as high * 65536 + low, the reverse of SaveToStream.
    rec.Number_Within_Zip = static_cast<int32_t>(static_cast<uint32_t>(high) << 16 | low);
    ReadAString(stream, rec.ShortName);
    // Entries are appended to whatever the list already holds; TFolderful::ReadFromStream clears
    // the list first.
    AddRec(rec);
  }
  return true;
}

bool TMySearchRecList::SaveToStream(zp::TStream& stream) const {
  const int32_t count = Count();
  stream.WriteBuffer(&count, 4);
  for (int32_t i = 0; i < count; ++i) {
    const TMySearchRec& rec = Holder(i)->data;
    unsigned char fixed[kEntryFixedBytes];
    std::memcpy(fixed, &rec.DateTime, 8);
    std::memcpy(fixed + 8, &rec.Size, 4);
    std::memcpy(fixed + 12, &rec.Attr, 4);
    const auto n = static_cast<uint32_t>(rec.Number_Within_Zip);
    // The number is split for the 20-byte layout: 70000 is stored as low 4464 and high 1.
    const auto low = static_cast<uint16_t>(n & 0xFFFF), high = static_cast<uint16_t>(n >> 16);
    std::memcpy(fixed + 16, &low, 2);
    std::memcpy(fixed + 18, &high, 2);
    stream.WriteBuffer(fixed, kEntryFixedBytes);
    WriteAString(stream, rec.ShortName);
  }
  return true;
}

// ---- TFolderful ------------------------------------------------------------------------

TFolderful::TFolderful(const UnicodeString& ADirname)
    : fThisList(std::make_unique<TMySearchRecList>()), fDirname(ADirname) {
  if (fDirname.empty() || fDirname.back() != u'/') fDirname += u'/';
}

TFolderful::~TFolderful() = default;

TMySearchRecList& TFolderful::EnsureList() {
  // After Clear, a new empty list is made here, so FillList, SetSort and ReadFromStream never work
  // on a null list.
  if (!fThisList) fThisList = std::make_unique<TMySearchRecList>();
  return *fThisList;
}

// Until a new list is made, the getters answer empty values and TotalFiles answers 0.
void TFolderful::Clear() { fThisList.reset(); }

bool TFolderful::FillList(TPeruseDir& t) { return t.HandleAllFilesIn(fDirname, &EnsureList()); }

bool TFolderful::IsZipfile(int32_t index) const { return SearchRec(index).Number_Within_Zip > 0; }

UnicodeString TFolderful::ShortName(int32_t index) const { return SearchRec(index).ShortName; }

UnicodeString TFolderful::Fullname(int32_t index) const {
  if (!fThisList || !fThisList->ValidIndex(index)) return {};
  return fDirname + fThisList->Holder(index)->data.ShortName;
}

void TFolderful::SetFullname(int32_t index, const UnicodeString& new_name) {
  if (!fThisList || !fThisList->ValidIndex(index)) return;
  // The old name is read before the rename, while the entry still holds it.
  const UnicodeString old_name = Fullname(index);
  if (!zp::RenameFile(old_name, new_name)) throw Exception(u"cannot rename " + old_name);
  const size_t slash = new_name.rfind(u'/');
  fThisList->Holder(index)->data.ShortName =
      slash == UnicodeString::npos ? new_name : new_name.substr(slash + 1);
}

TMySearchRec TFolderful::SearchRec(int32_t index) const {
  return fThisList ? fThisList->GetAMySearchRec(index) : TMySearchRec{};
}

TMySimpleSearchRec TFolderful::SimpleSearchRec(int32_t index) const {
  // Attr and Number_Within_Zip are dropped, and folder_number is always 0 here.
  const TMySearchRec r = SearchRec(index);
  TMySimpleSearchRec s;
  s.DateTime = r.DateTime;
  s.Size = r.Size;
  s.folder_number = 0;
  s.ShortName = r.ShortName;
  return s;
}

int64_t TFolderful::GetAFileSize(int32_t index) const {
  if (!fThisList || !fThisList->ValidIndex(index)) return -1;
  return fThisList->Holder(index)->data.Size;
}

int32_t TFolderful::TotalFiles() const {
  return fProcessing_files && fThisList ? fThisList->Count() : 0;
}

void TFolderful::SetSort(TMySearchRecSort wanted) {
  fSort = SortFromByte(wanted);
  // Creates an empty list when there is none, so the order is recorded even before FillList runs.
  EnsureList().SetSort(fSort);
}

bool TFolderful::ReadFromStream(zp::TStream& stream) {
  uint8_t sort = 0;
  // The header fields are read into locals first, so a short read that raises part-way leaves this
  // object's fields as they were.
  int32_t starts = 0, ends = 0, dirnum = 0;
  stream.ReadBuffer(&sort, 1);
  stream.ReadBuffer(&starts, 4);
  stream.ReadBuffer(&ends, 4);
  stream.ReadBuffer(&dirnum, 4);
  UnicodeString dirname;
  ReadAString(stream, dirname);
  fSort = SortFromByte(sort);
  fstarts = starts;
  fends = ends;
  fdirnum = dirnum;
  fDirname = dirname;
  TMySearchRecList& list = EnsureList();
  // Cleared because the list's ReadFromStream appends; Clear also resets the list's order to none.
  list.Clear();
  const bool ok = list.ReadFromStream(stream);
  // The entries were stored in the order recorded.
  list.fSort = fSort;
  return ok;
}

bool TFolderful::SaveToStream(zp::TStream& stream) const {
  const auto sort = static_cast<uint8_t>(fSort);
  stream.WriteBuffer(&sort, 1);
  stream.WriteBuffer(&fstarts, 4);
  stream.WriteBuffer(&fends, 4);
  stream.WriteBuffer(&fdirnum, 4);
  WriteAString(stream, fDirname);
  if (fThisList) return fThisList->SaveToStream(stream);
  // Without a list, a count of 0 is written, so the stream reads back as an empty list.
  const int32_t none = 0;
  stream.WriteBuffer(&none, 4);
  return true;
}

bool TFolderful::ReadFromFile(const UnicodeString& file_name) {
  zp::TFileStream stream(file_name, zp::fmOpenRead);
  return ReadFromStream(stream);
}

bool TFolderful::SaveToFile(const UnicodeString& file_name) const {
  zp::TSafeFileStream stream(file_name);
  const bool ok = SaveToStream(stream);
  // Commit is reached only after a complete write; when SaveToStream raises, it is skipped.
  stream.Commit();
  return ok;
}

}  // namespace zv

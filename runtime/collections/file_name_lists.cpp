/*
 * Lists of found files that store each folder string once and each file as a short name plus a
 * record holding its folder's number. Adding a file resolves its folder through folder_index_,
 * appending unknown folders to folders, then adds the name with an owned holder to files. IndexOf
 * answers through file_index_, keyed on folder number and name. That index is extended on appends,
 * and otherwise marked stale and rebuilt on the next lookup. Every change that can shift or rename
 * files clears file_index_valid_.
 */
#include "runtime/collections/file_name_lists.h"

#include <memory>

#include "platform/guarded_sort.h"
#include "runtime/collections/comparators.h"
#include "runtime/collections/string_lists_internal.h"

namespace zv {

namespace {

constexpr char16_t kDelimiter = u'/';

// The folder part of a path with its trailing "/", as the platform splits it.
UnicodeString FolderPart(std::u16string_view full) {
  // Keeps everything up to and including the last slash: "docs/a.txt" gives "docs/", and "a.txt"
  // gives an empty folder.
  const size_t slash = full.rfind(kDelimiter);
  return slash == std::u16string_view::npos ? UnicodeString() : UnicodeString(full.substr(0, slash + 1));
}

UnicodeString NamePart(std::u16string_view full) {
  const size_t slash = full.rfind(kDelimiter);
  return UnicodeString(slash == std::u16string_view::npos ? full : full.substr(slash + 1));
}

// An empty folder stays empty rather than becoming "/", matching FolderPart of a name without a
// slash.
UnicodeString WithTrailingDelimiter(const UnicodeString& folder) {
  if (folder.empty() || folder.back() == kDelimiter) return folder;
  return folder + kDelimiter;
}

// The folder number fills exactly two code units, high half first, so keys of different folders
// cannot run into the name: folder 3 and "a" give units 0, 3, 'a'.
UnicodeString FileKey(int32_t folder_number, std::u16string_view name) {
  const auto u = static_cast<uint32_t>(folder_number);
  UnicodeString key;
  key.reserve(name.size() + 2);
  key.push_back(static_cast<char16_t>(u >> 16));
  key.push_back(static_cast<char16_t>(u & 0xFFFF));
  key.append(name);
  return key;
}

}  // namespace

// ---- TMySimpleSearchRecHolderStringlist ------------------------------------------------------

TMySimpleSearchRecHolderStringlist::~TMySimpleSearchRecHolderStringlist() { Clear(); }

TMySimpleSearchRecHolder* TMySimpleSearchRecHolderStringlist::Holder(int32_t index) const {
  if (!IndexAssignedOK(index)) return nullptr;
  return reinterpret_cast<TMySimpleSearchRecHolder*>(Objects(index));
}

void TMySimpleSearchRecHolderStringlist::Clear() {
  for (int i = 0; i < Count(); ++i) {
    // Each holder is freed and its slot zeroed before the base list drops the strings.
    delete Holder(i);
    PutObject(i, 0);
  }
  platform::TStringList::Clear();
}

void TMySimpleSearchRecHolderStringlist::Delete(int32_t Index) {
  delete Holder(Index);
  if (IndexAssignedOK(Index)) PutObject(Index, 0);
  platform::TStringList::Delete(Index);
}

UnicodeString TMySimpleSearchRecHolderStringlist::Get(int32_t index) const {
  auto* h = Holder(index);
  return h ? h->data.ShortName : UnicodeString();
}

int32_t TMySimpleSearchRecHolderStringlist::GetAFolderNumber(int32_t index) const {
  auto* h = Holder(index);
  return h ? h->data.folder_number : 0;
}

TMySimpleSearchRec TMySimpleSearchRecHolderStringlist::GetASimpleSearchRec(int32_t index) const {
  auto* h = Holder(index);
  return h ? h->data : TMySimpleSearchRec{};
}

// ---- TFolderEfficientFileStringlist ----------------------------------------------------------

TFolderEfficientFileStringlist::TFolderEfficientFileStringlist() = default;
TFolderEfficientFileStringlist::~TFolderEfficientFileStringlist() = default;

void TFolderEfficientFileStringlist::SyncFolderIndex() const {
  // Fewer folders than were indexed means the list was cleared or shortened, so the map is rebuilt
  // from the start.
  if (folders.Count() < folders_indexed_) {
    folder_index_.clear();
    folders_indexed_ = 0;
  }
  for (; folders_indexed_ < folders.Count(); ++folders_indexed_) {
    // emplace keeps an existing entry, so a duplicate folder string maps to its first position.
    folder_index_.emplace(folders[folders_indexed_], folders_indexed_);
  }
}

int32_t TFolderEfficientFileStringlist::FolderNumber(const UnicodeString& folder) {
  SyncFolderIndex();
  auto it = folder_index_.find(folder);
  if (it != folder_index_.end()) return it->second;
  // Unknown folders are appended and indexed at once; the answered number is the position Add
  // reports.
  const int32_t pos = folders.Add(folder);
  SyncFolderIndex();
  return pos;
}

int32_t TFolderEfficientFileStringlist::AddOne(const UnicodeString& full) {
  TMySimpleSearchRec r;
  r.ShortName = NamePart(full);
  return AddOne(FolderNumber(FolderPart(full)), r);
}

int32_t TFolderEfficientFileStringlist::AddOne(const UnicodeString& afolder,
                                               const TMySimpleSearchRec& file_info) {
  return AddOne(FolderNumber(WithTrailingDelimiter(afolder)), file_info);
}

int32_t TFolderEfficientFileStringlist::AddOne(int32_t known_foldernum,
                                               const TMySimpleSearchRec& file_info) {
  auto h = std::make_unique<TMySimpleSearchRecHolder>();
  h->data = file_info;
  h->data.folder_number = known_foldernum;
  const int count_before = files.Count();
  const intptr_t object = reinterpret_cast<intptr_t>(h.get());
  const int32_t pos = files.AddObject(h->data.ShortName, object);
  // Ownership passes to the list only when it stored this holder; otherwise the unique_ptr frees
  // it on return.
  if (files.Objects(pos) == object) h.release();
  // The index is extended only for a true append; an insertion elsewhere shifts later positions,
  // so the index is marked stale instead.
  if (file_index_valid_ && files.Count() == count_before + 1 && pos == count_before) {
    file_index_.emplace(FileKey(known_foldernum, files[pos]), pos);
  } else {
    file_index_valid_ = false;
  }
  return pos;
}

UnicodeString TFolderEfficientFileStringlist::GetFullFilename(int32_t index) const {
  auto* h = files.Holder(index);
  if (!h) return {};
  const int32_t folder = h->data.folder_number;
  if (folder < 0 || folder >= folders.Count()) return h->data.ShortName;
  return WithTrailingDelimiter(folders[folder]) + h->data.ShortName;
}

void TFolderEfficientFileStringlist::SetFullFilename(int32_t index, const UnicodeString& text) {
  if (!files.IndexAssignedOK(index)) return;
  const intptr_t object = files.Objects(index);
  // Put is refused on a sorted list; replacing the slot keeps the position either way.
  if (files.Sorted()) {
    // Calls the base Delete so the holder in object survives and is reinserted at the same index.
    files.platform::TStringList::Delete(index);
    files.InsertObject(index, NamePart(text), object);
  } else {
    files.Put(index, NamePart(text));
  }
  file_index_valid_ = false;
}

TMySimpleSearchRec TFolderEfficientFileStringlist::GetASimpleSearchRec(int32_t index) const {
  return files.GetASimpleSearchRec(index);
}

platform::TStringList* TFolderEfficientFileStringlist::GetAsStringlist() const {
  auto* result = new platform::TStringList();
  for (int i = 0; i < files.Count(); ++i) result->Add(GetFullFilename(i));
  return result;
}

int32_t TFolderEfficientFileStringlist::IndexOf(const UnicodeString& S) const {
  SyncFolderIndex();
  // An unknown folder answers -1 without building the file index.
  auto folder = folder_index_.find(FolderPart(S));
  if (folder == folder_index_.end()) return -1;
  if (!file_index_valid_) {
    file_index_.clear();
    file_index_.reserve(static_cast<size_t>(files.Count()));
    for (int i = 0; i < files.Count(); ++i) {
      // Keys use the list's strings, not the records' ShortName, so names set by SetFullFilename
      // are found; emplace keeps the first position of a duplicate.
      file_index_.emplace(FileKey(files.GetAFolderNumber(i), files[i]), i);
    }
    file_index_valid_ = true;
  }
  auto it = file_index_.find(FileKey(folder->second, NamePart(S)));
  return it == file_index_.end() ? -1 : it->second;
}

void TFolderEfficientFileStringlist::Delete(int32_t index) {
  if (!files.IndexAssignedOK(index)) return;
  files.Delete(index);
  // Positions after index shift down by one, so cached positions are stale.
  file_index_valid_ = false;
}

void TFolderEfficientFileStringlist::DoASort(TMySimpleSearchRecSort how1,
                                             TMySimpleSearchRecSort how2, bool ascending) {
  sort_1 = how1;
  sort_2 = how2;
  if (how1 == ss_none) return;
  // A repeated key adds nothing, so the tie-breaker becomes ss_none, whose comparison answers 0.
  if (how2 == how1) how2 = ss_none;
  // Only the keys ss_date through ss_shortname sort, and only on an unsorted list; a sorted list
  // keeps its own order and can only be reversed below.
  if (how1 <= ss_shortname && !files.Sorted()) {
    std::vector<const TMySimpleSearchRec*> recs(static_cast<size_t>(files.Count()));
    // A missing holder compares as this zeroed record.
    const TMySimpleSearchRec empty{};
    for (int i = 0; i < files.Count(); ++i) {
      auto* h = files.Holder(i);
      recs[static_cast<size_t>(i)] = h ? &h->data : &empty;
    }
    auto compare = [](TMySimpleSearchRecSort how, const TMySimpleSearchRec& a,
                      const TMySimpleSearchRec& b) -> int {
      switch (how) {
        // CompareDates is descending, so an ascending sort by date puts the newest file first.
        case ss_date: return CompareDates(a.DateTime, b.DateTime);
        case ss_size: return detail::Compare3(a.Size, b.Size);
        case ss_folder: return detail::Compare3(a.folder_number, b.folder_number);
        case ss_shortname: return detail::Compare3(a.ShortName, b.ShortName);
        default: return 0;
      }
    };
    detail::SortListPositions(files, [&](int32_t x, int32_t y) {
      const TMySimpleSearchRec& a = *recs[static_cast<size_t>(x)];
      const TMySimpleSearchRec& b = *recs[static_cast<size_t>(y)];
      int c = compare(how1, a, b);
      if (c == 0) c = compare(how2, a, b);
      return c < 0;
    });
  }
  // Reversal also applies when no sort ran because the list is sorted.
  if (!ascending) files.ReverseTheSort();
  file_index_valid_ = false;
}

void TFolderEfficientFileStringlist::Clear() {
  files.Clear();
  folders.Clear();
  folder_index_.clear();
  folders_indexed_ = 0;
  file_index_.clear();
  file_index_valid_ = false;
}

}  // namespace zv

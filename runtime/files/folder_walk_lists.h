#pragma once
// The folder walk's results: TMySearchRecList owns one TMySearchRecHolder per found file and
// knows the order it is in; TFolderful ties such a list to one folder and stores both in a
// stream. Positions count from 0; getters answer empty or zero values for an index out of
// range. Not thread-safe.
//
// Folder-list stream (little-endian): uint8 sort order, int32 starts, int32 ends, int32
// dirnum, the folder as a counted UTF-16 string, then the file list: int32 count, then per
// file 20 bytes (double DateTime, int32 Size, int32 Attr, uint16 low half of
// Number_Within_Zip, uint16 high half) and ShortName as a counted UTF-16 string.

#include <cstdint>
#include <memory>

#include "platform/export.h"
#include "platform/streams.h"
#include "platform/types.h"
#include "runtime/collections/file_name_lists.h"
#include "runtime/collections/pointer_list.h"

namespace zv {

class TPeruseDir;

enum TMySearchRecSort : uint8_t {
  sr_sort_none = 0,
  sr_sort_by_name = 1,       // ShortName ignoring case, ascending
  sr_sort_by_date = 2,       // newest first
  sr_sort_by_size = 3,       // ascending
  sr_sort_by_attr = 4,       // ascending
  sr_sort_by_extension = 5,  // extension of ShortName ignoring case, ascending
};

class ZV_EXPORT TMySearchRecList : public TPointerList {
 public:
  TMySearchRecList();
  ~TMySearchRecList() override;

  // Frees the holders; the order goes back to none.
  void Clear() override;
  // Appends a holder of a copy of rec; answers its position.
  int32_t AddRec(const TMySearchRec& rec);
  TMySearchRecHolder* Holder(int32_t index) const {
    return static_cast<TMySearchRecHolder*>(Get(index));
  }
  // An all-zero record for an index out of range.
  TMySearchRec GetAMySearchRec(int32_t index) const;
  // The position of the same entry (equal Size and DateTime, ShortName equal with case),
  // else -1: a binary search on the current order's key, falling back to a scan when the
  // key is found on another entry.
  int32_t Find(const TMySearchRec& item) const;
  int32_t IndexOF(const TMySearchRec& item) const { return Find(item); }
  // Sorts into the wanted order (not stable); nothing when already in it; sr_sort_none only
  // records that the order is no longer known.
  void SetSort(TMySearchRecSort wanted);
  TMySearchRecSort Sort() const { return fSort; }
  using TPointerList::Sort;
  // Appends the stored entries; raises the stream's read error on a short stream or a count
  // the stream cannot hold. True otherwise.
  bool ReadFromStream(platform::TStream& stream);
  bool SaveToStream(platform::TStream& stream) const;

  TMySearchRecSort fSort = sr_sort_none;
};

class ZV_EXPORT TFolderful {
 public:
  // ADirname gets a trailing "/" when it has none.
  explicit TFolderful(const UnicodeString& ADirname);
  virtual ~TFolderful();
  TFolderful(const TFolderful&) = delete;
  TFolderful& operator=(const TFolderful&) = delete;

  // Frees the file list (FillList and ReadFromStream make a new one).
  void Clear();
  void Free() { delete this; }
  // t.HandleAllFilesIn(DirName(), the list).
  bool FillList(TPeruseDir& t);

  bool IsZipfile(int32_t index) const;            // Number_Within_Zip > 0
  UnicodeString ShortName(int32_t index) const;
  // DirName() + ShortName. For an archive entry ShortName is already the combined name,
  // so callers wanting an entry's name use ShortName.
  UnicodeString Fullname(int32_t index) const;
  // Renames the file at index to new_name (never replacing an existing file) and keeps the
  // new name's file-name part. Raises zv::Exception "cannot rename <old full name>" on
  // failure; an index out of range does nothing.
  void SetFullname(int32_t index, const UnicodeString& new_name);
  TMySearchRec SearchRec(int32_t index) const;
  TMySimpleSearchRec SimpleSearchRec(int32_t index) const;  // folder_number 0
  int64_t GetAFileSize(int32_t index) const;                // -1 out of range
  int32_t TotalFiles() const;  // 0 once stopped or without a list
  bool Empty() const { return TotalFiles() == 0; }
  const UnicodeString& DirName() const { return fDirname; }
  TMySearchRecSort Sort() const { return fSort; }
  void SetSort(TMySearchRecSort wanted);
  TMySearchRecList* List() const { return fThisList.get(); }

  // A stored order out of range reads as sr_sort_none. Short reads raise the stream's read
  // error; otherwise true.
  bool ReadFromStream(platform::TStream& stream);
  bool SaveToStream(platform::TStream& stream) const;
  bool ReadFromFile(const UnicodeString& file_name);
  // Written through a temporary renamed into place.
  bool SaveToFile(const UnicodeString& file_name) const;

  TMySearchRecSort fSort = sr_sort_none;
  int32_t fdirnum = 0;
  int32_t fstarts = 0;
  int32_t fends = 0;
  bool fProcessing_files = true;

 private:
  TMySearchRecList& EnsureList();

  std::unique_ptr<TMySearchRecList> fThisList;
  UnicodeString fDirname;
};

}  // namespace zv

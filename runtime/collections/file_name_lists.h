#pragma once
// Lists of found files. TFolderEfficientFileStringlist keeps each folder once and, per file,
// its short name with date, size and folder number, and sorts its files on two keys. Folder
// and file identity is ordinal and case-sensitive; names split at the last "/". Positions
// count from 0; an invalid index never fails (getters answer empty or zeroed values). The
// lists own their records. Not thread-safe.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/export.h"
#include "platform/string_list.h"
#include "platform/types.h"
#include "runtime/collections/string_value_lists.h"

namespace zv {

// One found file: the operating system's view.
struct TMySearchRec {
  double DateTime = 0;          // local time of last write
  int32_t Size = 0;             // low 32 bits of the size
  int32_t Attr = 0;             // 0x02 hidden, 0x04 system, 0x10 folder
  // 0, or the 1-based entry number within a zip archive. 32-bit: archives hold more than
  // 32,767 entries; folder-list streams keep the low half where a 16-bit number was and the
  // high half in the two bytes after it, which older streams leave zero.
  int32_t Number_Within_Zip = 0;
  UnicodeString ShortName;      // bare name, or the whole combined name of an archive entry
};

class ZV_EXPORT TMySearchRecHolder {
 public:
  TMySearchRec data;
};

struct TMySimpleSearchRec {
  double DateTime = 0;
  int32_t Size = 0;
  int32_t folder_number = 0;
  UnicodeString ShortName;
};

class ZV_EXPORT TMySimpleSearchRecHolder {
 public:
  TMySimpleSearchRec data;
};

enum TMySimpleSearchRecSort : uint8_t {
  ss_none = 0,
  ss_date = 1,
  ss_size = 2,
  ss_folder = 3,
  ss_shortname = 4,
};

// Strings are short file names; each object is an owned TMySimpleSearchRecHolder.
class ZV_EXPORT TMySimpleSearchRecHolderStringlist : public TIndexCheckStringlist {
 public:
  ~TMySimpleSearchRecHolderStringlist() override;
  void Clear();
  void Delete(int32_t Index);
  // The record's ShortName (not the list's string); empty for an invalid index.
  UnicodeString Get(int32_t index) const;
  int32_t GetAFolderNumber(int32_t index) const;  // 0 for an invalid index
  TMySimpleSearchRec GetASimpleSearchRec(int32_t index) const;  // zeroed when invalid
  TMySimpleSearchRecHolder* Holder(int32_t index) const;        // null when invalid
};

class ZV_EXPORT TFolderEfficientFileStringlist {
 public:
  TFolderEfficientFileStringlist();
  ~TFolderEfficientFileStringlist();
  TFolderEfficientFileStringlist(const TFolderEfficientFileStringlist&) = delete;
  TFolderEfficientFileStringlist& operator=(const TFolderEfficientFileStringlist&) = delete;

  // Adds a full file name (a zeroed record); answers the new file's position.
  int32_t Add(const UnicodeString& full) { return AddOne(full); }
  int32_t AddOne(const UnicodeString& full);
  // Adds a file of the folder afolder (a trailing "/" is optional).
  int32_t AddOne(const UnicodeString& afolder, const TMySimpleSearchRec& file_info);
  // Adds a file of folder number known_foldernum, which its record takes.
  int32_t AddOne(int32_t known_foldernum, const TMySimpleSearchRec& file_info);
  int32_t Count() const { return files.Count(); }
  // Folder, "/", short name; only the short name for an invalid folder number; empty for
  // an invalid index.
  UnicodeString GetFullFilename(int32_t index) const;
  // The list's string at index becomes the name part of text; the record stays.
  void SetFullFilename(int32_t index, const UnicodeString& text);
  TMySimpleSearchRec GetASimpleSearchRec(int32_t index) const;
  // A new list, the caller's, of all full file names in list order.
  platform::TStringList* GetAsStringlist() const;
  // The first file whose folder and name both match S exactly; -1 otherwise.
  int32_t IndexOf(const UnicodeString& S) const;
  void Delete(int32_t index);
  // Stores how1 and how2 in sort_1 and sort_2 and sorts on how1, then how2 (none when
  // equal); ss_none sorts nothing; descending reverses after sorting.
  void DoASort(TMySimpleSearchRecSort how1, TMySimpleSearchRecSort how2, bool ascending);
  void Clear();

  TMySimpleSearchRecHolderStringlist files;
  platform::TStringList folders;  // each folder once, ending in "/" unless empty
  TMySimpleSearchRecSort sort_1 = ss_none;
  TMySimpleSearchRecSort sort_2 = ss_none;

 private:
  int32_t FolderNumber(const UnicodeString& folder);
  void SyncFolderIndex() const;

  // Folder text -> position in folders, kept in step as folders are appended.
  mutable std::unordered_map<UnicodeString, int32_t> folder_index_;
  mutable int32_t folders_indexed_ = 0;
  // (folder number, file string) -> first position in files; rebuilt after any change
  // other than an append.
  mutable std::unordered_map<UnicodeString, int32_t> file_index_;
  mutable bool file_index_valid_ = false;
};

}  // namespace zv

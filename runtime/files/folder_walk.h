#pragma once
// The folder walk: TPeruseDir lists the files of one folder that match the file masks (with
// exclusions by extension, attribute and the "._" files macOS leaves), lists the entries of
// the zip archives it meets as files named 'folder/archive.zip/entry', and separately walks
// the tree of sub-folders, announcing each accepted one. Every step reports through events
// and calls the yield hook between items; setting fProcessing_files false (from an event or
// between calls) stops the walk at the next item.
//
// Folders are read in name order (a folder's entries have no order of their own on Linux).
// A sub-folder already on the path being walked (a symbolic-link loop) is not entered again.
// An archive that cannot be read is reported through fOnZipProblem and fOnWalkProblem and
// the rest of the folder is still listed. Masks ignore case; "*" and "?" as in MatchesMask.
// Not thread-safe; one walk per object at a time.

#include <cstdint>
#include <vector>

#include "platform/callback.h"
#include "platform/export.h"
#include "platform/types.h"
#include "runtime/collections/file_name_lists.h"

namespace zv {

class TPeruseDir;
class TMySearchRecList;

using TZipStartReadingEvent = Callback<void(const UnicodeString& zipfilename)>;
// Before each archive entry: its 0-based index and the archive's entry count.
using TZipReadingEvent = Callback<void(int32_t num, int32_t out_of)>;
using TZipDoneReadingEvent = Callback<void(int32_t zips_handled)>;
// For each candidate file or archive entry; false rejects it.
using TCheckFileAcceptableEvent = Callback<bool(const TMySearchRec& SR, bool InAZip)>;
using TFoundDirEvent = Callback<void(const UnicodeString& DirName)>;
using TZipProblemEvent = Callback<void(TPeruseDir* Sender)>;
// Declared for the tools' own use; the walk fires none of these three.
using TProcessingAFileEvent = Callback<void(const UnicodeString& FullFileName, const TMySearchRec& SR)>;
using TAllFilesProgressEvent = Callback<void(int32_t percent)>;
using TMyDirProgressEvent = Callback<void(int32_t dirnum)>;
// A folder that cannot be read or an archive that cannot be opened: its name and the
// system's or the archive reader's reason ("Permission denied").
using TWalkProblemEvent = Callback<void(const UnicodeString& name, const UnicodeString& reason)>;

class ZV_EXPORT TPeruseDir {
 public:
  // Masks are texts of ";"-separated masks (line breaks count as ";"). Every excluded-folder
  // mask not starting with "*/" gets it put in front, so "temp" excludes every folder called
  // temp at any depth. excluded_exts holds ".bak" or "*.bak" style masks.
  TPeruseDir(const UnicodeString& filemask, const UnicodeString& dirmask, const UnicodeString& zipmask,
             const UnicodeString& excluded_dirs_mask, const UnicodeString& excluded_exts,
             bool ACheckingMACOS_files, bool zips_too, bool aTreatZipsLikeAnyOtherFile,
             bool AAcceptSystemFiles, bool AAcceptHiddenFiles);
  virtual ~TPeruseDir();
  TPeruseDir(const TPeruseDir&) = delete;
  TPeruseDir& operator=(const TPeruseDir&) = delete;

  // Lists the files of dir (not its sub-folders) into list, which may be null (files are
  // then only counted and reported): the archives' entries first when zips are examined,
  // then each file mask in turn (a file matching two masks is listed twice). True when at
  // least one file (not archive entry) was accepted; false when stopped before starting, when
  // dir cannot be read (fOnWalkProblem tells why) or when an event raised (what was
  // appended stays).
  bool HandleAllFilesIn(const UnicodeString& dir, TMySearchRecList* list);
  // Walks the sub-folders below s, depth first, firing fOnFoundDir with each accepted
  // folder's path before its own sub-folders. Folders whose name starts with ".", excluded
  // folders (and all below them) and folders already on the current path are left out.
  void ProcessAllSubDirectories(const UnicodeString& s);
  // Lists one archive's entries that match the zip masks (see the .cpp). Raises
  // zv::Exception when the archive cannot be opened.
  void AddAZip(TMySearchRecList* list, const UnicodeString& dir, const UnicodeString& zipname);

  static bool IsDot_UnderscoreFile(const UnicodeString& name);
  bool IsExcludedFolder(const UnicodeString& path) const;
  bool HasExcludedExtension(const UnicodeString& name) const;
  static bool fIsAZipfile(const UnicodeString& name);
  void Free() { delete this; }

  UnicodeString fFilemaskStr;
  UnicodeString fZipExtension = u".zip";
  std::vector<UnicodeString> fZipMasks, fDirExcludeMasks, fExtExcludeMasks, fDirmasks, fFilemasks;
  int32_t ftotal_files_in_zips = 0;
  int32_t fzips_examined = 0;
  int32_t fsubdir_counter = 0;
  bool fCheckingMACOS_files = false;
  bool fTreatZipsLikeAnyOtherFile = false;
  bool fAcceptSystemFiles = false;
  bool fAcceptHiddenFiles = false;
  bool fProcessing_files = true;
  bool fExamineZips = false;

  TZipStartReadingEvent fOnZipStartReading;
  TCheckFileAcceptableEvent fOnCheckFileAcceptableEvent;
  TFoundDirEvent fOnFoundDir;
  TZipReadingEvent fOnZipReading;
  TZipDoneReadingEvent fOnDoneZipReading;
  TZipProblemEvent fOnZipProblem;
  TWalkProblemEvent fOnWalkProblem;
  // Asked before an archive met in a folder is opened (SR describes the archive file, its
  // ShortName the file's name, InAZip false); false leaves the archive unopened.
  TCheckFileAcceptableEvent fOnCheckZipAcceptable;
  // The reason of the last archive that could not be read (for fOnZipProblem's handler).
  UnicodeString fLastZipProblem;

 private:
  struct FolderId {
    uint64_t device, inode;
  };
  void WalkBelow(const UnicodeString& folder, const UnicodeString& mask, std::vector<FolderId>& path);
};

}  // namespace zv

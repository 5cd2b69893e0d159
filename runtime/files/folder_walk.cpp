/*
 * Lists the files of one folder that pass the masks, exclusions and acceptance events into a
 * TMySearchRecList, listing the entries of matching zip archives first, and separately walks the
 * sub-folder tree, announcing each accepted folder. HandleAllFilesIn reads the folder once and
 * filters that one entry vector twice: first for archives it hands to AddAZip, then once per file
 * mask. WalkBelow recurses depth first, keeping a stack of device and inode pairs for the folders
 * on the current path. Every pass checks fProcessing_files between items, so an event handler can
 * stop the walk, and calls the yield hook between items.
 */
#include "runtime/files/folder_walk.h"

#include <cmath>
#include <exception>

#include "platform/archive.h"
#include "platform/exception.h"
#include "platform/files.h"
#include "platform/folder_listing.h"
#include "platform/formatting.h"
#include "platform/utf16.h"
#include "runtime/core/logging.h"
#include "runtime/core/yield_hook.h"
#include "runtime/files/folder_walk_lists.h"
#include "runtime/search/file_masks.h"

namespace zv {

namespace {

namespace zp = zv::platform;

UnicodeString WithSlash(const UnicodeString& dir) {
  if (dir.empty() || dir.back() == u'/') return dir;
  return dir + u'/';
}

// With no slash the whole name is the last component, so "a.txt" and "x/y/a.txt" both give
// "a.txt".
UnicodeString LastComponent(const UnicodeString& name) {
  const size_t slash = name.rfind(u'/');
  return slash == UnicodeString::npos ? name : name.substr(slash + 1);
}

// The extension with its dot, from the last component; empty when there is none.
UnicodeString ExtensionOf(const UnicodeString& name) {
  // The extension is taken from the last component so that a dot in a folder name is ignored:
  // "v1.2/readme" gives empty and "x.tar.gz" gives ".gz".
  const UnicodeString last = LastComponent(name);
  const size_t dot = last.rfind(u'.');
  return dot == UnicodeString::npos ? UnicodeString() : last.substr(dot);
}

UnicodeString Decimal(int64_t v) { return Utf8ToUtf16(std::to_string(v)); }

void Log(const UnicodeString& line) {
  if (keeping_log) AddToLogFile(line);
}

// A file's time as the DOS date-and-time format holds it: local time, even seconds, years
// 1980 to 2107; any other time reads as 1 Jan 1970.
double AsDosDateTime(double t) {
  int year = 0, month = 0, day = 0;
  // The negated comparison also turns NaN away, so negative times, NaN and times past the upper
  // bound never reach DecodeDate.
  if (!(t >= 0) || t > 2958465.0) return zp::kUnixEpochDateTime;
  zp::DecodeDate(t, year, month, day);
  if (year < 1980 || year > 2107) return zp::kUnixEpochDateTime;
  double days = 0;
  double frac = std::modf(t, &days);
  // Whole seconds of the day, rounded down to an even number.
  auto seconds = static_cast<int64_t>(frac * 86400.0 + 1e-6);
  // A fraction so close to 1 that it rounds to a full day stays on the same day; 86399 then
  // becomes 86398 below.
  if (seconds >= 86400) seconds = 86399;
  // Clearing bit 0 rounds down to an even number: 3 seconds gives 2, and 43200 stays 43200.
  seconds &= ~int64_t{1};
  return days + static_cast<double>(seconds) / 86400.0;
}

// Keeps the low 32 bits of the size, read as signed: a 5 GiB file (5368709120 bytes) is stored as
// 1073741824.
int32_t Low32(int64_t size) { return static_cast<int32_t>(static_cast<uint32_t>(size)); }

}  // namespace

TPeruseDir::TPeruseDir(const UnicodeString& filemask, const UnicodeString& dirmask,
                       const UnicodeString& zipmask, const UnicodeString& excluded_dirs_mask,
                       const UnicodeString& excluded_exts, bool ACheckingMACOS_files, bool zips_too,
                       bool aTreatZipsLikeAnyOtherFile, bool AAcceptSystemFiles,
                       bool AAcceptHiddenFiles)
    : fFilemaskStr(filemask),
      fCheckingMACOS_files(ACheckingMACOS_files),
      fTreatZipsLikeAnyOtherFile(aTreatZipsLikeAnyOtherFile),
      fAcceptSystemFiles(AAcceptSystemFiles),
      fAcceptHiddenFiles(AAcceptHiddenFiles),
      fExamineZips(zips_too) {
  BuildAMask(fZipMasks, zipmask);
  BuildAMask(fDirExcludeMasks, excluded_dirs_mask);
  for (UnicodeString& m : fDirExcludeMasks)
    if (!m.empty() && m.rfind(u"*/", 0) != 0) m = u"*/" + m;
  BuildAMask(fExtExcludeMasks, excluded_exts);
  BuildAMask(fDirmasks, dirmask);
  BuildAMask(fFilemasks, filemask);
}

TPeruseDir::~TPeruseDir() = default;

bool TPeruseDir::IsDot_UnderscoreFile(const UnicodeString& name) { return name.rfind(u"._", 0) == 0; }

bool TPeruseDir::IsExcludedFolder(const UnicodeString& path) const {
  UnicodeString p = path;
  while (p.size() > 1 && p.back() == u'/') p.pop_back();
  return WhereInAMask(p, fDirExcludeMasks) >= 0;
}

bool TPeruseDir::HasExcludedExtension(const UnicodeString& name) const {
  const UnicodeString ext = ExtensionOf(name);
  // A name with no dot in its last component has no extension and is never excluded here.
  return !ext.empty() && WhereInAMask(ext, fExtExcludeMasks) >= 0;
}

bool TPeruseDir::fIsAZipfile(const UnicodeString& name) {
  // At least one character must come before ".zip", so ".zip" alone is not an archive; the ASCII
  // capitals are folded below, so ".ZIP" and ".Zip" both count.
  if (name.size() < 5) return false;
  UnicodeString tail = name.substr(name.size() - 4);
  for (char16_t& c : tail)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return tail == u".zip";
}

void TPeruseDir::AddAZip(TMySearchRecList* list, const UnicodeString& dir, const UnicodeString& zipname) {
  const UnicodeString folder = WithSlash(dir);
  const UnicodeString full = folder + zipname;
  // The archive is opened before any event fires or any count changes, so one that cannot be
  // opened raises here without firing fOnZipStartReading or raising fzips_examined.
  zp::ZipArchive archive(full);
  fOnZipStartReading(full);
  ++fzips_examined;
  const int32_t count = archive.Count();
  // A stop set from an event ends the loop at the next entry, but fOnDoneZipReading still fires
  // with the archives counted so far.
  for (int32_t i = 0; i < count && fProcessing_files; ++i) {
    MyYieldProcess();
    fOnZipReading(i, count);
    const zp::ArchiveEntry& e = archive.Entry(i);
    // Folder entries ("a/") hold no text.
    if (e.name.empty() || e.name.back() == u'/') continue;
    // An entry is kept when either its full path inside the archive or its last component matches
    // a zip mask, e.g. "docs/a.txt" kept by the mask "a.txt".
    if (WhereInAMask(e.name, fZipMasks) < 0 && WhereInAMask(LastComponent(e.name), fZipMasks) < 0)
      continue;
    if (HasExcludedExtension(e.name)) continue;
    // The counter is raised before the acceptance event, so ftotal_files_in_zips also includes
    // entries that the event rejects.
    ++ftotal_files_in_zips;
    TMySearchRec rec;
    // ShortName is the archive's full path followed by the entry, e.g. "/d/x.zip/docs/a.txt",
    // which the zip helpers later split back at ".zip/".
    rec.ShortName = full + u'/' + e.name;
    rec.DateTime = e.date;
    rec.Size = Low32(e.size);
    rec.Attr = e.attr;
    // Entries are numbered from 1 so that 0 can mark a plain file; the zip readers take this
    // 1-based number.
    rec.Number_Within_Zip = i + 1;
    if ((!fOnCheckFileAcceptableEvent || fOnCheckFileAcceptableEvent(rec, true)) && list != nullptr)
      list->AddRec(rec);
  }
  fOnDoneZipReading(fzips_examined);
}

bool TPeruseDir::HandleAllFilesIn(const UnicodeString& dir, TMySearchRecList* list) {
  if (!fProcessing_files) return false;
  bool result = false;
  try {
    const UnicodeString folder = WithSlash(dir);
    Log(u"searching " + folder + u" for " + fFilemaskStr);
    std::vector<zp::FolderEntry> entries;
    // One listing serves both the archive pass and every file mask, so the folder is read only
    // once.
    if (const int code = zp::ListFolder(folder, entries); code != 0) {
      fOnWalkProblem(dir, Utf8ToUtf16(zp::SystemErrorText(code)));
      return false;
    }

    if (fExamineZips) {
      const size_t dot = fFilemaskStr.find(u'.');
      // The archive pattern keeps the file mask text before its first dot and adds fZipExtension:
      // "*.txt;*.md" gives "*.zip", "report*.txt" gives "report*.zip", and a mask with no dot
      // gives "*.zip".
      const UnicodeString pattern =
          (dot == UnicodeString::npos ? UnicodeString(u"*") : fFilemaskStr.substr(0, dot)) + fZipExtension;
      for (const zp::FolderEntry& e : entries) {
        if (!fProcessing_files) break;
        if (!zp::MatchesMaskCI(e.name, pattern)) continue;
        zp::PathFacts facts;
        // Entries that cannot be stat'ed, and folders named like an archive, are skipped without a
        // report.
        if (zp::StatPath(folder + e.name, facts) != 0 || facts.folder) continue;
        if (fOnCheckZipAcceptable) {
          TMySearchRec archive;
          archive.ShortName = e.name;
          archive.Size = Low32(facts.size);
          archive.Attr = facts.attr;
          archive.DateTime = AsDosDateTime(facts.time);
          if (!fOnCheckZipAcceptable(archive, false)) continue;
        }
        try {
          AddAZip(list, folder, e.name);
        } catch (const Exception& ex) {
          // One unreadable archive must not hide the folder's other texts.
          fLastZipProblem = ex.Message();
          Log(u"zip problem: " + fLastZipProblem);
          // fLastZipProblem is set before fOnZipProblem fires so that its handler can read the
          // reason.
          fOnZipProblem(this);
          fOnWalkProblem(folder + e.name, fLastZipProblem);
        }
        MyYieldProcess();
      }
    }

    for (const UnicodeString& piece : fFilemasks) {
      if (piece.empty()) continue;
      // Matches are gathered first so that a stop is noticed once per mask, before any of that
      // mask's files is handled.
      std::vector<const zp::FolderEntry*> hits;
      for (const zp::FolderEntry& e : entries)
        if (zp::MatchesMaskCI(e.name, piece)) hits.push_back(&e);
      if (hits.empty()) continue;
      if (!fProcessing_files) {
        Log(u"processing stopped");
        // Each remaining mask that has matches logs this again, and nothing more is listed.
        continue;
      }
      for (const zp::FolderEntry* hit : hits) {
        if (!fProcessing_files) break;
        const UnicodeString& name = hit->name;
        zp::PathFacts facts;
        // A link to nothing, or an entry gone since the folder was read.
        if (zp::StatPath(folder + name, facts) != 0) continue;
        // Sub-folders are left to ProcessAllSubDirectories; here they only yield.
        if (facts.folder) {
          MyYieldProcess();
          continue;
        }
        const int32_t attr = facts.attr;
        const bool refused_attr = (!fAcceptSystemFiles && (attr & ~zp::faSysFile) == 0) ||
                                  (!fAcceptHiddenFiles && (attr & ~zp::faHidden) == 0);
        if (refused_attr || (fCheckingMACOS_files && IsDot_UnderscoreFile(name))) {
          Log(u"ignoring " + name + u" (" + Decimal(attr) + u")");
          continue;
        }
        Log(u"\tfound " + name);
        // Unless zips are treated like other files, ".zip" names are dropped here, so archives
        // whose entries were already listed in the archive pass are not listed again as files.
        if (HasExcludedExtension(name) || (!fTreatZipsLikeAnyOtherFile && fIsAZipfile(name))) {
          MyYieldProcess();
          continue;
        }
        TMySearchRec rec;
        rec.Size = Low32(facts.size);
        rec.Attr = attr;
        rec.ShortName = name;
        rec.Number_Within_Zip = 0;
        rec.DateTime = AsDosDateTime(facts.time);
        if (fOnCheckFileAcceptableEvent && !fOnCheckFileAcceptableEvent(rec, false)) {
          Log(u"ignoring " + name + u" (" + Decimal(attr) + u")");
          continue;
        }
        // Set before the null-list check, so a walk that only counts files still answers true.
        result = true;
        if (list != nullptr) list->AddRec(rec);
        MyYieldProcess();
      }
    }
  } catch (...) {
    return false;
  }
  return result;
}

void TPeruseDir::ProcessAllSubDirectories(const UnicodeString& s) {
  UnicodeString top = s;
  while (top.size() > 1 && top.back() == u'/') top.pop_back();
  zp::PathFacts facts;
  // A path that is missing, or that is not a folder, gives no events at all.
  if (zp::StatPath(top, facts) != 0 || !facts.folder) return;
  for (const UnicodeString& mask : fDirmasks) {
    if (mask.empty() || !fProcessing_files) continue;
    // The path starts with the top folder itself, so a link below it that points back to it is
    // caught; each dir mask walks the tree afresh, so a folder matching two masks is announced
    // twice.
    std::vector<FolderId> path{{facts.device, facts.inode}};
    WalkBelow(top, mask, path);
  }
}

void TPeruseDir::WalkBelow(const UnicodeString& folder, const UnicodeString& mask,
                           std::vector<FolderId>& path) {
  MyYieldProcess();
  std::vector<zp::FolderEntry> entries;
  // A folder that cannot be read is reported when its files are listed.
  if (zp::ListFolder(folder, entries) != 0) return;
  const UnicodeString base = WithSlash(folder);
  for (const zp::FolderEntry& e : entries) {
    if (!fProcessing_files) return;
    MyYieldProcess();
    // The mask is tested at every level, so a folder whose name does not match is not entered, and
    // nothing below it is reached even when deeper names would match.
    if (e.name[0] == u'.' || !zp::MatchesMaskCI(e.name, mask)) continue;
    // Only folders, links and entries of unknown kind can lead to a folder; StatPath below decides
    // for links and unknown entries.
    if (e.kind != zp::EntryKind::kFolder && e.kind != zp::EntryKind::kLink &&
        e.kind != zp::EntryKind::kUnknown)
      continue;
    zp::PathFacts facts;
    const UnicodeString child = base + e.name;
    // Hidden folders are also skipped by attribute, in addition to the dot-name rule above.
    if (zp::StatPath(child, facts) != 0 || !facts.folder || (facts.attr & zp::faHidden) != 0) continue;
    if (IsExcludedFolder(child)) continue;
    bool on_path = false;
    // Device and inode are compared only with the folders on the current path, so the same folder
    // reached through links in two different branches is walked twice.
    for (const FolderId& id : path) on_path = on_path || (id.device == facts.device && id.inode == facts.inode);
    if (on_path) {
      Log(u"ignoring " + child + u" (a link back to a folder above it)");
      continue;
    }
    ++fsubdir_counter;
    fOnFoundDir(child);
    MyYieldProcess();
    // Checked after fOnFoundDir so that its handler can stop the walk before the folder is
    // entered.
    if (!fProcessing_files) return;
    path.push_back({facts.device, facts.inode});
    WalkBelow(child, mask, path);
    // Popping after the call keeps path equal to the chain of ancestors for the next sibling.
    path.pop_back();
  }
}

}  // namespace zv

#pragma once
// Files and folders: find-first/next with "*" and "?" masks matched case-insensitively,
// Windows-style attributes (hidden = name starts with "."; read-only = no write
// permission for the effective user; directory; anything that is neither a regular file nor
// a folder is a system file), file ages as TDateTime in local time, free space, the user
// name. Paths are UTF-16 with "/" as the delimiter. Answers, not exceptions, report failure
// unless a routine says otherwise.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/export.h"
#include "platform/types.h"

namespace zv::platform {

using TDateTime = double;  // days since 30 Dec 1899, as in formatting.h

inline constexpr int32_t faReadOnly = 0x01;
inline constexpr int32_t faHidden = 0x02;
inline constexpr int32_t faSysFile = 0x04;
inline constexpr int32_t faVolumeID = 0x08;
inline constexpr int32_t faDirectory = 0x10;
inline constexpr int32_t faArchive = 0x20;
inline constexpr int32_t faNormal = 0x80;
inline constexpr int32_t faAnyFile = 0x1FF;

namespace detail {
struct FindState;
}

struct ZV_EXPORT TSearchRec {
  UnicodeString Name;  // name inside the folder, without the path
  int64_t Size = 0;
  int32_t Attr = 0;
  TDateTime Time = 0;  // last modification, local time
  std::shared_ptr<detail::FindState> state_;
};

// Finds the first entry of the folder of path_and_mask ("dir/*.txt"; a mask alone searches
// the current folder) whose name matches the mask. Entries with faHidden, faSysFile or
// faDirectory are skipped unless attr asks for them; "." and ".." are never returned.
// Answers 0 when found, else a non-zero error code (2 no match, 3 no such folder).
ZV_EXPORT int FindFirst(const UnicodeString& path_and_mask, int32_t attr, TSearchRec& rec);
ZV_EXPORT int FindNext(TSearchRec& rec);
ZV_EXPORT void FindClose(TSearchRec& rec);

// Windows-style masks: "*" any run, "?" any one character, "*.*" everything; case is
// ignored (Unicode simple case folding per code unit).
ZV_EXPORT bool MatchesMaskCI(std::u16string_view name, std::u16string_view mask);

ZV_EXPORT bool FileExists(const UnicodeString& path);       // exists and is not a folder
ZV_EXPORT bool DirectoryExists(const UnicodeString& path);
ZV_EXPORT bool IsRegularFile(const UnicodeString& path);
ZV_EXPORT int32_t FileGetAttr(const UnicodeString& path);   // -1 when it does not exist
ZV_EXPORT TDateTime FileAge(const UnicodeString& path);     // -1 when it does not exist
ZV_EXPORT int64_t FileSizeOf(const UnicodeString& path);    // -1 when it does not exist

// Reads a whole regular file of at most max_bytes into out. FIFOs, devices and folders are
// refused without blocking; a larger file is refused rather than cut. False on any failure
// (errno tells why), and out is then empty.
ZV_EXPORT bool ReadRegularFile(const UnicodeString& path, uint64_t max_bytes, std::string& out);

ZV_EXPORT bool DeleteFile(const UnicodeString& path);  // files only, never folders
// Fails when new_path already exists, so nothing is overwritten.
ZV_EXPORT bool RenameFile(const UnicodeString& old_path, const UnicodeString& new_path);
// Copies through a temporary beside the destination; with fail_if_exists an existing
// destination is left alone and the answer is false.
ZV_EXPORT bool CopyFile(const UnicodeString& from, const UnicodeString& to, bool fail_if_exists);
ZV_EXPORT bool CreateDir(const UnicodeString& path);
ZV_EXPORT bool ForceDirectories(const UnicodeString& path);
ZV_EXPORT bool RemoveDir(const UnicodeString& path);  // empty folders only

// Bytes available to the user on the file system holding path; -1 when unknown.
ZV_EXPORT int64_t DiskFree(const UnicodeString& path);
// Account name of the effective user; raises zv::Exception when the system has none.
ZV_EXPORT UnicodeString EffectiveUserName();
// The variable's value, empty when unset.
ZV_EXPORT UnicodeString GetEnvironment(std::u16string_view name);
// Whether standard error goes to a terminal (progress is shown only there).
ZV_EXPORT bool StandardErrorIsTerminal();
// $TMPDIR or /tmp, ending in "/".
ZV_EXPORT UnicodeString TempDirectory();

// Unix seconds to TDateTime in local time.
ZV_EXPORT TDateTime UnixTimeToDateTime(int64_t seconds, int32_t nanoseconds = 0);

}  // namespace zv::platform

#pragma once
// Placeholders in stored file names: "$userdir" stands for the user's folder and
// "$user_drive" for the drive it is on, so that settings keep naming the same files when the
// folder moves. Linux has no drive letters: an absolute name is on the one (empty) drive, a
// relative name is on none, and a stored "$user_drive/x" comes back as "/x". Names are
// compared case-sensitively, as the file system does. Every routine answers a new text.

#include "platform/export.h"
#include "platform/string_list.h"
#include "platform/types.h"

namespace zv {

inline constexpr char16_t user_dir_const[] = u"$userdir";
inline constexpr char16_t user_drive_const[] = u"$user_drive";
// For the tools; no routine here reads it.
inline constexpr char16_t same_file_const[] = u"$SAME_FILE";

// With to_placeholder, the stored form of `file_name`: under `folder` it becomes "$userdir"
// and the rest from the folder's trailing "/" on ("/home/me/" with "/home/me/t/a.txt" gives
// "$userdir/t/a.txt"); elsewhere on the drive "$user_drive" and the name; a name on no
// common drive stays as it is. A folder given without its trailing "/" is taken with it.
// Without to_placeholder, ConvertedFilenameFromUserDirFName(folder, file_name).
ZV_EXPORT UnicodeString ConvertedUserFolderInFilename(const UnicodeString& folder,
                                                      const UnicodeString& file_name,
                                                      bool to_placeholder);
// A stored name made real again. The first "$userdir" (case-sensitive, anywhere) gives
// `user_folder` with a trailing "/" and what follows the placeholder's next character;
// else the first "$user_drive" gives the drive and what follows it, with a "/" between
// when that does not start with one; else the name unchanged.
ZV_EXPORT UnicodeString ConvertedFilenameFromUserDirFName(const UnicodeString& user_folder,
                                                          const UnicodeString& file_name);
// Exchanges the running program's drive at the start of `file_name` with "$user_drive".
ZV_EXPORT UnicodeString ConvertedFilenameIfUserDrive(const UnicodeString& file_name,
                                                     bool to_placeholder);
// ConvertedUserFolderInFilename with the running program's folder.
ZV_EXPORT UnicodeString ConvertedAppFolderInFilename(const UnicodeString& file_name,
                                                     bool to_placeholder);
// Converts every entry with ConvertedAppFolderInFilename, replacing only the entries that
// change (objects stay with their strings; a sorted list is sorted again afterwards).
ZV_EXPORT void CheckUserDirConstFolder(platform::TStringList& list, bool to_placeholder);

}  // namespace zv

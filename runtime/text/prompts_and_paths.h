#pragma once
// Questions asked before writing files (overwrite, overwrite with a backup, little disk
// space), unique names for batch output, and small questions about paths, folders and
// drives. The questions are modal message boxes answered by the host's hook; without a hook
// each answers its safe choice, so nothing is overwritten, and the question goes to the
// diagnostic sink. Process-wide state (the hook, the batch-file number, DriveBits) is for
// the one user-interface thread.

#include <cstdint>

#include "platform/export.h"
#include "platform/message_box.h"
#include "platform/string_list.h"
#include "platform/types.h"

namespace zv {

// Questions go through the host's message-box hook (SetRuntimeMessageBoxHook in
// runtime/definitions/yield_and_wait.h): text, caption and the Windows flags in, the
// button (IDYES, IDNO, IDOK, IDCANCEL) out.

// ---- Questions before writing -------------------------------------------------------------

// True without asking when no file `name` exists; otherwise asks "Overwrite %s?" (Yes/No)
// and answers true for Yes.
ZV_EXPORT bool OKToOverwrite(const UnicodeString& name);
// As OKToOverwrite with "Overwrite %s (with backup)?"; on Yes the file is first copied to the
// same name with the extension ".bak", replacing an older backup. When that copy fails the
// answer is false, so the file is not overwritten without its backup.
ZV_EXPORT bool OKToOverwriteWithBackup(const UnicodeString& name);
// False for an empty path. When the free space on the file system holding `path` (or, for a
// path that does not exist yet, its nearest existing folder) is below `bytes_needed`, asks
// "Only %dMb space left on %s -- Proceed?" (OK/Cancel) and answers true for OK; true
// without asking when there is room or the free space cannot be read.
ZV_EXPORT bool ProceedIfLittleDiskSpace(const UnicodeString& path, int64_t bytes_needed);

// ---- Batch output names -------------------------------------------------------------------

// The batch-file number, 0 when the library loads; never negative.
ZV_EXPORT void SetBatchFileStartNumberTo(int32_t n);
ZV_EXPORT int32_t GetBatchFileStartNumber();
// Changes `name` until no file of that name exists: a name without "." in its file-name part
// gets a "."; then, while the file exists, the name is cut before its last "." and becomes
// the cut name, "_", the next batch-file number (at least three digits) and the extension:
// "out.txt" gives "out_001.txt", then "out_001_002.txt". Lets the host process messages at
// each step. Always true.
ZV_EXPORT bool ForcedToBeNewFile(UnicodeString& name);

// ---- Paths, folders and drives ------------------------------------------------------------

// The absolute path without a trailing "/" for names longer than 3 characters; shorter
// names are answered unchanged.
ZV_EXPORT UnicodeString NormalisedPath(const UnicodeString& s);
// The same into `out`, a buffer of 261 units: cleared, then at most 260 units and a NUL.
ZV_EXPORT void NormalisedPathW(const UnicodeString& s, char16_t* out);
// True when `name` exists and is a folder.
ZV_EXPORT bool sIsADirectory(const UnicodeString& name);
// A new list, owned by the caller: `root` as given and, with `recurse`, every folder below
// it, depth first, each a full path. Folders whose name begins with "." (hidden ones) are
// skipped with everything below them. Lets the host process messages at each entry.
ZV_EXPORT platform::TStringList* ListOfSubFolders(const UnicodeString& root, bool recurse);
// The system's text for the calling thread's last error, at most 255 characters.
ZV_EXPORT UnicodeString GetLastErrorString();

// Drive letters: 0 for A to 25 for Z.
using drive_limits = uint8_t;
// Bit k stands for drive 'A' + k; refreshed whenever a drive is checked. This system has no
// drive letters, so it stays empty.
ZV_EXPORT extern uint32_t DriveBits;
// Whether drive `letter` exists and its size can be read: always false here.
ZV_EXPORT bool ValidDrive(char letter);
ZV_EXPORT bool ValidDriveW(char16_t letter);
// Whether `root` is a fixed drive: always false here.
ZV_EXPORT bool Fixed_Drive(const UnicodeString& root);

}  // namespace zv

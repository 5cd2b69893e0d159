#pragma once
// The diagnostic log: one UTF-16 little-endian file per process (starting FF FE), lines
// appended while `keeping_log` is on, each starting with the running tool's prefix such as
// "(ZV7): ". Logging never raises: any failure to open or write the file turns `keeping_log`
// off for the rest of the process. Each entry gives the yield hook one turn once it is
// written; a line logged meanwhile (from the hook, or from any callback further down the
// same call chain) is kept and written just before the next entry.
// Also AddToFileOfChar, which appends to a UTF-16 file of the same format.
// For the one user-interface thread; no locks.

#include "platform/export.h"
#include "platform/types.h"
#include "runtime/core/tool_type.h"

namespace zv {

// Set and cleared by the tools; initially false.
ZV_EXPORT extern bool keeping_log;

ZV_EXPORT void SetLogFilename(const UnicodeString& name);
ZV_EXPORT UnicodeString GetLogFilename();

// Writes the tool prefix and `text`, followed by CR LF when `newline` is true; lines still
// pending go first, each followed by CR LF, then one more CR LF. Dropped while
// `keeping_log` is off or no file name is set.
ZV_EXPORT void AddToLogFile(const UnicodeString& text, bool newline = true);

// Writes "**********" and "LOG STARTED at " with the date and time in the user's short date
// and long time formats, as two entries.
ZV_EXPORT void StartNewLogSection();

// "(" + the tool's abbreviation + "): ", such as "(ZV7): " for the controller and "(API): "
// for the general API library; "(??)" for the ordinals without an abbreviation.
ZV_EXPORT UnicodeString ToolLogPrefix(tool_type tool);

// Deletes an existing log file and starts a new section; every error is swallowed.
ZV_EXPORT void ClearLogFile();

// Appends the UTF-16 code units of `text` to `filename`, creating the file with FF FE first
// when it does not exist. Does nothing for an empty file name. Raises zv::Exception when the
// file cannot be opened or written.
ZV_EXPORT void AddToFileOfChar(const UnicodeString& filename, const UnicodeString& text);

}  // namespace zv

#pragma once
// Combined names of files inside zip archives ('folder/archive.zip/entry'): splitting and
// testing them, and reading an entry's text or name. A combined name is split after the
// first ".zip" (any case) followed by "/" whose prefix is a regular file, so a folder called
// "backup.zip" holding "corpus.zip" splits at the real archive; when no prefix exists on
// disk, at the first such ".zip/". Entry numbers count from 1.

#include <cstdint>

#include "platform/export.h"
#include "platform/types.h"

namespace zv {

// ext lower-cased equals ".zip".
ZV_EXPORT bool IsZipExtension(const UnicodeString& ext);
// The extension of name (after its last ".", in its last component) is ".zip", any case.
ZV_EXPORT bool IsAZipFile(const UnicodeString& name);
// No file of that name exists and the name contains ".zip/" (any case).
ZV_EXPORT bool IsWithinAZipFile(const UnicodeString& name);
// The archive part of a combined name, up to and including its ".zip"; empty when there is
// none.
ZV_EXPORT UnicodeString ZipFileFullFileName(const UnicodeString& name);
// The entry part of a combined name, after the archive's ".zip/"; empty when there is none.
ZV_EXPORT UnicodeString ZipFileWantedFileNameWithin(const UnicodeString& name);

// s receives the text of the entry a combined name names: decoded by its byte-order mark,
// else as UTF-8 when its bytes are well-formed UTF-8, else in the ANSI code page. Raises
// zv::Exception when the archive cannot be read, has no such entry, or the entry is damaged
// or larger than the extraction cap (the message names archive and entry).
ZV_EXPORT void ContentsOfFileWithinZipFile(const UnicodeString& combined_name, UnicodeString& s);
// s receives the stored name of the archive's entry n (1-based), not its contents; empty
// for n out of range. Raises when the archive cannot be read.
ZV_EXPORT void ContentsOfFileWithinZipFile(const UnicodeString& zip_file_name, int32_t n, UnicodeString& s);
// Writes entry n (1-based) of the archive, decoded as above and split into lines, as UTF-16
// little-endian text with a byte-order mark to a new private file in my_temp_path (the
// system's temporary folder when unset), and sets name to it. For n out of range nothing is
// written and name is empty. Raises when the archive or the file cannot be read or written.
ZV_EXPORT void OpenedAZipFileToTempDir(const UnicodeString& zip_file_name, int32_t n, UnicodeString& name);

}  // namespace zv

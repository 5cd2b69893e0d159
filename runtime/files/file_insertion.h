#pragma once
// Inserting text into a text file at a character position. The file is read with the
// platform's text loading (byte-order mark, else the ANSI code page), its lines joined with
// CR LF after each (the last line too), the text inserted and the file written back through
// a temporary file renamed into place, so a failure leaves the old file whole.

#include <cstdint>

#include "platform/export.h"
#include "platform/types.h"

namespace zv {

// Inserts `text` before the 1-based character `index` (1 or less: at the start; past the
// end: appended) and saves in the encoding the file was read in, with its byte-order mark
// when it had one. With `backup` the file is first copied to its name with the extension
// ".bak"; when that copy fails, the file is not changed and the answer is false. A file that
// cannot be read raises zv::Exception; a failure to write answers false.
ZV_EXPORT bool InsertIntoFileA(const UnicodeString& name, const UnicodeString& text, bool backup,
                               int32_t index);
// The same, always saving as UTF-16 little-endian with its byte-order mark.
ZV_EXPORT bool InsertIntoFileW(const UnicodeString& name, const UnicodeString& text, bool backup,
                               int32_t index);

}  // namespace zv

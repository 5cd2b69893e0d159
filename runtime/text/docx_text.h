#pragma once
// The plain text of a word-processor document in the zipped XML format (DOCX): the runs'
// text of each paragraph of its document part, paragraphs ended by CR LF. Nothing in the
// file is trusted: the document part is read up to a fixed cap, and a damaged archive raises
// a zv::Exception that names the file. Returned strings belong to the caller.

#include <cstdint>

#include "platform/export.h"
#include "platform/types.h"

namespace zv {

// The largest document part read, in bytes (uncompressed).
inline constexpr uint64_t kMaxDocxDocumentBytes = uint64_t{128} << 20;

// The text of the file's first entry named "document.xml" (any case, in any folder): empty
// when the file does not exist, holds no such entry or the entry is empty. XML character
// references in the text ("&amp;", "&#233;", "&#x1F600;") are decoded; a reference that is
// not valid stays as it stands. Raises zv::Exception when the file is not a zip archive, the
// entry is damaged, or it is larger than kMaxDocxDocumentBytes. Lets the host process
// messages at each archive entry.
ZV_EXPORT UnicodeString DOCXFileText(const UnicodeString& file_name);

// The part of a path after its last "/" or "\" (the whole path when it has neither).
ZV_EXPORT UnicodeString BothSlashesExtractFilename(const UnicodeString& path);

}  // namespace zv

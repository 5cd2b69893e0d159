#pragma once
// File names made from text: characters a file name cannot hold replaced, and a text inserted
// before a name's extension. Paths use "/"; an extension is the part of the file-name part
// (after the last "/") from its last ".". Returned strings belong to the caller.

#include <string_view>

#include "platform/export.h"
#include "platform/types.h"

namespace zv {

// The text with each of U+0000, quotation mark, "'", "*", ".", "/", ":", "<", ">", "?", "\"
// and "|" replaced: "<" by "(", ">" by ")", the others by "_". 'a<b>.txt' gives 'a(b)_txt'.
ZV_EXPORT UnicodeString AcceptableFilename(std::u16string_view text);
// insertion before the extension when before_extension is true and there is one, else
// appended: ("/d/v1.2/out.txt", "_2", true) gives "/d/v1.2/out_2.txt"; "/d/v1.2/file" gets it
// at the end.
ZV_EXPORT UnicodeString FilenameWithInsertion(std::u16string_view name, std::u16string_view insertion,
                                              bool before_extension);

}  // namespace zv

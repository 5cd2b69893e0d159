#pragma once
// zv text --html / --rtf: a text as a text view shows it, its search words coloured.

#include <string>

#include "platform/types.h"

namespace zv::tool {

// The text with every occurrence of the typed search words coloured ("cat/run*/~the", split
// at "/" as typed search words are): an HTML document (UTF-8) or, with rtf, an RTF document.
// Words to avoid ("~") are struck out in grey. Answers through `hits` how many occurrences
// were found.
std::string HighlightedText(const UnicodeString& text, const UnicodeString& typed_words, bool rtf,
                            int32_t& hits);

}  // namespace zv::tool

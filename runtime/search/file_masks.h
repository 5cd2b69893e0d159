#pragma once
// Lists of file-name masks ("*.txt;*.doc"): building a list from a typed text and finding
// which mask a name matches. "*" stands for any run and "?" for any one character; case is
// ignored. Indexes count from 0.

#include <vector>

#include "platform/export.h"
#include "platform/types.h"

namespace zv {

// Replaces masks by the parts of the trimmed text between ";" (a line break counts as one).
// Parts are not trimmed; an empty part between two ";" stays as an empty mask, a trailing
// empty part is dropped.
ZV_EXPORT void BuildAMask(std::vector<UnicodeString>& masks, const UnicodeString& text);
// False for an empty name.
ZV_EXPORT bool MatchesMask(const UnicodeString& name, const UnicodeString& mask);
// The index of the first non-empty mask that name matches, else -1.
ZV_EXPORT int32_t WhereInAMask(const UnicodeString& name, const std::vector<UnicodeString>& masks);

}  // namespace zv

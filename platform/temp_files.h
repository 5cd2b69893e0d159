#pragma once
// Private files in shared folders: a new file whose name nobody can predict or plant in
// advance, written completely before it appears under that name.

#include <string_view>

#include "platform/export.h"
#include "platform/types.h"

namespace zv::platform {

// Writes bytes to a new file in folder (which ends in "/"), named prefix + six random
// characters + suffix and readable by its owner only. The bytes go to a private temporary
// (mkstemp) that is flushed and then renamed to the final name without replacing anything
// there; a name already taken is never reused. Answers the final name; raises zv::Exception
// naming the folder and the system's reason on failure (nothing is left behind).
ZV_EXPORT UnicodeString WriteNewPrivateFile(const UnicodeString& folder, std::u16string_view prefix,
                                            std::u16string_view suffix, std::string_view bytes);

}  // namespace zv::platform

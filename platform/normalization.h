#pragma once
// Unicode normalisation: folding to precomposed characters (NFC). Unpaired surrogates
// pass through unchanged. Thread-safe.

#include <string_view>

#include "platform/types.h"

namespace zv::platform {

// The text in Normalization Form C (base + combining marks composed where Unicode has a
// precomposed character). Already-composed text comes back as it is.
UnicodeString FoldPrecomposed(std::u16string_view s);

}  // namespace zv::platform

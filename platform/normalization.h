#pragma once
// Unicode normalisation: folding to precomposed characters (NFC). Unpaired surrogates
// pass through unchanged. Thread-safe.

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace zv::platform {

// The text in Normalization Form C (base + combining marks composed where Unicode has a
// precomposed character). Already-composed text comes back as it is.
UnicodeString FoldPrecomposed(std::u16string_view s);

// Where composing changed a text's length: after in_end units of the text as read stand
// out_end units of the composed text (both counted from the start of the call's text and
// output), and the two advance together from there up to the next change.
struct CompositionShift {
  size_t in_end;
  size_t out_end;
};

// Appends text composed (NFC) to out and answers how many units of text it consumed: all of
// them when final, else up to the last normalisation boundary (the rest may still combine
// with what follows and is left to the next call). Each piece whose length changed adds a
// CompositionShift to shifts, offsets counted from text's start and from out's size at the
// call. Text that needs no composing is appended as it is, found by ICU's quick check.
size_t AppendComposed(std::u16string_view text, bool final, UnicodeString& out,
                      std::vector<CompositionShift>& shifts);

// Whether composing leaves the character c as it is and never joins it to what stands before
// it: a stretch of such characters composes to itself whatever surrounds it. True for every
// character below U+0300.
bool ComposingLeavesAlone(char32_t c);

}  // namespace zv::platform

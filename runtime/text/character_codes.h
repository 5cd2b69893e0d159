#pragma once
// Setting strings in two forms: the readable form, in which the user may write a character as
// a code ("{CHR(9)}", "{CHR(x41)}", "#9", "#x41;"), and the working form, in which every code
// stands as the one character it means. Also precomposed folding. Returned strings belong to
// the caller; positions count from 1.

#include <cstdint>

#include "platform/export.h"
#include "platform/types.h"

namespace zv {

// The working form: braced codes first, then hash codes (see the .cpp for the exact rules).
// A code that does not read as a number is left as it stands; a character code is the low 16
// bits of the number. Lets the host process messages at each step.
ZV_EXPORT UnicodeString ZVFormattedReadableStringToWorkString(const UnicodeString& s);

// The readable form: every character whose code is below `limit` becomes "{CHR(" decimal
// code ")}"; every other character stays as it is.
ZV_EXPORT UnicodeString ZVFormattedWorkStringToReadableString(const UnicodeString& s,
                                                              int32_t limit);

// The number text of a braced code made ready for integer reading: upper-cased, a leading "X"
// becomes "$", and a trailing "H" turns the rest into "$" plus the digits ("0FFh" -> "$0FF").
ZV_EXPORT UnicodeString BracedNumberStrToDigitalformat(const UnicodeString& s);

// The text with base characters and combining marks composed into precomposed characters
// where Unicode has them; an empty text gives an empty result.
ZV_EXPORT UnicodeString EnsurePrecomposed(const UnicodeString& s);

}  // namespace zv

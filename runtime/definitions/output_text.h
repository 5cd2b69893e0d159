#pragma once
// Results text on its way out: a string in the output case of the tool's settings, and lines
// appended to a UTF-16 text file. Returned strings belong to the caller.

#include "platform/export.h"
#include "platform/string_list.h"
#include "platform/types.h"
#include "runtime/definitions/file_records.h"

namespace zv {

// Upper case, title case (TitleCasedString), lower case or unchanged (as_it_comes_output and
// any other value).
ZV_EXPORT UnicodeString OutputConvertedStr(TOutput_results_case output_case, const UnicodeString& text);
// Appends the lines' whole text (each line ended by CR LF) to the file through AddToFileOfChar.
// Raises zv::Exception when the file cannot be opened or written.
ZV_EXPORT void UnicodeAppendToTextFile(const UnicodeString& file_name, const platform::TStringList& lines);

}  // namespace zv

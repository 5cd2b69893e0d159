/*
 * Converts results text to the tool's output case and appends a string list's lines to a text file
 * through AddToFileOfChar.
 */
#include "runtime/definitions/output_text.h"

#include "runtime/core/logging.h"
#include "runtime/text/case_and_conversions.h"

namespace zv {

UnicodeString OutputConvertedStr(TOutput_results_case output_case, const UnicodeString& text) {
  switch (output_case) {
    case upper_case_output: return Uppercase(text);
    case title_case_output: return TitleCasedString(text);
    case lower_case_output: return Lowercase(text);
    default: return text;
  }
}

void UnicodeAppendToTextFile(const UnicodeString& file_name, const platform::TStringList& lines) {
  // The list's Text joins all the lines, so one call writes them all.
  AddToFileOfChar(file_name, lines.Text());
}

}  // namespace zv

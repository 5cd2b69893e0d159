/*
 * Builds file names from text by replacing characters a name cannot hold, and inserts text before
 * a name's extension.
 */
#include "runtime/text/file_name_text.h"

namespace zv {

UnicodeString AcceptableFilename(std::u16string_view text) {
  static constexpr std::u16string_view kRefused = u"\"'*./:<>?\\|";
  UnicodeString out(text);
  // "<" and ">" are tested first because both also appear in kRefused, which would otherwise turn
  // them into "_".
  for (char16_t& c : out) {
    if (c == u'<') c = u'(';
    else if (c == u'>') c = u')';
    else if (c == 0 || kRefused.find(c) != std::u16string_view::npos) c = u'_';
  }
  return out;
}

UnicodeString FilenameWithInsertion(std::u16string_view name, std::u16string_view insertion, bool before_extension) {
  const size_t slash = name.rfind(u'/');
  const size_t name_start = slash == std::u16string_view::npos ? 0 : slash + 1;
  // A dot before name_start lies in a directory name, so it does not count as an extension.
  const size_t dot = name.rfind(u'.');
  UnicodeString out(name);
  if (before_extension && dot != std::u16string_view::npos && dot >= name_start)
    out.insert(dot, insertion);
  else
    out.append(insertion);
  return out;
}

}  // namespace zv

#include "runtime/definitions/suite_ini_file.h"

#include "platform/files.h"
#include "platform/text_file.h"
#include "runtime/definitions/file_name_parts_internal.h"

namespace zv {

TMyMemIniFile::TMyMemIniFile(const UnicodeString& AFilename) : platform::TMemIniFile(AFilename) {
  SetEncoding(platform::TextEncoding::kUtf16LE);
}

TMyMemIniFile::~TMyMemIniFile() = default;

bool TMyMemIniFile::ReadBool(std::u16string_view Section, std::u16string_view Ident,
                             bool Default) const {
  if (Default) {
    const UnicodeString value = ReadString(Section, Ident, ident_YES);
    return !value.empty() && value[0] == u'Y';
  }
  const UnicodeString value = ReadString(Section, Ident, ident_NO);
  return value.empty() || value[0] != u'N';
}

void TMyMemIniFile::WriteBool(std::u16string_view Section, std::u16string_view Ident,
                              bool Value) {
  WriteString(Section, Ident, Value ? ident_YES : ident_NO);
}

namespace {

// The file name with its extension (from the last "." of the last path component)
// replaced by `ext`, or `ext` appended when there is none.
UnicodeString ChangeFileExt(const UnicodeString& name, std::u16string_view ext) {
  UnicodeString base = name.substr(0, detail::ExtensionStart(name));
  return base += ext;
}

}  // namespace

bool TMyMemIniFile::SaveABackup() {
  const UnicodeString& name = FileName();
  if (name.empty() || !platform::FileExists(name)) return false;
  // The copy's outcome is the answer: a backup that is not there is no success.
  return platform::CopyFile(name, ChangeFileExt(name, u".BAK"), false);
}

}  // namespace zv

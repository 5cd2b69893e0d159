#pragma once
// TMyMemIniFile: the suite's ini file. The platform's in-memory ini file, written back in
// UTF-16 little-endian, with booleans stored as "YES" and "NO" and a backup copy on request.
// Reading and writing errors are raised as the platform class raises them.

#include <string_view>

#include "platform/export.h"
#include "platform/ini_file.h"
#include "platform/types.h"

namespace zv {

inline constexpr char16_t ident_YES[] = u"YES";
inline constexpr char16_t ident_NO[] = u"NO";

class ZV_EXPORT TMyMemIniFile : public platform::TMemIniFile {
 public:
  // Reads the whole file (a missing file gives an empty ini file) and sets the encoding
  // UpdateFile writes in to UTF-16 little-endian.
  explicit TMyMemIniFile(const UnicodeString& AFilename);
  ~TMyMemIniFile() override;

  // With default true: false exactly when the value (default "YES") does not start with
  // "Y". With default false: true exactly when the value (default "NO") does not start with
  // "N". Case-sensitive; an empty value never matches, so it turns the default round.
  bool ReadBool(std::u16string_view Section, std::u16string_view Ident,
                bool Default) const override;
  // Writes "YES" or "NO".
  void WriteBool(std::u16string_view Section, std::u16string_view Ident, bool Value) override;

  // Copies the file to the same name with the extension replaced by ".BAK" (added when there
  // is none), overwriting an older backup. True only when the backup is in place; false for
  // an empty file name, a missing file or a failed copy.
  bool SaveABackup();
};

}  // namespace zv

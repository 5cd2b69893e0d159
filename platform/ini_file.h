#pragma once
// TMemIniFile: an ini file held in memory. The whole file is read at construction (byte-order
// mark detection, the ANSI code page otherwise) and written back only by UpdateFile, through
// a temporary file renamed into place. Section and key names compare ignoring case; the
// order of sections and keys is kept. Lines before the first section and comment lines
// (";" or "#") are kept where they stand. Not thread-safe.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/export.h"
#include "platform/text_file.h"
#include "platform/types.h"

namespace zv::platform {

class TStringList;

class ZV_EXPORT TMemIniFile {
 public:
  // A missing file gives an empty ini file; an unreadable one, or one that is not a regular
  // file (a FIFO would never end), raises zv::Exception.
  explicit TMemIniFile(const UnicodeString& path);
  virtual ~TMemIniFile();

  const UnicodeString& FileName() const { return path_; }
  // The encoding UpdateFile writes in (the loaded file's, UTF-8 for a new file).
  TextEncoding Encoding() const { return encoding_; }
  void SetEncoding(TextEncoding e) { encoding_ = e; }

  UnicodeString ReadString(std::u16string_view section, std::u16string_view ident,
                           std::u16string_view def) const;
  void WriteString(std::u16string_view section, std::u16string_view ident,
                   std::u16string_view value);
  int32_t ReadInteger(std::u16string_view section, std::u16string_view ident, int32_t def) const;
  void WriteInteger(std::u16string_view section, std::u16string_view ident, int32_t value);
  // Decimal point "." in the file, whatever the locale.
  double ReadFloat(std::u16string_view section, std::u16string_view ident, double def) const;
  void WriteFloat(std::u16string_view section, std::u16string_view ident, double value);
  // "0" is false, any other integer true, anything else the default.
  virtual bool ReadBool(std::u16string_view section, std::u16string_view ident, bool def) const;
  virtual void WriteBool(std::u16string_view section, std::u16string_view ident, bool value);

  bool SectionExists(std::u16string_view section) const;
  bool ValueExists(std::u16string_view section, std::u16string_view ident) const;
  void ReadSections(TStringList& out) const;
  void ReadSection(std::u16string_view section, TStringList& idents) const;
  void ReadSectionValues(std::u16string_view section, TStringList& name_equals_value) const;
  void EraseSection(std::u16string_view section);
  void DeleteKey(std::u16string_view section, std::u16string_view ident);

  void Clear();
  // The file's lines as they would be written; SetStrings parses lines as a file would be.
  void GetStrings(TStringList& out) const;
  void SetStrings(const TStringList& lines);
  bool Modified() const { return modified_; }
  // Raises zv::Exception when the file cannot be written; the old file is then untouched.
  void UpdateFile();

 private:
  struct Line {
    UnicodeString key;    // empty for a comment or blank line
    UnicodeString value;  // the whole text of a comment line
    bool is_value = false;
  };
  struct Section {
    UnicodeString name;
    std::vector<Line> lines;
  };
  void Parse(std::u16string_view text);
  UnicodeString Render() const;
  const Section* FindSection(std::u16string_view name) const;
  Section* FindSection(std::u16string_view name);
  static const Line* FindKey(const Section& s, std::u16string_view key);

  UnicodeString path_;
  TextEncoding encoding_ = TextEncoding::kUtf8;
  std::vector<Line> preamble_;  // lines before the first section
  std::vector<Section> sections_;
  bool modified_ = false;
};

}  // namespace zv::platform

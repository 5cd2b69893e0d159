// An ini file read from any bytes, its values read every way a tool reads them, and its
// lines rendered and parsed again; then the suite's ini file over the same bytes.

#include <cstdint>

#include "fuzz_support.h"
#include "platform/exception.h"
#include "platform/ini_file.h"
#include "platform/string_list.h"
#include "runtime/definitions/suite_ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zv::fuzz::ScratchFile file(".ini");
  try {
    zv::platform::TMemIniFile ini(file.Write(std::string_view(reinterpret_cast<const char*>(data), size)));
    zv::platform::TStringList sections;
    ini.ReadSections(sections);
    for (int i = 0; i < sections.Count() && i < 16; ++i) {
      const zv::UnicodeString section = sections[i];
      zv::platform::TStringList keys;
      ini.ReadSection(section, keys);
      for (int k = 0; k < keys.Count() && k < 16; ++k) {
        ini.ReadString(section, keys[k], u"");
        ini.ReadInteger(section, keys[k], 0);
        ini.ReadFloat(section, keys[k], 0.0);
        ini.ReadBool(section, keys[k], false);
      }
      zv::platform::TStringList values;
      ini.ReadSectionValues(section, values);
    }
    zv::platform::TStringList lines;
    ini.GetStrings(lines);
    ini.SetStrings(lines);
    if (sections.Count() > 0) {
      ini.WriteString(sections[0], u"key", u"value");
      ini.DeleteKey(sections[0], u"key");
      ini.EraseSection(sections[sections.Count() - 1]);
    }
    zv::TMyMemIniFile suite(file.Write(std::string_view(reinterpret_cast<const char*>(data), size)));
    zv::platform::TStringList suite_sections;
    suite.ReadSections(suite_sections);
    for (int i = 0; i < suite_sections.Count() && i < 4; ++i) {
      zv::platform::TStringList keys;
      suite.ReadSection(suite_sections[i], keys);
      for (int k = 0; k < keys.Count() && k < 8; ++k) {
        suite.ReadBool(suite_sections[i], keys[k], true);
        suite.ReadBool(suite_sections[i], keys[k], false);
      }
    }
  } catch (const zv::Exception&) {
    // An unreadable file is reported, not a finding.
  }
  return 0;
}

// An ini file read from any bytes, its values read every way a tool reads them, and its
// lines rendered and parsed again.

#include <cstdint>

#include "fuzz_support.h"
#include "platform/exception.h"
#include "platform/ini_file.h"
#include "platform/string_list.h"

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
  } catch (const zv::Exception&) {
    // An unreadable file is reported, not a finding.
  }
  return 0;
}

#include "tools/zv/language_option.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "platform/locale.h"
#include "tools/zv/report.h"

namespace zv::tool {

void AddLanguageOptions(CLI::App& sub, LanguageChoice& choice, const std::string& what) {
  CLI::Option* lcid = sub.add_option("--lcid", choice.lcid,
                                     "language for " + what + " as a Windows locale id, e.g. 0x041F Turkish");
  CLI::Option* lang = sub.add_option("--lang", choice.tag,
                                     "language for " + what + " as a BCP 47 tag, e.g. tr, de-CH, zh-Hant "
                                     "(default: LC_ALL, LC_CTYPE or LANG, else en-US)");
  lcid->excludes(lang);
}

uint32_t ChosenLcid(const LanguageChoice& choice) {
  if (choice.lcid != 0) return choice.lcid;
  if (!choice.tag.empty()) {
    const uint32_t lcid = platform::LcidOfLanguageTag(choice.tag);
    if (lcid == 0) throw UsageError("--lang: unknown language tag '" + choice.tag + "'");
    return lcid;
  }
  const uint32_t from_environment = platform::LcidFromEnvironment();
  return from_environment != 0 ? from_environment : platform::UserDefaultLcid();
}

}  // namespace zv::tool

/*
 * Registers --lcid and --lang on a subcommand and turns the parsed choice into one LCID. KnownLcid
 * checks --lcid values while the command line is parsed. A --lang tag is resolved only later, in
 * ChosenLcid, which throws UsageError for an unknown tag. The two options exclude each other.
 */
#include "tools/zv/language_option.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "platform/locale.h"
#include "tools/zv/report.h"

namespace zv::tool {

namespace {

// A value of --lcid must name a language the locale data knows: 0x0409, 1055, 0x041F.
CLI::Validator KnownLcid() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        uint64_t value = 0;
        size_t used = 0;
        try {
          // Base 0 lets stoull read "0x0409" as hex and "1033" as decimal. `used` must cover the
          // whole text, so "12abc" is refused.
          value = std::stoull(text, &used, 0);
        } catch (const std::exception&) {
          used = 0;
        }
        // Zero and anything wider than 32 bits are refused before the look-up, so the cast below
        // keeps every bit. "-1" wraps to a huge value and fails here.
        if (used == 0 || used != text.size() || value == 0 || value > 0xFFFFFFFF)
          return "--lcid takes a Windows locale id such as 0x0409 or 1033, not '" + text + "'";
        if (platform::LcidToLocaleName(static_cast<uint32_t>(value)).empty())
          return "--lcid " + text + " names no known language";
        return {};
      },
      "LCID");
}

}  // namespace

void AddLcidOption(CLI::App& sub, uint32_t& lcid, const std::string& help) {
  sub.add_option("--lcid", lcid, help)->check(KnownLcid());
}

void AddLanguageOptions(CLI::App& sub, LanguageChoice& choice, const std::string& what) {
  CLI::Option* lcid = sub.add_option("--lcid", choice.lcid,
                                     "language for " + what + " as a Windows locale id, e.g. 0x041F Turkish")
                          ->check(KnownLcid());
  CLI::Option* lang = sub.add_option("--lang", choice.tag,
                                     "language for " + what + " as a BCP 47 tag, e.g. tr, de-CH, zh-Hant "
                                     "(default: LC_ALL, LC_CTYPE or LANG, else en-US)");
  lcid->excludes(lang);
}

// The order is --lcid, then --lang, then the environment, then the user default. An --lcid of 0
// counts as not given.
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

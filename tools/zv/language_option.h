#pragma once
// The language of a zv command, for case mapping, word order and lemma look-ups: --lcid (a
// Windows locale identifier such as 0x041F) or --lang (a BCP 47 tag such as tr, de-CH or
// zh-Hant); without either, the language of the environment (LC_ALL, LC_CTYPE, LANG), else
// English (United States).

#include <cstdint>
#include <string>

namespace CLI {
class App;
}

namespace zv::tool {

struct LanguageChoice {
  uint32_t lcid = 0;
  std::string tag;
};

// Adds --lcid and --lang (one or the other) to a subcommand; `what` says what the language is
// used for ("case and order").
void AddLanguageOptions(CLI::App& sub, LanguageChoice& choice, const std::string& what);

// Adds a --lcid option alone (commands without --lang), checked by KnownLcid.
void AddLcidOption(CLI::App& sub, uint32_t& lcid, const std::string& help);

// The LCID chosen. A tag that names no known language is a usage error ("--lang: unknown
// language tag 'xx'").
uint32_t ChosenLcid(const LanguageChoice& choice);

}  // namespace zv::tool

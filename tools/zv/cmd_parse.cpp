// zv parse: how typed search words are read. Each argument is one typed line, split into
// search words at "/" (unless --no-split); each word is shown with its internal search text
// (wildcards and markup as named marks), its flags, and its case copies.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/utf16.h"
#include "runtime/search/search_word_syntax.h"
#include "tools/zv/command.h"

namespace zv::tool {
namespace {

struct ParseOptions {
  std::vector<std::string> lines;
  bool split = true;
  std::string tags = "<>";
  bool json = false;
};

// The internal text with every mark named in braces and other control characters as codes.
std::string Readable(const UnicodeString& s) {
  std::string out;
  for (char16_t c : s) {
    const char* name = nullptr;
    switch (c) {
      case sw_line_start_mark: name = "{line start}"; break;
      case sw_line_end_mark: name = "{line end}"; break;
      case sw_any_string_mark: name = "{any string}"; break;
      case sw_tag_close_mark: name = "{tag close}"; break;
      case sw_tag_open_mark: name = "{tag open}"; break;
      case sw_any_word_mark: name = "{any word}"; break;
      case sw_digits_mark: name = "{digits}"; break;
      case sw_any_char_mark: name = "{any char}"; break;
      case sw_star_mark: name = "{star}"; break;
      case sw_any_letter_mark: name = "{any letter}"; break;
      case sw_not_mark: name = "{not}"; break;
      default: break;
    }
    if (name) {
      out += name;
    } else if (c < 0x20) {
      out += "{CHR(" + std::to_string(static_cast<int>(c)) + ")}";
    } else {
      out += zv::Utf16ToUtf8(std::u16string_view(&c, 1));
    }
  }
  return out;
}

std::vector<std::string> FlagNames(TMySearchFlags f) {
  std::vector<std::string> names;
  if (f.Contains(myCaseIsSensitive)) names.push_back("case-sensitive");
  if (f.Contains(mySW_To_Avoid)) names.push_back("to avoid");
  if (f.Contains(myLeftBounded)) names.push_back("left-bounded");
  if (f.Contains(myRightBounded)) names.push_back("right-bounded");
  return names;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string s;
  for (const auto& p : parts) s += (s.empty() ? "" : ", ") + p;
  return s.empty() ? "-" : s;
}

int Run(const ParseOptions& o) {
  const UnicodeString tag_chars = zv::Utf8ToUtf16(o.tags);
  if (tag_chars.size() % 2 != 0 || tag_chars.size() > 12) {
    std::fprintf(stderr, "zv parse: --tags takes up to six pairs of opening and closing "
                         "characters, such as \"<>[]\"\n");
    return 2;
  }
  TIgnore_tag_type tags{};
  for (size_t i = 0; i < tag_chars.size() / 2; ++i) {
    tags[tag_on][i] = tag_chars[2 * i];
    tags[tag_off][i] = tag_chars[2 * i + 1];
  }
  nlohmann::json out = nlohmann::json::array();
  for (const std::string& line : o.lines) {
    UnicodeString typed = zv::Utf8ToUtf16(line);
    std::unique_ptr<platform::TStringList> words(SplitSWList(typed, o.split));
    for (int i = 0; i < words->Count(); ++i) {
      UnicodeString s = words->Get(i);
      TSearch_word_format_rec rec;
      Parsed_SearchWord(tags, s, rec);
      const std::vector<std::string> flags = FlagNames(rec.flags);
      if (o.json) {
        nlohmann::json copies = nlohmann::json::array();
        for (const auto& c : rec.copies) copies.push_back(Readable(c));
        out.push_back({{"typed", zv::Utf16ToUtf8(rec.typed_in_text)},
                       {"search_text", Readable(rec.search_text)},
                       {"flags", flags},
                       {"ambiguous", rec.ambiguous},
                       {"contains_a_tag", rec.contains_a_tag},
                       {"context", zv::Utf16ToUtf8(rec.sw_context_needed)},
                       {"copies", copies}});
        continue;
      }
      std::printf("%s\n", zv::Utf16ToUtf8(rec.typed_in_text).c_str());
      std::printf("  search text  %s%s\n", Readable(rec.search_text).c_str(),
                  rec.search_text.empty() ? "(empty: the word is dropped)" : "");
      std::printf("  flags        %s\n", Joined(flags).c_str());
      std::printf("  ambiguous    %s\n", rec.ambiguous ? "yes" : "no");
      std::printf("  markup       %s\n", rec.contains_a_tag ? "yes" : "no");
      if (rec.has_file_based_context_word)
        std::printf("  context      %s\n", zv::Utf16ToUtf8(rec.sw_context_needed).c_str());
      std::printf("  upper        %s\n  lower        %s\n  title        %s\n",
                  Readable(rec.copies[1]).c_str(), Readable(rec.copies[2]).c_str(),
                  Readable(rec.copies[3]).c_str());
    }
  }
  if (o.json) std::printf("%s\n", out.dump(2).c_str());
  return 0;
}

const ZvCommand kParse{CommandSpec{
    "parse",
    "how typed search words are read: search text, wildcards, flags, copies",
    [](CLI::App& sub) -> std::function<int()> {
      auto o = std::make_shared<ParseOptions>();
      sub.add_option("words", o->lines, "typed lines of search words")->required();
      sub.add_flag("!--no-split", o->split, "do not split lines into words at \"/\"");
      sub.add_option("--tags", o->tags,
                     "markup pairs, opening then closing character (default \"<>\")");
      sub.add_flag("--json", o->json, "write the parsed words as JSON");
      return [o] { return Run(*o); };
    }}};

}  // namespace
}  // namespace zv::tool

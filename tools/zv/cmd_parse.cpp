// zv parse: how typed search words are read. Each argument is one typed line, split into
// search words at "/" (unless --no-split); each word is shown with its internal search text
// (wildcards and markup as named marks), its flags, and its case copies. With --file (and
// --context / --exclusion) it loads word files into the search-item lists a tool would make
// and shows those lists.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/utf16.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "runtime/search/search_items.h"
#include "runtime/search/search_word_syntax.h"
#include "tools/zv/command.h"
#include "tools/zv/option_limits.h"
#include "tools/zv/report.h"

namespace zv::tool {
namespace {

// Filled in by the command-line parser before Run is called. `lines` holds the positional typed
// lines. `tags` holds markup characters in opening/closing pairs. `n_wanted` is passed only when
// loading the --file list; the context and exclusion lists are loaded with 0.
struct ParseOptions {
  std::vector<std::string> lines;
  bool split = true;
  std::string tags = "<>";
  bool json = false;
  std::string file;       // search words, one typed line per line
  std::string context;    // context words
  std::string exclusion;  // exclusion words
  int n_wanted = 0;
};

// The internal text with every mark named in braces and other control characters as codes.
std::string Readable(const UnicodeString& s) {
  // Each UTF-16 unit is looked up on its own. The switch runs before the control-character test,
  // so a mark whose value is below 0x20 still shows by name. Any other unit below 0x20 becomes its
  // decimal code; a tab (9) prints as {CHR(9)}.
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

// Names come out in a fixed order, and only these four flags are named. A word with none of them
// gives an empty list.
std::vector<std::string> FlagNames(TMySearchFlags f) {
  std::vector<std::string> names;
  if (f.Contains(myCaseIsSensitive)) names.push_back("case-sensitive");
  if (f.Contains(mySW_To_Avoid)) names.push_back("to avoid");
  if (f.Contains(myLeftBounded)) names.push_back("left-bounded");
  if (f.Contains(myRightBounded)) names.push_back("right-bounded");
  return names;
}

// Items are joined with ", ", and an empty list gives "-" so a printed field is never blank. For
// example, {"case-sensitive", "left-bounded"} becomes "case-sensitive, left-bounded".
std::string Joined(const std::vector<std::string>& parts) {
  std::string s;
  for (const auto& p : parts) s += (s.empty() ? "" : ", ") + p;
  return s.empty() ? "-" : s;
}

// Loads one word file into `items`; false (with a message) when it is missing or gives no
// search word.
bool LoadList(const char* what, const std::string& file, int n_wanted,
              TBaseSearchItems& items) {
  const UnicodeString path = zv::Utf8ToUtf16(file);
  // InputProblem returns an empty string when the file passes, including the kMaxWordFileBytes
  // size limit. Any other text is the reason reported.
  if (const std::string why = InputProblem(file, kMaxWordFileBytes); !why.empty()) {
    ReportError(file, why);
    return false;
  }
  // A file that opens but yields no item fails here, with the message naming the kind of list,
  // such as "no context word in the file".
  if (!items.LoadFromFile(path, n_wanted)) {
    ReportError(file, std::string("no ") + what + " in the file");
    return false;
  }
  return true;
}

// One object per item, in list order. Unlike PrintList, "context" is written for every item, even
// when it has no file-based context word.
nlohmann::json ListToJson(TBaseSearchItems& items) {
  nlohmann::json list = nlohmann::json::array();
  for (int32_t i = 0; i < items.Count(); ++i) {
    const TSearch_word_format_rec* r = items.GetPtr(i);
    list.push_back({{"typed", zv::Utf16ToUtf8(r->typed_in_text)},
                    {"search_text", Readable(r->search_text)},
                    {"flags", FlagNames(r->flags)},
                    {"n_to_find", r->n_to_find},
                    {"context", zv::Utf16ToUtf8(r->sw_context_needed)}});
  }
  return list;
}

void PrintList(const char* title, TBaseSearchItems& items) {
  // The header shows the item count. Items are numbered from 1 in a three-wide column, with the
  // typed text padded to 24 columns before the search text.
  std::printf("%s (%d)\n", title, static_cast<int>(items.Count()));
  for (int32_t i = 0; i < items.Count(); ++i) {
    const TSearch_word_format_rec* r = items.GetPtr(i);
    std::printf("  %3d  %-24s %s", static_cast<int>(i + 1),
                zv::Utf16ToUtf8(r->typed_in_text).c_str(), Readable(r->search_text).c_str());
    const std::vector<std::string> flags = FlagNames(r->flags);
    if (!flags.empty()) std::printf("  [%s]", Joined(flags).c_str());
    // A limit is shown only when n_to_find is above zero.
    if (r->n_to_find > 0) std::printf("  (at most %d)", static_cast<int>(r->n_to_find));
    if (r->has_file_based_context_word)
      std::printf("  context \"%s\"", zv::Utf16ToUtf8(r->sw_context_needed).c_str());
    std::printf("\n");
  }
}

// All three lists are built with the same tags and the user's default LCID, even those not asked
// for. JSON output therefore always has three arrays, while text output prints only the lists
// whose file was given. Loading stops at the first file that fails, with kExitError.
int RunFiles(const ParseOptions& o, const TIgnore_tag_type& tags) {
  const uint32_t lcid = platform::UserDefaultLcid();
  TSearchWordItems words(tags, lcid, true);
  TContextWordItems context(tags, lcid, true);
  TExclusionWordItems exclusion(tags, lcid, true);
  if (!o.file.empty() && !LoadList("search word", o.file, o.n_wanted, words)) return kExitError;
  if (!o.context.empty() && !LoadList("context word", o.context, 0, context)) return kExitError;
  if (!o.exclusion.empty() && !LoadList("exclusion word", o.exclusion, 0, exclusion))
    return kExitError;
  if (o.json) {
    nlohmann::json out{{"search_words", ListToJson(words)},
                       {"context_words", ListToJson(context)},
                       {"exclusion_words", ListToJson(exclusion)}};
    std::printf("%s\n", out.dump(2).c_str());
    return 0;
  }
  if (!o.file.empty()) PrintList("search words", words);
  if (!o.context.empty()) PrintList("context words", context);
  if (!o.exclusion.empty()) PrintList("exclusion words", exclusion);
  return 0;
}

int Run(const ParseOptions& o) {
  // Sizes are counted in UTF-16 units, so a character outside the BMP counts as two. For example,
  // "<>[]" passes with size 4 and gives two pairs.
  const UnicodeString tag_chars = zv::Utf8ToUtf16(o.tags);
  if (tag_chars.size() % 2 != 0 || tag_chars.size() > 12)
    throw UsageError("--tags takes up to six pairs of opening and closing characters, such as \"<>[]\"");
  // Value-initialised so the slots after the given pairs stay zero. Pair i takes its opening
  // character from position 2i and its closing one from 2i+1, so "[" and "]" in "<>[]" land in
  // slot 1.
  TIgnore_tag_type tags{};
  for (size_t i = 0; i < tag_chars.size() / 2; ++i) {
    tags[tag_on][i] = tag_chars[2 * i];
    tags[tag_off][i] = tag_chars[2 * i + 1];
  }
  // Any word file switches to file mode. Mixing it with typed lines, or giving neither, is a usage
  // error.
  if (!o.file.empty() || !o.context.empty() || !o.exclusion.empty()) {
    if (!o.lines.empty()) throw UsageError("give typed words or word files, not both");
    return RunFiles(o, tags);
  }
  if (o.lines.empty()) throw UsageError("give typed words or --file");
  nlohmann::json out = nlohmann::json::array();
  for (const std::string& line : o.lines) {
    UnicodeString typed = zv::Utf8ToUtf16(line);
    // The list returned by SplitSWList is owned here and freed at the end of each line. With
    // o.split false the line is not split at "/".
    std::unique_ptr<platform::TStringList> words(SplitSWList(typed, o.split));
    for (int i = 0; i < words->Count(); ++i) {
      UnicodeString s = words->Get(i);
      // A fresh record for each word, so no field carries over from the previous word.
      TSearch_word_format_rec rec;
      Parsed_SearchWord(tags, s, rec);
      const std::vector<std::string> flags = FlagNames(rec.flags);
      // In JSON mode the words of every line go into one flat array, printed once after the loop.
      // In text mode each word is printed as it is parsed.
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
      // copies[1] to copies[3] are shown as upper, lower and title. The JSON branch lists every
      // copy, copies[0] included.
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
      // Shared so that the options outlive this setup lambda. The returned closure keeps them and
      // runs after CLI11 has filled them.
      auto o = std::make_shared<ParseOptions>();
      sub.add_option("words", o->lines, "typed lines of search words");
      sub.add_option("--file", o->file, "a word file: the search-item list it makes");
      sub.add_option("--context", o->context, "a word file of context words");
      sub.add_option("--exclusion", o->exclusion, "a word file of exclusion words");
      sub.add_option("--wanted", o->n_wanted, "hits wanted per search word from a file");
      // In CLI11 the "!" prefix makes the flag store false, so splitting stays on unless
      // --no-split is given.
      sub.add_flag("!--no-split", o->split, "do not split lines into words at \"/\"");
      sub.add_option("--tags", o->tags,
                     "markup pairs, opening then closing character (default \"<>\")");
      sub.add_flag("--json", o->json, "write the parsed words as JSON");
      return [o] { return Run(*o); };
    }}};

}  // namespace
}  // namespace zv::tool

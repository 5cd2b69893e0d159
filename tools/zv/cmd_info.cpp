// zv info: what the results-file recognisers make of each file: a current results file of
// the tool that owns its list type, one of an earlier 32-bit generation, one of the oldest
// generation, a batch zip archive of a list type, or not a results file at all.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "platform/exception.h"
#include "platform/files.h"
#include "platform/streams.h"
#include "platform/utf16.h"
#include "runtime/definitions/results_files.h"
#include "runtime/definitions/results_head.h"
#include "runtime/definitions/tools_and_lists.h"
#include "tools/zv/command.h"
#include "tools/zv/report.h"

namespace zv::tool {
namespace {

namespace zp = zv::platform;

// Recognise fills this and Describe and ToJson branch on kind. list_type and owner keep their
// defaults for "none". signature is set only for the 32-bit kinds (current, older, newer), entries
// only for batch, and head only for a current file whose settings ReadHead could read.
struct Finding {
  std::string kind;  // current, older, newer, oldest, batch, none
  int list_type = lt_none_in_use;
  int owner = tt_none;
  int32_t signature = 0;  // the header's number, for the 32-bit generations
  int32_t entries = 0;    // for a batch archive
  std::optional<TResultsFileHead> head;  // the settings of a current file
};

// When Tool_Name gives an empty name, the number is shown instead, for example "tool 7", so an
// unknown tool still prints.
std::string ToolLabel(int tool) {
  const std::string name = Utf16ToUtf8(Tool_Name(static_cast<tool_type>(tool)));
  return name.empty() ? "tool " + std::to_string(tool) : name;
}

// Makes `tool` the running one for the checks that judge by it, and restores the old one.
class RunningToolScope {
 public:
  // The old value of the global current_tool_var is kept and written back on destruction, so the
  // recognisers called inside the scope judge by `tool` and every later check sees the old tool.
  // Copying is deleted so the restore happens only once.
  explicit RunningToolScope(tool_type tool) : saved_(current_tool_var) { current_tool_var = tool; }
  ~RunningToolScope() { current_tool_var = saved_; }
  RunningToolScope(const RunningToolScope&) = delete;
  RunningToolScope& operator=(const RunningToolScope&) = delete;

 private:
  tool_type saved_;
};

// Whether the file can be opened and read at all; the checks themselves never say why not.
bool Readable(const UnicodeString& path) {
  // Folders and other non-regular paths are rejected before any open is tried. The open itself is
  // the whole test: nothing is read, and a zv::Exception from it means unreadable.
  if (!zp::IsRegularFile(path)) return false;
  try {
    zp::TFileStream probe(path, zp::fmOpenRead);
    return true;
  } catch (const zv::Exception&) {
    return false;
  }
}

// The file's leading bytes are read raw into a TCheckSignature. A file shorter than that struct
// gives 0 rather than a partial number.
int32_t SignatureNumber(const UnicodeString& path) {
  TCheckSignature sig{};
  zp::TFileStream file(path, zp::fmOpenRead);
  return file.Read(&sig, sizeof sig) == static_cast<int64_t>(sizeof sig) ? sig.signature : 0;
}

// The settings head of a current results file, when it carries one this suite can read.
std::optional<TResultsFileHead> ReadHead(const UnicodeString& path) {
  // A failed head read and an exception while opening both end in nullopt, so a current finding
  // then simply carries no settings.
  try {
    zp::TFileStream file(path, zp::fmOpenRead);
    TResultsFileHead head;
    if (ReadResultsFileHead(file, head)) return head;
  } catch (const zv::Exception&) {
  }
  return std::nullopt;
}

// `units` is the length of the fixed wide field in UTF-16 units, as each caller passes it;
// FixedWideToString turns that field into a string before it goes to UTF-8.
std::string Wide(const void* field, size_t units) {
  return Utf16ToUtf8(FixedWideToString(field, units));
}

const char* YesNo(uint8_t b) { return b ? "yes" : "no"; }

// Any byte other than the three known treatments gives "unknown" rather than failing.
const char* TagTreatmentName(uint8_t t) {
  switch (t) {
    case wltt_none: return "none";
    case wltt_tags_as_prefix: return "tags as prefix";
    case wltt_list_tags_only: return "list tags only";
  }
  return "unknown";
}

// The markers that are set, as (name, text, automatic).
std::vector<std::pair<std::string, std::string>> Markers(const textsett_rec32& ts) {
  // The names follow the order of standard_markers, so kNames[i] labels marker i.
  static const char* const kNames[kStandardMarkerCount] = {
      "sentence start", "sentence end", "paragraph start", "paragraph end",
      "heading start",  "heading end",  "section start",   "section end"};
  std::vector<std::pair<std::string, std::string>> out;
  for (int i = 0; i < kStandardMarkerCount; ++i) {
    std::string text = Wide(&ts.standard_markers[i].marker, 100);
    // Markers with empty text are left out. Each pair is (name, text), and " (automatic)" is
    // appended to the text when auto_process is set.
    if (text.empty()) continue;
    if (ts.standard_markers[i].auto_process) text += " (automatic)";
    out.emplace_back(kNames[i], text);
  }
  return out;
}

std::string SortName(uint8_t s) {
  // An index at or past kConcordanceSortTypeCount prints "?" instead of reading beyond
  // sort_str_arr.
  return s < kConcordanceSortTypeCount ? Utf16ToUtf8(sort_str_arr[s]) : "?";
}

std::string DescribeHead(const TResultsFileHead& h) {
  const fixed_lang_details_rec32& lang = h.text_settings.language_info;
  const textsett_rec32& ts = h.text_settings;
  char lcid[16];
  // The LCID is shown as four hex digits, so 1033 becomes "0x0409".
  std::snprintf(lcid, sizeof lcid, "0x%04X", lang.lcid);
  std::string s = "\n  format version " + std::to_string(h.version);
  s += "\n  language: " + Wide(&lang.nome, 51) + " (LCID " + lcid + "), code pages " +
       std::to_string(lang.win_codepage) + "/" + std::to_string(lang.dos_codepage) +
       ", letters inside words \"" + Wide(&lang.allowable_middle_letters, 11) + "\", font \"" +
       Wide(&lang.new_win_font.fontname, 101) + "\" " + std::to_string(lang.new_win_font.fontsize) +
       " pt";
  s += "\n  text: markup " + std::string(YesNo(ts.using_SGML)) + ", tags " +
       TagTreatmentName(ts.tag_treatment) + ", ignored tags \"" +
       Utf16ToUtf8(IgnoreTag_TypeToString(ts.ignore_tags)) + "\", numbers " +
       YesNo(ts.numbers_included);
  for (const auto& [name, text] : Markers(ts)) s += "\n  marker " + name + ": \"" + text + "\"";
  // Only the concordance and keywords run kinds add a section of their own; any other kind shows
  // just the version, language, text settings and markers.
  if (h.run_kind == TRunSettingsKind::kConcordance) {
    const TConcSettingsRec32& c = h.conc;
    s += "\n  concordance: search word \"" + Wide(&c.concordance_word, 81) + "\", " +
         std::to_string(c.entries) + " entries, collocates " +
         std::to_string(c.colloc_horizons.to_left) + " left and " +
         std::to_string(c.colloc_horizons.to_right) + " right, sorted by " +
         SortName(c.Treblesort[main_sort]) + ", " + SortName(c.Treblesort[second_sort]) + ", " +
         SortName(c.Treblesort[third_sort]);
    const std::string exclusion = Wide(&c.exclusion_word, 81);
    if (!exclusion.empty()) s += "\n  exclusion word \"" + exclusion + "\"";
  } else if (h.run_kind == TRunSettingsKind::kKeywords) {
    const ZV_keywords_settings_type32& k = h.keywords;
    s += "\n  key words: texts \"" + Wide(&k.source_text_filename, 261) + "\", reference \"" +
         Wide(&k.ref_corpus_wordlist_filename, 261) + "\", minimum frequency " +
         std::to_string(k.min_freq) + ", at most " + std::to_string(k.max_wanted);
  }
  return s;
}

nlohmann::json HeadToJson(const TResultsFileHead& h) {
  const fixed_lang_details_rec32& lang = h.text_settings.language_info;
  const textsett_rec32& ts = h.text_settings;
  // The JSON holds the same facts as DescribeHead with a few differences: the exclusion word is
  // always present, even when empty, and sort is an array of Treblesort entries 0, 1 and 2 in
  // index order.
  nlohmann::json j{{"version", static_cast<int64_t>(h.version)}};
  j["language"] = {{"name", Wide(&lang.nome, 51)},
                   {"lcid", static_cast<int64_t>(lang.lcid)},
                   {"ansi_code_page", static_cast<int64_t>(lang.win_codepage)},
                   {"oem_code_page", static_cast<int64_t>(lang.dos_codepage)},
                   {"letters_inside_words", Wide(&lang.allowable_middle_letters, 11)},
                   {"font", Wide(&lang.new_win_font.fontname, 101)},
                   {"font_size", static_cast<int64_t>(lang.new_win_font.fontsize)}};
  nlohmann::json markers = nlohmann::json::object();
  for (const auto& [name, text] : Markers(ts)) markers[name] = text;
  j["text_settings"] = {{"markup", ts.using_SGML != 0},
                        {"tag_treatment", TagTreatmentName(ts.tag_treatment)},
                        {"ignored_tags", Utf16ToUtf8(IgnoreTag_TypeToString(ts.ignore_tags))},
                        {"numbers_included", ts.numbers_included != 0},
                        {"markers", markers}};
  if (h.run_kind == TRunSettingsKind::kConcordance) {
    const TConcSettingsRec32& c = h.conc;
    j["concordance"] = {{"search_word", Wide(&c.concordance_word, 81)},
                        {"exclusion_word", Wide(&c.exclusion_word, 81)},
                        {"entries", static_cast<int64_t>(c.entries)},
                        {"collocates_left", static_cast<int64_t>(c.colloc_horizons.to_left)},
                        {"collocates_right", static_cast<int64_t>(c.colloc_horizons.to_right)},
                        {"sort", {SortName(c.Treblesort[0]), SortName(c.Treblesort[1]),
                                  SortName(c.Treblesort[2])}}};
  } else if (h.run_kind == TRunSettingsKind::kKeywords) {
    const ZV_keywords_settings_type32& k = h.keywords;
    j["keywords"] = {{"texts", Wide(&k.source_text_filename, 261)},
                     {"reference", Wide(&k.ref_corpus_wordlist_filename, 261)},
                     {"min_freq", static_cast<int64_t>(k.min_freq)},
                     {"max_wanted", static_cast<int64_t>(k.max_wanted)}};
  }
  return j;
}

// The tests run in a fixed order (32-bit generation, oldest generation, batch zip, then none), and
// the first that succeeds decides the kind. rec carries the path in and the list type and entry
// count out.
Finding Recognise(const UnicodeString& path) {
  Finding f;
  TZVStored_File_rec rec;
  rec.filename = path;
  bool is_32bit;
  {
    // Judged by "no tool", whose number is above every real one, any 32-bit number counts.
    RunningToolScope none(tt_none);
    is_32bit = WasAZentrova32BitFile(rec);
  }
  // For a 32-bit file, the list type gives the owning tool. A file accepted for that owner is
  // current; otherwise WasAZentrova32BitFile is asked again with the owner running, and true means
  // older while false means newer.
  if (is_32bit) {
    f.list_type = rec.ListType;
    f.owner = ToolTypeFromListType(rec.ListType);
    f.signature = SignatureNumber(path);
    if (IsAZentrova32BitFileForTool(rec, static_cast<tool_type>(f.owner))) {
      f.kind = "current";
      f.head = ReadHead(path);
    } else {
      RunningToolScope owner(static_cast<tool_type>(f.owner));
      f.kind = WasAZentrova32BitFile(rec) ? "older" : "newer";
    }
    return f;
  }
  if (IsAnOldZentrovaFile(rec)) {
    f.kind = "oldest";
    f.list_type = rec.ListType;
    f.owner = ToolTypeFromListType(rec.ListType);
    return f;
  }
  // IsABatchZipFileForListType may throw zv::Exception when the file is not a zip archive; that
  // case falls through to "none".
  try {
    if (IsABatchZipFileForListType(rec)) {
      f.kind = "batch";
      f.list_type = rec.ListType;
      f.owner = ToolTypeFromListType(rec.ListType);
      f.entries = rec.Number_within_Zipfile;
      return f;
    }
  } catch (const zv::Exception&) {
    // Not a zip archive: nothing more to try.
  }
  f.kind = "none";
  return f;
}

// The list and owner texts are built before the kind is looked at, and each kind then picks its
// own wording; only a current file with a readable head adds settings.
std::string Describe(const Finding& f) {
  const auto lt = static_cast<list_type>(f.list_type);
  const std::string list = "list type " + std::to_string(f.list_type) + " \"" +
                           Utf16ToUtf8(list_type_str_arr[f.list_type]) + "\"";
  const std::string owner = ToolLabel(f.owner);
  if (f.kind == "current" || f.kind == "older" || f.kind == "newer") {
    std::string s = f.kind == "current" ? "current results file"
                    : f.kind == "older" ? "results file of an earlier 32-bit generation"
                                        : "results file of a later generation";
    s += "\n  " + list + ", owned by " + owner;
    // The number read from the file is shown beside CurrentSignature for the owning tool, so a
    // file whose number differs from what its owner writes can be seen at once.
    s += "\n  signature \"" + std::string(list_signature32[lt]) + "\", number " +
         std::to_string(f.signature) + " (" + owner + " writes " +
         std::to_string(CurrentSignature[f.owner]) + ")";
    if (f.head) s += DescribeHead(*f.head);
    return s;
  }
  if (f.kind == "oldest") {
    return "results file of the oldest generation\n  " + list + ", owned by " + owner +
           "\n  leading text \"" + std::string(old_list_signatures[lt]) + "\"";
  }
  if (f.kind == "batch") {
    if (f.list_type == lt_none_in_use) return "batch zip archive of an unknown list type";
    return "batch zip archive of " + std::to_string(f.entries) + " results files\n  " + list +
           ", owned by " + owner + "\n  extension \"" +
           Utf16ToUtf8(DefaultExtFromListType(lt)) + "\"";
  }
  return "not a results file";
}

nlohmann::json ToJson(const std::string& file, const Finding& f) {
  nlohmann::json j{{"file", file}, {"kind", f.kind}};
  // A "none" finding carries only the file and its kind.
  if (f.kind == "none") return j;
  const auto lt = static_cast<list_type>(f.list_type);
  j["list_type"] = f.list_type;
  j["list_type_name"] = Utf16ToUtf8(list_type_str_arr[f.list_type]);
  j["owning_tool"] = f.owner;
  j["owning_tool_name"] = ToolLabel(f.owner);
  if (f.kind == "oldest") {
    j["leading_text"] = old_list_signatures[lt];
  } else if (f.kind == "batch") {
    j["entries"] = f.entries;
    j["extension"] = Utf16ToUtf8(DefaultExtFromListType(lt));
  } else {
    j["signature_text"] = list_signature32[lt];
    j["signature"] = f.signature;
    if (f.head) j["settings"] = HeadToJson(*f.head);
  }
  return j;
}

// Each file is checked first by InputProblem and then by Readable. A failure is reported through
// ReportError and the file is skipped; every other file is recognised. Run itself returns
// kExitDone whatever was reported.
int Run(const std::vector<std::string>& files, bool json) {
  nlohmann::json out = nlohmann::json::array();
  for (const std::string& file : files) {
    const UnicodeString path = Utf8ToUtf16(file);
    if (const std::string why = InputProblem(file); !why.empty()) {
      ReportError(file, why);
      continue;
    }
    if (!Readable(path)) {
      ReportError(file, "missing, not a regular file or unreadable");
      continue;
    }
    const Finding f = Recognise(path);
    if (json) {
      out.push_back(ToJson(DisplayName(file), f));
    } else {
      std::printf("%s\n  %s\n", DisplayName(file).c_str(), Describe(f).c_str());
    }
  }
  // The JSON array is written once, after the loop, whereas the text findings are printed file by
  // file.
  if (json) std::printf("%s\n", out.dump(2).c_str());
  return kExitDone;
}

const ZvCommand kInfo{CommandSpec{
    "info",
    "what kind of results file each file is: its generation, list type and owning tool",
    [](CLI::App& sub) -> std::function<int()> {
      // The shared pointers keep the parse targets alive after the builder returns, because CLI
      // fills them during parsing and the returned closure reads them later.
      auto files = std::make_shared<std::vector<std::string>>();
      auto json = std::make_shared<bool>(false);
      sub.add_option("files", *files, "files to recognise")->required();
      sub.add_flag("--json", *json, "write the findings as JSON");
      return [=] { return Run(*files, *json); };
    }}};

}  // namespace
}  // namespace zv::tool

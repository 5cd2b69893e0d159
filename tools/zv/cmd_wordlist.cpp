// zv wordlist: the frequency list of the words (or word n-grams) of texts, each with its
// count and its percentage of all tokens. Files are read in their encoding (byte-order mark,
// else UTF-8 when their bytes are well-formed UTF-8, else the ANSI code page; a DOCX file gives
// the text of its paragraphs); folders are walked. Words are counted through the runtime's
// word counter, ignoring case and keeping the spelling met first. With --lemmas (and --stop)
// the lemmatiser library changes every distinct word into its head word, or leaves it out.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "lemmatiser/include/zentrova_lemmatiser.h"
#include "platform/archive.h"
#include "platform/case_mapping.h"
#include "platform/collation.h"
#include "platform/dynamic_library.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/text_file.h"
#include "platform/utf16.h"
#include "runtime/text/docx_text.h"
#include "runtime/text/encodings.h"
#include "runtime/text/word_counter.h"
#include "runtime/text/word_lists.h"
#include "tools/zv/command.h"
#include "tools/zv/inputs.h"
#include "tools/zv/language_option.h"
#include "tools/zv/lemmatiser_library.h"
#include "tools/zv/option_limits.h"
#include "tools/zv/progress.h"
#include "tools/zv/report.h"

namespace zv::tool {
namespace {

namespace zp = zv::platform;

constexpr uint64_t kMaxTextBytes = uint64_t{1} << 30;
constexpr int32_t kLongestTag = 1000;
constexpr uint8_t kTallyoSlot = 0;

struct Options {
  InputOptions inputs;
  std::string lemmas, stop;
  int ngrams = 1;
  int64_t min_freq = 1;
  std::string sort = "freq";
  size_t top = 0;  // 0: all
  bool json = false;
  bool tsv = false;
  bool quiet = false;
  uint32_t lcid = 0;
  LanguageChoice language;
};

// Decodes a text's bytes: by its byte-order mark, else UTF-8 when they are well-formed UTF-8,
// else the ANSI code page.
UnicodeString DecodeCorpusBytes(const std::string& bytes) {
  const bool plain_ascii = std::none_of(bytes.begin(), bytes.end(), [](char b) { return (b & 0x80) != 0; });
  if (plain_ascii && bytes.find('\0') == std::string::npos) return UnicodeString(bytes.begin(), bytes.end());
  zp::DecodedText decoded = zp::DecodeTextBytes(bytes);
  if (!decoded.had_bom && decoded.encoding == zp::TextEncoding::kAnsi && IsWellFormedUtf8(bytes))
    return Utf8ToUtf16(bytes);
  return std::move(decoded.text);
}

// The text of one input, in whatever encoding it came; an archive entry is read in place.
UnicodeString ReadCorpusText(const Input& input) {
  if (input.InArchive())
    return DecodeCorpusBytes(zp::ZipArchive(input.path).Extract(input.entry_number - 1, kMaxTextBytes));
  const UnicodeString& path = input.path;
  std::string bytes;
  if (const std::string why = InputProblem(input.name); !why.empty()) throw std::runtime_error(why);
  if (!zp::ReadRegularFile(path, kMaxTextBytes, bytes))
    throw std::runtime_error("unreadable or larger than 1 GB");
  if (bytes.compare(0, 4, std::string("PK\x03\x04", 4)) == 0) return DOCXFileText(path);
  return DecodeCorpusBytes(bytes);
}

// The exports this command uses, bound by name from the loaded library.
struct Lemmatiser {
  zp::DynamicLibrary lib;
  decltype(&::LoadedOne) LoadedOne = nullptr;
  decltype(&::FoundInTheList) FoundInTheList = nullptr;

  explicit Lemmatiser(const std::string& path) : lib(path) {
    if (!lib.IsLoaded()) return;
    LoadedOne = lib.Function<decltype(LoadedOne)>("LoadedOne");
    FoundInTheList = lib.Function<decltype(FoundInTheList)>("FoundInTheList");
  }
  bool Ready() const { return LoadedOne && FoundInTheList; }
};

bool LoadList(Lemmatiser& lem, const std::string& file, uint8_t kind, uint32_t lcid) {
  const UnicodeString name = Utf8ToUtf16(file);
  if (const std::string why = InputProblem(file); !why.empty()) {
    ReportError(file, why);
    return false;
  }
  if (lem.LoadedOne(kTallyoSlot, name.c_str(), kind, {}, {}, lcid, 0, 0) != 0) return true;
  ReportError(file, "no entries loaded (unreadable or empty)");
  return false;
}

// Every distinct word changed into its head word, or left out when on the stop list.
WordCounter Lemmatised(const WordCounter& words, Lemmatiser& lem, bool lemmas, bool stop, uint32_t lcid) {
  WordCounter heads;
  std::u16string key;
  for (size_t e = 0; e < words.Distinct(); ++e) {
    key.assign(words.Spelling(e));
    // The lists were folded when they were loaded.
    zp::UpperCaseInPlace(key.data(), key.size(), lcid);
    if (stop && lem.FoundInTheList(kTallyoSlot, key.c_str(), 1, ZV_AS_STOP) != nullptr) continue;
    const void* head = lemmas ? lem.FoundInTheList(kTallyoSlot, key.c_str(), 1, ZV_AS_LEMMA) : nullptr;
    // A stop-listed head word leaves out all its forms.
    if (stop && head != nullptr &&
        lem.FoundInTheList(kTallyoSlot, static_cast<const char16_t*>(head), 1, ZV_AS_STOP) != nullptr)
      continue;
    if (head != nullptr) heads.Add(zp::LowerCase(U16View(static_cast<const char16_t*>(head)), lcid), words.Count(e));
    else heads.Add(words.Spelling(e), words.Count(e));
  }
  return heads;
}

struct Row {
  uint32_t entry;
  std::string sort_key;
};

int Run(const Options& opts) {
  Options o = opts;
  o.lcid = ChosenLcid(o.language);
  if (o.lcid == 0) return kExitError;
  if (o.ngrams < 1) throw UsageError("--ngrams: must be 1 or more");
  if (o.sort != "freq" && o.sort != "alpha") throw UsageError("--sort: must be freq or alpha");
  if (o.ngrams > 1 && (!o.lemmas.empty() || !o.stop.empty()))
    throw UsageError("--ngrams: cannot be combined with --lemmas or --stop");
  bool failed = false;  // reported through ReportError, which sets the final status
  const std::vector<Input> files = ExpandInputs("wordlist", o.inputs, failed);

  Progress progress(o.quiet);
  progress.SetTotalFiles(static_cast<int64_t>(files.size()));
  WordCounter counter;
  size_t read = 0;
  nlohmann::json per_file = nlohmann::json::array();
  for (size_t i = 0; i < files.size(); ++i) {
    UnicodeString text;
    progress.Tick();
    try {
      text = ReadCorpusText(files[i]);
    } catch (const std::exception& e) {
      progress.FileDone();
      ReportError(files[i].name, ReasonOf(e));
      continue;
    }
    ++read;
    const int64_t tokens_before = counter.Tokens();
    if (o.ngrams == 1) CountWords(text, 1, counter);
    else CountNGrams(text, o.ngrams, kLongestTag, counter);
    if (o.json) per_file.push_back({{"file", DisplayName(files[i].name)}, {"tokens", counter.Tokens() - tokens_before}});
    progress.AddBytes(std::max<int64_t>(files[i].size, 0));
    progress.FileDone();
  }
  progress.Clear();

  if (!o.lemmas.empty() || !o.stop.empty()) {
    static Lemmatiser* loaded = new Lemmatiser(LemmatiserLibraryPath());  // kept to the end, as a tool keeps it
    Lemmatiser& lem = *loaded;
    if (!lem.lib.IsLoaded() || !lem.Ready()) {
      ReportError(LemmatiserLibraryPath(), "cannot use the lemmatiser: " + lem.lib.Error());
      return kExitError;
    }
    if (!o.lemmas.empty() && !LoadList(lem, o.lemmas, ZV_AS_LEMMA, o.lcid)) return kExitError;
    if (!o.stop.empty() && !LoadList(lem, o.stop, ZV_AS_STOP, o.lcid)) return kExitError;
    counter = Lemmatised(counter, lem, !o.lemmas.empty(), !o.stop.empty(), o.lcid);
  }

  // Percentages are of all tokens counted (after the stop list).
  const int64_t tokens = counter.Tokens();
  std::vector<uint32_t> order;
  if (o.sort == "freq") {
    order = counter.ByFrequency();
  } else {
    std::vector<Row> rows;
    rows.reserve(counter.Distinct());
    for (size_t e = 0; e < counter.Distinct(); ++e)
      rows.push_back(Row{static_cast<uint32_t>(e), zp::SortKey(counter.Spelling(e), o.lcid, true)});
    std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
      return a.sort_key != b.sort_key ? a.sort_key < b.sort_key : counter.Spelling(a.entry) < counter.Spelling(b.entry);
    });
    for (const Row& r : rows) order.push_back(r.entry);
  }
  std::erase_if(order, [&](uint32_t e) { return counter.Count(e) < o.min_freq; });
  if (o.top > 0 && order.size() > o.top) order.resize(o.top);

  auto percent = [&](uint32_t e) { return tokens == 0 ? 0.0 : counter.Count(e) * 100.0 / static_cast<double>(tokens); };
  if (o.json) {
    nlohmann::json items = nlohmann::json::array();
    for (const uint32_t e : order)
      items.push_back({{"word", Utf16ToUtf8(counter.Spelling(e))}, {"count", counter.Count(e)}, {"percent", percent(e)}});
    const nlohmann::json total{{"files", read},     {"tokens", tokens}, {"types", counter.Distinct()},
                               {"ngram", o.ngrams}, {"items", items}};
    std::printf("%s\n", nlohmann::json{{"files", per_file}, {"total", total}}.dump(2).c_str());
  } else {
    std::string out = o.tsv ? "word\tcount\tpercent\n" : "";
    char number[64];
    for (const uint32_t e : order) {
      out += Utf16ToUtf8(counter.Spelling(e));
      std::snprintf(number, sizeof number, "\t%lld\t%.4f\n", static_cast<long long>(counter.Count(e)), percent(e));
      out += number;
      if (out.size() > (1u << 16)) {
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
      }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
  }
  if (!o.quiet)
    std::fprintf(stderr, "zv wordlist: %zu files, %lld tokens, %zu types\n", read, static_cast<long long>(tokens),
                 counter.Distinct());
  return tokens > 0 ? kExitDone : kExitNothingFound;
}

const ZvCommand kWordlist{CommandSpec{
    "wordlist",
    "frequency list of the words (or n-grams) of texts, with counts and percentages",
    [](CLI::App& sub) -> std::function<int()> {
      auto o = std::make_shared<Options>();
      AddInputOptions(sub, o->inputs, "texts to count");
      sub.add_option("--lemmas", o->lemmas, "lemma list file: count head words instead of their variants");
      sub.add_option("--stop", o->stop, "stop list file: these words are left out");
      sub.add_option("--ngrams", o->ngrams, "count runs of N words (clusters) instead of single words");
      sub.add_option("--min-freq", o->min_freq, "show only items counted at least N times");
      sub.add_option("--sort", o->sort, "freq (most frequent first; the default) or alpha (the language's order)");
      sub.add_option("--top", o->top, "show only the first N items (0: all, at most " + std::to_string(kMaxTop) + ")")
          ->check(CLI::Range(size_t{0}, kMaxTop));
      AddLanguageOptions(sub, o->language, "case and order");
      auto* json = sub.add_flag("--json", o->json,
                                "write {files: [{file, tokens}], total: {files, tokens, types, ngram, "
                                "items: [{word, count, percent}]}}");
      sub.add_flag("--tsv", o->tsv, "write the rows under a header row (word, count, percent)")->excludes(json);
      sub.add_flag("-q,--quiet", o->quiet, "no progress or summary on stderr");
      return [o] { return Run(*o); };
    }}};

}  // namespace
}  // namespace zv::tool

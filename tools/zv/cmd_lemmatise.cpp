// zv lemmatise: the lemmatiser library at work the way a tool program uses it. The library
// is loaded by file name and bound by name; a lemma list (and optionally a stop list and a
// match list) goes into the Tallyo slot, and every word of the texts is changed into its
// head word: printed word by word, or counted into a frequency list of head words.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "lemmatiser/include/zentrova_lemmatiser.h"
#include "platform/case_mapping.h"
#include "platform/collation.h"
#include "platform/dynamic_library.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/normalization.h"
#include "platform/utf16.h"
#include "runtime/text/corpus_reader.h"
#include "runtime/text/corpus_words.h"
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

constexpr uint8_t kTallyoSlot = 0;

struct Options {
  std::string lemmas, stop, match;
  InputOptions inputs;
  bool freq = false;
  bool json = false;
  bool case_sensitive = false;
  bool quiet = false;
  size_t top = 25;
  uint32_t lcid = 0;
  LanguageChoice language;
};

// The exports this command uses, bound by name from the loaded library.
struct Lemmatiser {
  zp::DynamicLibrary lib;
  decltype(&::LoadedOne) LoadedOne = nullptr;
  decltype(&::FoundInTheList) FoundInTheList = nullptr;
  decltype(&::LemmaHeadWordsCount) LemmaHeadWordsCount = nullptr;
  decltype(&::LemmaPairEntriesAltogether) LemmaPairEntriesAltogether = nullptr;
  decltype(&::SetMessagePump) SetMessagePump = nullptr;

  explicit Lemmatiser(const std::string& path) : lib(path) {
    if (!lib.IsLoaded()) return;
    LoadedOne = lib.Function<decltype(LoadedOne)>("LoadedOne");
    FoundInTheList = lib.Function<decltype(FoundInTheList)>("FoundInTheList");
    LemmaHeadWordsCount = lib.Function<decltype(LemmaHeadWordsCount)>("LemmaHeadWordsCount");
    LemmaPairEntriesAltogether = lib.Function<decltype(LemmaPairEntriesAltogether)>("LemmaPairEntriesAltogether");
    SetMessagePump = lib.Function<decltype(SetMessagePump)>("SetMessagePump");
  }
  bool Ready() const {
    return LoadedOne && FoundInTheList && LemmaHeadWordsCount && LemmaPairEntriesAltogether && SetMessagePump;
  }
};

// What loading a list tells, on stderr beside the progress line, so that the listing on stdout
// stays clean; only where the progress line would be shown.
struct LoadNews {
  bool shown;
  std::string list;
  int announcements = 0;
};

// A load announces its line total, then the entries it accepted, and a lemma list then the
// variants it stored.
void Announce(void* ctx, int32_t n, char16_t* mess) {
  auto* p = static_cast<LoadNews*>(ctx);
  static const char* const kWhat[] = {"lines", "entries accepted", "variants stored"};
  const char* what = kWhat[std::min(p->announcements++, 2)];
  if (p->shown)
    std::fprintf(stderr, "zv lemmatise: %s (%s): %d %s\n", DisplayName(p->list).c_str(),
                 Utf16ToUtf8(U16View(mess)).c_str(), n, what);
}

bool LoadList(Lemmatiser& lem, const std::string& file, uint8_t kind, const Options& o, bool shown) {
  if (const std::string why = InputProblem(file); !why.empty()) {
    ReportError(file, why);
    return false;
  }
  LoadNews news{shown, file};
  const UnicodeString name = Utf8ToUtf16(file);
  const int16_t ok = lem.LoadedOne(kTallyoSlot, name.c_str(), kind, TAnnounceNumberAndMessageProc{&Announce, &news},
                                   {}, o.lcid, o.case_sensitive ? 1 : 0, 0);
  if (ok == 0) ReportError(file, "no entries loaded (unreadable or empty)");
  return ok != 0;
}

struct HeadCount {
  int64_t count = 0;
  std::map<std::u16string, int64_t> forms;
};

int Run(const Options& opts) {
  Options o = opts;
  o.lcid = ChosenLcid(o.language);
  const std::string path = LemmatiserLibraryPath();
  // Kept loaded to the end of the process, as a tool keeps it: the library's own caches
  // then go with the process rather than with an early unload.
  static Lemmatiser* loaded = new Lemmatiser(path);
  Lemmatiser& lem = *loaded;
  if (!lem.lib.IsLoaded() || !lem.Ready()) {
    ReportError(path, "cannot use the lemmatiser: " + lem.lib.Error());
    return kExitError;
  }
  Progress progress(o.quiet);
  const bool news = progress.Enabled();
  if (!LoadList(lem, o.lemmas, ZV_AS_LEMMA, o, news)) return kExitError;
  if (!o.stop.empty() && !LoadList(lem, o.stop, ZV_AS_STOP, o, news)) return kExitError;
  if (!o.match.empty() && !LoadList(lem, o.match, ZV_AS_MATCH, o, news)) return kExitError;
  if (news)
    std::fprintf(stderr, "zv lemmatise: %d head words, %d variants\n", lem.LemmaHeadWordsCount(kTallyoSlot),
                 lem.LemmaPairEntriesAltogether(kTallyoSlot));
  bool failed = false;  // reported through ReportError, which sets the final status
  const std::vector<Input> texts = ExpandInputs("lemmatise", o.inputs, failed);
  progress.SetTotalFiles(static_cast<int64_t>(texts.size()));

  const bool fold = !o.case_sensitive;
  std::unordered_map<std::u16string, HeadCount> counts;
  int64_t words = 0, kept = 0;
  nlohmann::json per_file = nlohmann::json::array();
  std::u16string key;
  // The JSON listing is written as it comes: [{"file": ..., "words": [{word, head}, ...]}, ...].
  const bool json_listing = o.json && !o.freq;
  bool first_file = true, first_word = true;
  if (json_listing) std::printf("[");
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string& file = texts[i].name;
    std::unique_ptr<CorpusReader> reader;
    try {
      CorpusReaderOptions options;
      options.details = false;
      if (!texts[i].InArchive()) CheckInput(file);
      reader = std::make_unique<CorpusReader>(SourceOf(texts[i]), options);
    } catch (const std::exception& e) {
      progress.FileDone();
      ReportError(file, ReasonOf(e));
      continue;
    }
    CorpusBlock block;
    const int64_t words_before = words, kept_before = kept;
    if (json_listing) {
      std::printf("%s\n  {\"file\": %s, \"words\": [", first_file ? "" : ",",
                  nlohmann::json(DisplayName(file)).dump().c_str());
      first_file = false;
      first_word = true;
    }
    const auto on_word = [&](std::u16string_view word) {
      ++words;
      // Canonically equal spellings (composed or not) are looked up alike.
      if (std::all_of(word.begin(), word.end(), [](char16_t c) { return c < 0x0300; })) key.assign(word);
      else key = zp::FoldPrecomposed(word);
      // The lists were folded on loading, so the word is looked up in upper case too.
      if (fold) zp::UpperCaseInPlace(key.data(), key.size(), o.lcid);
      if (!o.stop.empty() && lem.FoundInTheList(kTallyoSlot, key.c_str(), 1, ZV_AS_STOP) != nullptr) return;
      const auto* head = static_cast<const char16_t*>(lem.FoundInTheList(kTallyoSlot, key.c_str(), 1, ZV_AS_LEMMA));
      const std::u16string_view head_word = head != nullptr ? U16View(head) : std::u16string_view(key);
      // A stop-listed head word leaves out all its forms ("thought" when "think" is on the list).
      if (head != nullptr && !o.stop.empty() && lem.FoundInTheList(kTallyoSlot, head, 1, ZV_AS_STOP) != nullptr)
        return;
      if (!o.match.empty() &&
          lem.FoundInTheList(kTallyoSlot, key.c_str(), 1, ZV_AS_MATCH) == nullptr &&
          lem.FoundInTheList(kTallyoSlot, std::u16string(head_word).c_str(), 1, ZV_AS_MATCH) == nullptr)
        return;
      ++kept;
      if (o.freq) {
        HeadCount& hc = counts[std::u16string(head_word)];
        ++hc.count;
        ++hc.forms[key];
      } else if (o.json) {
        std::printf("%s\n    %s", first_word ? "" : ",",
                    nlohmann::json{{"word", Utf16ToUtf8(word)}, {"head", Utf16ToUtf8(head_word)}}.dump().c_str());
        first_word = false;
      } else {
        std::printf("%s\t%s\n", Utf16ToUtf8(word).c_str(), Utf16ToUtf8(head_word).c_str());
      }
    };
    int64_t bytes_counted = 0;
    try {
      for (bool first = true; reader->Next(block); first = false) {
        if (first && IsBinary(reader->Encoding(), block)) {
          ReportNote(file, kBinaryNote);
          break;
        }
        progress.AddBytes(reader->BytesRead() - bytes_counted);
        bytes_counted = reader->BytesRead();
        // The listing goes to stdout as it comes; the line is drawn again when due.
        if (!o.freq && !o.json) progress.Clear();
        ForEachWordOfBlock(block, on_word);
        progress.Tick();
      }
    } catch (const std::exception& e) {
      progress.FileDone();
      ReportError(file, ReasonOf(e));
    }
    if (json_listing) std::printf("%s]}", first_word ? "" : "\n  ");
    if (o.freq) per_file.push_back({{"file", DisplayName(file)}, {"words", words - words_before}, {"counted", kept - kept_before}});
    progress.FileDone();
  }
  progress.Clear();
  if (!o.freq) {
    if (json_listing) std::printf("%s]\n", first_file ? "" : "\n");
    return kExitDone;
  }

  std::vector<std::pair<std::u16string, const HeadCount*>> ranked;
  ranked.reserve(counts.size());
  for (const auto& [head, hc] : counts) ranked.emplace_back(head, &hc);
  const uint32_t lcid = o.lcid;
  std::sort(ranked.begin(), ranked.end(), [lcid](const auto& a, const auto& b) {
    if (a.second->count != b.second->count) return a.second->count > b.second->count;
    const int c = zp::CompareLocale(a.first, b.first, lcid, true);
    return c != 0 ? c < 0 : a.first < b.first;
  });
  if (ranked.size() > o.top) ranked.resize(o.top);
  if (o.json) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& [head, hc] : ranked) {
      nlohmann::json forms = nlohmann::json::object();
      for (const auto& [form, n] : hc->forms) forms[Utf16ToUtf8(form)] = n;
      out.push_back({{"head", Utf16ToUtf8(head)}, {"count", hc->count}, {"forms", forms}});
    }
    const nlohmann::json total{{"words", words}, {"counted", kept}, {"heads", out}};
    std::printf("%s\n", nlohmann::json{{"files", per_file}, {"total", total}}.dump(2).c_str());
    return kExitDone;
  }
  const char* after = !o.stop.empty() && !o.match.empty() ? " after the stop and match lists"
                     : !o.stop.empty()                    ? " after the stop list"
                     : !o.match.empty()                   ? " after the match list"
                                                          : "";
  std::printf("%lld words, %lld counted%s, %zu head words\n", static_cast<long long>(words),
              static_cast<long long>(kept), after, counts.size());
  for (const auto& [head, hc] : ranked) {
    std::string forms;
    // Show the forms that were merged, when there is more than the head word itself.
    if (hc->forms.size() > 1 || hc->forms.begin()->first != head) {
      for (const auto& [form, n] : hc->forms)
        forms += (forms.empty() ? "  (" : ", ") + Utf16ToUtf8(form) + " " + std::to_string(n);
      forms += ")";
    }
    std::printf("%8lld  %s%s\n", static_cast<long long>(hc->count), Utf16ToUtf8(head).c_str(), forms.c_str());
  }
  return kExitDone;
}

const ZvCommand kLemmatise{CommandSpec{
    "lemmatise",
    "change the words of texts into their head words, or count head words (--freq)",
    [](CLI::App& sub) -> std::function<int()> {
      auto o = std::make_shared<Options>();
      sub.add_option("--lemmas", o->lemmas, "lemma list file (head -> variant, variant)")->required();
      sub.add_option("--stop", o->stop, "stop list file: these words are left out");
      sub.add_option("--match", o->match, "match list file: only these words (or head words) are kept");
      AddInputOptions(sub, o->inputs, "texts to lemmatise");
      sub.add_flag("--freq", o->freq, "print a frequency list of head words instead of every word");
      sub.add_option("--top", o->top, "how many head words --freq shows (0-" + std::to_string(kMaxTop) + ", default 25)")
          ->check(CLI::Range(size_t{0}, kMaxTop));
      sub.add_flag("--json", o->json, "write the result as JSON");
      sub.add_flag("--case-sensitive", o->case_sensitive, "keep case in lists and words (default: fold)");
      AddLanguageOptions(sub, o->language, "case folding");
      sub.add_flag("-q,--quiet", o->quiet, "no progress line on stderr");
      return [o] { return Run(*o); };
    }}};

}  // namespace
}  // namespace zv::tool

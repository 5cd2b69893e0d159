// zv concord: a concordance of search words in texts. Each text comes through the runtime's
// corpus reader (its encoding decided once; a DOCX file gives the text of its paragraphs) in
// blocks with their buffer details and counters prepared, and the engine runs over each
// block once per search word. Every hit is printed with its file, position (in UTF-16 units
// from the start of the text), word, sentence and paragraph numbers and its context as soon
// as its file is done, or only counted. --sort keeps compact records of the lines
// (sorted_lines.h: beyond a memory limit in runs on disk) and writes them at the end.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "platform/exception.h"
#include "platform/files.h"
#include "platform/interrupt.h"
#include "platform/locale.h"
#include "platform/normalization.h"
#include "platform/utf16.h"
#include "runtime/search/character_classes.h"
#include "runtime/search/corpus_search.h"
#include "runtime/search/search_items.h"
#include "runtime/text/case_and_conversions.h"
#include "runtime/text/corpus_reader.h"
#include "runtime/text/sentence_numbers.h"
#include "tools/zv/command.h"
#include "tools/zv/concord_render.h"
#include "tools/zv/hit_filter.h"
#include "tools/zv/inputs.h"
#include "tools/zv/option_limits.h"
#include "tools/zv/ordered_jobs.h"
#include "tools/zv/progress.h"
#include "tools/zv/report.h"
#include "tools/zv/sorted_lines.h"

namespace zv::tool {
namespace {

namespace zp = zv::platform;

struct ConcordOptions {
  std::string words;
  InputOptions inputs;  // the texts
  std::string sort;
  int context = 40;
  bool count = false;
  bool json = false;
  bool tsv = false;
  bool skip_punctuation = false;
  int left_horizon = 5;   // words to the left of a hit where its context word may stand
  int right_horizon = 5;
  bool quiet = false;
  std::string tags = "<>";
  std::string words_file;  // search words from a word file, one typed line per line
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  PictureOptions picture;  // --render and --html
  size_t sort_memory = SortedLines::kDefaultMemoryLimit;  // lines held for --sort before runs spill
};

struct Line {
  std::string file;
  std::string search_word;
  int64_t position = 0;
  int32_t length = 0;
  int32_t word = 0;
  int32_t sentence = 0;
  int32_t paragraph = 0;
  UnicodeString left, hit, right;
  std::vector<UnicodeString> keys;  // sort keys, lower case
};

// Context characters as one line: line breaks and tabs become spaces.
UnicodeString Flat(std::u16string_view s) {
  UnicodeString out(s);
  for (char16_t& c : out)
    if (c < 0x20) c = u' ';
  return out;
}

bool WordChar(const CorpusBlock& p, int32_t i) {
  const uint16_t e = p.details[i];
  return (e & bd_marker) == 0 && (e & bd_in_markup) == 0 && (e & bd_letter_or_digit) != 0;
}

// The k-th word (from 1) to the left (negative k) or right of the hit, lower case.
UnicodeString NeighbourWord(const CorpusBlock& p, int32_t start, int32_t end, int k) {
  const int32_t n = p.size;
  int32_t i = k < 0 ? start - 1 : end;
  for (int found = 0;;) {
    if (k < 0) {
      while (i >= 0 && !WordChar(p, i)) --i;
      if (i < 0) return u"";
      int32_t b = i;
      while (b > 0 && WordChar(p, b - 1)) --b;
      if (++found == -k) return Lowercase(UnicodeString(p.text + b, i - b + 1));
      i = b - 1;
    } else {
      while (i < n && !WordChar(p, i)) ++i;
      if (i >= n) return u"";
      int32_t e = i;
      while (e + 1 < n && WordChar(p, e + 1)) ++e;
      if (++found == k) return Lowercase(UnicodeString(p.text + i, e - i + 1));
      i = e + 1;
    }
  }
}

// Sort keys such as L1,R2: the side and the distance from the hit.
bool ParseSortKeys(const std::string& keys_text, std::vector<int>& keys) {
  if (keys_text.empty()) return true;
  size_t from = 0;
  while (from <= keys_text.size()) {
    const size_t comma = std::min(keys_text.find(',', from), keys_text.size());
    const std::string key = keys_text.substr(from, comma - from);
    if (key.size() < 2 || (key[0] != 'L' && key[0] != 'R' && key[0] != 'l' && key[0] != 'r'))
      return false;
    int distance = 0;
    for (size_t i = 1; i < key.size(); ++i) {
      if (key[i] < '0' || key[i] > '9') return false;
      distance = distance * 10 + (key[i] - '0');
    }
    if (distance < 1 || distance > 50) return false;
    keys.push_back((key[0] == 'L' || key[0] == 'l') ? -distance : distance);
    from = comma + 1;
  }
  return !keys.empty() && keys.size() <= 3;
}

std::string Padded(const UnicodeString& s, size_t width, bool right_align) {
  std::string u = Utf16ToUtf8(s);
  if (s.size() >= width) return u;
  const std::string pad(width - s.size(), ' ');
  return right_align ? pad + u : u + pad;
}

// A line as the bytes a sorted run keeps: its numbers, its texts in UTF-8 and, for the file
// and the search word, their place in tables of the names seen (lines come file by file).
class LinePacker {
 public:
  std::string_view Pack(const Line& l) {
    const uint32_t file = Intern(files_, l.file);
    const uint32_t word = Intern(words_, l.search_word);
    const std::string texts[3] = {Utf16ToUtf8(l.left), Utf16ToUtf8(l.hit), Utf16ToUtf8(l.right)};
    const Fixed fixed{l.position, file, word, l.length, l.word, l.sentence, l.paragraph,
                      {static_cast<uint32_t>(texts[0].size()), static_cast<uint32_t>(texts[1].size()),
                       static_cast<uint32_t>(texts[2].size())},
                      0};
    bytes_.assign(reinterpret_cast<const char*>(&fixed), sizeof fixed);
    for (const std::string& t : texts) bytes_ += t;
    return bytes_;
  }

  Line Unpack(std::string_view bytes) const {
    Fixed fixed;
    std::memcpy(&fixed, bytes.data(), sizeof fixed);
    Line l;
    l.file = files_[fixed.file];
    l.search_word = words_[fixed.word];
    l.position = fixed.position;
    l.length = fixed.length;
    l.word = fixed.word_number;
    l.sentence = fixed.sentence;
    l.paragraph = fixed.paragraph;
    size_t at = sizeof fixed;
    UnicodeString* texts[3] = {&l.left, &l.hit, &l.right};
    for (int i = 0; i < 3; ++i) {
      *texts[i] = Utf8ToUtf16(bytes.substr(at, fixed.text_bytes[i]));
      at += fixed.text_bytes[i];
    }
    return l;
  }

 private:
  struct Fixed {
    int64_t position;
    uint32_t file, word;
    int32_t length, word_number, sentence, paragraph;
    uint32_t text_bytes[3];  // left, hit, right
    uint32_t unused = 0;     // no padding: every byte written is set
  };
  static_assert(sizeof(Fixed) == 48);

  static uint32_t Intern(std::vector<std::string>& names, const std::string& name) {
    if (names.empty() || names.back() != name) names.push_back(name);
    return static_cast<uint32_t>(names.size() - 1);
  }

  std::vector<std::string> files_, words_;
  std::string bytes_;
};

// Draws of more lines than this without --lines are refused: a picture or page needs them
// all in memory at once.
constexpr size_t kMaxPictureLinesKept = 100'000;

// Lines are written as they come (in the order of the files and search words), or kept for
// sorting (sorted_lines.h) or for a picture.
class Output {
 public:
  Output(const ConcordOptions& o, size_t file_width, size_t sort_keys)
      : o_(o),
        file_width_(file_width),
        picture_(!o.picture.render_path.empty() || !o.picture.html_path.empty()) {
    if (sort_keys > 0) sorted_ = std::make_unique<SortedLines>(sort_keys, o.sort_memory, zp::TempDirectory());
  }

  // Takes a line; false when it cannot be kept (then Error says why).
  bool Add(Line line) {
    ++lines_;
    if (sorted_) {
      std::u16string_view keys[SortedLines::kMaxKeys];
      for (size_t k = 0; k < line.keys.size() && k < SortedLines::kMaxKeys; ++k) keys[k] = line.keys[k];
      try {
        sorted_->Add(keys, packer_.Pack(line));
      } catch (const std::exception& e) {
        return Fail(e);
      }
      return true;
    }
    if (picture_) return Keep(std::move(line));
    Write(line);
    return true;
  }

  // The lines of a picture, sorted when sort keys are given; false when they cannot all be
  // kept or read back (then Error says why).
  bool TakeKept(std::vector<Line>& lines) {
    if (sorted_) {
      try {
        const bool all = sorted_->Take([&](std::string_view bytes) {
          return !zp::Interrupted() && Keep(packer_.Unpack(bytes)) && !ReachedMaxLines();
        });
        if (!all && (zp::Interrupted() || !error_.empty())) return false;
      } catch (const std::exception& e) {
        return Fail(e);
      }
    }
    lines = std::move(kept_);
    return true;
  }

  // The search was interrupted: a JSON listing begun is closed, nothing else is written.
  void Interrupted() {
    if (o_.json && written_ > 0) std::printf("\n]\n");
  }

  // Writes the sorted lines and the closing lines; false when interrupted or when the
  // sorted lines cannot be read back (then Error says why).
  bool Finish() {
    if (sorted_) {
      try {
        if (!sorted_->Take([&](std::string_view bytes) {
              Write(packer_.Unpack(bytes));
              return !zp::Interrupted();
            }))
          return false;
      } catch (const std::exception& e) {
        return Fail(e);
      }
    }
    if (o_.json) std::printf(written_ == 0 ? "[]\n" : "\n]\n");
    else if (!o_.tsv) std::printf("%lld hits\n", static_cast<long long>(lines_));
    return true;
  }

  const std::string& Error() const { return error_; }
  int64_t Lines() const { return lines_; }

 private:
  bool ReachedMaxLines() const {
    return o_.picture.max_lines > 0 && kept_.size() >= static_cast<size_t>(o_.picture.max_lines);
  }

  // Only the lines a picture draws are kept.
  bool Keep(Line line) {
    if (ReachedMaxLines()) return true;
    if (o_.picture.max_lines == 0 && kept_.size() >= kMaxPictureLinesKept) {
      error_ = "more than " + std::to_string(kMaxPictureLinesKept) +
               " lines to draw: give --lines or search for less";
      return false;
    }
    kept_.push_back(std::move(line));
    return true;
  }

  bool Fail(const std::exception& e) {
    error_ = e.what();
    if (!error_.empty()) error_[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(error_[0])));
    return false;
  }

  void Write(const Line& l) {
    if (o_.json) {
      const nlohmann::json j{{"file", l.file}, {"search_word", l.search_word}, {"position", l.position},
                             {"length", l.length}, {"word", l.word}, {"sentence", l.sentence},
                             {"paragraph", l.paragraph}, {"left", Utf16ToUtf8(l.left)},
                             {"hit", Utf16ToUtf8(l.hit)}, {"right", Utf16ToUtf8(l.right)}};
      // The layout of one array dumped with an indent of 2, written an element at a time.
      std::string element = j.dump(2);
      std::string indented = "  ";
      for (char c : element) {
        indented += c;
        if (c == '\n') indented += "  ";
      }
      std::printf("%s%s", written_ == 0 ? "[\n" : ",\n", indented.c_str());
    } else if (o_.tsv) {
      std::printf("%s\t%lld\t%d\t%d\t%d\t%s\t%s\t%s\t%s\n", l.file.c_str(), static_cast<long long>(l.position), l.word,
                  l.sentence, l.paragraph, DisplayName(l.search_word).c_str(), Utf16ToUtf8(l.left).c_str(),
                  Utf16ToUtf8(l.hit).c_str(), Utf16ToUtf8(l.right).c_str());
    } else {
      std::printf("%-*s %9lld w%-7d s%-6d p%-6d %s  %s  %s\n", static_cast<int>(file_width_),
                  l.file.c_str(), static_cast<long long>(l.position), l.word, l.sentence, l.paragraph,
                  Padded(l.left, static_cast<size_t>(std::max(o_.context, 0)), true).c_str(),
                  Utf16ToUtf8(l.hit).c_str(), Utf16ToUtf8(l.right).c_str());
    }
    ++written_;
  }

  const ConcordOptions& o_;
  size_t file_width_;
  bool picture_;
  std::unique_ptr<SortedLines> sorted_;
  LinePacker packer_;
  std::vector<Line> kept_;
  std::string error_;
  int64_t lines_ = 0;
  int64_t written_ = 0;
};

struct Gatherer {
  const CorpusReader* reader = nullptr;
  std::vector<Line>* lines = nullptr;
  const ConcordOptions* options = nullptr;
  const std::vector<int>* sort_keys = nullptr;
  std::string file;
  std::string search_word;
  const TSearch_word_format_rec* word = nullptr;  // the word being searched
  HitFilter* filter = nullptr;
  const SentenceNumbers* sentences = nullptr;     // none when only counting
  int64_t kept = 0;                               // hits the filter kept
  CorpusSearch* search = nullptr;

  void OnHit(const CorpusBlock& block, const TSearchFound_Rec& rec) {
    if (zp::Interrupted()) search->Cancel();
    const int32_t start = rec.hit_pos_in_characters;
    if (!filter->Keeps(block, start, std::min(start + rec.hit_characters, block.size), *word)) return;
    ++kept;
    if (options->count) return;
    Line line;
    line.file = file;
    line.search_word = search_word;
    const int32_t end = std::min(start + rec.hit_characters, block.size);
    // The reader composes the text; positions and lengths are those of the file's text.
    line.position = reader->SourcePosition(block.start + start);
    line.length = static_cast<int32_t>(reader->SourcePosition(block.start + end) - line.position);
    line.word = rec.count_stats.number[word_stats];
    // Sentences are numbered as `zv sentences` numbers them, line by line (in the blocks'
    // text, which is composed).
    line.sentence = static_cast<int32_t>(sentences->At(block.start + start));
    line.paragraph = rec.count_stats.number[paragraph_stats];
    const std::u16string_view text(block.text, static_cast<size_t>(block.size));
    const int32_t context = std::max(options->context, 0);
    const int32_t left_from = std::max(0, start - context);
    line.left = Flat(text.substr(left_from, start - left_from));
    line.hit = Flat(text.substr(start, end - start));
    line.right = Flat(text.substr(end, std::min<size_t>(context, text.size() - end)));
    for (int k : *sort_keys) line.keys.push_back(NeighbourWord(block, start, end, k));
    lines->push_back(std::move(line));
  }
};

CorpusReaderOptions ReaderOptions(const ConcordOptions& o, const UnicodeString& tag_chars) {
  CorpusReaderOptions ro;
  ro.tag_open = tag_chars[0];
  ro.tag_close = tag_chars[1];
  ro.context_units = std::max(4096, std::max(o.context, 0) + 1024);
  ro.compose = true;  // a search word finds its canonically equal spellings
  return ro;
}

// What a search line asks beyond its words (words to avoid, context words), for the filter
// each file's search makes for itself: a filter belongs to one thread.
struct HitFilterOptions {
  const std::vector<TSearch_word_format_rec>* avoided;
  int left_horizon;
  int right_horizon;
  const TIgnore_tag_type* ignore_tags;
};

// Runs the search words over the blocks of one text, giving each line to `put` and
// answering the hits. With several words and a listing the text is read once per word, so
// that the lines come out word by word as before; counting reads it once. Stops early
// when the user interrupts.
int64_t SearchFile(const Input& input, const std::vector<TSearch_word_format_rec>& words,
                   const ConcordOptions& o, const CorpusReaderOptions& ro,
                   const std::vector<int>& sort_keys, const HitFilterOptions& filter_options,
                   const std::function<void(Line&&)>& put) {
  HitFilter filter(*filter_options.avoided, filter_options.left_horizon, filter_options.right_horizon,
                   *filter_options.ignore_tags);
  std::vector<Line> lines;
  int64_t count = 0;
  const std::string& file = input.name;
  const bool one_pass = o.count || words.size() == 1;
  const size_t passes = one_pass ? 1 : words.size();
  for (size_t pass = 0; pass < passes && !zp::Interrupted(); ++pass) {
    if (pass == 0 && !input.InArchive()) CheckInput(file);
    std::vector<TSearch_word_format_rec> mine(one_pass ? words.begin() : words.begin() + pass,
                                              one_pass ? words.end() : words.begin() + pass + 1);
    // Where every hit starts with a literal, the reader skips the text that holds none.
    const std::unique_ptr<LiteralScanner> scanner = HitStartScanner(mine, ro.tag_open);
    CorpusReaderOptions pass_options = ro;
    // A listing numbers sentences as `zv sentences` does, from the whole text, so only
    // counting skips.
    pass_options.skip_scanner = o.count ? scanner.get() : nullptr;
    pass_options.count_skipped = false;
    CorpusReader reader(SourceOf(input), pass_options);
    CorpusBlock block;
    SentenceNumbers sentences(zp::UserDefaultLcid(), kSentenceLongestTag);
    Gatherer gather{&reader, &lines, &o, &sort_keys, DisplayName(file), "", nullptr, &filter, &sentences};
    CorpusSearch search(o.skip_punctuation, BindMember<&Gatherer::OnHit>(&gather));
    gather.search = &search;
    search.WantCounters(!o.count);
    for (bool first = true; !zp::Interrupted() && reader.Next(block); first = false) {
      if (first && IsBinary(reader.Encoding(), block)) {
        if (pass == 0) ReportNote(file, kBinaryNote);
        return 0;
      }
      if (!o.count) sentences.Block(block);
      for (TSearch_word_format_rec& word : mine) {
        gather.search_word = Utf16ToUtf8(word.typed_in_text);
        gather.word = &word;
        search.Search(block, word);
      }
      for (Line& line : lines) put(std::move(line));
      lines.clear();
    }
    count += gather.kept;
  }
  return count;
}

// What a line holds in memory, roughly.
size_t Weight(const Line& l) {
  return 2 * (l.left.size() + l.hit.size() + l.right.size()) + l.file.size() + l.search_word.size() + 96;
}

int Run(const ConcordOptions& o) {
  std::vector<int> sort_keys;
  if (!ParseSortKeys(o.sort, sort_keys))
    throw UsageError("--sort takes up to three keys such as L1,R1 (L or R and 1 to 50)");
  const UnicodeString tag_chars = Utf8ToUtf16(o.tags);
  if (tag_chars.size() != 2) throw UsageError("--tags takes two characters, the opening and closing marks");
  TIgnore_tag_type ignore_tags{};
  ignore_tags[tag_on][0] = tag_chars[0];
  ignore_tags[tag_off][0] = tag_chars[1];
  std::vector<TSearch_word_format_rec> words;
  if (!o.words_file.empty()) {
    // The search-item list a tool makes from the file: one entry per distinct typed word.
    const UnicodeString path = FileNameFromBytes(o.words_file);
    TSearchWordItems items(ignore_tags, zp::UserDefaultLcid(), true);
    if (const std::string why = InputProblem(o.words_file, kMaxWordFileBytes); !why.empty()) {
      ReportError(o.words_file, why);
      return kExitError;
    }
    if (!items.LoadFromFile(path, 0)) {
      ReportError(o.words_file, "no search word in the file");
      return kExitError;
    }
    for (int32_t i = 0; i < items.Count(); ++i) {
      words.push_back(*items.GetPtr(i));
      // A word typed decomposed is parsed again composed, as the reader composes the texts.
      UnicodeString composed = zp::FoldPrecomposed(words.back().typed_in_text);
      if (composed != words.back().typed_in_text) {
        words.back() = TSearch_word_format_rec{};
        Parsed_SearchWord(ignore_tags, composed, words.back());
      }
    }
  } else {
    // Composed, as the reader composes the texts.
    UnicodeString typed = zp::FoldPrecomposed(Utf8ToUtf16(o.words));
    std::unique_ptr<zp::TStringList> split(SplitSWList(typed, true));
    for (int32_t i = 0; i < split->Count(); ++i) {
      UnicodeString s = split->Get(i);
      TSearch_word_format_rec rec;
      Parsed_SearchWord(ignore_tags, s, rec);
      if (!rec.search_text.empty()) words.push_back(std::move(rec));
    }
    if (words.empty()) throw UsageError("no search word in '" + o.words + "'");
  }

  // Words marked to be avoided are not searched for: they leave out the hits that hold them.
  std::vector<TSearch_word_format_rec> avoided;
  for (auto it = words.begin(); it != words.end();) {
    if (it->flags.Contains(mySW_To_Avoid)) {
      avoided.push_back(std::move(*it));
      it = words.erase(it);
    } else {
      ++it;
    }
  }
  if (words.empty()) throw UsageError("every search word is marked to be avoided (~): give one to search for");
  const CorpusReaderOptions ro = ReaderOptions(o, tag_chars);
  bool failed = false;
  const std::vector<Input> texts = ExpandInputs("concord", o.inputs, failed);
  size_t file_width = 4;
  for (const Input& text : texts) file_width = std::max(file_width, DisplayName(text.name).size());
  Output output(o, file_width, sort_keys.size());
  if (o.tsv && o.count) std::printf("file\tcount\n");
  else if (o.tsv) std::printf("file\tposition\tword\tsentence\tparagraph\tsearch_word\tleft\thit\tright\n");
  nlohmann::json counts = nlohmann::json::array();
  int64_t total = 0;
  Progress progress(o.quiet);
  progress.SetTotalFiles(static_cast<int64_t>(texts.size()));
  const HitFilterOptions filter_options{&avoided, o.left_horizon, o.right_horizon, &ignore_tags};
  // Files are searched on up to o.jobs threads; their lines and counts come out here, in
  // the order of the files.
  std::vector<int64_t> file_counts(texts.size(), 0);
  OrderedJobs<Line> jobs(
      texts.size(), static_cast<unsigned>(std::max(o.jobs, 1)), size_t{16} << 20,
      [&](size_t f, OrderedJobs<Line>::Sink& sink) {
        file_counts[f] = SearchFile(texts[f], words, o, ro, sort_keys, filter_options,
                                    [&](Line&& line) {
                                      const size_t weight = Weight(line);
                                      sink.Put(std::move(line), weight);
                                    });
      },
      [&](size_t, std::vector<Line>& lines) {
        progress.Clear();
        for (Line& line : lines)
          if (!output.Add(std::move(line))) return false;
        return !zp::Interrupted();
      },
      [&](size_t f, std::exception_ptr error) {
        const std::string& file = texts[f].name;
        if (zp::Interrupted()) return false;
        progress.FileDone();
        if (error) {
          try {
            std::rethrow_exception(error);
          } catch (const std::exception& e) {
            ReportError(file, ReasonOf(e));
          }
          return true;
        }
        progress.AddHits(file_counts[f]);
        progress.Clear();
        std::fflush(stdout);
        total += file_counts[f];
        counts.push_back({{"file", DisplayName(file)}, {"count", file_counts[f]}});
        if (o.count && !o.json)
          std::printf("%s\t%lld\n", DisplayName(file).c_str(), static_cast<long long>(file_counts[f]));
        progress.Tick();
        return true;
      });
  // Stopped by the user: what was printed stays as it is; a JSON listing is closed. A line
  // that could not be kept (a full disk under --sort) ends the run with nothing more written.
  const auto stopped = [&] {
    progress.Clear();
    if (zp::Interrupted()) {
      output.Interrupted();
      std::fflush(stdout);
      return 130;
    }
    ReportError(output.Error());
    return static_cast<int>(kExitError);
  };
  if (!jobs.Run() && (zp::Interrupted() || !output.Error().empty())) return stopped();

  progress.Clear();
  const int found = total > 0 ? kExitDone : kExitNothingFound;
  if (o.count) {
    const int64_t searched = static_cast<int64_t>(counts.size());
    if (o.json)
      std::printf("%s\n", nlohmann::json{{"files", counts}, {"total", {{"files", searched}, {"count", total}}}}.dump(2).c_str());
    else if (!o.tsv)
      std::printf("total\t%lld\n", static_cast<long long>(total));
    return found;
  }
  if (!o.picture.render_path.empty() || !o.picture.html_path.empty()) {
    std::vector<Line> lines;
    if (!output.TakeKept(lines)) return stopped();
    PictureOptions picture = o.picture;
    for (const TSearch_word_format_rec& w : words) picture.search_words.push_back(w.typed_in_text);
    std::vector<PictureLine> drawn;
    for (const Line& l : lines) drawn.push_back({l.left, l.hit, l.right});
    const int written = WriteConcordancePictures(drawn, picture);
    std::printf("%lld hits\n", static_cast<long long>(output.Lines()));
    return written != 0 ? written : found;
  }
  if (!output.Finish()) return stopped();
  return found;
}

const ZvCommand kConcord{CommandSpec{
    "concord",
    "every hit of search words in texts, with its position, counters and context",
    [](CLI::App& sub) -> std::function<int()> {
      auto o = std::make_shared<ConcordOptions>();
      sub.add_option("words", o->words,
                     "search words, alternatives separated by / (run*, *ing, the * of, ==Cat==, #)");
      AddInputOptions(sub, o->inputs, "texts (any encoding) or DOCX files", false);
      sub.add_option("--words-file", o->words_file,
                     "take the search words from a word file (then every argument is a text)");
      sub.add_option("--sort", o->sort, "sort by up to three neighbour words, such as L1,R1");
      sub.add_option("--context", o->context,
                     "characters of context on each side of a hit (0-" + std::to_string(kMaxContext) + ", default 40)")
          ->check(CLI::Range(0, kMaxContext));
      sub.add_flag("--count", o->count, "only count the hits, per file and in all");
      auto* json = sub.add_flag("--json", o->json,
                                "write JSON: an array of hits [{file, search_word, position, length, word, sentence, "
                                "paragraph, left, hit, right}], or with --count {files: [{file, count}], total}");
      sub.add_flag("--tsv", o->tsv, "write tab-separated rows under a header row (for a spreadsheet)")->excludes(json);
      sub.add_flag("--skip-punctuation", o->skip_punctuation,
                   "let punctuation between the words of a phrase count as spacing (\"the * of\" takes a "
                   "word with the punctuation attached to it in any case)");
      sub.add_option("--left-horizon", o->left_horizon,
                     "words to the left of a hit where the word after \" context:=\" must stand (0-50, default 5)")
          ->check(CLI::Range(0, 50));
      sub.add_option("--right-horizon", o->right_horizon,
                     "words to the right of a hit where the word after \" context:=\" must stand (0-50, default 5)")
          ->check(CLI::Range(0, 50));
      sub.add_option("-j,--jobs", o->jobs, "search this many files at once (default: the number of cores)")
          ->check(CLI::Range(1, 256));
      sub.add_option("--tags", o->tags, "the two characters that open and close markup (default <>)");
      sub.add_option("--render", o->picture.render_path,
                     "draw the concordance as a picture: a .png, .svg or .pdf file");
      sub.add_option("--html", o->picture.html_path, "write the concordance as an HTML page");
      sub.add_option("--width", o->picture.width, "width of the picture in pixels (default 1000)");
      sub.add_option("--font", o->picture.font, "font of the picture, \"Family Size\" (default \"Sans 11\")");
      sub.add_option("--lines", o->picture.max_lines,
                     "draw at most this many lines (1-" + std::to_string(kMaxPictureLines) + ", default all that fit)")
          ->check(CLI::Range(1, kMaxPictureLines));
      sub.add_flag("-q,--quiet", o->quiet, "no progress line on stderr");
      return [o] {
        if (!o->words_file.empty() && !o->words.empty()) o->inputs.names.insert(o->inputs.names.begin(), o->words);
        if (o->words_file.empty() && o->words.empty()) throw UsageError("give search words or --words-file");
        if (o->inputs.names.empty()) throw UsageError("give the texts to search");
        try {
          o->sort_memory = SortMemoryLimit();
        } catch (const std::exception& e) {
          ReportError(e.what());
          return static_cast<int>(kExitError);
        }
        zp::CatchInterrupt();
        return Run(*o);
      };
    }}};

}  // namespace
}  // namespace zv::tool

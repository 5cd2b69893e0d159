// zv concord: a concordance of search words in texts. Each file is read in its encoding
// (byte-order mark, else UTF-8 when its bytes are well-formed UTF-8, else the ANSI code
// page; a DOCX file gives the text of its paragraphs) and brought to UTF-16. Its buffer
// details are prepared once: the platform's character classes, the characters between the
// tag marks (default "<" and ">") marked as markup, a sentence-end marker on every sentence
// terminator followed by spacing, and a paragraph-end marker on every line break (on the
// first character of a CR LF pair, so that the word after it is still counted). The engine
// then runs once per search word, and every hit is printed with its file, position (in
// UTF-16 units from the start of the text), word, sentence and paragraph numbers and its
// context, or only counted.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/char_types.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/text_file.h"
#include "platform/utf16.h"
#include "runtime/collections/three_level_sort.h"
#include "runtime/search/character_classes.h"
#include "runtime/search/search_engine.h"
#include "runtime/search/search_items.h"
#include "runtime/text/case_and_conversions.h"
#include "runtime/text/docx_text.h"
#include "runtime/text/encodings.h"
#include "runtime/text/sentences.h"
#include "tools/zv/command.h"
#include "tools/zv/concord_render.h"

namespace zv::tool {
namespace {

namespace zp = zv::platform;

constexpr uint64_t kMaxTextBytes = uint64_t{1} << 30;
constexpr int32_t kLongestTag = 1000;

struct ConcordOptions {
  std::string words;
  std::vector<std::string> files;
  std::string sort;
  int context = 40;
  bool count = false;
  bool json = false;
  bool skip_punctuation = false;
  std::string tags = "<>";
  std::string words_file;  // search words from a word file, one typed line per line
  PictureOptions picture;  // --render and --html
};

struct Line {
  std::string file;
  std::string search_word;
  int32_t position = 0;
  int32_t length = 0;
  int32_t word = 0;
  int32_t sentence = 0;
  int32_t paragraph = 0;
  UnicodeString left, hit, right;
  std::vector<UnicodeString> keys;  // sort keys, lower case
};

// One prepared text: the UTF-16 buffer and its details.
struct Prepared {
  UnicodeString text;
  std::vector<uint16_t> details;
};

void Complain(const std::string& file, const std::string& why) {
  std::fflush(stdout);
  std::fprintf(stderr, "zv concord: %s: %s\n", file.c_str(), why.c_str());
}

UnicodeString ReadText(const std::string& file) {
  const UnicodeString path = Utf8ToUtf16(file);
  std::string bytes;
  if (!zp::ReadRegularFile(path, kMaxTextBytes, bytes))
    throw std::runtime_error("cannot read: missing, not a regular file, unreadable or larger than 1 GB");
  if (bytes.compare(0, 4, std::string("PK\x03\x04", 4)) == 0) return DOCXFileText(path);
  zp::DecodedText decoded = zp::DecodeTextBytes(bytes);
  const bool ansi_guess = !decoded.had_bom && decoded.encoding == zp::TextEncoding::kAnsi;
  if (ansi_guess &&
      std::any_of(bytes.begin(), bytes.end(), [](char b) { return (b & 0x80) != 0; }) &&
      IsWellFormedUtf8(bytes))
    return Utf8ToUtf16(bytes);
  return std::move(decoded.text);
}

bool SpaceLike(uint16_t e) { return (e & bd_space_like) != 0; }

Prepared Prepare(UnicodeString text, char16_t open, char16_t close) {
  Prepared p;
  p.text = std::move(text);
  const int32_t n = static_cast<int32_t>(p.text.size());
  p.details.assign(static_cast<size_t>(n) + 2, 0);
  FillBufferDetailsW(p.text.data(), n, p.details.data());
  const char16_t* t = p.text.data();
  uint16_t* d = p.details.data();
  // Markup: an opening mark with a closing one not too far after it.
  for (int32_t i = 0; i < n; ++i) {
    if (t[i] != open) continue;
    int32_t k = i + 1;
    while (k < n && k - i <= kLongestTag && t[k] != close && t[k] != open) ++k;
    if (k < n && t[k] == close) {
      for (int32_t m = i; m <= k; ++m) d[m] |= bd_in_markup;
      i = k;
    }
  }
  for (int32_t i = 0; i < n; ++i) {
    if ((d[i] & bd_in_markup) != 0) continue;
    const char16_t c = t[i];
    if (c == u'\r' || c == u'\n') {
      d[i] = MarkerEntry(bd_paragraph_end);
      if (c == u'\r' && i + 1 < n && t[i + 1] == u'\n') ++i;
    } else if ((d[i] & bd_punct) != 0 && (i + 1 >= n || SpaceLike(d[i + 1])) &&
               IsPotentialSentenceTerminator(c)) {
      d[i] = MarkerEntry(bd_sentence_end);
    }
  }
  return p;
}

// Context characters as one line: line breaks and tabs become spaces.
UnicodeString Flat(std::u16string_view s) {
  UnicodeString out(s);
  for (char16_t& c : out)
    if (c < 0x20) c = u' ';
  return out;
}

bool WordChar(const Prepared& p, int32_t i) {
  const uint16_t e = p.details[i];
  return (e & bd_marker) == 0 && (e & bd_in_markup) == 0 && (e & bd_letter_or_digit) != 0;
}

// The k-th word (from 1) to the left (negative k) or right of the hit, lower case.
UnicodeString NeighbourWord(const Prepared& p, int32_t start, int32_t end, int k) {
  const int32_t n = static_cast<int32_t>(p.text.size());
  int32_t i = k < 0 ? start - 1 : end;
  for (int found = 0;;) {
    if (k < 0) {
      while (i >= 0 && !WordChar(p, i)) --i;
      if (i < 0) return u"";
      int32_t b = i;
      while (b > 0 && WordChar(p, b - 1)) --b;
      if (++found == -k) return Lowercase(p.text.substr(b, i - b + 1));
      i = b - 1;
    } else {
      while (i < n && !WordChar(p, i)) ++i;
      if (i >= n) return u"";
      int32_t e = i;
      while (e + 1 < n && WordChar(p, e + 1)) ++e;
      if (++found == k) return Lowercase(p.text.substr(i, e - i + 1));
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

// The concordance lines in the three-level sortable list, one key per sort level.
class LineList : public T3SortNonYieldingList {
 public:
  void SetBase(void* P, int32_t sortvar) override {
    base_ = &static_cast<Line*>(P)->keys[sortvar];
  }
  int32_t Compare(void* a) {
    const UnicodeString& key = static_cast<Line*>(a)->keys[current_sort_rec.current_sort_var];
    return key < *base_ ? -1 : (*base_ < key ? 1 : 0);
  }

 private:
  const UnicodeString* base_ = nullptr;
};

void SortLines(std::vector<Line>& lines, size_t nkeys) {
  LineList list;
  for (Line& line : lines) list.Add(&line);
  list.SetAscending(true, true, true);
  const auto compare = BindMember<&LineList::Compare>(&list);
  if (nkeys == 1) list.DoASingleSort(compare, 0);
  else if (nkeys == 2) list.DoADoubleSort(compare, 0, 1);
  else list.DoATrebleSort(compare, 0, 1, 2);
  std::vector<Line> sorted;
  sorted.reserve(lines.size());
  for (int32_t i = 0; i < list.Count(); ++i) sorted.push_back(std::move(*static_cast<Line*>(list.Get(i))));
  lines = std::move(sorted);
}

struct Gatherer {
  const Prepared* prepared = nullptr;
  std::vector<Line>* lines = nullptr;
  const ConcordOptions* options = nullptr;
  const std::vector<int>* sort_keys = nullptr;
  std::string file;
  std::string search_word;
  int64_t count = 0;

  bool OnFound(TSearchAndDoEngine*, const TSearchFound_Rec& rec) {
    ++count;
    if (options->count) return true;
    Line line;
    line.file = file;
    line.search_word = search_word;
    line.position = rec.hit_pos_in_characters;
    line.length = rec.hit_characters;
    line.word = rec.count_stats.number[word_stats];
    line.sentence = rec.count_stats.number[sentence_stats];
    line.paragraph = rec.count_stats.number[paragraph_stats];
    const std::u16string_view text = prepared->text;
    const int32_t start = rec.hit_pos_in_characters;
    const int32_t end = start + rec.hit_characters;
    const int32_t context = std::max(options->context, 0);
    const int32_t left_from = std::max(0, start - context);
    line.left = Flat(text.substr(left_from, start - left_from));
    line.hit = Flat(text.substr(start, end - start));
    line.right = Flat(text.substr(end, std::min<size_t>(context, text.size() - end)));
    for (int k : *sort_keys) line.keys.push_back(NeighbourWord(*prepared, start, end, k));
    lines->push_back(std::move(line));
    return true;
  }
};

std::string Padded(const UnicodeString& s, size_t width, bool right_align) {
  std::string u = Utf16ToUtf8(s);
  if (s.size() >= width) return u;
  const std::string pad(width - s.size(), ' ');
  return right_align ? pad + u : u + pad;
}

int Run(const ConcordOptions& o) {
  std::vector<int> sort_keys;
  if (!ParseSortKeys(o.sort, sort_keys)) {
    std::fprintf(stderr, "zv concord: --sort takes up to three keys such as L1,R1 (L or R and 1 to 50)\n");
    return 2;
  }
  const UnicodeString tag_chars = Utf8ToUtf16(o.tags);
  if (tag_chars.size() != 2) {
    std::fprintf(stderr, "zv concord: --tags takes two characters, the opening and closing marks\n");
    return 2;
  }
  TIgnore_tag_type ignore_tags{};
  ignore_tags[tag_on][0] = tag_chars[0];
  ignore_tags[tag_off][0] = tag_chars[1];
  std::vector<TSearch_word_format_rec> words;
  if (!o.words_file.empty()) {
    // The search-item list a tool makes from the file: one entry per distinct typed word.
    const UnicodeString path = Utf8ToUtf16(o.words_file);
    TSearchWordItems items(ignore_tags, zp::UserDefaultLcid(), true);
    if (!zp::IsRegularFile(path) || !items.LoadFromFile(path, 0)) {
      std::fprintf(stderr, "zv concord: cannot read search words from %s: missing, unreadable "
                           "or without a search word\n", o.words_file.c_str());
      return 2;
    }
    for (int32_t i = 0; i < items.Count(); ++i) words.push_back(*items.GetPtr(i));
  } else {
    UnicodeString typed = Utf8ToUtf16(o.words);
    std::unique_ptr<zp::TStringList> split(SplitSWList(typed, true));
    for (int32_t i = 0; i < split->Count(); ++i) {
      UnicodeString s = split->Get(i);
      TSearch_word_format_rec rec;
      Parsed_SearchWord(ignore_tags, s, rec);
      if (!rec.search_text.empty()) words.push_back(std::move(rec));
    }
    if (words.empty()) {
      std::fprintf(stderr, "zv concord: no search word in '%s'\n", o.words.c_str());
      return 2;
    }
  }

  int status = 0;
  std::vector<Line> lines;
  nlohmann::json counts = nlohmann::json::array();
  int64_t total = 0;
  for (size_t f = 0; f < o.files.size(); ++f) {
    const std::string& file = o.files[f];
    if (o.files.size() >= 100 && f > 0 && f % 100 == 0)
      std::fprintf(stderr, "zv concord: %zu of %zu files searched\n", f, o.files.size());
    Prepared prepared;
    try {
      prepared = Prepare(ReadText(file), tag_chars[0], tag_chars[1]);
    } catch (const std::exception& e) {
      Complain(file, e.what());
      status = 1;
      continue;
    }
    Gatherer gather{&prepared, &lines, &o, &sort_keys, file, "", 0};
    TSearchAndDoEngine engine(true, true, 0x0409);
    const TTagsFoundArray tags_found{0, 1, 0, 1, 0, 0, 0, 0};  // sentence and paragraph ends
    engine.SetArrayOfTagsFound(tags_found);
    const int32_t n = static_cast<int32_t>(prepared.text.size());
    engine.PrepareForConcordancing(Utf8ToUtf16(file), prepared.text.data(), prepared.details.data(),
                                   prepared.details.data() + n + 1, n * 2, n, 0,
                                   o.skip_punctuation, BindMember<&Gatherer::OnFound>(&gather), {});
    const bool leading_word = n > 0 && !SpaceLike(prepared.details[0]);
    try {
      for (TSearch_word_format_rec word : words) {
        engine.ClearChunkTextStats();
        // The first word and the first sentence and paragraph are numbered 1.
        engine.ThisFileChunk_Stats.number[word_stats] = leading_word ? 1 : 0;
        engine.ThisFileChunk_Stats.number[sentence_stats] = 1;
        engine.ThisFileChunk_Stats.number[paragraph_stats] = 1;
        gather.search_word = Utf16ToUtf8(word.typed_in_text);
        engine.SearchAndDo(&word);
      }
    } catch (const std::exception& e) {
      Complain(file, e.what());
      status = 1;
      continue;
    }
    total += gather.count;
    counts.push_back({{"file", file}, {"count", gather.count}});
    if (o.count && !o.json) std::printf("%s\t%lld\n", file.c_str(), static_cast<long long>(gather.count));
  }

  if (o.count) {
    if (o.json) std::printf("%s\n", nlohmann::json{{"files", counts}, {"total", total}}.dump(2).c_str());
    else std::printf("total\t%lld\n", static_cast<long long>(total));
    return status;
  }
  if (!sort_keys.empty()) SortLines(lines, sort_keys.size());
  if (!o.picture.render_path.empty() || !o.picture.html_path.empty()) {
    PictureOptions picture = o.picture;
    for (const TSearch_word_format_rec& w : words) picture.search_words.push_back(w.typed_in_text);
    std::vector<PictureLine> drawn;
    for (const Line& l : lines) drawn.push_back({l.left, l.hit, l.right});
    const int written = WriteConcordancePictures(drawn, picture);
    std::printf("%zu hits\n", lines.size());
    return std::max(written, status);
  }
  if (o.json) {
    nlohmann::json out = nlohmann::json::array();
    for (const Line& l : lines)
      out.push_back({{"file", l.file}, {"search_word", l.search_word}, {"position", l.position},
                     {"length", l.length}, {"word", l.word}, {"sentence", l.sentence},
                     {"paragraph", l.paragraph}, {"left", Utf16ToUtf8(l.left)},
                     {"hit", Utf16ToUtf8(l.hit)}, {"right", Utf16ToUtf8(l.right)}});
    std::printf("%s\n", out.dump(2).c_str());
    return status;
  }
  size_t file_width = 4;
  for (const Line& l : lines) file_width = std::max(file_width, l.file.size());
  for (const Line& l : lines) {
    std::printf("%-*s %9d w%-7d s%-6d p%-6d %s  %s  %s\n", static_cast<int>(file_width),
                l.file.c_str(), l.position, l.word, l.sentence, l.paragraph,
                Padded(l.left, static_cast<size_t>(std::max(o.context, 0)), true).c_str(),
                Utf16ToUtf8(l.hit).c_str(), Utf16ToUtf8(l.right).c_str());
  }
  std::printf("%zu hits\n", lines.size());
  return status;
}

const ZvCommand kConcord{CommandSpec{
    "concord",
    "every hit of search words in texts, with its position, counters and context",
    [](CLI::App& sub) -> std::function<int()> {
      auto o = std::make_shared<ConcordOptions>();
      sub.add_option("words", o->words,
                     "search words, alternatives separated by / (run*, *ing, the * of, ==Cat==, #)");
      sub.add_option("files", o->files, "texts (any encoding) or DOCX files");
      sub.add_option("--words-file", o->words_file,
                     "take the search words from a word file (then every argument is a text)");
      sub.add_option("--sort", o->sort, "sort by up to three neighbour words, such as L1,R1");
      sub.add_option("--context", o->context, "characters of context on each side (default 40)");
      sub.add_flag("--count", o->count, "only count the hits, per file and in all");
      sub.add_flag("--json", o->json, "write JSON");
      sub.add_flag("--skip-punctuation", o->skip_punctuation,
                   "let punctuation between the words of a phrase count as spacing");
      sub.add_option("--tags", o->tags, "the two characters that open and close markup (default <>)");
      sub.add_option("--render", o->picture.render_path,
                     "draw the concordance as a picture: a .png, .svg or .pdf file");
      sub.add_option("--html", o->picture.html_path, "write the concordance as an HTML page");
      sub.add_option("--width", o->picture.width, "width of the picture in pixels (default 1000)");
      sub.add_option("--font", o->picture.font, "font of the picture, \"Family Size\" (default \"Sans 11\")");
      sub.add_option("--lines", o->picture.max_lines, "draw at most this many lines (default all)");
      return [o] {
        if (!o->words_file.empty() && !o->words.empty()) o->files.insert(o->files.begin(), o->words);
        if (o->words_file.empty() && o->words.empty()) {
          std::fprintf(stderr, "zv concord: give search words or --words-file\n");
          return 2;
        }
        if (o->files.empty()) {
          std::fprintf(stderr, "zv concord: give the texts to search\n");
          return 2;
        }
        return Run(*o);
      };
    }}};

}  // namespace
}  // namespace zv::tool

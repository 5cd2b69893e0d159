// zentrova.concordance and zentrova.count: the search engine over the blocks of the corpus
// reader, file after file, with the engine's search-word syntax. A concordance hands out its
// hits lazily, a block's worth at a time; counting makes no Python object per hit.

#include <pybind11/stl.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/callback.h"
#include "platform/locale.h"
#include "platform/utf16.h"
#include "python/src/module_parts.h"
#include "python/src/text_blocks.h"
#include "runtime/search/corpus_search.h"
#include "runtime/search/search_word_syntax.h"
#include "runtime/text/sentence_numbers.h"

namespace zv::python {

namespace {

// The largest context asked for: each side of a hit is held in the reader's blocks.
constexpr int kMaxContext = 100000;

struct SearchWords {
  std::vector<TSearch_word_format_rec> recs;
  std::vector<py::str> typed;  // as typed, for the hits
};

struct SearchOptions {
  TIgnore_tag_type ignore_tags{};
  CorpusReaderOptions reader;
  bool skip_punctuation = false;
  int context = 40;
};

SearchOptions Options(const py::str& tags, int context, bool skip_punctuation) {
  const UnicodeString marks = FromPython(tags);
  if (marks.size() != 2) throw py::value_error("tags takes two characters, the opening and closing marks");
  if (context < 0 || context > kMaxContext)
    throw py::value_error("context must be from 0 to " + std::to_string(kMaxContext) + " characters");
  SearchOptions o;
  o.ignore_tags[tag_on][0] = marks[0];
  o.ignore_tags[tag_off][0] = marks[1];
  o.reader.tag_open = marks[0];
  o.reader.tag_close = marks[1];
  o.reader.context_units = std::max(4096, context + 1024);
  o.skip_punctuation = skip_punctuation;
  o.context = context;
  return o;
}

// A str is a line of search words separated by "/", as typed in a tool; any other iterable
// gives one search word per item.
SearchWords ParseWords(const py::object& words, const SearchOptions& o) {
  std::vector<UnicodeString> typed;
  const bool one_line = py::isinstance<py::str>(words);
  if (one_line) {
    typed.push_back(FromPython(words));
  } else {
    for (const py::handle item : py::iter(words)) typed.push_back(FromPython(item));
  }
  SearchWords out;
  for (const UnicodeString& line : typed) {
    std::vector<TSearch_word_format_rec> parsed = Run([&] {
      std::vector<TSearch_word_format_rec> recs;
      UnicodeString s = line;
      std::unique_ptr<platform::TStringList> split(SplitSWList(s, one_line));
      for (int32_t i = 0; i < split->Count(); ++i) {
        UnicodeString piece = split->Get(i);
        TSearch_word_format_rec rec;
        Parsed_SearchWord(o.ignore_tags, piece, rec);
        if (!rec.search_text.empty()) recs.push_back(std::move(rec));
      }
      return recs;
    });
    if (parsed.empty() && !one_line) throw py::value_error("no search word in '" + Utf16ToUtf8(line) + "'");
    for (TSearch_word_format_rec& rec : parsed) {
      out.typed.push_back(ToPython(rec.typed_in_text));
      out.recs.push_back(std::move(rec));
    }
  }
  if (out.recs.empty()) {
    std::string shown;
    for (const UnicodeString& line : typed) {
      if (!shown.empty()) shown += '/';
      shown += Utf16ToUtf8(line);
    }
    throw py::value_error("no search word in '" + shown + "'");
  }
  return out;
}

std::vector<UnicodeString> Paths(const std::vector<py::str>& paths) {
  std::vector<UnicodeString> out;
  out.reserve(paths.size());
  for (const py::str& p : paths) out.push_back(FromPython(p));
  return out;
}

// ---- Concordance ------------------------------------------------------------------------

PyTypeObject* HitType() {
  static PyStructSequence_Field fields[] = {
      {"file", "the file as given"},
      {"search_word", "the search word as typed"},
      {"position", "UTF-16 units from the start of the text to the hit"},
      {"length", "UTF-16 units of the hit"},
      {"word", "number of the word the hit is in, from 1"},
      {"sentence", "number of the sentence, from 1"},
      {"paragraph", "number of the paragraph, from 1"},
      {"left", "context before the hit, line breaks and tabs as spaces"},
      {"hit", "the hit"},
      {"right", "context after the hit"},
      {nullptr, nullptr},
  };
  static PyStructSequence_Desc desc = {"zentrova.Hit", "One hit of a concordance.", fields, 10};
  static PyTypeObject* type = nullptr;
  if (type == nullptr) {
    type = PyStructSequence_NewType(&desc);
    if (type == nullptr) throw py::error_already_set();
  }
  return type;
}

struct HitRecord {
  size_t file = 0;  // index into the files
  size_t word = 0;  // index into the search words
  int64_t position = 0;
  int32_t length = 0, word_number = 0, sentence = 0, paragraph = 0;
  UnicodeString left, hit, right;
};

// Context characters as one line: line breaks and tabs become spaces.
UnicodeString Flat(std::u16string_view s) {
  UnicodeString out(s);
  for (char16_t& c : out)
    if (c < 0x20) c = u' ';
  return out;
}

class Concordance {
 public:
  Concordance(std::vector<py::str> paths, SearchWords words, SearchOptions options)
      : names_(std::move(paths)), paths_(Paths(names_)), words_(std::move(words)), o_(std::move(options)) {
    // With one search word, or when counting, a text is read once; with several, once per
    // word, so that the hits come word by word within each file.
    passes_ = words_.recs.size() == 1 ? 1 : words_.recs.size();
  }

  py::object Next() {
    // Another thread's Next may be searching without the GIL: the state is its alone.
    if (busy_) throw py::value_error("the concordance is already being read by another thread");
    busy_ = true;
    try {
      // Blocks without a hit are searched on in the same slice.
      while (queue_.empty()) {
        if (finished_) throw py::stop_iteration();
        RunSlice([&] { return Step() && queue_.empty(); });
        CheckSignals();
      }
    } catch (...) {
      busy_ = false;
      throw;
    }
    busy_ = false;
    HitRecord h = std::move(queue_.front());
    queue_.pop_front();
    PyObject* t = PyStructSequence_New(HitType());
    if (t == nullptr) throw py::error_already_set();
    auto hit = py::reinterpret_steal<py::object>(t);
    const auto set = [&](Py_ssize_t i, py::object v) { PyStructSequence_SetItem(t, i, v.release().ptr()); };
    set(0, names_[h.file]);
    set(1, words_.typed[h.word]);
    set(2, py::int_(h.position));
    set(3, py::int_(h.length));
    set(4, py::int_(h.word_number));
    set(5, py::int_(h.sentence));
    set(6, py::int_(h.paragraph));
    set(7, ToPython(h.left));
    set(8, ToPython(h.hit));
    set(9, ToPython(h.right));
    return hit;
  }

 private:
  // One step, without the GIL: opens the next text or searches its next block. False, and
  // finished_ set, after the last text.
  bool Step() {
    if (file_ >= paths_.size()) {
      finished_ = true;
      return false;
    }
    if (!blocks_) {
      blocks_ = std::make_unique<TextBlocks>(paths_[file_], o_.reader);
      search_ = std::make_unique<CorpusSearch>(o_.skip_punctuation, BindMember<&Concordance::OnHit>(this));
      sentences_ = std::make_unique<SentenceNumbers>(platform::UserDefaultLcid(), kSentenceLongestTag);
      mine_.clear();
      if (passes_ == 1) {
        for (size_t w = 0; w < words_.recs.size(); ++w) mine_.emplace_back(w, words_.recs[w]);
      } else {
        mine_.emplace_back(pass_, words_.recs[pass_]);
      }
    }
    if (!blocks_->Next(block_)) {
      blocks_.reset();
      search_.reset();
      sentences_.reset();
      if (++pass_ == passes_) {
        pass_ = 0;
        ++file_;
      }
      return true;
    }
    sentences_->Block(block_);
    for (auto& [index, rec] : mine_) {
      current_word_ = index;
      search_->Search(block_, rec);
    }
    return true;
  }

  void OnHit(const CorpusBlock& block, const TSearchFound_Rec& rec) {
    const int32_t start = rec.hit_pos_in_characters;
    HitRecord h;
    h.file = file_;
    h.word = current_word_;
    h.position = block.start + start;
    h.length = rec.hit_characters;
    h.word_number = rec.count_stats.number[word_stats];
    // Sentences are numbered as the sentence listing numbers them, as zv concord does.
    h.sentence = static_cast<int32_t>(sentences_->At(h.position));
    h.paragraph = rec.count_stats.number[paragraph_stats];
    const std::u16string_view text(block.text, static_cast<size_t>(block.size));
    const int32_t end = std::min(start + rec.hit_characters, block.size);
    const int32_t left_from = std::max(0, start - o_.context);
    h.left = Flat(text.substr(left_from, start - left_from));
    h.hit = Flat(text.substr(start, end - start));
    h.right = Flat(text.substr(end, std::min<size_t>(o_.context, text.size() - end)));
    queue_.push_back(std::move(h));
  }

  std::vector<py::str> names_;
  std::vector<UnicodeString> paths_;
  SearchWords words_;
  SearchOptions o_;
  size_t passes_ = 1;
  size_t file_ = 0, pass_ = 0;
  bool finished_ = false;
  std::unique_ptr<TextBlocks> blocks_;
  std::unique_ptr<CorpusSearch> search_;
  std::unique_ptr<SentenceNumbers> sentences_;
  std::vector<std::pair<size_t, TSearch_word_format_rec>> mine_;  // the engine narrows its copies
  size_t current_word_ = 0;
  bool busy_ = false;
  CorpusBlock block_;
  std::deque<HitRecord> queue_;
};

// ---- Counting ---------------------------------------------------------------------------

// The hits of every search word in every file: [file][word].
std::vector<std::vector<int64_t>> CountHits(const std::vector<py::str>& names, const SearchWords& words,
                                            const SearchOptions& o) {
  const std::vector<UnicodeString> paths = Paths(names);
  std::vector<std::vector<int64_t>> counts(paths.size(), std::vector<int64_t>(words.recs.size(), 0));
  size_t f = 0;
  std::unique_ptr<TextBlocks> blocks;
  std::unique_ptr<CorpusSearch> search;
  std::vector<TSearch_word_format_rec> mine;  // the engine narrows its copies
  CorpusBlock block;
  const auto step = [&] {
    if (f >= paths.size()) return false;
    if (!blocks) {
      blocks = std::make_unique<TextBlocks>(paths[f], o.reader);
      search = std::make_unique<CorpusSearch>(o.skip_punctuation, TCorpusHitEvent{});
      mine = words.recs;
    }
    if (!blocks->Next(block)) {
      blocks.reset();
      search.reset();
      return ++f < paths.size();
    }
    for (size_t w = 0; w < mine.size(); ++w) {
      const int64_t before = search->Hits();
      search->Search(block, mine[w]);
      counts[f][w] += search->Hits() - before;
    }
    return true;
  };
  while (RunSlice(step)) CheckSignals();
  return counts;
}

}  // namespace

void BindSearch(py::module_& m) {
  m.attr("Hit") = py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(HitType()));

  py::class_<Concordance>(m, "Concordance", "An iterator over the hits of zentrova.concordance().")
      .def("__iter__", [](py::object self) { return self; })
      .def("__next__", &Concordance::Next);

  m.def(
      "_concordance",
      [](const py::object& words, std::vector<py::str> paths, int context, bool skip_punctuation,
         const py::str& tags) {
        SearchOptions o = Options(tags, context, skip_punctuation);
        SearchWords parsed = ParseWords(words, o);
        return Concordance(std::move(paths), std::move(parsed), std::move(o));
      },
      py::arg("words"), py::arg("paths"), py::arg("context"), py::arg("skip_punctuation"), py::arg("tags"));

  m.def(
      "_count",
      [](const py::object& words, const std::vector<py::str>& paths, bool skip_punctuation, const py::str& tags) {
        const SearchOptions o = Options(tags, 40, skip_punctuation);
        const SearchWords parsed = ParseWords(words, o);
        const auto counts = CountHits(paths, parsed, o);
        return py::make_tuple(py::cast(parsed.typed), py::cast(counts));
      },
      py::arg("words"), py::arg("paths"), py::arg("skip_punctuation"), py::arg("tags"));
}

}  // namespace zv::python

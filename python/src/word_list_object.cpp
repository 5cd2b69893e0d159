// zentrova.WordList: the runtime's word counter (case ignored, the spelling met first kept)
// over texts, files and other word lists. Merging keeps the receiver's spellings, so word
// lists counted over parts of a corpus and merged in the corpus' order equal the word list
// of the whole corpus counted in one go; a WordList pickles as its entries in order, which
// keeps that true across processes.

#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/utf16.h"
#include "python/src/lemmatiser_object.h"
#include "python/src/module_parts.h"
#include "python/src/text_blocks.h"
#include "runtime/stats/association_measures.h"
#include "runtime/text/word_counter.h"
#include "runtime/text/word_lists.h"

namespace zv::python {

namespace {

// Markup spans longer than this are not left out of n-grams.
constexpr int32_t kLongestTag = 1000;

class WordList {
 public:
  explicit WordList(int ngrams = 1) : ngrams_(ngrams) {
    if (ngrams < 1) throw py::value_error("ngrams must be 1 or more");
  }

  int NGrams() const { return ngrams_; }

  void AddText(const py::str& text) {
    const UnicodeString t = FromPython(text);
    Run([&] { Count(t); });
  }

  void AddFiles(const std::vector<py::str>& paths) {
    std::vector<UnicodeString> files;
    for (const py::str& p : paths) files.push_back(FromPython(p));
    // N-grams run across spaces and line breaks: their text is counted whole.
    ForEachPiece(files, ngrams_ != 1, [&](std::u16string_view piece) { Count(piece); }, [] {});
  }

  void Merge(const WordList& other) {
    if (other.ngrams_ != ngrams_) throw py::value_error("cannot merge word lists of different n-gram sizes");
    Run([&] {
      if (&other != this) {
        counter_.Merge(other.counter_);
        return;
      }
      // Doubling: every count again, the spellings as they are.
      WordCounter copy;
      copy.Merge(counter_);
      counter_.Merge(copy);
    });
  }

  // (spelling, count) by descending count, ties in code-unit order of the spelling.
  py::list Items() const { return ToList(Run([&] { return Entries(true); })); }

  int64_t CountOf(const py::str& text) const {
    const UnicodeString t = FromPython(text);
    return Run([&] { return counter_.CountOf(t); });
  }
  size_t Types() const { return Run([&] { return counter_.Distinct(); }); }
  int64_t Tokens() const { return Run([&] { return counter_.Tokens(); }); }

  // Every entry changed into its head word (lower case), or left out when on the stop list.
  WordList Lemmatised(const Lemmatiser& lem) const {
    if (ngrams_ != 1) throw py::value_error("only a word list of single words can be lemmatised");
    const std::vector<Entry> entries = Run([&] { return Entries(false); });
    // The lemmatiser is called with the GIL held; the new list is this call's own.
    WordList heads(1);
    for (const Entry& e : entries) {
      const UnicodeString key = lem.Key(e.first);
      if (lem.StopKey(key)) continue;
      const char16_t* head = lem.HeadOfKey(key);
      // A stop-listed head word leaves out all its forms, as in zv wordlist.
      if (head != nullptr && lem.StopKey(UnicodeString(head))) continue;
      heads.counter_.Add(head != nullptr ? lem.Shown(U16View(head)) : e.first, e.second);
    }
    return heads;
  }

  // The entries in the order met, so that a copy merges as the original does.
  py::tuple State() const {
    const std::vector<Entry> entries = Run([&] { return Entries(false); });
    py::list spellings(entries.size()), counts(entries.size());
    for (size_t e = 0; e < entries.size(); ++e) {
      spellings[e] = ToPython(entries[e].first);
      counts[e] = entries[e].second;
    }
    return py::make_tuple(ngrams_, spellings, counts);
  }

  static WordList FromState(const py::tuple& state) {
    if (state.size() != 3) throw py::value_error("not the state of a WordList");
    WordList list(state[0].cast<int>());
    const auto spellings = state[1].cast<py::list>();
    const auto counts = state[2].cast<std::vector<int64_t>>();
    if (spellings.size() != counts.size()) throw py::value_error("not the state of a WordList");
    for (size_t e = 0; e < counts.size(); ++e) list.counter_.Add(FromPython(spellings[e]), counts[e]);
    return list;
  }

 private:
  using Entry = std::pair<UnicodeString, int64_t>;

  // A copy of the entries, taken under the scan lock (another thread may be counting into
  // this list), in the order met or by frequency.
  std::vector<Entry> Entries(bool by_frequency) const {
    std::vector<Entry> out;
    out.reserve(counter_.Distinct());
    if (by_frequency) {
      for (const uint32_t e : counter_.ByFrequency()) out.emplace_back(counter_.Spelling(e), counter_.Count(e));
    } else {
      for (size_t e = 0; e < counter_.Distinct(); ++e) out.emplace_back(counter_.Spelling(e), counter_.Count(e));
    }
    return out;
  }

  static py::list ToList(const std::vector<Entry>& entries) {
    py::list out(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) out[i] = py::make_tuple(ToPython(entries[i].first), entries[i].second);
    return out;
  }

  void Count(std::u16string_view text) {
    if (ngrams_ == 1) CountWords(text, 1, counter_);
    else CountNGrams(text, ngrams_, kLongestTag, counter_);
  }

  int ngrams_;
  WordCounter counter_;

  friend py::dict KeyWords(const WordList&, const WordList&, const std::string&, int64_t, double);
};

struct KeyWord {
  UnicodeString word;
  int64_t a, b;
  KeynessMeasures m;
  double score;
};

double Chosen(const KeynessMeasures& m, const std::string& measure) {
  if (measure == "chi2") return m.chi_square;
  if (measure == "logratio") return std::fabs(m.log_ratio);
  if (measure == "diff") return std::fabs(m.percent_diff);
  return m.log_likelihood;
}

py::object Num(double v) { return std::isnan(v) ? py::object(py::none()) : py::object(py::float_(v)); }

// The words unusually frequent (positive) or rare (negative) in study against reference:
// every measure, ordered by the chosen one (undefined last), then by the word.
py::dict KeyWords(const WordList& study, const WordList& reference, const std::string& measure, int64_t min_freq,
                  double min_ll) {
  if (measure != "ll" && measure != "chi2" && measure != "logratio" && measure != "diff")
    throw py::value_error("measure must be ll, chi2, logratio or diff");
  if (study.ngrams_ != reference.ngrams_) throw py::value_error("the word lists count n-grams of different sizes");
  struct Found {
    std::vector<KeyWord> positive, negative;
    int64_t c = 0, d = 0;
  };
  Found f = Run([&] {
    Found r;
    const WordCounter& s = study.counter_;
    const WordCounter& ref = reference.counter_;
    r.c = s.Tokens();
    r.d = ref.Tokens();
    if (r.c == 0 || r.d == 0) return r;
    const auto consider = [&](std::u16string_view word, int64_t a, int64_t b) {
      KeyWord k{UnicodeString(word), a, b, {}, 0};
      if (!ComputeKeynessMeasures({double(a), double(b), double(r.c), double(r.d)}, k.m)) return;
      if (!(k.m.log_likelihood >= min_ll)) return;
      k.score = Chosen(k.m, measure);
      if (!k.m.negative) {
        if (a >= min_freq) r.positive.push_back(std::move(k));
      } else if (b >= min_freq) {
        r.negative.push_back(std::move(k));
      }
    };
    for (size_t e = 0; e < s.Distinct(); ++e) consider(s.Spelling(e), s.Count(e), ref.CountOf(s.Spelling(e)));
    // Words of the reference never met in the texts studied.
    for (size_t e = 0; e < ref.Distinct(); ++e)
      if (s.Find(ref.Spelling(e)) < 0) consider(ref.Spelling(e), 0, ref.Count(e));
    for (auto* list : {&r.positive, &r.negative}) {
      std::sort(list->begin(), list->end(), [](const KeyWord& x, const KeyWord& y) {
        const bool xn = std::isnan(x.score), yn = std::isnan(y.score);
        if (xn != yn) return yn;
        if (!xn && x.score != y.score) return x.score > y.score;
        return x.word < y.word;
      });
    }
    return r;
  });
  const auto records = [](const std::vector<KeyWord>& list) {
    py::list out;
    for (const KeyWord& k : list) {
      py::dict d;
      d["word"] = ToPython(k.word);
      d["study_freq"] = k.a;
      d["reference_freq"] = k.b;
      d["ll"] = Num(k.m.log_likelihood);
      d["chi2"] = Num(k.m.chi_square);
      d["log_ratio"] = Num(k.m.log_ratio);
      d["percent_diff"] = Num(k.m.percent_diff);
      d["bic"] = Num(k.m.bic);
      out.append(d);
    }
    return out;
  };
  py::dict out;
  out["study_tokens"] = f.c;
  out["reference_tokens"] = f.d;
  out["measure"] = measure;
  out["positive"] = records(f.positive);
  out["negative"] = records(f.negative);
  return out;
}

}  // namespace

void BindWordList(py::module_& m) {
  py::class_<WordList>(m, "WordList",
                       "A frequency list of words (or of runs of `ngrams` words): case is ignored and the\n"
                       "spelling met first is kept. merge() adds another list's counts keeping this list's\n"
                       "spellings, so the lists of the parts of a corpus merged in order equal the list of\n"
                       "the whole. Picklable.")
      .def(py::init<int>(), py::arg("ngrams") = 1)
      .def_property_readonly("ngrams", &WordList::NGrams)
      .def("add_text", &WordList::AddText, py::arg("text"))
      .def("_add_files", &WordList::AddFiles, py::arg("paths"))
      .def("merge", &WordList::Merge, py::arg("other"))
      .def("items", &WordList::Items)
      .def("count_of", &WordList::CountOf, py::arg("word"))
      .def_property_readonly("types", &WordList::Types)
      .def_property_readonly("tokens", &WordList::Tokens)
      .def("__len__", &WordList::Types)
      .def("lemmatised", &WordList::Lemmatised, py::arg("lemmatiser"))
      .def("_keywords", &KeyWords, py::arg("reference"), py::arg("measure"), py::arg("min_freq"), py::arg("min_ll"))
      .def(py::pickle([](const WordList& w) { return w.State(); },
                      [](const py::tuple& state) { return WordList::FromState(state); }));
}

}  // namespace zv::python

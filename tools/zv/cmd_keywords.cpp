// zv keywords: the words unusually frequent (positive) or unusually rare (negative) in the
// texts studied against a reference corpus, by log likelihood, chi-square, log ratio or %DIFF.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/utf16.h"
#include "runtime/stats/association_measures.h"
#include "tools/zv/command.h"
#include "tools/zv/corpus_words.h"

namespace zv::tool {
namespace {

// min_freq applies to the corpus a word is key in. top bounds each of the positive and negative
// lists separately.
struct Options {
  std::vector<std::string> study, reference;
  std::string measure = "ll";
  int64_t top = 20;
  int64_t min_freq = 3;
  double min_ll = 3.84;  // p < 0.05 with one degree of freedom
  bool json = false;
};

// a is the word's frequency in the texts studied and b its frequency in the reference. score is
// the value of the chosen measure that the lists are ordered by.
struct KeyWord {
  std::u16string word;
  int64_t a, b;
  KeynessMeasures m;
  double score;
};

// Log ratio and %DIFF are made absolute, so negative key words also rank by size, largest first.
// Any other measure name falls back to log likelihood.
double Chosen(const KeynessMeasures& m, const std::string& measure) {
  if (measure == "chi2") return m.chi_square;
  if (measure == "logratio") return std::fabs(m.log_ratio);
  if (measure == "diff") return std::fabs(m.percent_diff);
  return m.log_likelihood;
}

// JSON has no NaN, so an undefined measure is written as null.
nlohmann::json Num(double v) { return std::isnan(v) ? nlohmann::json() : nlohmann::json(v); }

// NaN scores always sort last, higher scores come first, and ties fall back to code-unit order of
// the word. For example, words b (5), c (NaN) and a (5) sort as a, b, c. The list is then cut to
// top, and a top of 0 empties it.
void SortAndCut(std::vector<KeyWord>& list, int64_t top) {
  std::sort(list.begin(), list.end(), [](const KeyWord& x, const KeyWord& y) {
    const bool xn = std::isnan(x.score), yn = std::isnan(y.score);
    if (xn != yn) return yn;
    if (!xn && x.score != y.score) return x.score > y.score;
    return x.word < y.word;
  });
  if (static_cast<int64_t>(list.size()) > top) list.resize(static_cast<size_t>(top));
}

nlohmann::json ToJson(const std::vector<KeyWord>& list) {
  nlohmann::json out = nlohmann::json::array();
  for (const KeyWord& k : list) {
    out.push_back({{"word", Utf16ToUtf8(k.word)}, {"study_freq", k.a}, {"reference_freq", k.b},
                   {"ll", Num(k.m.log_likelihood)}, {"chi2", Num(k.m.chi_square)},
                   {"log_ratio", Num(k.m.log_ratio)}, {"percent_diff", Num(k.m.percent_diff)},
                   {"bic", Num(k.m.bic)}});
  }
  return out;
}

// The last column is headed with the measure's name and holds score; with ll it repeats the
// log-likelihood column.
void Print(const char* title, const std::vector<KeyWord>& list, const std::string& measure) {
  std::printf("%s\n%-24s %10s %10s %12s %10s %10s\n", title, "word", "study", "reference",
              "log-lik.", "log-ratio", measure.c_str());
  for (const KeyWord& k : list) {
    std::printf("%-24s %10lld %10lld %12.3f %10.3f %10.3f\n", Utf16ToUtf8(k.word).c_str(),
                static_cast<long long>(k.a), static_cast<long long>(k.b), k.m.log_likelihood,
                k.m.log_ratio, k.score);
  }
}

int Run(const Options& o) {
  WordCounter study, reference;
  const auto ignore_word = [](size_t) {};
  const auto ignore_end = [] {};
  // The reference is counted even when the texts studied failed, because the call comes before `&&
  // all_read` and so is always made.
  bool all_read = CountCorpusWords(o.study, study, ignore_word, ignore_end);
  all_read = CountCorpusWords(o.reference, reference, ignore_word, ignore_end) &&
             all_read;
  // If either corpus has no tokens, no measures are computed and both lists stay empty.
  const double c = static_cast<double>(study.Tokens()), d = static_cast<double>(reference.Tokens());
  std::vector<KeyWord> positive, negative;
  if (c > 0 && d > 0) {
    const auto consider = [&](std::u16string_view word, int64_t a, int64_t b) {
      KeyWord k{std::u16string(word), a, b, {}, 0};
      // A word whose measures cannot be computed is dropped. The negated test also drops a NaN log
      // likelihood, which would fail any `<` comparison.
      if (!ComputeKeynessMeasures({double(a), double(b), c, d}, k.m)) return;
      if (!(k.m.log_likelihood >= o.min_ll)) return;
      k.score = Chosen(k.m, o.measure);
      // The frequency floor is checked in the corpus the word is key in: a for a positive word, b
      // for a negative one.
      if (!k.m.negative) {
        if (a >= o.min_freq) positive.push_back(std::move(k));
      } else if (b >= o.min_freq) {
        negative.push_back(std::move(k));
      }
    };
    for (size_t e = 0; e < study.Distinct(); ++e) {
      consider(study.Spelling(e), study.Count(e), reference.CountOf(study.Spelling(e)));
    }
    // Words of the reference never met in the texts studied.
    for (size_t e = 0; e < reference.Distinct(); ++e) {
      // Only reference words absent from the texts studied are taken here with a = 0, so a word
      // found in both corpora is considered once, in the loop above.
      if (study.Find(reference.Spelling(e)) < 0) consider(reference.Spelling(e), 0, reference.Count(e));
    }
  }
  SortAndCut(positive, o.top);
  SortAndCut(negative, o.top);
  if (o.json) {
    const nlohmann::json out = {{"study_tokens", study.Tokens()},
                                {"reference_tokens", reference.Tokens()},
                                {"measure", o.measure},
                                {"positive", ToJson(positive)},
                                {"negative", ToJson(negative)}};
    std::printf("%s\n", out.dump(2).c_str());
  } else {
    std::printf("%lld words studied against %lld in the reference\n\n",
                static_cast<long long>(study.Tokens()), static_cast<long long>(reference.Tokens()));
    Print("positive key words", positive, o.measure);
    std::printf("\n");
    Print("negative key words", negative, o.measure);
  }
  // A read failure gives exit 2 even when lists were printed. Otherwise two empty lists give 1 and
  // any key word gives 0.
  if (!all_read) return 2;
  return positive.empty() && negative.empty() ? 1 : 0;
}

const ZvCommand kKeywords{CommandSpec{
    "keywords",
    "words unusually frequent or rare in texts against a reference corpus",
    [](CLI::App& sub) -> std::function<int()> {
      auto o = std::make_shared<Options>();
      sub.add_option("study", o->study, "the texts studied")->required();
      sub.add_option("--reference", o->reference, "the reference corpus")->required();
      sub.add_option("--measure", o->measure,
                     "order by ll (log likelihood), chi2, logratio or diff (%DIFF) (default ll)")
          ->check(CLI::IsMember({"ll", "chi2", "logratio", "diff"}));
      // A top of 0 is allowed and prints only the headers. min-freq starts at 1.
      sub.add_option("--top", o->top, "how many key words of each kind to show (default 20)")
          ->check(CLI::Range(int64_t{0}, int64_t{1} << 40));
      sub.add_option("--min-freq", o->min_freq,
                     "keep words met at least this often in the corpus they are key in (default 3)")
          ->check(CLI::Range(int64_t{1}, int64_t{1} << 40));
      sub.add_option("--min-ll", o->min_ll,
                     "keep words whose log likelihood reaches this (default 3.84: p < 0.05)")
          ->check(CLI::Range(0.0, 1e12));
      sub.add_flag("--json", o->json, "every measure as JSON");
      return [o] { return Run(*o); };
    }}};

}  // namespace
}  // namespace zv::tool

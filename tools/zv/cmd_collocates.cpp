// zv collocates: the words that keep company with a node word. Every word within the
// horizons of each occurrence of the node is counted by position in one pass over the texts,
// then scored against its frequency in the whole corpus with the association measures.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/utf16.h"
#include "runtime/definitions/conditions_and_spans.h"
#include "runtime/search/file_masks.h"
#include "runtime/stats/association_measures.h"
#include "runtime/stats/collocate_counter.h"
#include "tools/zv/command.h"
#include "tools/zv/corpus_words.h"

namespace zv::tool {
namespace {

// Defaults match the help text. The parser limits left to 0-50 and right to 0-51.
struct Options {
  std::string word;
  std::vector<std::string> paths;
  int left = 5, right = 5;
  int64_t min_freq = 2;
  std::string measure = "mi";
  int64_t top = 20;
  bool json = false;
};

// Any name other than those tested, "mi" included, falls through to MI. The parser's member check
// admits only the listed names.
double Chosen(const CollocationMeasures& m, const std::string& measure) {
  if (measure == "mi3") return m.mi3;
  if (measure == "t") return m.t_score;
  if (measure == "z") return m.z_score;
  if (measure == "ll") return m.log_likelihood;
  if (measure == "dice") return m.dice;
  return m.mi;
}

// All eight measures NaN: such a pair prints "-" in the score column or null in JSON and sorts
// after every defined score.
CollocationMeasures Undefined() {
  const double nan = std::nan("");
  return {nan, nan, nan, nan, nan, nan, nan, nan};
}

// A measure as JSON: NaN (undefined) is null.
nlohmann::json Num(double v) { return std::isnan(v) ? nlohmann::json() : nlohmann::json(v); }

// "L5" ... "R5" for a position -5 ... 5.
std::string PositionLabel(int position) {
  // Spans are offset by 50, so position -5 becomes 45 and 5 becomes 55, and the label comes from
  // the concordance span names.
  const int span = 50 + position;
  return Utf16ToUtf8(ConcordanceSpanStr(static_cast<TConcordance_span_type>(span)));
}

struct Scored {
  // Points at a row met while iterating collocates.Rows(). Sorting and printing read through it.
  const CollocateCounter::Row* row;
  CollocationMeasures m;
  double score;
};

// Prints results even on failure. Returns 2 if some text was not read, otherwise 1 if the node
// never occurred, otherwise 0.
int Run(const Options& o) {
  WordCounter counter;
  CollocateCounter collocates(o.left, o.right);
  const UnicodeString node = Utf8ToUtf16(o.word);
  std::vector<int8_t> is_node;  // per entry: -1 unknown, 0 no, 1 yes
  const bool all_read = CountCorpusWords(
      o.paths, counter,
      [&](size_t entry) {
        // Entry numbers come from the counter as it meets words, so the cache grows on demand and
        // new slots start as -1, unknown.
        if (entry >= is_node.size()) is_node.resize(entry + 1, -1);
        if (is_node[entry] < 0) {
          // The mask is tested once per distinct entry, against the first spelling the counter
          // kept for it.
          is_node[entry] = MatchesMask(UnicodeString(counter.Spelling(entry)), node) ? 1 : 0;
        }
        // Every token goes in, node or not, so each window sees the words around each occurrence
        // of the node.
        collocates.Add(static_cast<uint32_t>(entry), is_node[entry] == 1);
      },
      [&] { collocates.EndText(); });

  const double N = static_cast<double>(counter.Tokens());
  const double f1 = static_cast<double>(collocates.NodeCount());
  std::vector<Scored> scored;
  for (const auto& row : collocates.Rows()) {
    // min_freq applies to the windowed count, not to the corpus frequency.
    if (row.total < o.min_freq) continue;
    Scored s{&row, {}, 0};
    // Built from the windowed count, the node count, the word's corpus count and the token total,
    // in that order.
    const CollocationCounts k{static_cast<double>(row.total), f1,
                              static_cast<double>(counter.Count(row.entry)), N};
    // Windowed counts can exceed what a 2x2 table holds (a word within reach of two nodes
    // at once): such a pair keeps its counts but has no defined measures, and sorts last.
    if (!ComputeCollocationMeasures(k, s.m)) s.m = Undefined();
    s.score = Chosen(s.m, o.measure);
    scored.push_back(s);
  }
  std::sort(scored.begin(), scored.end(), [&](const Scored& a, const Scored& b) {
    const bool an = std::isnan(a.score), bn = std::isnan(b.score);
    // Exactly one score is NaN: the defined one sorts first.
    if (an != bn) return bn;
    if (!an && a.score != b.score) return a.score > b.score;
    // Equal scores, or two NaNs, fall back to the larger windowed count and then to spelling in
    // code-unit order, which keeps the output stable.
    if (a.row->total != b.row->total) return a.row->total > b.row->total;
    return counter.Spelling(a.row->entry) < counter.Spelling(b.row->entry);
  });
  // A --top of 0 empties the list, and only the header lines print.
  if (static_cast<int64_t>(scored.size()) > o.top) scored.resize(static_cast<size_t>(o.top));

  std::vector<int> positions;
  // The text table shows at most five positions on each side and skips 0, the node. With horizons
  // L8 and R2 it shows L5 to L1, then R1 and R2. JSON lists every position.
  for (int p = -std::min(collocates.Left(), 5); p <= std::min(collocates.Right(), 5); ++p) {
    if (p != 0) positions.push_back(p);
  }
  if (o.json) {
    nlohmann::json list = nlohmann::json::array();
    for (const Scored& s : scored) {
      nlohmann::json by_position = nlohmann::json::object();
      for (int p = -collocates.Left(); p <= collocates.Right(); ++p) {
        if (p != 0) by_position[PositionLabel(p)] = collocates.At(*s.row, p);
      }
      list.push_back({{"word", Utf16ToUtf8(counter.Spelling(s.row->entry))},
                      {"O", s.row->total}, {"left", s.row->total_left},
                      {"right", s.row->total_right}, {"f", counter.Count(s.row->entry)},
                      {"E", Num(s.m.expected)}, {"mi", Num(s.m.mi)}, {"mi3", Num(s.m.mi3)},
                      {"t", Num(s.m.t_score)}, {"z", Num(s.m.z_score)},
                      {"ll", Num(s.m.log_likelihood)}, {"dice", Num(s.m.dice)},
                      {"chi2", Num(s.m.chi_square)}, {"positions", by_position}});
    }
    const nlohmann::json out = {{"node", o.word}, {"node_count", collocates.NodeCount()},
                                {"tokens", counter.Tokens()}, {"left", collocates.Left()},
                                {"right", collocates.Right()}, {"measure", o.measure},
                                {"collocates", list}};
    // Indented by two spaces per level.
    std::printf("%s\n", out.dump(2).c_str());
  } else {
    std::printf("%s: %lld occurrences in %lld words; horizons L%d to R%d; sorted by %s\n",
                o.word.c_str(), static_cast<long long>(collocates.NodeCount()),
                static_cast<long long>(counter.Tokens()), collocates.Left(), collocates.Right(),
                o.measure.c_str());
    std::printf("%-20s %10s %7s %7s %7s %8s", "collocate", o.measure.c_str(), "O", "left",
                "right", "f");
    for (int p : positions) std::printf(" %4s", PositionLabel(p).c_str());
    std::printf("\n");
    for (const Scored& s : scored) {
      // Stays "-" when the score is NaN.
      char score[32] = "-";
      if (!std::isnan(s.score)) std::snprintf(score, sizeof score, "%.3f", s.score);
      std::printf("%-20s %10s %7lld %7lld %7lld %8lld",
                  Utf16ToUtf8(counter.Spelling(s.row->entry)).c_str(), score,
                  static_cast<long long>(s.row->total), static_cast<long long>(s.row->total_left),
                  static_cast<long long>(s.row->total_right),
                  static_cast<long long>(counter.Count(s.row->entry)));
      for (int p : positions) std::printf(" %4lld", static_cast<long long>(collocates.At(*s.row, p)));
      std::printf("\n");
    }
  }
  // Unread texts outrank a missing node in the exit code.
  if (!all_read) return 2;
  return collocates.NodeCount() > 0 ? 0 : 1;
}

const ZvCommand kCollocates{CommandSpec{
    "collocates",
    "words found near a node word, scored by an association measure",
    [](CLI::App& sub) -> std::function<int()> {
      // The options sit in a shared_ptr: the parser fills them while parsing, and the returned
      // closure must still reach them after this builder returns.
      auto o = std::make_shared<Options>();
      sub.add_option("word", o->word, "the node word (* and ? stand for any letters)")
          ->required();
      sub.add_option("paths", o->paths, "texts to read")->required();
      sub.add_option("--left", o->left, "words counted to the left of the node (0-50, default 5)")
          ->check(CLI::Range(0, 50));
      sub.add_option("--right", o->right,
                     "words counted to the right of the node (0-51, default 5)")
          ->check(CLI::Range(0, 51));
      sub.add_option("--min-freq", o->min_freq,
                     "show collocates found at least this often near the node (default 2)")
          ->check(CLI::Range(int64_t{1}, int64_t{1} << 40));
      sub.add_option("--measure", o->measure,
                     "order by mi, mi3, t, z, ll (log likelihood) or dice (default mi)")
          ->check(CLI::IsMember({"mi", "mi3", "t", "z", "ll", "dice"}));
      sub.add_option("--top", o->top, "how many collocates to show (default 20)")
          ->check(CLI::Range(int64_t{0}, int64_t{1} << 40));
      sub.add_flag("--json", o->json, "every measure and position count as JSON");
      return [o] { return Run(*o); };
    }}};

}  // namespace
}  // namespace zv::tool

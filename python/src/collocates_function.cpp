// zentrova.collocates: the words within the horizons of each occurrence of a node word, counted
// by position in one pass over the texts (a window never spans two texts), each scored
// against its frequency in the whole corpus with the association measures.

#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "python/src/module_parts.h"
#include "python/src/text_blocks.h"
#include "runtime/definitions/conditions_and_spans.h"
#include "runtime/search/file_masks.h"
#include "runtime/stats/association_measures.h"
#include "runtime/stats/collocate_counter.h"
#include "runtime/text/word_counter.h"

namespace zv::python {

namespace {

double Chosen(const CollocationMeasures& m, const std::string& measure) {
  if (measure == "mi3") return m.mi3;
  if (measure == "t") return m.t_score;
  if (measure == "z") return m.z_score;
  if (measure == "ll") return m.log_likelihood;
  if (measure == "dice") return m.dice;
  return m.mi;
}

py::object Num(double v) { return std::isnan(v) ? py::object(py::none()) : py::object(py::float_(v)); }

struct Scored {
  const CollocateCounter::Row* row;
  CollocationMeasures m;
  double score;
};

py::dict Collocates(const py::str& node_word, const std::vector<py::str>& paths, int left, int right,
                    int64_t min_freq, const std::string& measure) {
  if (left < 0 || left > 50 || right < 0 || right > 51)
    throw py::value_error("left must be from 0 to 50 and right from 0 to 51 words");
  if (min_freq < 1) throw py::value_error("min_freq must be 1 or more");
  if (measure != "mi" && measure != "mi3" && measure != "t" && measure != "z" && measure != "ll" &&
      measure != "dice")
    throw py::value_error("measure must be mi, mi3, t, z, ll or dice");
  const UnicodeString node = FromPython(node_word);
  WordCounter counter;
  CollocateCounter collocates(left, right);
  std::vector<int8_t> is_node;  // per entry: -1 not yet known, 0 no, 1 yes
  std::vector<UnicodeString> files;
  for (const py::str& path : paths) files.push_back(FromPython(path));
  // The word stream is the same piece by piece as over the whole text.
  ForEachPiece(
      files, false,
      [&](std::u16string_view piece) {
        ForEachWord(piece, [&](std::u16string_view word) {
          const size_t entry = counter.Add(word);
          if (entry >= is_node.size()) is_node.resize(entry + 1, -1);
          if (is_node[entry] < 0) is_node[entry] = MatchesMask(UnicodeString(counter.Spelling(entry)), node) ? 1 : 0;
          collocates.Add(static_cast<uint32_t>(entry), is_node[entry] == 1);
        });
      },
      [&] { collocates.EndText(); });

  const double N = static_cast<double>(counter.Tokens());
  const double f1 = static_cast<double>(collocates.NodeCount());
  std::vector<Scored> scored;
  for (const auto& row : collocates.Rows()) {
    if (row.total < min_freq) continue;
    Scored s{&row, {}, 0};
    const CollocationCounts k{static_cast<double>(row.total), f1, static_cast<double>(counter.Count(row.entry)), N};
    // Windowed counts can exceed what a 2x2 table holds (a word within reach of two nodes at
    // once): such a pair keeps its counts but has no defined measures, and sorts last.
    if (!ComputeCollocationMeasures(k, s.m)) {
      const double nan = std::nan("");
      s.m = {nan, nan, nan, nan, nan, nan, nan, nan};
    }
    s.score = Chosen(s.m, measure);
    scored.push_back(s);
  }
  std::sort(scored.begin(), scored.end(), [&](const Scored& a, const Scored& b) {
    const bool an = std::isnan(a.score), bn = std::isnan(b.score);
    if (an != bn) return bn;
    if (!an && a.score != b.score) return a.score > b.score;
    if (a.row->total != b.row->total) return a.row->total > b.row->total;
    return counter.Spelling(a.row->entry) < counter.Spelling(b.row->entry);
  });

  std::vector<py::str> labels;  // "L5" ... "R5"
  for (int p = -left; p <= right; ++p)
    labels.push_back(p == 0 ? py::str("") : ToPython(ConcordanceSpanStr(static_cast<TConcordance_span_type>(50 + p))));
  py::list list;
  for (const Scored& s : scored) {
    py::dict positions;
    for (int p = -left; p <= right; ++p)
      if (p != 0) positions[labels[static_cast<size_t>(p + left)]] = collocates.At(*s.row, p);
    py::dict d;
    d["word"] = ToPython(counter.Spelling(s.row->entry));
    d["O"] = s.row->total;
    d["left"] = s.row->total_left;
    d["right"] = s.row->total_right;
    d["f"] = counter.Count(s.row->entry);
    d["E"] = Num(s.m.expected);
    d["mi"] = Num(s.m.mi);
    d["mi3"] = Num(s.m.mi3);
    d["t"] = Num(s.m.t_score);
    d["z"] = Num(s.m.z_score);
    d["ll"] = Num(s.m.log_likelihood);
    d["dice"] = Num(s.m.dice);
    d["chi2"] = Num(s.m.chi_square);
    d["positions"] = positions;
    list.append(d);
  }
  py::dict out;
  out["node"] = node_word;
  out["node_count"] = collocates.NodeCount();
  out["tokens"] = counter.Tokens();
  out["left"] = left;
  out["right"] = right;
  out["measure"] = measure;
  out["collocates"] = list;
  return out;
}

}  // namespace

void BindCollocates(py::module_& m) {
  m.def("_collocates", &Collocates, py::arg("word"), py::arg("paths"), py::arg("left"), py::arg("right"),
        py::arg("min_freq"), py::arg("measure"));
}

}  // namespace zv::python

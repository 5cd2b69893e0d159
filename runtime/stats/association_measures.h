#pragma once
// The association measures of collocates and key words, computed in double from counts with
// their textbook formulas. A measure that is undefined for the counts (MI with no
// co-occurrence, z with nothing expected, anything over an empty corpus) is NaN, never an
// infinity from log(0) or a division by zero; NaN fails every threshold test.

#include <cstdint>

#include "platform/export.h"
#include "runtime/definitions/tool_settings_records.h"

namespace zv {

// Collocation of a node word and a collocate over N tokens: O co-occurrences, f1 the node's
// count, f2 the collocate's. The 2x2 table is O, f1-O / f2-O, N-f1-f2+O, with E = f1*f2/N.
struct CollocationCounts {
  double O = 0, f1 = 0, f2 = 0, N = 0;
};

struct CollocationMeasures {
  double expected = 0;      // E
  double mi = 0;            // log2(O/E)
  double mi3 = 0;           // log2(O^3/E)
  double dice = 0;          // 2O/(f1+f2)
  double t_score = 0;       // (O-E)/sqrt(O)
  double z_score = 0;       // (O-E)/sqrt(E)
  double log_likelihood = 0;  // G2 = 2 sum O_ij ln(O_ij/E_ij), 0 ln 0 = 0
  double chi_square = 0;    // sum (O_ij-E_ij)^2/E_ij
};

// False, and `out` untouched, when a cell of the table would be below 0 (for example
// windowed counts with O above f1) or a count is negative or not finite.
ZV_EXPORT bool ComputeCollocationMeasures(const CollocationCounts& counts,
                                          CollocationMeasures& out);

// The measures in the order of TMutualInfoStats (Dice, MI, MI3, z, log likelihood, t; the
// log ratio is a key-word measure and stays NaN here), stored as float.
ZV_EXPORT void StoreRelationshipArray(const CollocationMeasures& m, TRelationshipArray& out);

// A word's frequency in the text studied (a of c tokens) and in the reference corpus (b of d).
struct KeynessCounts {
  double a = 0, b = 0, c = 0, d = 0;
};

struct KeynessMeasures {
  double log_likelihood = 0;  // two cells: 2(a ln(a/E1) + b ln(b/E2)), E1 = c(a+b)/(c+d)
  double chi_square = 0;      // Pearson over the 2x2 table a, b / c-a, d-b
  double log_ratio = 0;       // log2((a/c)/(b/d)), 0.5 in place of a zero frequency
  double percent_diff = 0;    // 100 (a/c - b/d)/(b/d); NaN when b is 0
  double bic = 0;             // LL - ln(c+d)
  bool negative = false;      // relatively less frequent in the text studied
};

// False, and `out` untouched, when a frequency exceeds its corpus size, a count is negative
// or not finite, or a corpus is empty.
ZV_EXPORT bool ComputeKeynessMeasures(const KeynessCounts& counts, KeynessMeasures& out);

}  // namespace zv

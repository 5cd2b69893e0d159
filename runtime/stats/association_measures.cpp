/*
 * Turns raw counts into association scores. ComputeCollocationMeasures builds the 2x2 table of a
 * node and a collocate, then derives E, MI, MI3, Dice, t, z, log likelihood and chi-square from
 * it. ComputeKeynessMeasures compares a studied text with a reference corpus. Both reject
 * impossible counts before writing to out, and both use TableStatistics for the table-wide sums.
 */
#include "runtime/stats/association_measures.h"

#include <cmath>
#include <limits>

namespace zv {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// True only when every value is finite and not negative; a NaN fails isfinite, so it is rejected
// too.
bool Counts(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v) || v < 0) return false;
  }
  return true;
}

// o ln(o/e) with 0 ln 0 = 0.
double OLnOverE(double o, double e) { return o == 0 ? 0 : o * std::log(o / e); }

// Log likelihood and chi-square of a table of observed and expected cells; NaN when an
// expected cell is 0 (a row or column of the table is empty).
template <size_t K>
void TableStatistics(const double (&o)[K], const double (&e)[K], double& ll, double& chi2) {
  ll = 0;
  chi2 = 0;
  for (size_t i = 0; i < K; ++i) {
    // The first empty expected cell sets both sums to NaN instead of leaving a partial sum.
    if (e[i] <= 0) {
      ll = chi2 = kNaN;
      return;
    }
    ll += OLnOverE(o[i], e[i]);
    chi2 += (o[i] - e[i]) * (o[i] - e[i]) / e[i];
  }
  ll *= 2;
}

double Ratio(double num, double den) { return den == 0 ? kNaN : num / den; }

}  // namespace

bool ComputeCollocationMeasures(const CollocationCounts& k, CollocationMeasures& out) {
  // Cells in row order: O=3, f1=10, f2=20, N=100 give 3, 7, 17, 73, which sum to N.
  const double o[4] = {k.O, k.f1 - k.O, k.f2 - k.O, k.N - k.f1 - k.f2 + k.O};
  // The derived cells catch windowed counts such as O=12 with f1=10, where o[1] would be -2.
  if (!Counts({k.O, k.f1, k.f2, k.N, o[1], o[2], o[3]})) return false;
  CollocationMeasures m;
  // Every measure that divides by N is NaN here, but Dice needs only O, f1 and f2, so it is still
  // computed.
  if (k.N == 0) {
    m.expected = kNaN;
    m.mi = m.mi3 = m.t_score = m.z_score = m.log_likelihood = m.chi_square = kNaN;
    m.dice = Ratio(2 * k.O, k.f1 + k.f2);
    out = m;
    return true;
  }
  // With the counts above, E = 10*20/100 = 2, so MI = log2(3/2), about 0.585.
  const double E = k.f1 * k.f2 / k.N;
  m.expected = E;
  m.mi = (k.O > 0 && E > 0) ? std::log2(k.O / E) : kNaN;
  m.mi3 = (k.O > 0 && E > 0) ? std::log2(k.O * k.O * k.O / E) : kNaN;
  m.dice = Ratio(2 * k.O, k.f1 + k.f2);
  m.t_score = k.O > 0 ? (k.O - E) / std::sqrt(k.O) : kNaN;
  m.z_score = E > 0 ? (k.O - E) / std::sqrt(E) : kNaN;
  const double r1 = k.f1, r2 = k.N - k.f1, c1 = k.f2, c2 = k.N - k.f2;
  const double e[4] = {r1 * c1 / k.N, r1 * c2 / k.N, r2 * c1 / k.N, r2 * c2 / k.N};
  TableStatistics(o, e, m.log_likelihood, m.chi_square);
  out = m;
  return true;
}

void StoreRelationshipArray(const CollocationMeasures& m, TRelationshipArray& out) {
  out[MI_Dice] = static_cast<float>(m.dice);
  out[MI_MI] = static_cast<float>(m.mi);
  out[MI_MI3] = static_cast<float>(m.mi3);
  out[MI_Z] = static_cast<float>(m.z_score);
  out[MI_log_likelihood] = static_cast<float>(m.log_likelihood);
  out[MI_T_Score] = static_cast<float>(m.t_score);
  out[MI_Log_Ratio] = std::numeric_limits<float>::quiet_NaN();
}

bool ComputeKeynessMeasures(const KeynessCounts& k, KeynessMeasures& out) {
  if (!Counts({k.a, k.b, k.c, k.d}) || k.a > k.c || k.b > k.d || k.c == 0 || k.d == 0) {
    return false;
  }
  KeynessMeasures m;
  const double n = k.c + k.d;
  const double e1 = k.c * (k.a + k.b) / n, e2 = k.d * (k.a + k.b) / n;
  // Only cells a and b enter this score; when a+b is 0 both expected values are 0 and the score is
  // taken as 0.
  m.log_likelihood = (k.a + k.b == 0) ? 0 : 2 * (OLnOverE(k.a, e1) + OLnOverE(k.b, e2));
  {
    const double o[4] = {k.a, k.b, k.c - k.a, k.d - k.b};
    const double rows[2] = {k.a + k.b, n - k.a - k.b};
    const double e[4] = {rows[0] * k.c / n, rows[0] * k.d / n, rows[1] * k.c / n,
                         rows[1] * k.d / n};
    double ll_unused;
    TableStatistics(o, e, ll_unused, m.chi_square);
  }
  // A zero frequency becomes 0.5: a=0, b=4, c=d=1000 gives log2(0.5/4) = -3 instead of minus
  // infinity.
  const double a = k.a == 0 ? 0.5 : k.a, b = k.b == 0 ? 0.5 : k.b;
  m.log_ratio = std::log2((a / k.c) / (b / k.d));
  m.percent_diff = k.b == 0 ? kNaN : 100 * (k.a / k.c - k.b / k.d) / (k.b / k.d);
  m.bic = m.log_likelihood - std::log(n);
  m.negative = k.a / k.c < k.b / k.d;
  out = m;
  return true;
}

}  // namespace zv

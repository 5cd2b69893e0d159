/*
 * Checks the collocation and keyness statistics against fixed expected values, the refusal of
 * impossible counts, and the float copy kept per relationship. Collocation counts are given as O,
 * f1, f2 and a total; keyness counts as a, b, c, d. Each case goes through a Compute function that
 * must either return true and fill its output, or return false; for collocations a refused call
 * must also leave the output as it was.
 */
#include "runtime/stats/association_measures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zv {
namespace {

// Marks a statistic that the case expects to be undefined.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Equal to 1e-9 relative, or both NaN.
void ExpectClose(double actual, double expected, const char* what) {
  // A NaN expectation needs its own branch, because NaN is never near anything and EXPECT_NEAR
  // would always fail.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << what << " = " << actual;
    return;
  }
  // The tolerance is absolute below 1 and relative above it: for chi2 ≈ 484.55 it allows about
  // 4.8e-7.
  EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

// Expected values computed independently (a few lines of Python over the 2x2 tables).
TEST(CollocationMeasures, TextbookValues) {
  // For the first row, E = 50·40/10000 = 0.2, MI = log2(10/0.2) ≈ 5.644, MI3 = log2(1000/0.2) ≈
  // 12.288, Dice = 2·10/(50+40) ≈ 0.222, t = (10−0.2)/√10 ≈ 3.099 and z = (10−0.2)/√0.2 ≈ 21.913.
  // In the third row z is (0−0.12)/√0.12 ≈ −0.346.
  const struct {
    CollocationCounts counts;
    double E, mi, mi3, dice, t, z, ll, chi2;
  } cases[] = {
      {{10, 50, 40, 10000}, 0.2, 5.643856189774724, 12.287712379549449, 0.2222222222222222,
       3.0990321069650117, 21.91346617949794, 63.35913371010133, 484.55127040826636},
      {{3, 1200, 7, 1000000}, 0.0084, 8.480357457491845, 11.650282458934157,
       0.004971002485501243, 1.7272010653076846, 32.64103202149974, 30.80896790899967,
       1066.7244989383041},
      // No co-occurrence: MI, MI3 and t are undefined, never -inf.
      {{0, 20, 30, 5000}, 0.12, kNaN, kNaN, 0.0, kNaN, -0.34641016151377546,
       0.24120708591945336, 0.12120918280768953},
  };
  for (const auto& c : cases) {
    CollocationMeasures m;
    ASSERT_TRUE(ComputeCollocationMeasures(c.counts, m));
    ExpectClose(m.expected, c.E, "E");
    ExpectClose(m.mi, c.mi, "MI");
    ExpectClose(m.mi3, c.mi3, "MI3");
    ExpectClose(m.dice, c.dice, "Dice");
    ExpectClose(m.t_score, c.t, "t");
    ExpectClose(m.z_score, c.z, "z");
    ExpectClose(m.log_likelihood, c.ll, "LL");
    ExpectClose(m.chi_square, c.chi2, "chi2");
  }
}

TEST(CollocationMeasures, ZeroAndRefusedCells) {
  CollocationMeasures m;
  // Nothing expected: z, MI and the table statistics are undefined, never infinite.
  ASSERT_TRUE(ComputeCollocationMeasures({0, 0, 30, 5000}, m));
  EXPECT_TRUE(std::isnan(m.z_score));
  EXPECT_TRUE(std::isnan(m.mi));
  EXPECT_TRUE(std::isnan(m.chi_square));
  // An empty corpus.
  ASSERT_TRUE(ComputeCollocationMeasures({0, 0, 0, 0}, m));
  // With every count zero, even E has nothing to divide by.
  EXPECT_TRUE(std::isnan(m.expected));
  EXPECT_TRUE(std::isnan(m.dice));
  // Windowed counts above a word's frequency, negative or non-finite counts are refused.
  const CollocationCounts refused[] = {
      {12, 10, 40, 1000}, {12, 40, 10, 1000}, {1, 600, 600, 1000}, {-1, 5, 5, 100},
      {1, 5, 5, std::numeric_limits<double>::infinity()}, {kNaN, 5, 5, 100},
  };
  // Setting mi to 42 shows that a refused call leaves the output untouched. The row {1, 600, 600,
  // 1000} passes each single bound, but f1 + f2 − O = 1199 exceeds the total.
  for (const auto& c : refused) {
    m.mi = 42;
    EXPECT_FALSE(ComputeCollocationMeasures(c, m)) << c.O << " " << c.f1 << " " << c.f2;
    EXPECT_EQ(m.mi, 42);
  }
}

// The measures are stored as floats at the slots named by the statistic constants. The log ratio
// slot, which collocation measures do not fill, holds NaN.
TEST(CollocationMeasures, StoredAsFloatInStatisticOrder) {
  CollocationMeasures m;
  ASSERT_TRUE(ComputeCollocationMeasures({10, 50, 40, 10000}, m));
  TRelationshipArray values;
  StoreRelationshipArray(m, values);
  EXPECT_FLOAT_EQ(values[MI_Dice], 0.22222222f);
  EXPECT_FLOAT_EQ(values[MI_MI], 5.6438562f);
  EXPECT_FLOAT_EQ(values[MI_Z], 21.913466f);
  EXPECT_FLOAT_EQ(values[MI_T_Score], 3.0990321f);
  EXPECT_TRUE(std::isnan(values[MI_Log_Ratio]));
}

// For the first row, the log ratio is log2((120/50000)/(300/1000000)) = log2(8) = 3 and %DIFF is
// (0.0024 − 0.0003)/0.0003·100 = 700. With a = 0, the 0.5 gives log2((0.5/20000)/(40/500000)) ≈
// −1.678. negative is set only in the row whose studied relative frequency is below the
// reference's.
TEST(KeynessMeasures, TextbookValues) {
  const struct {
    KeynessCounts counts;
    double ll, chi2, log_ratio, diff, bic;
    bool negative;
  } cases[] = {
      {{120, 300, 50000, 1000000}, 257.41302914366463, 525.2100840336135, 3.0, 700.0,
       243.54872842153094, false},
      // Absent from the text studied: the log ratio takes 0.5 for the zero.
      {{0, 40, 20000, 500000}, 3.1376570522625062, 1.6001230863912608, -1.6780719051126376,
       -100.0, -10.023927038295104, true},
      // Absent from the reference: %DIFF is undefined.
      {{15, 0, 10000, 800000}, 131.83347464017316, 1200.0222226337523, 11.228818690495881, kNaN,
       118.22868511352455, false},
  };
  for (const auto& c : cases) {
    KeynessMeasures m;
    ASSERT_TRUE(ComputeKeynessMeasures(c.counts, m));
    ExpectClose(m.log_likelihood, c.ll, "LL");
    ExpectClose(m.chi_square, c.chi2, "chi2");
    ExpectClose(m.log_ratio, c.log_ratio, "log ratio");
    ExpectClose(m.percent_diff, c.diff, "%DIFF");
    ExpectClose(m.bic, c.bic, "BIC");
    EXPECT_EQ(m.negative, c.negative);
  }
}

// The refused rows are a above c, b above d, the two rows with a corpus size of zero, and a
// negative count.
TEST(KeynessMeasures, RefusedCounts) {
  const KeynessCounts refused[] = {
      {11, 1, 10, 100}, {1, 101, 10, 100}, {0, 0, 0, 100}, {0, 0, 10, 0}, {-1, 1, 10, 100},
  };
  for (const auto& c : refused) {
    KeynessMeasures m;
    EXPECT_FALSE(ComputeKeynessMeasures(c, m)) << c.a << " " << c.b << " " << c.c << " " << c.d;
  }
}

}  // namespace
}  // namespace zv

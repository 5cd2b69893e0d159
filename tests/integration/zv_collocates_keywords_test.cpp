/*
 * Runs the zv program on tiny corpora written into a scratch folder and parses its --json output
 * with nlohmann::json. It checks each reported statistic against values worked out by hand.
 * Standard error is merged into r.out by RunZv, so a failing assertion prints everything the
 * program said. Find locates a collocate by word because the test does not rely on output order
 * beyond one check. ExpectClose compares floating values with a relative tolerance. A second test
 * pins the exit codes and the option limits.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "tests/integration/run_program.h"
#include "tests/support/scratch_dir.h"

namespace zv::testing {
namespace {

// Equal to 1e-9 relative.
void ExpectClose(const nlohmann::json& actual, double expected, const std::string& what) {
  // An ASSERT failing here returns only from this helper. The calling test carries on to its next
  // check.
  ASSERT_TRUE(actual.is_number()) << what << ": " << actual.dump();
  // The tolerance is 1e-9 times the larger of 1 and |expected|. For a value below 1 this is an
  // absolute 1e-9; for ll = 7.85 it is about 7.85e-9.
  EXPECT_NEAR(actual.get<double>(), expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

// Returns the first entry whose "word" equals the given word, or nullptr when no entry matches.
const nlohmann::json* Find(const nlohmann::json& list, const std::string& word) {
  for (const auto& e : list) {
    if (e["word"] == word) return &e;
  }
  return nullptr;
}

// Counts by hand: 12 words, "cat" three times; with horizons of one word, "a" stands at L1
// twice (f = 3), "sat" at R1 twice (f = 3), "the" at L1 once (f = 1), "ran" at R1 once (f = 1).
// The expected values were computed independently over the 2x2 tables
// (O, f1-O / f2-O, N-f1-f2+O) with a few lines of Python.
TEST(ZvCollocates, TextbookMeasuresOnAHandCountedFixture) {
  ScratchDir dir;
  dir.Write("one.txt", "a cat sat. a dog sat.\nthe cat ran.\n");
  dir.Write("two.txt", "a cat sat.\n");
  const ProgramResult r = RunZv("collocates cat --left 1 --right 1 --min-freq 1 --json " +
                                dir.Path("one.txt") + " " + dir.Path("two.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const auto json = nlohmann::json::parse(r.out);
  // 6 words in the first line, 3 in the second and 3 in two.txt make 12, so the full stops are not
  // counted as tokens.
  EXPECT_EQ(json["tokens"], 12);
  EXPECT_EQ(json["node_count"], 3);
  // Worked for "a": E = node count × f / N = 3 × 3 / 12 = 0.75. mi = log2(O/E) = log2(2/0.75) ≈
  // 1.415, and mi3 = log2(O³/E) = log2(8/0.75). dice = 2O/(3+f) = 4/6. t = (O−E)/√O = 1.25/√2 ≈
  // 0.884, and z = (O−E)/√E = 1.25/√0.75 ≈ 1.443. For "the", E = 3 × 1 / 12 = 0.25, so mi =
  // log2(4) = 2.
  const struct {
    const char* word;
    int O, f;
    const char* position;
    double E, mi, mi3, dice, t, z, ll, chi2;
  } rows[] = {
      {"a", 2, 3, "L1", 0.75, 1.4150374992788437, 3.415037499278844, 0.6666666666666666,
       0.8838834764831843, 1.4433756729740645, 3.3979807359079484, 3.7037037037037037},
      {"sat", 2, 3, "R1", 0.75, 1.4150374992788437, 3.415037499278844, 0.6666666666666666,
       0.8838834764831843, 1.4433756729740645, 3.3979807359079484, 3.7037037037037037},
      {"the", 1, 1, "L1", 0.25, 2.0, 2.0, 0.5, 0.75, 1.5, 3.064978583578977, 3.272727272727273},
      {"ran", 1, 1, "R1", 0.25, 2.0, 2.0, 0.5, 0.75, 1.5, 3.064978583578977, 3.272727272727273},
  };
  // Exactly four: only the words standing directly beside "cat" may be reported.
  ASSERT_EQ(json["collocates"].size(), 4u) << r.out;
  for (const auto& row : rows) {
    const nlohmann::json* e = Find(json["collocates"], row.word);
    ASSERT_NE(e, nullptr) << row.word;
    EXPECT_EQ((*e)["O"], row.O) << row.word;
    EXPECT_EQ((*e)["f"], row.f) << row.word;
    // "positions" maps a slot such as L1 or R1 to how often the word stood there. Each row expects
    // all its O occurrences in one slot.
    EXPECT_EQ((*e)["positions"][row.position], row.O) << row.word;
    ExpectClose((*e)["E"], row.E, std::string(row.word) + " E");
    ExpectClose((*e)["mi"], row.mi, std::string(row.word) + " MI");
    ExpectClose((*e)["mi3"], row.mi3, std::string(row.word) + " MI3");
    ExpectClose((*e)["dice"], row.dice, std::string(row.word) + " Dice");
    ExpectClose((*e)["t"], row.t, std::string(row.word) + " t");
    ExpectClose((*e)["z"], row.z, std::string(row.word) + " z");
    ExpectClose((*e)["ll"], row.ll, std::string(row.word) + " LL");
    ExpectClose((*e)["chi2"], row.chi2, std::string(row.word) + " chi2");
  }
  // Sorted by MI: the two one-off neighbours first.
  EXPECT_EQ(json["collocates"][0]["mi"], 2.0);
}

// The exit codes checked here are 0 when the node word occurs, 1 when it does not, and 2 when an
// input file cannot be read. The reason is expected in the merged output. The horizon tests need
// only a nonzero exit code for 51, for -1 and for an unknown measure.
TEST(ZvCollocates, ExitCodesAndHorizonLimits) {
  ScratchDir dir;
  dir.Write("t.txt", "a cat sat\n");
  EXPECT_EQ(RunZv("collocates cat " + dir.Path("t.txt")).exit_code, 0);
  EXPECT_EQ(RunZv("collocates dog " + dir.Path("t.txt")).exit_code, 1);
  const ProgramResult missing = RunZv("collocates cat " + dir.Path("t.txt") + " " +
                                      dir.Path("missing.txt"));
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(missing.out.find("No such file or directory"), std::string::npos) << missing.out;
  EXPECT_NE(RunZv("collocates cat --left 51 " + dir.Path("t.txt")).exit_code, 0);
  EXPECT_NE(RunZv("collocates cat --right -1 " + dir.Path("t.txt")).exit_code, 0);
  EXPECT_NE(RunZv("collocates cat --measure bogus " + dir.Path("t.txt")).exit_code, 0);
}

// Study: alpha 4, beta 1, gamma 1 (6 words); reference: beta 2, gamma 3, delta 5 (10 words).
TEST(ZvKeywords, TextbookMeasuresOnAHandCountedFixture) {
  ScratchDir dir;
  dir.Write("study.txt", "alpha alpha beta alpha gamma alpha\n");
  dir.Write("ref.txt", "beta delta gamma delta beta delta gamma delta gamma delta\n");
  const ProgramResult r = RunZv("keywords --json " + dir.Path("study.txt") + " --reference " +
                                dir.Path("ref.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const auto json = nlohmann::json::parse(r.out);
  EXPECT_EQ(json["study_tokens"], 6);
  EXPECT_EQ(json["reference_tokens"], 10);
  // One keyword each way: beta and gamma must appear in neither list.
  ASSERT_EQ(json["positive"].size(), 1u) << r.out;
  ASSERT_EQ(json["negative"].size(), 1u) << r.out;
  const auto& alpha = json["positive"][0];
  EXPECT_EQ(alpha["word"], "alpha");
  // alpha's table is (4, 2 / 0, 10) with N = 16. chi2 = 16 × (4×10 − 2×0)² / (4 × 12 × 6 × 10) =
  // 8.889.
  ExpectClose(alpha["ll"], 7.8466340240938095, "alpha LL");
  ExpectClose(alpha["chi2"], 8.88888888888889, "alpha chi2");
  // log2((4/6)/(0.5/10)) = log2(13.33) ≈ 3.737.
  ExpectClose(alpha["log_ratio"], 3.736965594166206, "alpha log ratio");  // 0.5 for the zero
  EXPECT_TRUE(alpha["percent_diff"].is_null());  // undefined: absent from the reference
  // BIC here is LL minus ln N: 7.847 − ln 16 (2.773) = 5.074. delta gives 4.700 − 2.773 = 1.927.
  ExpectClose(alpha["bic"], 5.074045301854028, "alpha BIC");
  const auto& delta = json["negative"][0];
  EXPECT_EQ(delta["word"], "delta");
  ExpectClose(delta["ll"], 4.700036292457356, "delta LL");
  ExpectClose(delta["chi2"], 4.363636363636364, "delta chi2");
  ExpectClose(delta["log_ratio"], -2.584962500721156, "delta log ratio");
  // delta is absent from the study, so (0 − 0.5)/0.5 × 100 = −100. delta's log ratio is
  // log2((0.5/6)/(5/10)) ≈ −2.585.
  ExpectClose(delta["percent_diff"], -100.0, "delta %DIFF");
  ExpectClose(delta["bic"], 1.9274475702175748, "delta BIC");
}

}  // namespace
}  // namespace zv::testing

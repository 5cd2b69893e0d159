/*
 * Tests the text helpers for search conditions and concordance spans: dropdown templates and
 * filled-in sentences for each condition kind, statistic names, the threshold check over
 * relationship statistics, horizon clamping, span labels and sort-to-span mapping. It also covers
 * the encoding of typed wildcards and of <Enter> and <Tab> markers. Two tests replace a translated
 * message through SetZVMessage and write the saved text back at the end. Message state is shared
 * across tests, so that restore step must run for later tests to see the normal wording.
 */
#include "runtime/definitions/conditions_and_spans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/core/message_table.h"

namespace zv {
namespace {

// In the templates, !X and !Y stand for the typed values, !C for the column and !W for the other
// word. The spare kind and the out-of-range value 200 both give an empty template.
TEST(ConditionDropdownOption, TemplatesOfEveryKind) {
  const struct {
    TColourCategSeeks how;
    const char16_t* text;
  } cases[] = {
      {ccp_Ignore, u"ignore"},
      {ccp_FoundAnywhereIn, u"!X found anywhere in !C"},
      {ccp_FoundWithinNWordsOf, u"!X found in !C within 99999 words of !W"},
      {ccp_FoundWithinNWordsToLeftOf, u"!X found in !C within 99999 words left of !W"},
      {ccp_FoundWithinNWordsToRightOf, u"!X found in !C within 99999 words right of !W"},
      {ccp_EndsWith, u"!C ends with !X"},
      {ccp_StartsWith, u"!C starts with !X"},
      {ccp_WordLengthEquals, u"length of !C = !X"},
      {ccp_WordLengthGreaterThan, u"length of !C is above !X"},
      {ccp_WordLengthLessThan, u"length of !C is below !X"},
      {ccp_Equals, u"!C = !X"},
      {ccp_Between, u"!C is between !X and !Y"},
      {ccp_GreaterThan, u"!C is above !X"},
      {ccp_LessThan, u"!C is below !X"},
      {ccp_spare4, u""},
      {static_cast<TColourCategSeeks>(200), u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConditionDropdownOption(c.how), c.text) << int(c.how);
  }
}

// Every call shares 9 as the upper value, dog as the other word, column numbers 2 and 5 and a
// distance of 4; each case shows where these land, such as "between 1 and 9" or "within 4 words
// left of dog".
TEST(ConditionArguments, SentencesOfFilledInConditions) {
  struct Case {
    TColourCategSeeks how;
    const char16_t* seek_low;
    const char16_t* column;
    const char16_t* other_column;
    bool numerical, with_other;
    const char16_t* sentence;
  };
  const Case cases[] = {
      {ccp_WordLengthGreaterThan, u"'7'", u"Freq", u"", true, false,
       u"length of Freq column value is above 7"},
      {ccp_WordLengthGreaterThan, u"seven", u"Freq", u"", true, false,
       u"length of Freq column value is above ??"},
      {ccp_WordLengthEquals, u"2.5", u"Word", u"", false, false,
       u"length of Word column text = 2.5"},
      // Not numbers for the length conditions: words the float parser of some libraries takes.
      {ccp_WordLengthLessThan, u"nan", u"Word", u"", false, false,
       u"length of Word column text is below ??"},
      {ccp_WordLengthLessThan, u"0x1p3", u"Word", u"", false, false,
       u"length of Word column text is below ??"},
      {ccp_WordLengthLessThan, u"inf", u"Word", u"", false, false,
       u"length of Word column text is below ??"},
      {ccp_GreaterThan, u"m", u"Word", u"", false, false,
       u"Word column text follows m alphabetically"},
      {ccp_LessThan, u"m", u"Word", u"", false, false, u"Word column text before m alphabetically"},
      {ccp_GreaterThan, u"3", u"Freq", u"", true, false, u"Freq column value is above 3"},
      {ccp_Equals, u"", u"Freq", u"Freq", true, true, u"col 2 (Freq) value = col 5 (Freq) value"},
      {ccp_Equals, u"", u"Freq", u"Range", true, true,
       u"value of column Freq = value of column Range"},
      {ccp_FoundWithinNWordsToLeftOf, u"cat", u"Text", u"", false, false,
       u"cat found in Text column text within 4 words left of dog"},
      {ccp_Between, u"1", u"Freq", u"", true, false, u"Freq column value is between 1 and 9"},
      // A user's text that looks like a pattern stays as typed.
      {ccp_StartsWith, u"%s%d%%", u"W%sord", u"", false, false,
       u"W%sord column text starts with %s%d%%"},
      {ccp_spare4, u"x", u"Word", u"", false, false, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConditionArguments(c.how, c.seek_low, c.other_column, u"9", u"dog", c.column, 2, 5,
                                 4, c.numerical, c.with_other),
              c.sentence)
        << int(c.how);
  }
}

// A translation whose placeholders do not match the expected ones, with a %d where text goes or an
// extra %s, is returned as it stands instead of being formatted, so the arguments are not put into
// mismatched slots.
TEST(ConditionArguments, TranslatedPatternWithWrongPlaceholdersIsGivenUnformatted) {
  UnicodeString saved;
  // The current text is saved first and written back at the end so later tests see the normal
  // message.
  ASSERT_TRUE(FindZVMessage("_ZVEndsWith", saved));
  SetZVMessage("_ZVEndsWith", u"%d endet mit %s");
  EXPECT_EQ(ConditionArguments(ccp_EndsWith, u"x", u"", u"", u"", u"Word", 1, 1, 0, false, false),
            u"%d endet mit %s");
  SetZVMessage("_ZVEndsWith", u"%s endet mit %s und %s");
  EXPECT_EQ(ConditionArguments(ccp_EndsWith, u"x", u"", u"", u"", u"Word", 1, 1, 0, false, false),
            u"%s endet mit %s und %s");
  SetZVMessage("_ZVEndsWith", saved);
}

TEST(MutualInfoChoices, NamesAndOutOfRange) {
  EXPECT_EQ(MutualInfoChoices(MI_Dice), u"Dice coefficient");
  EXPECT_EQ(MutualInfoChoices(MI_MI), u"Specific Mutual Information");
  EXPECT_EQ(MutualInfoChoices(MI_MI3), u"MI3");
  EXPECT_EQ(MutualInfoChoices(MI_Log_Ratio), u"Log ratio");
  // A value past the last statistic gives an empty name.
  EXPECT_EQ(MutualInfoChoices(static_cast<TMutualInfoStats>(7)), u"");
}

// When test_all_procedures is set, every enabled statistic must reach its threshold. Otherwise one
// passing statistic is enough, but with test_all_words unset only the first enabled one is tried.
// No enabled statistic means no pass. A value equal to the threshold passes, NaN fails and +inf
// passes.
TEST(PassesRelationshipThresholdTests, Table) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct Case {
    bool all_procedures, all_words;
    int enabled[3];  // statistics with do_it set (-1 unused); thresholds are all 3
    float values[7];
    bool passes;
    const char* why;
  };
  const Case cases[] = {
      {true, false, {-1, -1, -1}, {9, 9, 9, 9, 9, 9, 9}, false, "all procedures, none enabled"},
      {false, false, {-1, -1, -1}, {9, 9, 9, 9, 9, 9, 9}, false, "any, none enabled"},
      {true, false, {0, 4, -1}, {3, 0, 0, 0, 3, 0, 0}, true, "all enabled pass (at threshold)"},
      {true, false, {0, 4, -1}, {3, 0, 0, 0, 2.9f, 0, 0}, false, "one enabled fails"},
      {false, false, {1, 5, -1}, {0, 1, 0, 0, 0, 9, 0}, false, "first fails, later not tried"},
      {false, true, {1, 5, -1}, {0, 1, 0, 0, 0, 9, 0}, true, "first fails, later tried"},
      {false, true, {1, 5, -1}, {0, 1, 0, 0, 0, 1, 0}, false, "none passes"},
      {true, false, {2, -1, -1}, {0, 0, nan, 0, 0, 0, 0}, false, "NaN fails"},
      {false, true, {2, 3, -1}, {0, 0, nan, inf, 0, 0, 0}, true, "NaN fails, +inf passes"},
  };
  for (const Case& c : cases) {
    TBrevantMutualChecks checks{};
    checks.test_all_procedures = c.all_procedures;
    checks.test_all_words = c.all_words;
    // Every threshold is 3, so a value of 3 passes and 2.9 fails.
    for (auto& p : checks.proc_settings) p.threshold = 3;
    for (int k : c.enabled) {
      // Only do_it enables a statistic, and index k picks both the setting and the value in
      // values[k].
      if (k >= 0) checks.proc_settings[k].do_it = 1;
    }
    TRelationshipArray values;
    for (int k = 0; k < 7; ++k) values[k] = c.values[k];
    EXPECT_EQ(PassesRelationshipThresholdTests(checks, values), c.passes) << c.why;
  }
}

// CollocSpan clamps the left horizon to 0..50 and the right to 0..51 before mapping, so 60 gives
// L50, 300 gives R51, and -3 and -7 give Centre.
TEST(ConcordanceSpans, HorizonsLabelsAndSortKeys) {
  const struct {
    int16_t left, right;
    TConcordance_span_type leftmost, rightmost;
  } horizons[] = {
      {5, 5, span_L05, span_R05},
      {0, 0, span_Centre, span_Centre},
      {50, 51, span_L50, span_R51},
      {60, -3, span_L50, span_Centre},  // clamped before the span is computed
      {-7, 300, span_Centre, span_R51},
  };
  for (const auto& h : horizons) {
    const Tdouble_colloc_span_type s = CollocSpan({h.left, h.right});
    EXPECT_EQ(s.leftmost, h.leftmost) << h.left;
    EXPECT_EQ(s.rightmost, h.rightmost) << h.right;
  }

  // R51 is labelled Centre, and numbers past the span range give empty text.
  const struct {
    int span;
    const char16_t* label;
  } labels[] = {{span_L50, u"L50"}, {span_L05, u"L5"},  {span_L01, u"L1"},
                {span_Centre, u"Centre"}, {span_R01, u"R1"}, {span_R50, u"R50"},
                {span_R51, u"Centre"}, {102, u""}, {150, u""}, {255, u""}};
  for (const auto& l : labels) {
    EXPECT_EQ(ConcordanceSpanStr(static_cast<TConcordance_span_type>(l.span)), l.label) << l.span;
  }

  // Sort kinds map to their span; any other value, such as 20 or 255, falls back to Centre.
  EXPECT_EQ(SortSpanFromSort(cs_left5), span_L05);
  EXPECT_EQ(SortSpanFromSort(cs_left1), span_L01);
  EXPECT_EQ(SortSpanFromSort(cs_centre), span_Centre);
  EXPECT_EQ(SortSpanFromSort(cs_right5), span_R05);
  EXPECT_EQ(SortSpanFromSort(static_cast<concordance_sort_type>(20)), span_Centre);
  EXPECT_EQ(SortSpanFromSort(static_cast<concordance_sort_type>(255)), span_Centre);
}

// An asterisk inside the text becomes \x1D, and ? and # become \x1C and \x1B. An asterisk at
// either end or next to a quote is left as typed. <Enter> and <Tab> become CR LF and a tab in a
// single pass, and reading back gives the typed text.
TEST(EncodedCRLFTAB, EncodesAndReadsBack) {
  const struct {
    const char16_t* typed;
    const char16_t* encoded;
  } cases[] = {
      {u"a*b", u"a\x1D" u"b"},
      {u"*ab*", u"*ab*"},                   // first and last stay
      {u"a\"*b", u"a\"*b"},                 // quote before
      {u"a*\"b", u"a*\"b"},                 // quote after
      {u"a?b#c", u"a\x1C" u"b\x1B" u"c"},
      {u"x<Enter>y", u"x\r\ny"},
      {u"x<Tab>y<Tab>", u"x\ty\t"},
      {u"<Ent<Enter>er>", u"<Ent\r\ner>"},  // one pass: no second round
      {u"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodedCRLFTAB(c.typed), c.encoded);
    EXPECT_EQ(EncodedCRLFTABToReadableStr(c.encoded), c.typed);
  }
  // Only a full CR LF pair reads back as <Enter>; a lone CR or LF stays as it is.
  EXPECT_EQ(EncodedCRLFTABToReadableStr(u"a\rb\nc\r\n"), u"a\rb\nc<Enter>");
}

// With the <Enter> translation empty, the encoder must still finish and still replace <Tab>.
TEST(EncodedCRLFTAB, EmptyTranslationReplacesNothing) {
  UnicodeString saved;
  ASSERT_TRUE(FindZVMessage("_ZVEnter", saved));
  SetZVMessage("_ZVEnter", u"");
  EXPECT_EQ(EncodedCRLFTAB(u"ab<Tab>"), u"ab\t");  // ends: no endless search for ""
  SetZVMessage("_ZVEnter", saved);
}

// maths_functions maps each mf_ value to its short label.
TEST(MathsFunctions, Labels) {
  EXPECT_EQ(UnicodeString(maths_functions[mf_pi]), u"(pi)");
  EXPECT_EQ(UnicodeString(maths_functions[mf_Absolute]), u"Abs");
  EXPECT_EQ(UnicodeString(maths_functions[mf_RelativeCumulative]), u"RelC");
}

}  // namespace
}  // namespace zv

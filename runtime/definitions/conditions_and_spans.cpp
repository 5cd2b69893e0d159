/*
 * Builds the texts and tests declared in the header. Each sentence starts from a pattern fetched
 * by id from the registered message table, and FormatWith fills it with arguments. Sentence serves
 * both the choice-list templates, which pass placeholder texts, and ConditionArguments, which
 * first builds the two sides of a condition from column names or numbers. The threshold test, span
 * conversions and line-break encoding are independent of the message formatting, except that the
 * encoding looks up the translated "<Enter>" and "<Tab>".
 */
#include "runtime/definitions/conditions_and_spans.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <initializer_list>
#include <variant>

#include "platform/formatting.h"
#include "runtime/core/message_table.h"

// Each pattern's run of %s and %d must match, in number and kind, what Sentence passes for its id,
// or it comes back unformatted; e.g. "_ZVFoundWithinNWordsOf" takes the sought text, the column
// text, the span, then the neighbour.
ZV_REGISTER_MESSAGES(conditions_messages,
                     {"_ZVIgnore", u"ignore"},
                     {"_ZVFoundAnywhereIn", u"%s found anywhere in %s"},
                     {"_ZVFoundWithinNWordsOf", u"%s found in %s within %d words of %s"},
                     {"_ZVFoundWithinNWordsLeftOf", u"%s found in %s within %d words left of %s"},
                     {"_ZVFoundWithinNWordsRightOf", u"%s found in %s within %d words right of %s"},
                     {"_ZVEndsWith", u"%s ends with %s"},
                     {"_ZVStartsWith", u"%s starts with %s"},
                     {"_ZVXLength", u"length of %s"},
                     {"_ZVEquals", u"%s = %s"},
                     {"_ZVXAboveY", u"%s is above %s"},
                     {"_ZVXBelowY", u"%s is below %s"},
                     {"_ZVAIsBetweenXandY", u"%s is between %s and %s"},
                     {"_ZVComesAfter", u"%s follows %s alphabetically"},
                     {"_ZVComesBefore", u"%s before %s alphabetically"},
                     {"_ZVXColumnValue", u"%s column value"},
                     {"_ZVXColumnText", u"%s column text"},
                     {"_ZVXsColumnsValue", u"value of column %s"},
                     {"_ZVXsColumnNsValue", u"col %d (%s) value"},
                     {"_ZVL", u"L"},
                     {"_ZVR", u"R"},
                     {"_ZVCentre", u"Centre"},
                     {"_ZVEnter", u"<Enter>"},
                     {"_ZVTab", u"<Tab>"},
                     {"_ZVDiceCoefficient", u"Dice coefficient"},
                     {"_ZVSpecificMutualInfo", u"Specific Mutual Information"},
                     {"_ZVMI", u"MI3"},
                     {"_ZVZScore", u"Z Score"},
                     {"_ZVLogLikelihood", u"Log likelihood"},
                     {"_ZVTScore", u"T Score"},
                     {"_ZVLogRatio", u"Log ratio"});

namespace zv {

// Indexed by the TMathsFunctions ordinal, so the order here must follow the enum.
const char16_t* const maths_functions[kMathsFunctionsCount] = {
    u"(pi)", u"RelC", u"Sqrt", u"Exp", u"Sin", u"Cos", u"Log", u"Sqr", u"Rel", u"Abs",
};

namespace {

using FormatArg = std::variant<UnicodeString, int32_t>;

// `pattern` with its "%s" and "%d" replaced by the arguments in order ("%%" is a percent
// sign). A pattern whose placeholders do not match the arguments in number and kind (a
// translation gone wrong) is answered unformatted; the arguments are never read as patterns.
UnicodeString FormatWith(const UnicodeString& pattern, std::initializer_list<FormatArg> args) {
  UnicodeString out;
  auto next = args.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A lone '%' at the very end is copied as it is.
    if (pattern[i] != u'%' || i + 1 == pattern.size()) {
      out += pattern[i];
      continue;
    }
    // Pre-increment consumes the kind character, so the loop resumes after it.
    const char16_t kind = pattern[++i];
    if (kind == u'%') {
      out += u'%';
    } else if (kind == u's' && next != args.end() && std::holds_alternative<UnicodeString>(*next)) {
      out += std::get<UnicodeString>(*next++);
    } else if (kind == u'd' && next != args.end() && std::holds_alternative<int32_t>(*next)) {
      out += platform::IntToStr(std::get<int32_t>(*next++));
    } else {
      // An unknown directive, a missing argument or one of the wrong kind gives back the whole
      // pattern; e.g. "%s = %s" with one argument fails at the second %s.
      return pattern;
    }
  }
  // Arguments left over also count as a mismatch; "%s = %s" with {"Freq", "7"} gives "Freq = 7".
  return next == args.end() ? out : pattern;
}

UnicodeString Msg(const char* id) { return ZVMessage(id); }

// A text quoted as '...' without its quotes, doubled quotes inside becoming single.
UnicodeString Dequoted(const UnicodeString& s) {
  if (s.size() < 2 || s.front() != u'\'' || s.back() != u'\'') return s;
  UnicodeString out;
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    out += s[i];
    // The i + 2 test keeps the closing quote from pairing with an inner one; "'it''s'" gives it's.
    if (s[i] == u'\'' && i + 2 < s.size() && s[i + 1] == u'\'') ++i;
  }
  return out;
}

bool ReadsAsNumber(const UnicodeString& s) {
  int64_t i;
  double d;
  return platform::TryStrToInt(s, i) || platform::TryStrToFloat(s, d);
}

// Null for ccp_spare4 and any out-of-range value, which Sentence turns into the empty text. The
// word-length kinds reuse the comparison ids, since Sentence wraps their left side in "length of".
const char* SentenceId(TColourCategSeeks how, bool numerical) {
  switch (how) {
    case ccp_Ignore: return "_ZVIgnore";
    case ccp_FoundAnywhereIn: return "_ZVFoundAnywhereIn";
    case ccp_FoundWithinNWordsOf: return "_ZVFoundWithinNWordsOf";
    case ccp_FoundWithinNWordsToLeftOf: return "_ZVFoundWithinNWordsLeftOf";
    case ccp_FoundWithinNWordsToRightOf: return "_ZVFoundWithinNWordsRightOf";
    case ccp_EndsWith: return "_ZVEndsWith";
    case ccp_StartsWith: return "_ZVStartsWith";
    case ccp_WordLengthEquals: return "_ZVEquals";
    case ccp_WordLengthGreaterThan: return "_ZVXAboveY";
    case ccp_WordLengthLessThan: return "_ZVXBelowY";
    case ccp_Equals: return "_ZVEquals";
    case ccp_Between: return "_ZVAIsBetweenXandY";
    case ccp_GreaterThan: return numerical ? "_ZVXAboveY" : "_ZVComesAfter";
    case ccp_LessThan: return numerical ? "_ZVXBelowY" : "_ZVComesBefore";
    default: return nullptr;
  }
}

// The sentence of `how` over the column text `a`, the sought text `b`, the upper text, the
// span and the neighbour word; the templates and the filled-in sentences share it.
UnicodeString Sentence(TColourCategSeeks how, bool numerical, const UnicodeString& a,
                       const UnicodeString& b, const UnicodeString& high, int32_t span,
                       const UnicodeString& neighbour) {
  const char* id = SentenceId(how, numerical);
  if (id == nullptr) return {};
  const UnicodeString pattern = Msg(id);
  switch (how) {
    case ccp_Ignore: return pattern;
    case ccp_FoundAnywhereIn: return FormatWith(pattern, {b, a});
    case ccp_FoundWithinNWordsOf:
    case ccp_FoundWithinNWordsToLeftOf:
    case ccp_FoundWithinNWordsToRightOf: return FormatWith(pattern, {b, a, span, neighbour});
    case ccp_WordLengthEquals:
    case ccp_WordLengthGreaterThan:
    // The inner FormatWith makes the first argument "length of <a>".
    case ccp_WordLengthLessThan: return FormatWith(pattern, {FormatWith(Msg("_ZVXLength"), {a}), b});
    case ccp_Between: return FormatWith(pattern, {a, b, high});
    // ccp_Equals, ccp_GreaterThan, ccp_LessThan and ccp_EndsWith/StartsWith take the column side
    // then the sought side.
    default: return FormatWith(pattern, {a, b});
  }
}

}  // namespace

UnicodeString ConditionDropdownOption(TColourCategSeeks how) {
  // Placeholder texts so the template shows where each part goes; numerical is true, so greater
  // and less read "above" and "below".
  return Sentence(how, true, u"!C", u"!X", u"!Y", 99999, u"!W");
}

UnicodeString ConditionArguments(TColourCategSeeks how, const UnicodeString& s_seek_low,
                                 const UnicodeString& other_column_name,
                                 const UnicodeString& s_seek_high,
                                 const UnicodeString& neighbour_word,
                                 const UnicodeString& column_name, int32_t column_number,
                                 int32_t other_column_number, int32_t word_span,
                                 bool data_numerical, bool Compare_with_OtherDataColumn) {
  UnicodeString a, b;
  // The first branch compares a column with the typed value. Two differently named columns are
  // told apart by name. Same-named columns also need their numbers.
  if (!Compare_with_OtherDataColumn) {
    a = FormatWith(Msg(data_numerical ? "_ZVXColumnValue" : "_ZVXColumnText"), {column_name});
    b = s_seek_low;
  } else if (column_name != other_column_name) {
    a = FormatWith(Msg("_ZVXsColumnsValue"), {column_name});
    b = FormatWith(Msg("_ZVXsColumnsValue"), {other_column_name});
  } else {
    a = FormatWith(Msg("_ZVXsColumnNsValue"), {column_number, column_name});
    b = FormatWith(Msg("_ZVXsColumnNsValue"), {other_column_number, other_column_name});
  }
  if (how == ccp_WordLengthEquals || how == ccp_WordLengthGreaterThan ||
      how == ccp_WordLengthLessThan) {
    const UnicodeString n = Dequoted(b);
    b = ReadsAsNumber(n) ? n : UnicodeString(u"??");
  }
  return Sentence(how, data_numerical, a, b, s_seek_high, word_span, neighbour_word);
}

UnicodeString MutualInfoChoices(TMutualInfoStats stat) {
  static const char* const ids[kMutualInfoStatsCount] = {
      "_ZVDiceCoefficient", "_ZVSpecificMutualInfo", "_ZVMI", "_ZVZScore",
      "_ZVLogLikelihood", "_ZVTScore", "_ZVLogRatio",
  };
  const int k = stat;
  // The ordinal is checked against the table size before indexing.
  return k < kMutualInfoStatsCount ? Msg(ids[k]) : UnicodeString();
}

bool PassesRelationshipThresholdTests(const TBrevantMutualChecks& checks,
                                      const TRelationshipArray& values) {
  // Written so that NaN fails: a comparison with NaN is false.
  const auto passes = [&](int k) { return values[k] >= checks.proc_settings[k].threshold; };
  // Tells "every enabled statistic passed" apart from "none was enabled" when the loop ends.
  bool any_enabled = false;
  for (int k = 0; k < kMutualInfoStatsCount; ++k) {
    if (!checks.proc_settings[k].do_it) continue;
    any_enabled = true;
    const bool ok = passes(k);
    // In all-procedures mode the first failure decides. Otherwise the first pass decides, and a
    // failure stops the test only without test_all_words.
    if (checks.test_all_procedures) {
      if (!ok) return false;
    } else if (ok) {
      return true;
    } else if (!checks.test_all_words) {
      return false;
    }
  }
  // Reached in all-procedures mode when no enabled statistic failed. In the other mode it is
  // reached when none passed, and the answer is false.
  return checks.test_all_procedures && any_enabled;
}

Tdouble_colloc_span_type CollocSpan(Tdouble_smallint_type horizons) {
  // Clamping keeps the results inside span_L50 (0) to span_R51 (101); to_left 60 and to_right 3
  // give span_L50 and span_R03.
  const int left = std::clamp<int>(horizons.to_left, 0, 50);
  const int right = std::clamp<int>(horizons.to_right, 0, 51);
  return {static_cast<TConcordance_span_type>(span_Centre - left),
          static_cast<TConcordance_span_type>(span_Centre + right)};
}

UnicodeString ConcordanceSpanStr(TConcordance_span_type span) {
  const int k = span;
  // Left positions count their distance from the centre; ordinal 45 gives "L5".
  if (k < span_Centre) return Msg("_ZVL") + platform::IntToStr(span_Centre - k);
  // span_R51 (101) is shown as "Centre", not "R51".
  if (k == span_Centre || k == span_R51) return Msg("_ZVCentre");
  if (k < span_R51) return Msg("_ZVR") + platform::IntToStr(k - span_Centre);
  return {};
}

TFixedSortSpanRange SortSpanFromSort(concordance_sort_type sort) {
  const int k = sort;
  // Ordinal k maps to span_L05 + k; ordinal 0 gives span_L05 (45), and cs_right5 must sit ten
  // ordinals above it for span_R05.
  if (k <= cs_right5) return static_cast<TFixedSortSpanRange>(span_L05 + k);
  return span_Centre;
}

namespace {

// Every occurrence of `find` replaced by `with`, left to right, continuing after each
// replacement; an empty `find` replaces nothing.
UnicodeString ReplacedAll(const UnicodeString& text, const UnicodeString& find,
                          std::u16string_view with) {
  if (find.empty()) return text;
  UnicodeString out;
  size_t from = 0;
  // The search restarts after the match found, so the inserted replacement is never rescanned.
  for (size_t at; (at = text.find(find, from)) != UnicodeString::npos; from = at + find.size()) {
    out.append(text, from, at - from);
    out += with;
  }
  out.append(text, from, UnicodeString::npos);
  return out;
}

// Control codes that hide "*", "?" and "#" so later matching does not treat them as wildcards;
// EncodedCRLFTABToReadableStr turns them back.
constexpr char16_t kStarCode = 0x1D, kQueryCode = 0x1C, kHashCode = 0x1B;

}  // namespace

UnicodeString EncodedCRLFTAB(const UnicodeString& text) {
  UnicodeString s = text;
  const size_t n = s.size();
  for (const auto& [symbol, code] : {std::pair{u'*', kStarCode}, std::pair{u'?', kQueryCode},
                                    std::pair{u'#', kHashCode}}) {
    // The first and last characters are skipped so both neighbour reads stay in bounds; a star
    // written as "*" in double quotes keeps its meaning.
    for (size_t i = 1; i + 1 < n; ++i) {
      if (s[i] == symbol && s[i - 1] != u'"' && s[i + 1] != u'"') s[i] = code;
    }
  }
  // Both replacements use the translated texts, so they must match what the user sees in the
  // current language.
  s = ReplacedAll(s, Msg("_ZVEnter"), u"\r\n");
  return ReplacedAll(s, Msg("_ZVTab"), u"\t");
}

UnicodeString EncodedCRLFTABToReadableStr(const UnicodeString& text) {
  UnicodeString s = text;
  // Codes go back to symbols before CR LF is rewritten; a lone CR or LF matches neither search and
  // stays.
  for (char16_t& c : s) {
    if (c == kStarCode) c = u'*';
    else if (c == kQueryCode) c = u'?';
    else if (c == kHashCode) c = u'#';
  }
  s = ReplacedAll(s, u"\r\n", Msg("_ZVEnter"));
  return ReplacedAll(s, u"\t", Msg("_ZVTab"));
}

}  // namespace zv

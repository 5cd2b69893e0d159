/*
 * Tests the search engine end to end. Each case builds a UTF-16 or 8-bit buffer with character
 * details, prepares a fresh engine over it and runs SearchAndDo with a search word. The test then
 * reads back what the found-callback collected: hit positions, exact and extended lengths, and the
 * word, sentence and heading counters at each hit. Several tests bind global hooks or set globals
 * (yield, sentence-end procedure, lowest jump, logging, heading state) and clear them around the
 * search. Results are checked against literal expectations, a naive case-insensitive scan of
 * random text, and time limits on long lines without spaces.
 */
#include "runtime/search/search_engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/code_pages.h"
#include "platform/exception.h"
#include "platform/utf16.h"
#include "runtime/core/logging.h"
#include "runtime/core/search_globals.h"
#include "runtime/definitions/yield_and_wait.h"
#include "runtime/search/character_classes.h"
#include "runtime/search/text_sections.h"
#include "search_test_support.h"
#include "tests/support/scratch_dir.h"

namespace zv {
namespace {

using testing::Bounds;
using testing::Collector;
using testing::Hit;
using testing::Word;
using testing::kAnyCharMark;
using testing::kAnyWordMark;
using testing::kDigitsMark;
using testing::kStarMark;

// A UTF-16 buffer with details the test may adjust before searching.
struct Buffer {
  std::u16string text;
  std::vector<uint16_t> details;
  // Details get two entries beyond the text because searches pass details + size + 1 as the
  // details end; FillBufferDetailsW computes them before any test adjusts them.
  explicit Buffer(std::u16string t) : text(std::move(t)), details(text.size() + 2, 0) {
    FillBufferDetailsW(text.data(), static_cast<int32_t>(text.size()), details.data());
  }
  // Flags the half-open range [from, to) as markup by OR-ing in bd_in_markup, so the other detail
  // bits already computed stay.
  void Markup(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) details[i] |= bd_in_markup;
  }
};

// What one search leaves behind: the callback's records, the engine's statistics for the chunk and
// SearchAndDo's return value.
struct SearchRun {
  Collector collector;
  TSearchStatsRec stats{};
  bool ok = false;
};

// Runs one search with a fresh engine. The byte size passed is twice the character count, since
// each UTF-16 unit takes two bytes, and the chunk starts at offset 0. Found tags, when given, are
// set before preparing, and the statistics are copied from ThisFileChunk_Stats once the search
// returns.
SearchRun Search(Buffer& buffer, TSearch_word_format_rec word, bool skip_punctuation = false,
           const TTagsFoundArray* tags = nullptr) {
  SearchRun run;
  TSearchAndDoEngine engine(true, true, 0x0409);
  if (tags != nullptr) engine.SetArrayOfTagsFound(*tags);
  engine.PrepareForConcordancing(u"test.txt", buffer.text.data(), buffer.details.data(),
                                 buffer.details.data() + buffer.text.size() + 1,
                                 static_cast<int32_t>(buffer.text.size() * 2),
                                 static_cast<int32_t>(buffer.text.size()), 0, skip_punctuation,
                                 BindMember<&Collector::OnFound>(&run.collector), {});
  run.ok = engine.SearchAndDo(&word);
  run.stats = engine.ThisFileChunk_Stats;
  return run;
}

// Shorthand for the common case: details come from the text alone and only the hits are returned,
// each read as in the cases below: position, exact length, then length up to the word end.
std::vector<Hit> HitsOf(const std::u16string& text, const std::u16string& pattern, Bounds b = {},
                        bool skip_punctuation = false) {
  Buffer buffer(text);
  return Search(buffer, Word(pattern, b), skip_punctuation).collector.Hits();
}

struct PatternCase {
  const char* name;
  std::u16string text;
  std::u16string pattern;
  Bounds bounds;
  bool skip_punctuation;
  std::vector<Hit> expected;
};

TEST(SearchAndDo, PatternElements) {
  const std::u16string star = std::u16string(1, kStarMark);
  const std::u16string any_char = std::u16string(1, kAnyCharMark);
  const std::u16string digits = std::u16string(1, kDigitsMark);
  const std::u16string any_word = u" " + std::u16string(1, kAnyWordMark) + u" ";
  // Bounds {} behave as bounded on both sides, as the left- and right-boundary cases show; {true,
  // false} leaves the right side open, and a third true makes case count. For example "runs" at 5
  // gives {5, 3, 4}: 3 characters match and the open right side extends the hit to 4.
  const PatternCase cases[] = {
      {"trailing star extends to the word end", u" run runs running rerun.", u"run",
       {true, false}, false, {{1, 3, 3}, {5, 3, 4}, {10, 3, 7}}},
      {"leading star: hit at the suffix", u" singing ", u"ing", {false, true}, false,
       {{5, 3, 3}}},
      {"any word", u"the cat of it", u"the" + any_word + u"of", {}, false, {{0, 10, 10}}},
      {"any word across a run of spaces", u"the   cat   of.", u"the" + any_word + u"of", {},
       false, {{0, 14, 14}}},
      {"any word is one word", u"the big cat of.", u"the" + any_word + u"of", {}, false, {}},
      {"phrase over punctuation, skipped", u"a, b.", u"a b", {}, true, {{0, 4, 4}}},
      {"phrase over punctuation, not skipped", u"a, b.", u"a b", {}, false, {}},
      {"phrase over several spaces", u"a  \t b.", u"a b", {}, false, {{0, 6, 6}}},
      {"digits inside a word", u" a12b ", u"a" + digits + u"b", {}, false, {{1, 4, 4}}},
      {"digits then percent", u" 25% and 5% ", digits + u"%", {}, false,
       {{1, 3, 3}, {9, 2, 2}}},
      {"case-insensitive", u"cat CAT Cat cAt.", u"cat", {}, false,
       {{0, 3, 3}, {4, 3, 3}, {8, 3, 3}, {12, 3, 3}}},
      {"case-sensitive", u"cat CAT Cat.", u"Cat", {true, true, true}, false, {{8, 3, 3}}},
      {"word matched exactly at the buffer end", u"the cat", u"cat", {}, false, {{4, 3, 3}}},
      {"star before a character", u"rain fell", u"r" + star + u"n", {}, false, {{0, 4, 4}}},
      {"star: more consumed than the pattern at the end", u"the rain", u"r" + star + u"n", {},
       false, {}},
      {"star backs up to a later character", u" rainbown x", u"r" + star + u"n", {}, false,
       {{1, 8, 8}}},
      {"star does not cross a space", u" ra in x", u"r" + star + u"n", {}, false, {}},
      {"optional wildcard at a word end", u"cat dog cats dog.", u"cat" + any_char + u" dog", {},
       false, {{0, 7, 7}, {8, 8, 8}}},
      {"optional wildcard before punctuation, skipped", u"cat, dog.", u"cat" + any_char + u" dog",
       {}, true, {{0, 8, 8}}},
      {"wildcard needs a character at the pattern end", u"ca cat.", u"ca" + any_char, {}, false,
       {{3, 3, 3}}},
      {"left boundary", u"cat scat.", u"cat", {}, false, {{0, 3, 3}}},
      {"right boundary", u"cats cat.", u"cat", {}, false, {{5, 3, 3}}},
      {"search word longer than the text", u"ca", u"cat", {}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HitsOf(c.text, c.pattern, c.bounds, c.skip_punctuation), c.expected);
  }
}

TEST(SearchAndDo, JoinedNumberIsOneDigitRun) {
  Buffer buffer(u" 1,000.50 and 7 ");
  // Joins the comma and point inside the number to its digits, so the digits mark spans all of
  // "1,000.50", 8 characters from index 1, while "7" at index 14 stays a run of one.
  HandleMiddleCharsInNumbers(true, false, buffer.text.data(), buffer.details.data(),
                             static_cast<int32_t>(buffer.text.size()));
  auto hits = Search(buffer, Word(std::u16string(1, kDigitsMark))).collector.Hits();
  EXPECT_EQ(hits, (std::vector<Hit>{{1, 8, 8}, {14, 1, 1}}));
}

TEST(SearchAndDo, MarkupInsideAWordIsSkipped) {
  Buffer buffer(u"ca<b>t sat");
  // Indices 2 to 4 hold "<b>"; the hit starts at 0 and its lengths, 6, cover the tag as well as
  // the letters.
  buffer.Markup(2, 5);
  EXPECT_EQ(Search(buffer, Word(u"cat")).collector.Hits(), (std::vector<Hit>{{0, 6, 6}}));
  // Markup standing between two runs of spacing is stepped over by a phrase's space.
  Buffer between(u"cat <b> dog.");
  // Indices 4 to 6 hold "<b>"; the phrase hit runs from 0 through the final "g" at index 10, 11
  // characters.
  between.Markup(4, 7);
  EXPECT_EQ(Search(between, Word(u"cat dog")).collector.Hits(), (std::vector<Hit>{{0, 11, 11}}));
  // A markup character cannot start a hit.
  Buffer tag(u"<b> b.");
  tag.Markup(0, 3);
  EXPECT_EQ(Search(tag, Word(u"b")).collector.Hits(), (std::vector<Hit>{{4, 1, 1}}));
}

TEST(SearchAndDo, CountersAtEachHit) {
  // Markers sit on the full stops; the buffer starts with a space so that the first word is
  // counted.
  Buffer buffer(u" one cat. two three cat. cat");
  // With the leading space as index 0, the first full stop is at 8 and the second at 23.
  buffer.details[8] = MarkerEntry(bd_sentence_end);
  buffer.details[23] = MarkerEntry(bd_sentence_end);
  TTagsFoundArray tags{0, 1, 0, 0, 0, 0, 0, 0};
  SearchRun run = Search(buffer, Word(u"cat"), false, &tags);
  ASSERT_EQ(run.collector.records.size(), 3u);
  // First "cat", at 5: " one" and " cat" make 2 words, no sentence has ended yet, and it is the
  // sentence's second word.
  const auto& first = run.collector.records[0].count_stats;
  EXPECT_EQ(first.number[word_stats], 2);
  EXPECT_EQ(first.number[sentence_stats], 0);
  EXPECT_EQ(first.position[sentence_stats], 2);
  const auto& second = run.collector.records[1].count_stats;
  EXPECT_EQ(second.number[word_stats], 5);
  EXPECT_EQ(second.number[sentence_stats], 1);
  // The marker resets the position to 1; "two", "three" and "cat" make it 4.
  EXPECT_EQ(second.position[sentence_stats], 4);
  // Third "cat", at 25, follows the second marker, so it is in sentence 2; the marker resets the
  // position to 1 and the word makes it 2.
  const auto& third = run.collector.records[2].count_stats;
  EXPECT_EQ(third.number[sentence_stats], 2);
  EXPECT_EQ(third.position[sentence_stats], 2);
  // Outside headings the heading counters read -1.
  EXPECT_EQ(third.number[heading_stats], -1);
  EXPECT_EQ(third.position[heading_stats], -1);
  // Six words in all: one, cat, two, three, cat, cat.
  EXPECT_EQ(run.stats.number[word_stats], 6);
}

TEST(SearchAndDo, HeadingsNeedEndMarkersToHoldHits) {
  Buffer buffer(u"#cat here# cat.");
  // Heading start on the first "#" and heading end on the second, at 9, so the "cat" at 1 lies
  // inside and the one at 11 after it.
  buffer.details[0] = MarkerEntry(bd_heading_start);
  buffer.details[9] = MarkerEntry(bd_heading_end);
  TTagsFoundArray with_ends{0, 0, 0, 0, 0, 1, 0, 0};
  // Global_in_heading is shared state; clearing it first keeps an earlier search from starting
  // this one inside a heading.
  Global_in_heading = false;
  SearchRun run = Search(buffer, Word(u"cat"), false, &with_ends);
  ASSERT_EQ(run.collector.records.size(), 2u);
  // The hit inside the heading gets heading number 0; the one after the end marker reads -1, as
  // outside.
  EXPECT_EQ(run.collector.records[0].count_stats.number[heading_stats], 0);
  EXPECT_EQ(run.collector.records[1].count_stats.number[heading_stats], -1);
  EXPECT_FALSE(Global_in_heading);

  // With no tags-found entries set, the same markers leave every hit reading -1.
  TTagsFoundArray without_ends{};
  run = Search(buffer, Word(u"cat"), false, &without_ends);
  for (const auto& r : run.collector.records) EXPECT_EQ(r.count_stats.number[heading_stats], -1);
}

TEST(SearchAndDo, SentenceEndProcedureGetsNumberAndWordCount) {
  struct Ends {
    std::vector<std::pair<int32_t, int32_t>> seen;
    void On(int32_t n, int32_t at) { seen.emplace_back(n, at); }
  } ends;
  // HandleSentenceEndProc is a global hook bound here to a local object; ResetTextSectionProcs
  // below unbinds it once the search is done, before that object goes out of scope.
  HandleSentenceEndProc = BindMember<&Ends::On>(&ends);
  Buffer buffer(u" a b c. d e. zz");
  buffer.details[6] = MarkerEntry(bd_sentence_start);
  buffer.details[11] = MarkerEntry(bd_sentence_start);
  SearchRun run = Search(buffer, Word(u"qq"));  // finds nothing, scans everything
  ResetTextSectionProcs();
  // One call per sentence end, numbered from 0, each with 3 as its second value.
  EXPECT_EQ(ends.seen, (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {1, 3}}));
  EXPECT_EQ(run.stats.number[sentence_stats], 2);
  EXPECT_EQ(run.stats.out_of[sentence_stats], 2);
}

TEST(SearchAndDo, WantedNumberCountsOnlyAcceptedHits) {
  Buffer buffer(u"a a a a a a a.");
  auto word = Word(u"a");
  // Three hits are wanted while the collector refuses the second one it sees, so the search ends
  // after the fourth callback, the third accepted.
  word.n_to_find = 3;
  SearchRun run;
  run.collector.refuse = {2};
  TSearchAndDoEngine engine(true, true, 0x0409);
  // Byte size 28 is the 14 UTF-16 units times two; no details end is passed.
  engine.PrepareForConcordancing(u"f", buffer.text.data(), buffer.details.data(), nullptr, 28,
                                 14, 0, false, BindMember<&Collector::OnFound>(&run.collector),
                                 {});
  ASSERT_TRUE(engine.SearchAndDo(&word));
  EXPECT_EQ(run.collector.records.size(), 4u);  // the refused second hit does not count
  EXPECT_EQ(engine.HitsFound(), 4);
}

TEST(SearchAndDo, RefusesWithoutBufferItemTextOrEvent) {
  Buffer buffer(u"cat");
  Collector collector;
  TSearchAndDoEngine engine(true, true, 0x0409);
  auto word = Word(u"cat");
  EXPECT_FALSE(engine.SearchAndDo(&word));  // not ready
  // 6 bytes for the three characters; from here on only the word and the event decide whether
  // SearchAndDo runs.
  engine.PrepareFirst(buffer.text.c_str(), 6, 0, BindMember<&Collector::OnFound>(&collector), {});
  EXPECT_FALSE(engine.SearchAndDo(nullptr));
  auto empty = Word(u"");
  EXPECT_FALSE(engine.SearchAndDo(&empty));
  EXPECT_TRUE(engine.SearchAndDo(&word));
  EXPECT_EQ(collector.records.size(), 1u);
  TSearchAndDoEngine no_event(true, true, 0x0409);
  // An empty callback leaves nowhere to report hits, so this search is refused.
  no_event.PrepareFirst(buffer.text.c_str(), 6, 0, {}, {});
  EXPECT_FALSE(no_event.SearchAndDo(&word));
}

TEST(SearchAndDo, EventExceptionBecomesTheProblemSearchingError) {
  struct Thrower {
    bool On(TSearchAndDoEngine*, const TSearchFound_Rec&) { throw std::runtime_error("boom"); }
  } thrower;
  Buffer buffer(u"a cat");
  TSearchAndDoEngine engine(true, true, 0x0409);
  engine.PrepareForConcordancing(u"corpus.txt", buffer.text.data(), nullptr, nullptr, 10, 5, 0,
                                 false, BindMember<&Thrower::On>(&thrower), {});
  auto word = Word(u"cat");
  // The error message quotes this typed text rather than the pattern, together with the file name
  // given when preparing.
  word.typed_in_text = u"cat*";
  try {
    engine.SearchAndDo(&word);
    // Reached only if SearchAndDo returns instead of letting the wrapped error out.
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"problem searching corpus.txt for \"cat*\"");
  }
}

TEST(SearchAndDo, CancelFromTheYieldHookStopsTheLoop) {
  struct Canceller {
    TSearchAndDoEngine* engine = nullptr;
    int calls = 0;
    void Yield() {
      // Cancels on the third yield; the search still returns true, with three hits recorded and
      // Cancelled() reporting the stop.
      if (++calls == 3) engine->Cancel();
    }
  } canceller;
  Buffer buffer(u"a a a a a a a a a a.");
  Collector collector;
  TSearchAndDoEngine engine(true, true, 0x0409);
  canceller.engine = &engine;
  engine.PrepareForConcordancing(u"f", buffer.text.data(), buffer.details.data(), nullptr, 40,
                                 20, 0, false, BindMember<&Collector::OnFound>(&collector), {});
  // AYieldProcessProc is global and points at a local object, so it is cleared right after the
  // search.
  AYieldProcessProc = BindMember<&Canceller::Yield>(&canceller);
  auto word = Word(u"a");
  EXPECT_TRUE(engine.SearchAndDo(&word));
  AYieldProcessProc = {};
  EXPECT_EQ(collector.records.size(), 3u);
  EXPECT_TRUE(engine.Cancelled());
}

TEST(SearchAndDo, EventCanRestartTheScanFromTheLowestJump) {
  struct Restarter {
    TSearchAndDoEngine* engine = nullptr;
    std::vector<int32_t> at;
    bool On(TSearchAndDoEngine*, const TSearchFound_Rec& rec) {
      at.push_back(rec.hit_pos_in_characters);
      if (at.size() == 1) {
        Global_LowestJumpTo = 13;  // bytes: odd, so it rounds down to unit 6
        engine->fLowestJumpToChanged = true;
      }
      return true;
    }
  } restarter;
  // Hits would fall at 0, 3, 6 and 9; after the first callback moves the lowest jump to unit 6 the
  // scan restarts there, so 3 is never reported.
  Buffer buffer(u"ab ab ab ab.");
  TSearchAndDoEngine engine(true, true, 0x0409);
  restarter.engine = &engine;
  engine.PrepareForConcordancing(u"f", buffer.text.data(), buffer.details.data(), nullptr, 24,
                                 12, 0, false, BindMember<&Restarter::On>(&restarter), {});
  auto word = Word(u"ab");
  EXPECT_TRUE(engine.SearchAndDo(&word));
  Global_LowestJumpTo = 0;
  EXPECT_EQ(restarter.at, (std::vector<int32_t>{0, 6, 9}));
}

TEST(SearchAndDo, PercentOfFileIsExactAndSafe) {
  Buffer buffer(u"x cat");
  Collector collector;
  TSearchAndDoEngine engine(true, true, 0x0409);
  // A buffer starting 30,000,000 bytes into a 40,000,000-byte file.
  engine.PrepareForConcordancing(u"f", buffer.text.data(), nullptr, nullptr, 40'000'000, 5,
                                 30'000'000, false, BindMember<&Collector::OnFound>(&collector),
                                 {});
  auto word = Word(u"cat");
  engine.SearchAndDo(&word);
  ASSERT_EQ(collector.records.size(), 1u);
  // The hit at character 2 lies 4 bytes into the buffer, at byte 30,000,004 of 40,000,000, which
  // is 75.00001%.
  EXPECT_NEAR(collector.records[0].percent_of_file, 75.00001, 0.001);
  TSearchAndDoEngine empty(true, true, 0x0409);
  // With a file size of 0, the percent of file reads 0.
  empty.PrepareForConcordancing(u"f", buffer.text.data(), nullptr, nullptr, 0, 5, 0, false,
                                BindMember<&Collector::OnFound>(&collector), {});
  empty.SearchAndDo(&word);
  EXPECT_EQ(collector.records.back().percent_of_file, 0.0f);
}

TEST(SearchAndDo, EightBitBufferWithLongAndDecomposedWords) {
  // A word of 150 letters, past any fixed narrowing room.
  std::string long_word(150, 'q');
  std::string text = "a " + long_word + " b";
  Collector collector;
  // Constructed with false first, the engine takes the 8-bit text here, sized in bytes.
  TSearchAndDoEngine engine(false, true, 0x0409);
  engine.PrepareFirst(text.c_str(), static_cast<int32_t>(text.size()), 0,
                      BindMember<&Collector::OnFound>(&collector), {});
  auto word = Word(std::u16string(150, u'q'));
  EXPECT_TRUE(engine.SearchAndDo(&word));
  // The hit starts after "a " at byte 2 and keeps all 150 letters.
  ASSERT_EQ(collector.Hits(), (std::vector<Hit>{{2, 150, 150}}));

  // "café" typed with a combining accent; the code-page 1252 text holds one byte for é.
  std::string cafe = "un caf\xE9 noir";
  Collector c2;
  TSearchAndDoEngine e2(false, true, 0x0409);
  e2.PrepareFirst(cafe.c_str(), static_cast<int32_t>(cafe.size()), 0,
                  BindMember<&Collector::OnFound>(&c2), {});
  auto accent = Word(u"CAFE\u0301");
  EXPECT_TRUE(e2.SearchAndDo(&accent));
  // Position 3 and length 4 count the single accented byte as one character, though the typed word
  // has five code units.
  EXPECT_EQ(c2.Hits(), (std::vector<Hit>{{3, 4, 4}}));
}

TEST(SearchAndDo, WordLongerThanSixteenBitsKeepsItsLength) {
  // The word after the space is 70,001 characters, more than a 16-bit count holds, and the open
  // right side extends the hit over all of it.
  std::u16string text = u" r" + std::u16string(70'000, u'x') + u" ";
  auto hits = HitsOf(text, u"r", {true, false});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].chars, 70'001);
}

TEST(SearchAndDo, LogLinesStayInsideShortBuffers) {
  const testing::ScratchDir scratch;
  const auto log = scratch / "engine.log";
  // The log goes to a scratch file, and keeping_log is switched on only around this search.
  SetLogFilename(Utf8ToUtf16(log.string()));
  keeping_log = true;
  Buffer buffer(u"cat");
  Collector collector;
  TSearchAndDoEngine engine(true, true, 0x0409);
  engine.PrepareForConcordancing(u"f", buffer.text.data(), buffer.details.data(), nullptr, 64, 3,
                                 0x10, false, BindMember<&Collector::OnFound>(&collector), {});
  auto word = Word(u"cat");
  engine.SearchAndDo(&word);
  keeping_log = false;
  std::FILE* f = std::fopen(log.string().c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::u16string content;
  char16_t unit;
  while (std::fread(&unit, 2, 1, f) == 1) content.push_back(unit);
  std::fclose(f);
  std::filesystem::remove(log);
  // The file-start line quotes the short buffer followed by "..."; the hit line gives chunk and
  // byte offsets, the done and to-go counts and the percent.
  EXPECT_NE(content.find(u"and file begins \"cat...\""), std::u16string::npos);
  EXPECT_NE(content.find(u"(1) \"cat\" at chunk 000010+000000= byte 000010\tdone: 000000\tto go: "
                         u"000003\t25% words = 0"),
            std::u16string::npos);
}

// ---- Against a naive reference ----------------------------------------------------------

bool LetterOrDigit(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Every position where the word occurs, ignoring case, with the boundaries wanted.
std::vector<int32_t> NaiveHits(const std::u16string& text, const std::u16string& word, bool left,
                               bool right) {
  std::vector<int32_t> hits;
  const std::u16string lower_text = Lowercase(text), lower_word = Lowercase(word);
  // Tries each start i that leaves room for the whole word; text and word are both lowercased, so
  // the comparison ignores case.
  for (size_t i = 0; i + word.size() <= text.size(); ++i) {
    if (lower_text.compare(i, word.size(), lower_word) != 0) continue;
    // A left-bounded hit needs position 0 or a non-letter before it; the right check mirrors this
    // after the word's end.
    if (left && i > 0 && LetterOrDigit(text[i - 1])) continue;
    if (right && i + word.size() < text.size() && LetterOrDigit(text[i + word.size()])) continue;
    hits.push_back(static_cast<int32_t>(i));
  }
  return hits;
}

// Counts each space at or before pos that is followed by a non-space or ends the text; for " a b"
// and pos 3 the spaces at 0 and 2 give 2.
int32_t NaiveWordsBefore(const std::u16string& text, int32_t pos) {
  int32_t words = 0;
  for (int32_t i = 0; i <= pos && i < static_cast<int32_t>(text.size()); ++i)
    if (text[i] == u' ' && (i + 1 == static_cast<int32_t>(text.size()) || text[i + 1] != u' '))
      ++words;
  return words;
}

TEST(SearchAndDo, AgreesWithANaiveScanOnGeneratedText) {
  // A fixed seed makes the 200 rounds the same on every run, so a failure traced below can be
  // reproduced.
  std::mt19937 rng(12345);
  // Letters of both cases, spaces and a comma, while search words use only lowercase a and b, so
  // matching without case is exercised.
  const std::u16string alphabet = u"abAB  ,";
  for (int round = 0; round < 200; ++round) {
    std::u16string text;
    const int length = 1 + static_cast<int>(rng() % 300);
    for (int i = 0; i < length; ++i) text.push_back(alphabet[rng() % alphabet.size()]);
    std::u16string word;
    const int wlen = 1 + static_cast<int>(rng() % 3);
    for (int i = 0; i < wlen; ++i) word.push_back(u"ab"[rng() % 2]);
    const bool left = rng() % 2, right = rng() % 2;
    SCOPED_TRACE(Utf16ToUtf8(text) + " / " + Utf16ToUtf8(word));

    Buffer wide(text);
    SearchRun run = Search(wide, Word(word, {left, right}));
    std::vector<int32_t> positions;
    for (const auto& r : run.collector.records) {
      positions.push_back(r.hit_pos_in_characters);
      EXPECT_EQ(r.count_stats.number[word_stats], NaiveWordsBefore(text, r.hit_pos_in_characters));
      // Without wildcards, each hit matches exactly as many characters as the word has.
      EXPECT_EQ(r.exact_hit_len, wlen);
    }
    EXPECT_EQ(positions, NaiveHits(text, word, left, right));

    // The same text as 8 bits gives the same hits.
    std::string narrow = Utf16ToUtf8(text);
    Collector collector;
    TSearchAndDoEngine engine(false, true, 0x0409);
    engine.PrepareFirst(narrow.c_str(), length, 0, BindMember<&Collector::OnFound>(&collector), {});
    auto w = Word(word, {left, right});
    engine.SearchAndDo(&w);
    std::vector<int32_t> narrow_positions;
    for (const auto& r : collector.records) narrow_positions.push_back(r.hit_pos_in_characters);
    EXPECT_EQ(narrow_positions, positions);
  }
}

// ---- Work stays linear on text without spaces -------------------------------------------

double SecondsFor(const std::u16string& text, const std::u16string& pattern, Bounds b,
                  size_t* hits) {
  const auto start = std::chrono::steady_clock::now();
  *hits = HitsOf(text, pattern, b).size();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(SearchAndDo, WildcardsOnALongLineWithoutSpacesAreLinear) {
  // 200,000 characters without a space: rescanning the line from every attempt would take
  // some 10^10 steps.
  std::u16string line;
  // Two characters repeated 100,000 times, with no space until the single one appended at the end.
  for (int i = 0; i < 100'000; ++i) line += u"\u4E2D\u6587";
  line += u" ";
  size_t hits = 0;
  const std::u16string star = std::u16string(1, kStarMark);
  // The final "x" never occurs, so this pattern has no hit anywhere, and the search must still
  // finish within 20 seconds.
  EXPECT_LT(SecondsFor(line, u"\u4E2D" + star + u"\u6587x", {false, false}, &hits), 20.0);
  EXPECT_EQ(hits, 0u);
  EXPECT_LT(SecondsFor(line, u"\u4E2D" + star + u" ", {false, false}, &hits), 20.0);
  EXPECT_LT(SecondsFor(line, u"\u6587" + std::u16string(u" ") + std::u16string(1, kAnyWordMark),
                       {false, false}, &hits),
            20.0);
  EXPECT_LT(SecondsFor(line, u"\u4E2D", {false, false}, &hits), 20.0);  // every hit extends
  EXPECT_EQ(hits, 100'000u);
}

// ---- The word-list search and the markup marks ------------------------------------------

TEST(TWLSearchAndDo, FindsTheWordInAShortText) {
  struct Case {
    std::u16string text;
    std::u16string word;
    TMySearchFlags flags;
    bool found;
  };
  const std::u16string star(1, kStarMark);
  const Case cases[] = {
      {u"the Cat sat", u"cat", {myLeftBounded, myRightBounded}, true},
      {u"the Cat sat", u"cat", {myLeftBounded, myRightBounded, myCaseIsSensitive}, false},
      {u"scatter", u"cat", {myLeftBounded, myRightBounded}, false},
      {u"scatter", u"cat", {}, true},
      {u"running", u"run" + star, {myLeftBounded}, true},  // a trailing star is not matched
      {u"ru", u"run", {}, false},
  };
  // One TWLSearchAndDo serves every case; each case sets a new buffer and search word before
  // asking.
  TWLSearchAndDo wl(true, true, 0x0409);
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text + u" / " + c.word));
    wl.SetABuffer(c.text.c_str());
    wl.SetSearchWord(c.word, c.flags);
    EXPECT_EQ(wl.QuickSearchFoundIgnoringTags(), c.found);
  }
}

TEST(CleanToTagOnOff, MarksPairsInOnePass) {
  // The "<" and ">" of a pair become the marks shown; a ">" that comes before any "<", as in the
  // third case, is left as it is.
  EXPECT_EQ(CleanToTagOnOff(u"a<b>c"), u"a\x19" u"b\x18" u"c");
  EXPECT_EQ(CleanToTagOnOff(u"<a <b>"), u"\x19" u"a \x19" u"b\x18");  // pairs share the ">"
  EXPECT_EQ(CleanToTagOnOff(u"a>b<c"), u"a>b<c");
  // A million "<" closed by one ">": the first "<" and the final ">" carry the same marks as in
  // the first case.
  std::u16string many(1'000'000, u'<');
  many += u">";
  const std::u16string cleaned = CleanToTagOnOff(many);
  EXPECT_EQ(cleaned.front(), 25);
  EXPECT_EQ(cleaned.back(), 24);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// Typed search words through the parser, as a tool hands them over.
TEST(SearchAndDo, TypedSearchWords) {
  struct Case {
    std::u16string typed;
    std::u16string text;
    std::vector<Hit> expected;
  };
  // Typed forms of the elements tested above, as the hits show: a trailing or leading "*", a lone
  // "*" as any one word, "?" as an optional character, "#" as digits, "==...==" making case count,
  // and "*" inside a word.
  const Case cases[] = {
      {u"run*", u" run runs running.", {{1, 3, 3}, {5, 3, 4}, {10, 3, 7}}},
      {u"*ing", u" singing.", {{5, 3, 3}}},
      {u"the * of", u"the cat of. the  big   cat of.", {{0, 10, 10}}},
      {u"cat? dog", u"cat dog, cats dog.", {{0, 7, 7}, {9, 8, 8}}},
      {u"#%", u" 25% ", {{1, 3, 3}}},
      {u"==Cat==", u"cat Cat CAT.", {{4, 3, 3}}},
      {u"r*n", u"rain in the rain", {{0, 4, 4}}},
  };
  // With no ignored tags, Parsed_SearchWord turns the typed text into the word record as written.
  const TIgnore_tag_type no_tags{};
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.typed));
    UnicodeString typed = c.typed;
    TSearch_word_format_rec word;
    Parsed_SearchWord(no_tags, typed, word);
    Buffer buffer(c.text);
    EXPECT_EQ(Search(buffer, word).collector.Hits(), c.expected);
  }
}

// Words in every script: a mark stays in its word, and Chinese, Japanese and Thai get the
// dictionary's word boundaries, for whole-word hits, the hit's extension and the word count.
TEST(SearchAndDo, WordsInEveryScript) {
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string pattern;
    Bounds bounds;
    std::vector<Hit> expected;
  };
  // In the open-right decomposed case, "ca" matches 2 characters and the hit extends to 4, the
  // whole word with its combining mark.
  const Case cases[] = {
      // Decomposed Vietnamese: "ca" is not a word inside "các" or "cả".
      {"decomposed", u" ca\u0301c ca\u0309 ca.", u"ca", {}, {{10, 2, 2}}},
      {"decomposed, open right", u" ca\u0301c ca.", u"ca", {true, false}, {{1, 2, 4}, {6, 2, 2}}},
      // Devanagari: the virama keeps the letters of one word together.
      {"virama", u" \u092A\u094D\u0930\u0938\u094D\u0924\u093E\u0935\u0928\u093E \u092A.", u"\u092A",
       {}, {{12, 1, 1}}},
      // 権利 between particles of a Japanese sentence.
      {"Japanese word", u"\u3059\u3079\u3066\u306E\u4EBA\u306F\u6A29\u5229\u3092\u6709\u3059\u308B",
       u"\u6A29\u5229", {}, {{6, 2, 2}}},
      {"Japanese part of a word", u"\u3059\u3079\u3066\u306E\u4EBA\u306F\u6A29\u5229\u3092",
       u"\u6A29", {}, {}},
      {"Japanese, open right", u"\u306E\u4EBA\u306F\u6A29\u5229\u3092", u"\u6A29", {true, false},
       {{3, 1, 2}}},
      // Thai: ภาษา ("language") then ไทย.
      {"Thai", u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22", u"\u0E44\u0E17\u0E22", {}, {{4, 3, 3}}},
      // Plain text is found as before.
      {"English", u"the cat sat", u"cat", {}, {{4, 3, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HitsOf(c.text, c.pattern, c.bounds), c.expected);
  }
  // Each dictionary word counts as a word: " ภาษาไทย คน" holds three.
  Buffer thai(u" \u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22 \u0E04\u0E19");
  // A pattern found nowhere, so the whole buffer is scanned and only the word count is checked.
  EXPECT_EQ(Search(thai, Word(u"zzz")).stats.number[word_stats], 3);
}

}  // namespace
}  // namespace zv

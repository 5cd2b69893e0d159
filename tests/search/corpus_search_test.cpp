// The corpus reader and the block search over it: a text searched block by block must give
// exactly the hits and counters of one search over the whole text, in every encoding and
// wherever the block edges fall.

#include <gtest/gtest.h>

#include <memory>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/archive.h"
#include "platform/code_pages.h"
#include "platform/exception.h"
#include "platform/normalization.h"
#include "platform/string_list.h"
#include "platform/utf16.h"
#include "runtime/search/character_classes.h"
#include "runtime/search/corpus_search.h"
#include "runtime/search/search_word_syntax.h"
#include "runtime/text/corpus_reader.h"
#include "runtime/text/corpus_words.h"
#include "runtime/text/docx_text.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/byte_fixtures.h"

namespace zv::testing {
namespace {


struct Hit {
  int32_t word_index, length, word, sentence, paragraph;
  int64_t position;
  // The hit in the text as read, where a search records it (the reader may compose).
  int64_t source = -1, source_end = -1;
  bool operator==(const Hit&) const = default;
  auto Key() const { return std::tie(word_index, position); }
};

std::ostream& operator<<(std::ostream& os, const Hit& h) {
  return os << "{search " << h.word_index << " at " << h.position << " len " << h.length << " w"
            << h.word << " s" << h.sentence << " p" << h.paragraph << " read at " << h.source << ".."
            << h.source_end << "}";
}

std::vector<TSearch_word_format_rec> Parse(const std::vector<std::u16string>& typed) {
  TIgnore_tag_type tags{};
  tags[tag_on][0] = u'<';
  tags[tag_off][0] = u'>';
  std::vector<TSearch_word_format_rec> words;
  for (UnicodeString s : typed) {
    // As a tool reads a typed word: split into its alternatives, then parsed.
    std::unique_ptr<platform::TStringList> split(SplitSWList(s, true));
    for (int32_t i = 0; i < split->Count(); ++i) {
      UnicodeString one = split->Get(i);
      TSearch_word_format_rec rec;
      Parsed_SearchWord(tags, one, rec);
      words.push_back(rec);
    }
  }
  return words;
}

struct Collector {
  std::vector<Hit>* hits;
  int32_t word_index = 0;
  CorpusSearch* search = nullptr;
  int64_t cancel_after = -1;
  const CorpusReader* reader = nullptr;
  void OnHit(const CorpusBlock& block, const TSearchFound_Rec& rec) {
    const int64_t at = block.start + rec.hit_pos_in_characters;
    hits->push_back({word_index, rec.hit_characters, rec.count_stats.number[word_stats],
                     rec.count_stats.number[sentence_stats], rec.count_stats.number[paragraph_stats],
                     at, reader->SourcePosition(at), reader->SourcePosition(at + rec.hit_characters)});
    if (cancel_after >= 0 && static_cast<int64_t>(hits->size()) >= cancel_after) search->Cancel();
  }
};

// What a search read of the text.
struct Reading {
  bool skipping = false;
  int64_t units = 0;  // in the blocks' own texts
};

// Every hit of every word, ordered by word and position. With `skip`, the reader skips
// what holds no place where a hit may start.
std::vector<Hit> SearchText(const CorpusSource& source, const std::vector<std::u16string>& typed,
                            CorpusReaderOptions options, int64_t cancel_after = -1,
                            bool skip = false, Reading* reading = nullptr) {
  std::vector<Hit> hits;
  auto words = Parse(typed);
  Collector collector{&hits};
  CorpusSearch search(false, BindMember<&Collector::OnHit>(&collector));
  collector.search = &search;
  collector.cancel_after = cancel_after;
  std::unique_ptr<LiteralScanner> scanner;
  if (skip) {
    scanner = HitStartScanner(words, options.tag_open);
    EXPECT_NE(scanner, nullptr);
    options.skip_scanner = scanner.get();
  }
  CorpusReader reader(source, options);
  collector.reader = &reader;
  if (reading) reading->skipping = reader.Skipping();
  CorpusBlock block;
  while (reader.Next(block)) {
    if (reading) reading->units += block.own_to - block.own_from;
    for (size_t w = 0; w < words.size(); ++w) {
      collector.word_index = static_cast<int32_t>(w);
      search.Search(block, words[w]);
    }
  }
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.Key() < b.Key(); });
  return hits;
}

CorpusReaderOptions Whole() {
  CorpusReaderOptions o;
  o.block_units = 1 << 30;
  return o;
}

CorpusReaderOptions Blocks(int32_t units, int32_t context) {
  CorpusReaderOptions o;
  o.block_units = units;
  o.context_units = context;
  return o;
}

// The text of the own ranges of every block, joined.
UnicodeString ReadBack(const CorpusSource& source, CorpusReaderOptions options, CorpusEncoding* enc = nullptr) {
  CorpusReader reader(source, options);
  if (enc) *enc = reader.Encoding();
  UnicodeString out;
  CorpusBlock block;
  while (reader.Next(block)) out.append(block.text + block.own_from, block.own_to - block.own_from);
  return out;
}

// A text over a small vocabulary that puts hits, phrases, markup, numbers and sentence and
// paragraph ends close together, with characters beyond ASCII that code page 1252 holds.
UnicodeString GeneratedText(unsigned seed, size_t words) {
  static const char16_t* const kVocabulary[] = {
      u"the", u"of", u"The", u"run", u"running", u"runs", u"42", u"1,000", u"café", u"über",
      u"<p>", u"<b>the</b>", u"of<i>the</i>", u"end.", u"end?", u"\u201cthe\u201d", u"x",
      u"\u2014", u"Runner", u"of the", u"don't", u"<note the of>"};
  static const char16_t* const kSpacing[] = {u" ", u" ", u" ", u"  ", u"\r\n", u"\n", u". ", u"\t", u", "};
  std::mt19937 rng(seed);
  UnicodeString text;
  for (size_t i = 0; i < words; ++i) {
    text += kVocabulary[rng() % std::size(kVocabulary)];
    text += kSpacing[rng() % std::size(kSpacing)];
  }
  text += u"run 42";  // hits that end the text
  return text;
}

std::string Utf16LEWithMark(const UnicodeString& text) {
  return "\xFF\xFE" + testing::Utf16LeBytes(text);
}

std::string Utf16BEWithMark(const UnicodeString& text) {
  return "\xFE\xFF" + testing::Utf16BeBytes(text);
}

const std::vector<std::u16string> kWords = {u"the", u"of the", u"run*", u"#", u"*ing", u"the * of",
                                            u"<*>", u"caf*", u"end"};

struct Encoded {
  const char* name;
  std::string (*encode)(const UnicodeString&);
  CorpusEncoding expected;
};

const Encoded kEncodings[] = {
    {"UTF-8", [](const UnicodeString& t) { return Utf16ToUtf8(t); }, CorpusEncoding::kUtf8},
    {"UTF-8 signature", [](const UnicodeString& t) { return "\xEF\xBB\xBF" + Utf16ToUtf8(t); },
     CorpusEncoding::kUtf8Signature},
    {"UTF-16LE", Utf16LEWithMark, CorpusEncoding::kUtf16LE},
    {"UTF-16BE", Utf16BEWithMark, CorpusEncoding::kUtf16BE},
    {"code page 1252", [](const UnicodeString& t) { return platform::UnicodeToAnsi(t, 1252); },
     CorpusEncoding::kAnsi},
};

TEST(CorpusReader, StreamedSearchEqualsWholeTextSearchAtEveryBlockEdge) {
  ScratchDir dir;
  const UnicodeString text = GeneratedText(7, 160);
  for (const Encoded& e : kEncodings) {
    SCOPED_TRACE(e.name);
    dir.Write("t.txt", e.encode(text));
    const CorpusSource source{dir.UPath("t.txt"), u""};
    CorpusEncoding enc;
    EXPECT_EQ(ReadBack(source, Whole(), &enc), text);
    EXPECT_EQ(enc, e.expected);
    const std::vector<Hit> whole = SearchText(source, kWords, Whole());
    ASSERT_GT(whole.size(), 100u);
    for (const Hit& h : whole) EXPECT_GE(h.word, 1) << h;
    // Block sizes 1 to 40 put an edge at every position near every hit, phrase, tag and
    // sentence end; a context of 64 units holds every hit of these words.
    for (int32_t units = 1; units <= 40; ++units) {
      SCOPED_TRACE("block " + std::to_string(units));
      EXPECT_EQ(ReadBack(source, Blocks(units, 64)), text);
      const std::vector<Hit> streamed = SearchText(source, kWords, Blocks(units, 64));
      for (size_t i = 0; i < std::min(streamed.size(), whole.size()); ++i)
        ASSERT_EQ(streamed[i], whole[i]) << "hit " << i;
      ASSERT_EQ(streamed.size(), whole.size());
    }
  }
}

// Words with combining marks (decomposed and composed Vietnamese, Devanagari with viramas and
// a joiner), supplementary letters, markup, and Japanese and Thai runs that the dictionary
// cuts into words; sometimes with no spacing, so that runs of one script join.
UnicodeString ScriptsText(unsigned seed, size_t words) {
  static const char16_t* const kVocabulary[] = {
      u"quye\u0302\u0300n", u"Quy\u1EC1n", u"ca\u0301c", u"ca", u"ca\u0309",
      u"\u092A\u094D\u0930\u0938\u094D\u0924\u093E\u0935\u0928\u093E", u"\u092A",
      u"\u0915\u094D\u200D\u0937", u"\u6A29\u5229\u3092\u6709\u3059\u308B", u"\u4EBA\u6A29",
      u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22", u"\U00010330\U00010331", u"\U0001F600",
      u"don't", u"<b>ca</b>", u"e\u0301.", u"\u0301a", u"x"};
  static const char16_t* const kSpacing[] = {u" ", u" ", u"", u"\r\n", u". ", u", "};
  std::mt19937 rng(seed);
  UnicodeString text;
  for (size_t i = 0; i < words; ++i) {
    text += kVocabulary[rng() % std::size(kVocabulary)];
    text += kSpacing[rng() % std::size(kSpacing)];
  }
  return text;
}

struct ReadOut {
  UnicodeString text;               // the own text of every block, joined
  std::vector<uint16_t> details;    // and its details
  std::vector<std::string> words;   // the words of the blocks
  std::vector<Hit> hits;
  std::vector<std::pair<int64_t, int64_t>> source_spans;  // each hit in the text as read
};

struct SpanCollector {
  ReadOut* out;
  const CorpusReader* reader;
  int32_t word_index = 0;
  void OnHit(const CorpusBlock& block, const TSearchFound_Rec& rec) {
    const int64_t at = block.start + rec.hit_pos_in_characters;
    out->hits.push_back({word_index, rec.hit_characters, rec.count_stats.number[word_stats],
                         rec.count_stats.number[sentence_stats],
                         rec.count_stats.number[paragraph_stats], at, reader->SourcePosition(at),
                         reader->SourcePosition(at + rec.hit_characters)});
    const int64_t from = reader->SourcePosition(at);
    out->source_spans.emplace_back(from, reader->SourcePosition(at + rec.hit_characters) - from);
  }
};

ReadOut ReadAll(const CorpusSource& source, const std::vector<std::u16string>& typed,
                CorpusReaderOptions options) {
  ReadOut out;
  auto words = Parse(typed);
  CorpusReader reader(source, options);
  SpanCollector collector{&out, &reader};
  CorpusSearch search(false, BindMember<&SpanCollector::OnHit>(&collector));
  CorpusBlock block;
  while (reader.Next(block)) {
    out.text.append(block.text + block.own_from, block.own_to - block.own_from);
    out.details.insert(out.details.end(), block.details + block.own_from, block.details + block.own_to);
    ForEachWordOfBlock(block, [&](std::u16string_view w) { out.words.push_back(Utf16ToUtf8(w)); });
    for (size_t w = 0; w < words.size(); ++w) {
      collector.word_index = static_cast<int32_t>(w);
      search.Search(block, words[w]);
    }
  }
  return out;
}

// Marks, joiners, surrogate pairs, decomposed letters and dictionary runs that straddle a
// block edge or the edge of a read give what the whole text gives, and the composed text's
// hits map back onto the text as read.
TEST(CorpusReader, WordsInEveryScriptHoldAtEveryBlockAndReadEdge) {
  ScratchDir dir;
  const UnicodeString text = ScriptsText(18, 120);
  const UnicodeString composed = platform::FoldPrecomposed(text);
  ASSERT_NE(composed, text);
  const std::vector<std::u16string> typed = {u"quy\u1EC1n", u"ca", u"\u092A", u"\u6A29\u5229",
                                             u"\u0E20\u0E32\u0E29\u0E32", u"don't", u"qu*"};
  // The classes of the whole composed text, as the search layer gives them for one buffer.
  std::vector<uint16_t> classes(composed.size() + 2, 0);
  FillBufferDetailsW(composed.data(), static_cast<int32_t>(composed.size()), classes.data());
  for (const Encoded& e : kEncodings) {
    if (e.expected == CorpusEncoding::kAnsi) continue;
    SCOPED_TRACE(e.name);
    dir.Write("t.txt", e.encode(text));
    const CorpusSource source{dir.UPath("t.txt"), u""};
    CorpusReaderOptions whole_options = Whole();
    whole_options.compose = true;
    const ReadOut whole = ReadAll(source, typed, whole_options);
    ASSERT_EQ(whole.text, composed);
    for (size_t i = 0; i < composed.size(); ++i) {
      if ((whole.details[i] & bd_marker) != 0) continue;
      ASSERT_EQ(whole.details[i] & ~bd_in_markup, classes[i]) << "unit " << i;
    }
    for (int32_t w = 0; w < static_cast<int32_t>(typed.size()); ++w)
      EXPECT_TRUE(std::any_of(whole.hits.begin(), whole.hits.end(), [w](const Hit& h) { return h.word_index == w; }))
          << Utf16ToUtf8(typed[static_cast<size_t>(w)]);
    // Each hit, mapped back, covers text as read that composes to the hit's text.
    for (size_t h = 0; h < whole.hits.size(); ++h) {
      const auto [from, length] = whole.source_spans[h];
      ASSERT_EQ(platform::FoldPrecomposed(text.substr(static_cast<size_t>(from), static_cast<size_t>(length))),
                composed.substr(static_cast<size_t>(whole.hits[h].position),
                                static_cast<size_t>(whole.hits[h].length)))
          << whole.hits[h];
    }
    for (const int32_t read_bytes : {1, 5, 1 << 18}) {
      for (const int32_t units : {1, 2, 3, 5, 8, 13, 21, 34}) {
        SCOPED_TRACE("read " + std::to_string(read_bytes) + ", block " + std::to_string(units));
        CorpusReaderOptions options = Blocks(units, 64);
        options.read_bytes = read_bytes;
        options.compose = true;
        ReadOut streamed = ReadAll(source, typed, options);
        ASSERT_EQ(streamed.text, whole.text);
        ASSERT_EQ(streamed.details, whole.details);
        ASSERT_EQ(streamed.words, whole.words);
        std::stable_sort(streamed.hits.begin(), streamed.hits.end(),
                         [](const Hit& a, const Hit& b) { return a.Key() < b.Key(); });
        ASSERT_EQ(streamed.hits, whole.hits);
        std::sort(streamed.source_spans.begin(), streamed.source_spans.end());
        std::vector<std::pair<int64_t, int64_t>> expected = whole.source_spans;
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(streamed.source_spans, expected);
      }
    }
  }
}

// A long text in which the hits stand far apart: filler without a hit of the test words or
// markup, with sentence and paragraph ends and characters beyond ASCII, and now and then
// the generated text (hits, markup, markup inside words and across a line break). One word
// in `share` (none when 0) is one of `language` instead of filler.
UnicodeString SparseText(unsigned seed, size_t words, bool ascii_only,
                         const std::vector<std::u16string>& language = {}, unsigned share = 0) {
  static const char16_t* const kFiller[] = {
      u"lorem", u"ipsum", u"dolor", u"sit.", u"amet?", u"na\u00efve", u"\u00fcber",
      u"x", u"\u201cquoted\u201d", u"12", u"sed", u"\U0001F600", u"\u2026", u"\u00a0"};
  static const char16_t* const kSpacing[] = {u" ", u" ", u"  ", u"\r\n", u"\n", u"\r", u". ", u"\t"};
  std::mt19937 rng(seed);
  UnicodeString text;
  for (size_t i = 0; i < words; ++i) {
    if (rng() % 1000 == 0) {
      text += GeneratedText(static_cast<unsigned>(rng()), 6);
      text += u" ca<b>fe r<i>unning <p \r\nlong> ";
    }
    if (share != 0 && rng() % share == 0) {
      text += language[rng() % language.size()];
      text += kSpacing[rng() % std::size(kSpacing)];
      continue;
    }
    const char16_t* w = kFiller[rng() % std::size(kFiller)];
    if (ascii_only && UnicodeString(w) == u"\U0001F600") continue;
    text += w;
    text += kSpacing[rng() % std::size(kSpacing)];
  }
  text += u" the end of the run";
  return text;
}

// Skipping leaves hits, counters and positions in the text as read as they are, in English
// and where marks, decomposed letters and dictionary runs stand between the skipped stretches
// (a word start right after a run, composing that shortens the text before a skip).
TEST(CorpusReader, SkippingWhatHoldsNoHitGivesTheSameHitsAndCounters) {
  ScratchDir dir;
  struct Language {
    const char* name;
    std::vector<std::u16string> words;  // mixed into the filler, one word in `share`
    unsigned share;
    bool compose;
    uint32_t code_page;  // a single-byte code page that holds the text, or 0
    // Words whose hits start with a literal.
    std::vector<std::vector<std::u16string>> word_sets;
  };
  const std::vector<Language> kLanguages = {
      {"English", {}, 0, false, 1252,
       {{u"the"}, {u"of the"}, {u"run*"}, {u"*ing"}, {u"caf*"}, {u"end"}, {u"the", u"end."}, {u"don't"}}},
      {"English composed", {}, 0, true, 1252, {{u"the"}, {u"caf*"}, {u"the", u"end."}}},
      {"Vietnamese decomposed",
       // Marks apart from their letters, in Unicode's decomposition and as code page 1258
       // holds them (tone marks apart only).
       {u"quye\u0302\u0300n", u"Quy\u00EA\u0300n.", u"quy\u00EA\u0300n", u"ngu\u031Bo\u031B\u0300i",
        u"ng\u01B0\u01A1\u0300i", u"ca\u0301c", u"ca", u"Vi\u00EA\u0323t", u"co\u0301"},
       60, true, 1258, {{u"quy\u1EC1n"}, {u"ca"}, {u"the", u"end."}}},
      {"Thai",
       {u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22", u"\u0E01\u0E32\u0E23the",
        u"\u0E41\u0E25\u0E30\u0E01\u0E32\u0E23", u"\u0E2A\u0E34\u0E17\u0E18\u0E34."},
       60, true, 874, {{u"the"}, {u"run*"}}},
      {"Japanese",
       {u"\u6A29\u5229\u3092\u6709\u3059\u308B", u"\u4EBA\u6A29", u"\u3059\u3079\u3066the",
        u"\u81EA\u7531\u3002"},
       60, true, 0, {{u"the"}, {u"end"}}},
  };
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.name);
    for (const Encoded& e : kEncodings) {
      SCOPED_TRACE(e.name);
      const bool single_byte = e.expected == CorpusEncoding::kAnsi;
      if (single_byte && language.code_page == 0) continue;
      const UnicodeString text =
          SparseText(3, language.share == 0 ? 40000 : 12000, single_byte, language.words, language.share);
      dir.Write("t.txt", single_byte ? platform::UnicodeToAnsi(text, language.code_page) : e.encode(text));
      const CorpusSource source{dir.UPath("t.txt"), u""};
      for (const auto& words : language.word_sets) {
        SCOPED_TRACE(Utf16ToUtf8(words[0]));
        CorpusReaderOptions whole_options = Whole();
        whole_options.compose = language.compose;
        whole_options.ansi_code_page = language.code_page;
        const std::vector<Hit> whole = SearchText(source, words, whole_options);
        ASSERT_GT(whole.size(), 3u);
        for (auto [units, context] : {std::pair{1 << 20, 64}, std::pair{300, 50}, std::pair{64, 700}}) {
          CorpusReaderOptions options = Blocks(units, context);
          options.longest_tag = 20;
          options.compose = language.compose;
          options.ansi_code_page = language.code_page;
          Reading reading;
          const std::vector<Hit> skipped = SearchText(source, words, options, -1, true, &reading);
          const bool can_skip = e.expected != CorpusEncoding::kUtf16LE && e.expected != CorpusEncoding::kUtf16BE;
          EXPECT_EQ(reading.skipping, can_skip);
          // Where the language's words stand every few lines, windows open around them too.
          if (can_skip && (language.share == 0 || context < 100))
            EXPECT_LT(reading.units, static_cast<int64_t>(text.size()) * (language.share == 0 ? 5 : 9) / 10);
          for (size_t i = 0; i < std::min(skipped.size(), whole.size()); ++i)
            ASSERT_EQ(skipped[i], whole[i]) << "hit " << i << " block " << units;
          ASSERT_EQ(skipped.size(), whole.size());
        }
      }
    }
  }
}

TEST(CorpusReader, WordsWithoutALeadingLiteralAreNotSkippedFor) {
  for (const std::u16string& typed : {u"#", u"<*>", u"?at", u"\u00e9t\u00e9", u"the * of"}) {
    auto words = Parse({typed});
    const bool literal = typed == u"the * of";
    EXPECT_EQ(HitStartScanner(words, u'<') != nullptr, literal) << Utf16ToUtf8(typed);
  }
  EXPECT_EQ(HitStartScanner(Parse({u"the"}), u'\u00ab'), nullptr);  // the opener is no byte
}

TEST(CorpusReader, StreamedSearchEqualsWholeTextSearchOnTheBrownSamples) {
  std::vector<std::string> files;
  const std::filesystem::path shared = std::filesystem::path(ZV_SOURCE_DIR) / "../shared/data/brown";
  const std::filesystem::path samples = std::filesystem::path(ZV_SOURCE_DIR) / "samples/brown";
  for (const auto& folder : {samples, shared}) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
      if (entry.is_regular_file() && entry.path().filename().string().size() == 4)
        files.push_back(entry.path().string());
  }
  ASSERT_FALSE(files.empty());
  const std::vector<std::u16string> words = {u"the", u"of the", u"run*", u"#", u"<*>", u"said"};
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const CorpusSource source{Utf8ToUtf16(file), u""};
    const std::vector<Hit> whole = SearchText(source, words, Whole());
    ASSERT_FALSE(whole.empty());
    ASSERT_EQ(SearchText(source, words, Blocks(997, 200)), whole);
  }
}

TEST(CorpusReader, HitsThatEndTheTextAreFound) {
  struct Case {
    const char* text;
    const char16_t* word;
    std::vector<int64_t> positions;
  };
  const Case kCases[] = {
      {"x 42", u"#", {2}},
      {"42", u"#", {0}},
      {"the end", u"the end", {0}},
      {"we are running", u"run*", {7}},
      {"see the cat", u"the *", {4}},
      {"it ends\r\n", u"ends", {3}},
  };
  ScratchDir dir;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    dir.Write("t.txt", c.text);
    for (const CorpusReaderOptions& options : {Whole(), Blocks(1, 8)}) {
      std::vector<int64_t> got;
      for (const Hit& h : SearchText({dir.UPath("t.txt"), u""}, {c.word}, options)) got.push_back(h.position);
      EXPECT_EQ(got, c.positions);
    }
  }
}

TEST(CorpusReader, CancellingStopsTheSearchMidText) {
  ScratchDir dir;
  dir.Write("t.txt", Utf16ToUtf8(GeneratedText(3, 400)));
  const CorpusSource source{dir.UPath("t.txt"), u""};
  ASSERT_GT(SearchText(source, {u"the"}, Blocks(16, 24)).size(), 10u);
  EXPECT_EQ(SearchText(source, {u"the"}, Blocks(16, 24), 3).size(), 3u);
}

TEST(CorpusReader, LargeTextsInEveryEncodingComeBackWhole) {
  // More than one read of the source and more than one block: multi-byte sequences and
  // surrogate pairs are cut by the reads.
  UnicodeString text;
  for (int i = 0; text.size() < 700000; ++i)
    text += u"\u00e9t\u00e9 \U0001F600 caf\u00e9 " + Utf8ToUtf16(std::to_string(i)) + u"\r\n";
  ScratchDir dir;
  for (const Encoded& e : kEncodings) {
    if (e.expected == CorpusEncoding::kAnsi) continue;  // the emoji has no place in 1252
    SCOPED_TRACE(e.name);
    dir.Write("big.txt", e.encode(text));
    CorpusReaderOptions options;
    options.block_units = 100000;
    EXPECT_EQ(ReadBack({dir.UPath("big.txt"), u""}, options), text);
  }
  const UnicodeString latin = Utf8ToUtf16(std::string(300000, 'a') + "\xC3\xA9");
  dir.Write("ansi.txt", platform::UnicodeToAnsi(latin, 1252));
  CorpusEncoding enc;
  EXPECT_EQ(ReadBack({dir.UPath("ansi.txt"), u""}, Blocks(4096, 64), &enc), latin);
  EXPECT_EQ(enc, CorpusEncoding::kAnsi);
}

TEST(CorpusReader, EncodingIsDecidedFromTheWholeFile) {
  // Well-formed UTF-8 up to the last read, then a byte that UTF-8 cannot hold: the whole
  // file is read in the ANSI code page, as when it is read at once.
  ScratchDir dir;
  const std::string bytes = std::string(600000, 'a') + "\xC3\xA9 " + "\xE9";
  dir.Write("t.txt", bytes);
  CorpusEncoding enc;
  EXPECT_EQ(ReadBack({dir.UPath("t.txt"), u""}, {}, &enc), platform::AnsiToUnicode(bytes, 1252));
  EXPECT_EQ(enc, CorpusEncoding::kAnsi);
}

TEST(CorpusReader, DocxFilesAndZipEntriesThroughTheSameReader) {
  const std::string docx = std::string(ZV_SOURCE_DIR) + "/samples/docx";
  std::error_code ec;
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(docx, ec)) {
    if (entry.path().extension() != ".docx") continue;
    const UnicodeString path = Utf8ToUtf16(entry.path().string());
    CorpusEncoding enc;
    EXPECT_EQ(ReadBack({path, u""}, Blocks(50, 8), &enc), DOCXFileText(path));
    EXPECT_EQ(enc, CorpusEncoding::kDocx);
    ++seen;
  }
  EXPECT_GT(seen, 0);

  ScratchDir dir;
  const UnicodeString text = GeneratedText(11, 300);
  platform::WriteZipArchive(dir.UPath("a.zip"),
                            {{u"one.txt", "nothing here"}, {u"sub/two.txt", Utf16LEWithMark(text)}}, "");
  const CorpusSource entry{dir.UPath("a.zip"), u"sub/two.txt"};
  EXPECT_EQ(ReadBack(entry, Blocks(64, 24)), text);
  dir.Write("two.txt", Utf16LEWithMark(text));
  EXPECT_EQ(SearchText(entry, kWords, Blocks(64, 24)), SearchText({dir.UPath("two.txt"), u""}, kWords, Whole()));
  EXPECT_THROW(CorpusReader({dir.UPath("a.zip"), u"three.txt"}), Exception);
  EXPECT_THROW(CorpusReader({dir.UPath("missing.txt"), u""}), Exception);
  EXPECT_THROW(CorpusReader({Utf8ToUtf16(dir.dir()), u""}), Exception);
}

TEST(CorpusReader, EmptyTextHasNoBlock) {
  ScratchDir dir;
  dir.Write("empty.txt", "");
  dir.Write("mark.txt", "\xEF\xBB\xBF");
  for (const char* name : {"empty.txt", "mark.txt"}) {
    CorpusReader reader({dir.UPath(name), u""});
    CorpusBlock block;
    EXPECT_FALSE(reader.Next(block)) << name;
  }
}

// Searches on two threads share the process-wide state (character tables, code-page
// converters, case mapping, the engine's in-heading state): each must find what it finds
// alone. The test command also runs this under ThreadSanitizer.
TEST(CorpusSearchThreads, SearchesAtOnceFindWhatEachFindsAlone) {
  ScratchDir dir;
  const UnicodeString text = SparseText(9, 8000, true);
  dir.Write("a.txt", Utf16ToUtf8(text));
  dir.Write("b.txt", platform::UnicodeToAnsi(GeneratedText(5, 3000), 1252));
  dir.Write("c.txt", Utf16LEWithMark(text));
  struct Job {
    const char* file;
    std::vector<std::u16string> words;
    CorpusReaderOptions options;
    bool skip;
  };
  const std::vector<Job> jobs = {
      {"a.txt", {u"the", u"end"}, Blocks(4096, 128), true},
      {"b.txt", {u"caf*", u"#"}, Blocks(500, 64), false},
      {"c.txt", {u"of the"}, Blocks(1000, 64), false},
      {"a.txt", {u"run*"}, Blocks(300, 64), false},  // the same file, other blocks
  };
  std::vector<std::vector<Hit>> alone;
  for (const Job& j : jobs) alone.push_back(SearchText({dir.UPath(j.file), u""}, j.words, j.options, -1, j.skip));
  for (size_t first = 0; first < jobs.size(); ++first) {
    const size_t second = (first + 1) % jobs.size();
    std::vector<Hit> got[2];
    std::thread t([&] {
      const Job& j = jobs[first];
      got[0] = SearchText({dir.UPath(j.file), u""}, j.words, j.options, -1, j.skip);
    });
    const Job& j = jobs[second];
    got[1] = SearchText({dir.UPath(j.file), u""}, j.words, j.options, -1, j.skip);
    t.join();
    EXPECT_EQ(got[0], alone[first]) << first;
    EXPECT_EQ(got[1], alone[second]) << second;
  }
}

}  // namespace
}  // namespace zv::testing

// Words in every script, as a user meets them on the UDHR texts of the samples: word counts
// against ICU's word break iterator, whole-word search in Japanese, composed search words in
// decomposed Vietnamese, marks inside Devanagari words, and the language named by a tag.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/normalization.h"
#include "platform/utf16.h"
#include "platform/word_breaks.h"
#include "runtime/text/word_units.h"
#include "tests/integration/run_program.h"
#include "tests/support/scratch_dir.h"

namespace zv::testing {
namespace {

std::u16string UdhrText(const std::string& file) { return Utf8ToUtf16(ReadFileBytes(Sample("udhr/" + file))); }

// The hits as JSON; status 1 says there were none.
nlohmann::json ConcordJson(const std::string& args) {
  const ProgramResult r = RunZv("concord --json " + args);
  nlohmann::json hits = nlohmann::json::parse(r.out, nullptr, false);
  EXPECT_TRUE(hits.is_array()) << r.out;
  EXPECT_EQ(r.exit_code, hits.empty() ? 1 : 0) << r.out;
  return hits;
}

// Every position of `word` in text.
std::vector<size_t> Occurrences(std::u16string_view text, std::u16string_view word) {
  std::vector<size_t> at;
  for (size_t p = text.find(word); p != std::u16string_view::npos; p = text.find(word, p + 1)) at.push_back(p);
  return at;
}

TEST(ZvScripts, StatsWordCountsFollowTheWordBreakIteratorOnEveryUdhrText) {
  // Within 2% on every text: with marks (Vietnamese, Hindi, Arabic, Hebrew), without spaces
  // (Thai, Chinese, Japanese) or neither. What is left is numbers ("1,000"), which the
  // iterator joins, and hyphens, at which it splits and stats does not.
  std::istringstream index(ReadFileBytes(Sample("udhr/index.tsv")));
  std::string line, paths;
  std::vector<std::string> files;
  std::getline(index, line);  // the header
  while (std::getline(index, line)) {
    std::istringstream fields(line);
    std::string tag, file;
    fields >> tag >> file;
    if (file.empty()) continue;
    files.push_back(file);
    paths += " " + Sample("udhr/" + file);
  }
  const ProgramResult r = RunZv("stats --json --top 1" + paths);
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const nlohmann::json stats = nlohmann::json::parse(r.out)["files"];
  ASSERT_EQ(stats.size(), files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    const auto words = stats[i]["words"].get<int64_t>();
    const int64_t reference = platform::ReferenceWordCount(UdhrText(files[i]));
    ASSERT_GT(reference, 1000);
    const double off = std::abs(static_cast<double>(words - reference)) / static_cast<double>(reference);
    EXPECT_LE(off, 0.02) << words << " words, the iterator " << reference;
  }
  EXPECT_EQ(files.size(), 21u);
}

TEST(ZvScripts, JapaneseWholeWordsAreFoundWhereTheIteratorSeesThem) {
  // 権利 ("rights") as a word of its own: wherever the iterator has a boundary on both sides.
  const std::u16string text = UdhrText("ja.txt");
  const std::u16string word = u"\u6A29\u5229";
  const std::vector<int32_t> bounds = platform::ReferenceWordBoundaries(text);
  ASSERT_FALSE(bounds.empty());
  const auto bound = [&](size_t p) { return std::binary_search(bounds.begin(), bounds.end(), static_cast<int32_t>(p)); };
  std::vector<int64_t> expected;
  for (const size_t p : Occurrences(text, word))
    if (bound(p) && bound(p + word.size())) expected.push_back(static_cast<int64_t>(p));
  ASSERT_GT(expected.size(), 20u);
  const nlohmann::json j = ConcordJson("'" + Utf16ToUtf8(word) + "' " + Sample("udhr/ja.txt"));
  std::vector<int64_t> found;
  for (const auto& hit : j) found.push_back(hit["position"].get<int64_t>());
  EXPECT_EQ(found, expected);
}

TEST(ZvScripts, ComposedSearchWordsFindDecomposedVietnamese) {
  // The sample spells "quyền" with the tone apart: u, y, ê, combining grave, n.
  const std::u16string text = UdhrText("vi.txt");
  const std::u16string decomposed = u"quy\u00EA\u0300n";
  const size_t expected = Occurrences(text, decomposed).size() + Occurrences(text, u"Quy\u00EA\u0300n").size();
  ASSERT_GT(expected, 50u);
  for (const std::u16string& typed : {std::u16string(u"quy\u1EC1n"), decomposed}) {
    SCOPED_TRACE(Utf16ToUtf8(typed));
    const nlohmann::json j = ConcordJson("'" + Utf16ToUtf8(typed) + "' " + Sample("udhr/vi.txt"));
    ASSERT_EQ(j.size(), expected);
    for (const auto& hit : j) {
      // Positions and lengths are those of the file's (decomposed) text.
      const auto at = hit["position"].get<size_t>();
      const auto length = hit["length"].get<size_t>();
      ASSERT_EQ(length, decomposed.size());
      EXPECT_EQ(platform::FoldPrecomposed(text.substr(at, length)).substr(1), u"uy\u1EC1n");
    }
  }
  // "ca" stands inside "các" and "cả" only as the start of a longer word.
  for (const auto& hit : ConcordJson("ca " + Sample("udhr/vi.txt")))
    EXPECT_TRUE(WordEndsBefore(text, hit["position"].get<size_t>() + 2)) << hit;
}

TEST(ZvScripts, AConsonantIsNotFoundInsideDevanagariWords) {
  // प ("pa") starts प्रस्तावना ("preamble") and many other words; as a word of its own it
  // must stand alone.
  const std::u16string text = UdhrText("hi.txt");
  const std::u16string preamble = u"\u092A\u094D\u0930\u0938\u094D\u0924\u093E\u0935\u0928\u093E";
  const std::vector<size_t> inside = Occurrences(text, preamble);
  ASSERT_FALSE(inside.empty());
  const nlohmann::json j = ConcordJson("'\u092A' " + Sample("udhr/hi.txt"));
  for (const auto& hit : j) {
    const auto at = hit["position"].get<size_t>();
    EXPECT_TRUE(std::find(inside.begin(), inside.end(), at) == inside.end()) << hit;
    EXPECT_TRUE(WordStartsAt(text, at) && WordEndsBefore(text, at + 1)) << hit;
  }
}

TEST(ZvScripts, EveryCommandWithALanguageTakesATag) {
  struct Case {
    const char* command;
    std::string args;
  };
  const std::string tr = Sample("udhr/tr.txt");
  const std::string lemmas = Sample("lemma-en-irregular-verbs.txt");
  const Case kCases[] = {
      {"stats", tr},
      {"sentences", tr},
      {"lemmatise", "-q --lemmas " + lemmas + " " + tr},
      {"wordlist", "-q " + tr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.command);
    ProgramResult r = RunZv(std::string(c.command) + " --lang tr " + c.args);
    EXPECT_EQ(r.exit_code, 0) << r.out;
    r = RunZv(std::string(c.command) + " --lang tr@x " + c.args);
    EXPECT_EQ(r.exit_code, 2) << r.out;
    EXPECT_NE(r.out.find(std::string("zv ") + c.command + ": --lang: unknown language tag 'tr@x'"),
              std::string::npos)
        << r.out;
    EXPECT_NE(RunZv(std::string(c.command) + " --lang tr --lcid 0x041F " + c.args).exit_code, 0);
  }
  // Turkish upper-cases "bir" as "BİR", named by its tag or taken from the environment.
  for (const ProgramResult& r : {RunZv("stats --lang tr --top 2 " + tr),
                                 RunZv("stats --top 2 " + tr, "LC_ALL=tr_TR.UTF-8")}) {
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("B\xC4\xB0R\n"), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace zv::testing

/*
 * Runs zv wordlist on a small scratch corpus and checks its JSON totals: file and token counts,
 * case-folded word counts, percentages, ordering, n-grams, lemma and stop lists, and exit codes
 * for errors and empty input. The fixture writes the corpus afresh for each test. Json() returns
 * only the total object, so tests read files, tokens, ngram and items from it.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "tests/integration/run_program.h"
#include "tests/support/scratch_dir.h"

namespace zv::testing {
namespace {

// A small corpus in a folder: UTF-8, UTF-16 with a byte-order mark, and a subfolder.
class ZvWordlist : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("a.txt", "Dog dog cat.\nThe dog went, gone.");
    // The explicit length of 26 keeps the embedded NUL bytes: 2 bytes for the byte-order mark plus
    // 12 UTF-16LE units of cat CAT bird.
    dir.Write("b.txt", std::string("\xFF\xFE" "c\0a\0t\0 \0C\0A\0T\0 \0b\0i\0r\0d\0", 26));
    std::filesystem::create_directory(dir.Path("sub"));
    dir.Write("sub/c.txt", "caf\xC3\xA9 CAF\xC3\x89 \xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80");
  }
  // The totals of the corpus.
  nlohmann::json Json(const std::string& args) {
    // The whole of r.out is parsed as JSON, so any other text printed alongside would make
    // nlohmann::json::parse throw.
    const ProgramResult r = RunZv("wordlist -q --json " + args);
    EXPECT_EQ(r.exit_code, 0) << r.out;
    return nlohmann::json::parse(r.out)["total"];
  }
  // Searches items linearly for an exact spelling and answers 0 when the word is absent, which
  // tests use to check that a word was dropped.
  static int64_t CountOf(const nlohmann::json& j, const std::string& word) {
    for (const auto& item : j["items"])
      if (item["word"] == word) return item["count"];
    return 0;
  }
  ScratchDir dir;
};

TEST_F(ZvWordlist, CountsAFolderIgnoringCaseInEveryEncoding) {
  const nlohmann::json j = Json(dir.dir());
  EXPECT_EQ(j["files"], 3);
  // 13 tokens: 7 in a.txt (Dog dog cat The dog went gone), 3 in b.txt and 3 in sub/c.txt.
  EXPECT_EQ(j["tokens"], 13);
  EXPECT_EQ(CountOf(j, "Dog"), 3);  // first spelling kept
  // cat counts 1 from a.txt plus cat and CAT from the UTF-16 file.
  EXPECT_EQ(CountOf(j, "cat"), 3);
  EXPECT_EQ(CountOf(j, "caf\xC3\xA9"), 2);
  EXPECT_EQ(CountOf(j, "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80"), 1);  // one whole word
  EXPECT_EQ(j["items"][0]["word"], "Dog");  // most frequent first, ties in code-unit order
  EXPECT_EQ(j["items"][1]["word"], "cat");
  // percent is the count over the tokens times 100: 3 / 13 * 100 is about 23.08.
  EXPECT_NEAR(j["items"][0]["percent"].get<double>(), 300.0 / 13, 1e-9);
}

TEST_F(ZvWordlist, OptionsSelectAndOrder) {
  nlohmann::json j = Json("--min-freq 2 " + dir.dir());
  EXPECT_EQ(j["items"].size(), 3u);  // Dog, cat, café
  j = Json("--top 1 " + dir.dir());
  EXPECT_EQ(j["items"].size(), 1u);
  // Alphabetical order ignores case, so cat sorts before Dog even though 'D' comes before 'c' in
  // code-unit order.
  j = Json("--sort alpha " + dir.Path("a.txt"));
  EXPECT_EQ(j["items"][0]["word"], "cat");
  EXPECT_EQ(j["items"][1]["word"], "Dog");
  // Bigrams from a.txt: the period after cat ends a sentence, but the comma after went does not
  // break a pair.
  j = Json("--ngrams 2 " + dir.Path("a.txt"));
  EXPECT_EQ(CountOf(j, "Dog dog"), 1);
  EXPECT_EQ(CountOf(j, "dog cat"), 1);
  EXPECT_EQ(CountOf(j, "cat The"), 0);  // never across a sentence end
  EXPECT_EQ(CountOf(j, "went gone"), 1);
  EXPECT_EQ(j["ngram"], 2);
}

TEST_F(ZvWordlist, LemmasAndStopList) {
  const nlohmann::json j = Json("--lemmas " + Sample("lemma-en-irregular-verbs.txt") + " --stop " +
                                Sample("stoplist-en.txt") + " " + dir.Path("a.txt"));
  // "went" and "the" are stop words, and "gone" goes with them: its head word "go" is one too.
  EXPECT_EQ(CountOf(j, "go"), 0);
  EXPECT_EQ(CountOf(j, "The"), 0);
  // 4 tokens remain after The, went and gone are dropped: Dog, dog, cat and dog.
  EXPECT_EQ(j["tokens"], 4);
  const nlohmann::json lemmas_only = Json("--lemmas " + Sample("lemma-en-irregular-verbs.txt") + " " + dir.Path("a.txt"));
  // went and gone both map to go, giving 2, and the variant spellings themselves are no longer
  // counted.
  EXPECT_EQ(CountOf(lemmas_only, "go"), 2);
  EXPECT_EQ(CountOf(lemmas_only, "went"), 0);
}

TEST_F(ZvWordlist, ErrorsAndEmptyInput) {
  // One missing file gives exit code 2, but a.txt is still counted and printed in the
  // tab-separated text form.
  ProgramResult r = RunZv("wordlist -q " + dir.Path("a.txt") + " " + dir.Path("missing.txt"));
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.out.find("zv wordlist: " + dir.Path("missing.txt") + ": No such file or directory\n"),
            std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Dog\t3\t"), std::string::npos) << r.out;  // the other file still counted
  dir.Write("empty.txt", "... !!!");
  r = RunZv("wordlist -q " + dir.Path("empty.txt"));
  // Text with no words at all gives exit code 1, which differs from the 2 given for errors.
  EXPECT_EQ(r.exit_code, 1) << r.out;
  r = RunZv("wordlist -q --ngrams 0 " + dir.Path("a.txt"));
  EXPECT_EQ(r.exit_code, 2);
  // Combining --ngrams with --stop is refused with exit code 2.
  r = RunZv("wordlist -q --ngrams 2 --stop " + Sample("stoplist-en.txt") + " " + dir.Path("a.txt"));
  EXPECT_EQ(r.exit_code, 2);
}

}  // namespace
}  // namespace zv::testing

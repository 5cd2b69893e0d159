// What zv writes for scripts and what it refuses: one JSON shape per command (per-file objects
// with "file", a total where the command totals), TSV with a header row, option values out of
// range, word files too large; and the results that used to surprise: a stop-listed head word,
// concordance sentence numbers, context words and words to avoid.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "tests/integration/run_program.h"
#include "tests/support/scratch_dir.h"

namespace zv::testing {
namespace {

// Runs zv, checks the exit status and parses stdout as JSON. A wrong status is only a non-fatal
// failure, so parsing still goes ahead. Output that is not JSON is recorded as a failure and gives
// a null value, so the caller's later checks fail instead of an exception leaving the test.
nlohmann::json JsonOf(const std::string& args, int expected_exit = 0) {
  const SplitResult r = RunZvSplit(args);
  EXPECT_EQ(r.exit_code, expected_exit) << args << "\n" << r.err;
  try {
    return nlohmann::json::parse(r.out);
  } catch (const std::exception& e) {
    ADD_FAILURE() << args << ": not JSON: " << e.what() << "\n" << r.out;
    return nullptr;
  }
}

// An array of objects, each starting with "file" and holding the keys given.
void ExpectPerFile(const nlohmann::json& array, const std::vector<std::string>& keys, size_t files) {
  // An ASSERT here returns only from this helper, so the calling test goes on to its next command
  // after a shape failure.
  ASSERT_TRUE(array.is_array()) << array.dump();
  EXPECT_EQ(array.size(), files) << array.dump();
  for (const auto& o : array) {
    ASSERT_TRUE(o.is_object());
    EXPECT_TRUE(o.contains("file") && o["file"].is_string()) << o.dump();
    for (const std::string& k : keys) EXPECT_TRUE(o.contains(k)) << k << " in " << o.dump();
  }
}

TEST(ZvJson, OneShapePerCommand) {
  const std::string ca01 = Sample("brown-plain/ca01.txt");
  const std::string two = ca01 + " " + Sample("brown-plain/cb01.txt");
  const std::string lemmas = " --lemmas " + Sample("lemma-en-irregular-verbs.txt") + " ";

  nlohmann::json j = JsonOf("stats --top 2 --json " + two);
  ExpectPerFile(j["files"], {"encoding", "lines", "characters", "words", "top"}, 2);
  // The total must be the sum of the per-file counts: with 2000 and 2200 words in the two files,
  // total words must be 4200.
  EXPECT_EQ(j["total"]["words"], j["files"][0]["words"].get<int64_t>() + j["files"][1]["words"].get<int64_t>());
  EXPECT_EQ(j["total"]["files"], 2);

  j = JsonOf("concord --json jury " + two);
  // Concordance hits come as one flat array with "file" in each hit, not as files and a total.
  // Passing j.size() as the count leaves only the keys to check, and the next line makes sure
  // there was at least one hit to check them on.
  ExpectPerFile(j, {"search_word", "position", "sentence", "left", "hit", "right"}, j.size());
  EXPECT_FALSE(j.empty());
  j = JsonOf("concord --count --json jury " + two);
  ExpectPerFile(j["files"], {"count"}, 2);
  EXPECT_EQ(j["total"]["count"], j["files"][0]["count"].get<int64_t>() + j["files"][1]["count"].get<int64_t>());

  j = JsonOf("wordlist -q --top 3 --json " + two);
  ExpectPerFile(j["files"], {"tokens"}, 2);
  // --top 3 is checked on the combined list under "total", which must hold exactly three items.
  EXPECT_EQ(j["total"]["items"].size(), 3u);

  ExpectPerFile(JsonOf("detect --json " + two), {"quick", "thorough", "encoding", "signature"}, 2);
  ExpectPerFile(JsonOf("text --json " + two), {"encoding", "text"}, 2);
  ExpectPerFile(JsonOf("sentences --json " + two), {"encoding", "sentences"}, 2);
  // lemmas begins and ends with a space, so "--json" + lemmas + two still splits into separate
  // arguments.
  ExpectPerFile(JsonOf("lemmatise -q --json" + lemmas + two), {"words"}, 2);
  j = JsonOf("lemmatise -q --freq --top 3 --json" + lemmas + two);
  ExpectPerFile(j["files"], {"words", "counted"}, 2);
  EXPECT_EQ(j["total"]["heads"].size(), 3u);

  // A text that cannot be read still leaves valid JSON, and the status says so.
  j = JsonOf("sentences --json /nonexistent/x.txt", 2);
  // With every file unreadable the output is still a parseable empty array, and the status is 2
  // rather than 0.
  EXPECT_EQ(j, nlohmann::json::array());
  j = JsonOf("stats --json /nonexistent/x.txt " + ca01, 2);
  // The unreadable file gives no entry in "files", so the one entry is the readable sample, while
  // status 2 still tells of the failure.
  ExpectPerFile(j["files"], {"encoding"}, 1);
}

TEST(ZvJson, NamesThatAreNotUtf8StayValidJson) {
  ScratchDir dir;
  dir.Write("two\nlines.txt", "coffee and more coffee\n");
  // The shell's printf turns the \n in the argument into a real newline, so zv is given a file
  // name with a line break in it.
  const nlohmann::json j = JsonOf("stats --json \"$(printf '" + dir.dir() + "/two\\nlines.txt')\"");
  ASSERT_TRUE(j.is_object());
  // The "file" value is the escaped form, with a backslash and an n where the name has a newline,
  // since the expected path keeps them literally.
  EXPECT_EQ(j["files"][0]["file"], dir.Path("two\\nlines.txt"));
  // A name that is not UTF-8 is escaped in the error line, and the JSON stays valid.
  const nlohmann::json missing = JsonOf("stats --json \"$(printf '" + dir.dir() + "/caf\\351.txt')\"", 2);
  EXPECT_TRUE(missing.is_object());
}

TEST(ZvTsv, HeaderRowThenOneRowPerItem) {
  const std::string ca01 = Sample("brown-plain/ca01.txt");
  const struct {
    std::string args, header;
  } kCases[] = {
      {"stats --tsv " + ca01, "file\tencoding\tlines\tcharacters\twords\n"},
      {"concord --tsv jury " + ca01, "file\tposition\tword\tsentence\tparagraph\tsearch_word\tleft\thit\tright\n"},
      {"concord --tsv --count jury " + ca01, "file\tcount\n"},
      {"wordlist -q --tsv --top 2 " + ca01, "word\tcount\tpercent\n"},
      {"detect --tsv " + ca01, "file\tquick\tthorough\tencoding\tsignature\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args);
    const SplitResult r = RunZvSplit(c.args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The header must be the exact start of the output, not merely appear somewhere in it.
    ASSERT_EQ(r.out.substr(0, c.header.size()), c.header) << r.out.substr(0, 300);
    // Every row has as many fields as the header, and there is at least one.
    const size_t columns = std::count(c.header.begin(), c.header.end(), '\t');
    size_t rows = 0;
    for (size_t from = c.header.size(); from < r.out.size(); ++rows) {
      const size_t eol = r.out.find('\n', from);
      const std::string row = r.out.substr(from, eol - from);
      EXPECT_EQ(static_cast<size_t>(std::count(row.begin(), row.end(), '\t')), columns) << row;
      from = eol + 1;
    }
    EXPECT_GT(rows, 0u);
  }
}

TEST(ZvLimits, ValuesOutOfRangeAreUsageErrors) {
  const std::string ca01 = Sample("brown-plain/ca01.txt");
  for (const std::string& args :
       {"stats --top -1 " + ca01, "stats --top 99999999999999999999999 " + ca01, "stats --top 1000001 " + ca01,
        "concord --context -5 jury " + ca01, "concord --context 2147483647 jury " + ca01,
        "concord --lines 0 --html /tmp/x.html jury " + ca01, "stats --lcid 99999 " + ca01,
        "stats --lcid tr " + ca01, "lemmatise --top -1 --lemmas " + Sample("lemma-en-irregular-verbs.txt") + " " + ca01,
        "wordlist --top -3 " + ca01, "concord --left-horizon 51 jury " + ca01}) {
    SCOPED_TRACE(args);
    const SplitResult r = RunZvSplit(args);
    // A usage error is status 2, with nothing on stdout, so a script never reads half a result,
    // and with the usage text on stderr.
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Usage: zv "), std::string::npos) << r.err;
  }
  // The largest values allowed still work.
  EXPECT_EQ(RunZvSplit("concord --count --context 2000 jury " + ca01).exit_code, 0);
  // --top 1000000 is accepted, one less than the 1000001 refused above. 0x041F is an --lcid value
  // that is accepted, where 99999 and "tr" are not.
  EXPECT_EQ(RunZvSplit("stats --lcid 0x041F --top 1000000 " + ca01).exit_code, 0);
}

TEST(ZvLimits, AWordFileTooLargeIsRefusedBeforeItIsRead) {
  ScratchDir dir;
  // (4 << 20) + 1 is 4194305 bytes, one byte more than the 4 MB of 4194304 that the message names.
  dir.Write("huge.txt", std::string((4 << 20) + 1, 'a'));
  for (const std::string& args : {"parse --file " + dir.Path("huge.txt"),
                                  "concord --words-file " + dir.Path("huge.txt") + " " + Sample("brown-plain/ca01.txt")}) {
    SCOPED_TRACE(args);
    const SplitResult r = RunZvSplit(args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("huge.txt: larger than 4 MB"), std::string::npos) << r.err;
  }
}

TEST(ZvSurprises, AStopListedHeadWordLeavesOutAllItsForms) {
  ScratchDir dir;
  // The text has 10 words. think, thought and thought are the three forms the lemma list is
  // expected to join under THINK.
  dir.Write("t.txt", "I think so. She thought so. They thought it over.\n");
  dir.Write("stop.txt", "think\n");
  const std::string lemmas = " --lemmas " + Sample("lemma-en-irregular-verbs.txt") + " ";
  SplitResult r = RunZvSplit("lemmatise -q --freq" + lemmas + "--stop " + dir.Path("stop.txt") + " " + dir.Path("t.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out.find("THINK"), std::string::npos) << r.out;
  // 10 words less the 3 forms of THINK leaves 7 counted. Putting only "think" in the stop file
  // leaves out its other forms as well.
  EXPECT_NE(r.out.find("10 words, 7 counted after the stop list"), std::string::npos) << r.out;
  r = RunZvSplit("wordlist -q" + lemmas + "--stop " + dir.Path("stop.txt") + " " + dir.Path("t.txt"));
  EXPECT_EQ(r.out.find("think"), std::string::npos) << r.out;
  // Without a stop list the summary does not speak of one.
  r = RunZvSplit("lemmatise -q --freq" + lemmas + dir.Path("t.txt"));
  EXPECT_NE(r.out.find("10 words, 10 counted, "), std::string::npos) << r.out;
  // Without a stop list, the three forms are counted together under the one head word.
  EXPECT_NE(r.out.find("3  THINK"), std::string::npos) << r.out;
}

TEST(ZvSurprises, ConcordanceSentenceNumbersAreThoseOfZvSentences) {
  const std::string en = Sample("udhr/en.txt");
  const SplitResult sentences = RunZvSplit("sentences " + en);
  ASSERT_EQ(sentences.exit_code, 0) << sentences.err;
  std::vector<std::string> numbered;  // numbered[n - 1] is sentence n
  // Each line of zv sentences is a number, a tab and the sentence. Only the text after the first
  // tab is kept, so the position in numbered follows line order.
  for (size_t from = 0; from < sentences.out.size();) {
    const size_t eol = sentences.out.find('\n', from);
    const std::string line = sentences.out.substr(from, eol - from);
    numbered.push_back(line.substr(line.find('\t') + 1));
    from = eol + 1;
  }
  const nlohmann::json hits = JsonOf("concord --json --context 0 Article/everyone/peoples " + en);
  ASSERT_GT(hits.size(), 30u);
  int64_t last_article = 0;
  for (const auto& h : hits) {
    const int64_t n = h["sentence"];
    ASSERT_GE(n, 1);
    ASSERT_LE(n, static_cast<int64_t>(numbered.size()));
    const std::string hit = h["hit"];
    if (hit == "Article") last_article = std::max(last_article, n);
    SCOPED_TRACE(hit + " in sentence " + std::to_string(n));
    std::string sentence = numbered[n - 1];
    std::string lower_hit = hit;
    // Both strings are lower-cased byte by byte with std::tolower, so a hit may differ from its
    // sentence only in ASCII case.
    for (auto* s : {&sentence, &lower_hit})
      for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(sentence.find(lower_hit), std::string::npos) << numbered[n - 1];
  }
  // The last article is among the last sentences of the text (it once stood at 61 of 102).
  EXPECT_GE(last_article, static_cast<int64_t>(numbered.size()) - 2);
}

TEST(ZvSurprises, ContextWordsAndWordsToAvoidTakeEffect) {
  ScratchDir dir;
  dir.Write("t.txt",
            "The cat sat on the mat. A dog sat very far away from here and then the cat came.\n"
            "We run, he runs, she is running, a runner ran.\n");
  const std::string t = " " + dir.Path("t.txt");
  const struct {
    std::string args;
    std::string count;
  } kCases[] = {
      {"'sat context:=cat'", "total\t1\n"},                       // the second cat is 9 words on
      {"--right-horizon 10 'sat context:=cat'", "total\t2\n"},
      {"--left-horizon 0 --right-horizon 0 'sat context:=cat'", "total\t0\n"},
      {"'sat context:=c*t'", "total\t1\n"},                       // a context word may be a pattern
      {"'run*'", "total\t4\n"},
      {"'run*/~running'", "total\t3\n"},                          // avoided word: not reported, leaves its hit out
      {"'run*/~runn*'", "total\t2\n"},
      {"'sat/~the'", "total\t2\n"},                               // a word to avoid that no hit holds
  };
  // The counts follow from the text. run* matches run, runs, running and runner but not ran,
  // giving 4; avoiding running leaves 3, and avoiding runn* also drops runner, leaving 2. The
  // default horizon lets in only the first cat, because the second stands 9 words after its sat. A
  // right horizon of 10 takes both, and horizons of 0 take neither.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args);
    const SplitResult r = RunZvSplit("concord --count " + c.args + t);
    EXPECT_NE(r.out.find(c.count), std::string::npos) << r.out << r.err;
  }
  const SplitResult listing = RunZvSplit("concord --json 'run*/~running'" + t);
  // This is matched against the spacing of zv's JSON output, with one space after the colon.
  EXPECT_EQ(listing.out.find("\"hit\": \"running\""), std::string::npos) << listing.out;
  EXPECT_NE(listing.out.find("\"hit\": \"runner\""), std::string::npos) << listing.out;
  const SplitResult all_avoided = RunZvSplit("concord '~the'" + t);
  EXPECT_EQ(all_avoided.exit_code, 2);
  EXPECT_NE(all_avoided.err.find("marked to be avoided"), std::string::npos) << all_avoided.err;
}

TEST(ZvSurprises, AnyWordTakesItsPunctuationAsDocumented) {
  ScratchDir dir;
  // There are three "the X of" spans: "hackers," and "students;;" carry punctuation and "cat" has
  // none. "of it" has no "the" before it.
  dir.Write("t.txt", "the hackers, of course; the students;; of it; the cat of mine\n");
  const std::string t = " " + dir.Path("t.txt");
  const struct {
    std::string args, count;
  } kCases[] = {
      {"'the * of'", "total\t3\n"},
      {"'the hackers of'", "total\t0\n"},
      {"--skip-punctuation 'the hackers of'", "total\t1\n"},
  };
  // The wildcard takes a word together with its punctuation, so all three spans count. The literal
  // "hackers" matches across the comma only with --skip-punctuation.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args);
    EXPECT_NE(RunZvSplit("concord --count " + c.args + t).out.find(c.count), std::string::npos);
  }
}

TEST(ZvHelp, HelpAndCompletionComeFromTheCommandDefinitions) {
  SplitResult r = RunZvSplit("help concord");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("Usage: zv concord"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("--skip-punctuation"), std::string::npos) << r.out;
  EXPECT_EQ(RunZvSplit("help nosuch").exit_code, 2);
  r = RunZvSplit("completion bash");
  ASSERT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("concord) opts='--help"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("--skip-punctuation"), std::string::npos) << r.out;
  ScratchDir dir;
  dir.Write("zv.bash", r.out);
  // bash -n only parses the script, so this catches syntax errors without running any completion
  // code.
  EXPECT_EQ(RunShell("bash -n '" + dir.Path("zv.bash") + "' && echo fine").out, "fine\n");
}

}  // namespace
}  // namespace zv::testing

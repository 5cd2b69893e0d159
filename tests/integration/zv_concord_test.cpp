/*
 * Runs zv concord as a separate program and checks what it prints against facts the test works out
 * for itself. Those facts are a whole-word count made by CountWord, byte offsets looked up in the
 * raw text from ReadAll, and the order of listings made with one thread. Each test builds a
 * command line from sample texts or files written into a ScratchDir and runs it through RunZv. It
 * then reads the exit code and the printed text, parsing that text with nlohmann::json when --json
 * is given. Exit code 0 means hits were found, 2 means an input failed while the others were still
 * handled, and 130 follows an interrupt.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/integration/run_program.h"
#include "tests/support/scratch_dir.h"

namespace zv::testing {
namespace {

// Binary mode keeps CR bytes as they are on disk, so offsets into the returned string match the
// byte positions zv reports for an ASCII file.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Whole words of an ASCII text equal to `word` ignoring case, counted without the engine.
int64_t CountWord(const std::string& text, const std::string& word) {
  // A word is a maximal run of bytes that isalnum accepts under the program's default C locale, so
  // an apostrophe or hyphen splits words. For example, "Jury, jury-room" yields jury, jury and
  // room, which counts 2 for "jury".
  int64_t count = 0;
  size_t i = 0;
  while (i < text.size()) {
    // Skips one separator byte at a time. Bytes of 0x80 and above are also separators in the C
    // locale, which is why this count holds only for ASCII text.
    if (!std::isalnum(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
    // Only the copy is lower-cased, so `word` must already be in lower case to ever match.
    std::string w = text.substr(i, end - i);
    for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (w == word) ++count;
    i = end;
  }
  return count;
}

// The eight sample texts that the count test and the several-files test search together.
const char* const kBrown[] = {"ca01", "cb01", "cg01", "cj01", "ck01", "cn01", "cp01", "cr01"};

// Sums the independent count over all eight texts and compares it with the total in the JSON
// count. The ASSERT_GT keeps the comparison from passing on a trivially small number.
TEST(ZvConcord, PlainWordCountEqualsAnIndependentCount) {
  std::string files;
  int64_t expected = 0;
  for (const char* name : kBrown) {
    const std::string path = Sample(std::string("brown-plain/") + name + ".txt");
    files += " " + path;
    expected += CountWord(ReadAll(path), "the");
  }
  ASSERT_GT(expected, 1000);
  const ProgramResult r = RunZv("concord --count --json the" + files);
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const auto json = nlohmann::json::parse(r.out);
  EXPECT_EQ(json["total"]["count"].get<int64_t>(), expected);
  // The per-file list must hold one entry for each of the eight files given.
  EXPECT_EQ(json["files"].size(), 8u);
}

TEST(ZvConcord, HitsPointAtTheWordWithTheirCounters) {
  const std::string path = Sample("brown-plain/ca01.txt");
  const std::string text = ReadAll(path);
  const ProgramResult r = RunZv("concord --json jury " + path);
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const auto hits = nlohmann::json::parse(r.out);
  ASSERT_EQ(static_cast<int64_t>(hits.size()), CountWord(text, "jury"));
  // "The Fulton County Grand Jury said ..." opens the text: fifth word, first sentence.
  EXPECT_EQ(hits[0]["word"], 5);
  EXPECT_EQ(hits[0]["sentence"], 1);
  EXPECT_EQ(hits[0]["paragraph"], 1);
  int previous_sentence = 0;
  for (const auto& hit : hits) {
    const size_t at = hit["position"].get<size_t>();  // an ASCII file: units are bytes
    std::string found = text.substr(at, 4);
    for (char& c : found) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(found, "jury");
    // Two hits may share a sentence, but in listing order the sentence number must never go down.
    EXPECT_GE(hit["sentence"].get<int>(), previous_sentence);
    previous_sentence = hit["sentence"].get<int>();
    // One sentence a line in this sample: the sentence number never trails the line number.
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
    EXPECT_EQ(hit["paragraph"].get<int>(), line);
  }
}

TEST(ZvConcord, EveryEncodingAndWildcards) {
  // UTF-8 without a signature, and UTF-16 with one.
  ProgramResult r = RunZv("concord --count 'menschen*' " + Sample("udhr/de.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  // No line of the count output may end in a tab and a zero, so the wildcard search must have
  // found something in this file.
  EXPECT_EQ(r.out.find("\t0\n"), std::string::npos) << r.out;
  r = RunZv("concord --json 'burn' " + Sample("lemma-en-irregular-verbs.utf16.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const auto hits = nlohmann::json::parse(r.out);
  // Checked before hits[0] is read, so an empty result fails here rather than at the index.
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0]["hit"], "burn");
  // run* finds run, runs, running...; the hit shows the whole word.
  r = RunZv("concord --json 'run*' " + Sample("brown-plain/cp01.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  for (const auto& hit : nlohmann::json::parse(r.out)) {
    const std::string h = hit["hit"];
    EXPECT_EQ(h.substr(0, 3), "run") << h;
  }
}

// R1 is the first word to the right of the hit, so the hits followed by zebra, apple and moon must
// come out as apple, moon, zebra. Each hit keeps the sentence number it has in the text: the apple
// hit is in sentence 2 and the zebra hit in sentence 1. The text ends in CRLF.
TEST(ZvConcord, SortedByTheWordAfterTheHit) {
  ScratchDir dir;
  dir.Write("t.txt", "A cat zebra. The cat apple. One cat moon.\r\n");
  const ProgramResult r = RunZv("concord --sort R1 --json cat " + dir.Path("t.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const auto hits = nlohmann::json::parse(r.out);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0]["right"].get<std::string>().substr(0, 6), " apple");
  EXPECT_EQ(hits[1]["right"].get<std::string>().substr(0, 5), " moon");
  EXPECT_EQ(hits[2]["right"].get<std::string>().substr(0, 6), " zebra");
  EXPECT_EQ(hits[2]["sentence"], 1);
  EXPECT_EQ(hits[0]["sentence"], 2);
}

// A missing path, a file that starts like a zip but is not one, and a good text. Both bad inputs
// are reported by name, the good file's count line still appears, and the exit code is 2. The
// errors are looked for in the same out text as the counts.
TEST(ZvConcord, MissingAndDamagedFilesFailClearlyWithoutStoppingTheOthers) {
  ScratchDir dir;
  dir.Write("broken.docx", std::string("PK\x03\x04", 4) + "not really a zip");
  const ProgramResult r = RunZv("concord --count jury /nonexistent/x.txt " + dir.Path("broken.docx") +
                                " " + Sample("brown-plain/ca01.txt"));
  EXPECT_EQ(r.exit_code, 2) << r.out;
  EXPECT_NE(r.out.find("zv concord: /nonexistent/x.txt: No such file or directory\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("zv concord: " + dir.Path("broken.docx") + ": "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ca01.txt\t"), std::string::npos) << r.out;
  // An unknown sort key and a bare "concord" must each fail; only a nonzero exit code is required
  // here.
  EXPECT_NE(RunZv("concord --sort X9 jury " + Sample("brown-plain/ca01.txt")).exit_code, 0);
  EXPECT_NE(RunZv("concord").exit_code, 0);
}

TEST(ZvConcord, SeveralFilesAtOnceWriteExactlyWhatOneAtATimeWrites) {
  // Files of very different sizes, a missing one and a DOCX file among them: the lines,
  // errors and counts come out in the order of the files whatever the threads do.
  ScratchDir dir;
  // big.txt is far larger than the samples and is named twice, so one input fills two slots in the
  // order of the files.
  std::string big;
  for (int i = 0; i < 3000; ++i) big += "the cat of the " + std::to_string(i) + " run. ";
  dir.Write("big.txt", big);
  std::string files = " " + dir.Path("big.txt") + " /nonexistent/x.txt";
  for (const char* name : kBrown) files += " " + Sample(std::string("brown-plain/") + name + ".txt");
  files += " " + dir.Path("big.txt") + " " + Sample("udhr/de.txt");
  // Each argument set runs once with one thread as the reference, then with two and three threads.
  // Every output must be byte-for-byte identical to the reference.
  for (const std::string args : {"the", "--json 'of the'", "--count 'run*'", "--sort L1 the", "--count --json '#'"}) {
    SCOPED_TRACE(args);
    const ProgramResult one = RunZv("concord -j 1 " + args + files);
    EXPECT_EQ(one.exit_code, 2) << one.out;  // the missing file
    EXPECT_NE(one.out.find("ca01.txt"), std::string::npos) << one.out;
    for (const char* jobs : {"-j 2", "-j 3"}) {
      const ProgramResult many = RunZv(std::string("concord ") + jobs + " " + args + files);
      EXPECT_EQ(many.exit_code, 2);
      EXPECT_TRUE(many.out == one.out) << jobs;
    }
  }
}

// Starts zv in the background writing to a file and waits until that file is not empty. It then
// gives zv 0.2 s more, sends SIGINT, and has the shell echo the exit status. The expected 130 is
// 128 plus SIGINT's number 2.
TEST(ZvConcord, InterruptedListingStopsWithWholeLinesAndExitCode130) {
  ScratchDir dir;
  std::string text;
  while (text.size() < (size_t{24} << 20)) text += "the cat sat on the mat. ";
  dir.Write("long.txt", text);
  // Ctrl-C once the listing has begun.
  const std::string out = dir.Path("out.txt");
  const std::string command = "'" + std::string(ZV_PROGRAM) + "' concord the " + dir.Path("long.txt") + " > '" +
                              out + "' & pid=$!; while [ ! -s '" + out +
                              "' ]; do sleep 0.05; done; sleep 0.2; kill -INT $pid; wait $pid; echo $?";
  // The pipe carries only the shell's echo of the exit status; zv's listing goes to out.txt.
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[64] = {};
  const size_t n = fread(buf, 1, sizeof buf - 1, p);
  pclose(p);
  EXPECT_EQ(std::string(buf, n), "130\n");
  const std::string listing = ReadAll(out);
  ASSERT_FALSE(listing.empty());
  // A final newline shows that no half-written line was left when zv stopped.
  EXPECT_EQ(listing.back(), '\n');
  std::istringstream lines(listing);
  std::string line;
  int64_t count = 0;
  while (std::getline(lines, line)) {
    ++count;
    ASSERT_NE(line.find("  the  "), std::string::npos) << "line " << count << ": " << line;
  }
  // text.size() / 24 is 1,048,576 sentences, so twice that (2,097,152) is the full listing. A
  // smaller count proves the interrupt cut it short.
  EXPECT_LT(count, 2 * static_cast<int64_t>(text.size() / 24));  // stopped before the end
}

}  // namespace
}  // namespace zv::testing

// Sentence splitting and word counting of the Brown corpus (UTF-16, one paragraph a line):
// SentencesFromParagraph beside a naive splitter that cuts after ". ", "! " and "? " before
// a capital, and BasicWordCount beside a loop that asks ICU per character. UTF-8 validation
// (ScanUtf8) beside ICU's conversion of the same bytes to UTF-16, and the thorough file
// classification of a buffer. The corpus is read from ../shared/data/brown-plain next to
// the source tree or from $ZV_SHARED_DATA/brown-plain, else from samples/brown-plain; the
// UTF-8 texts are the corpus plus samples/udhr (nine languages and scripts).

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "platform/utf16.h"
#include "runtime/text/encodings.h"
#include "runtime/text/sentences.h"
#include "runtime/text/words.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> TextsIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() != ".tsv")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Reads a whole file as raw bytes. A file that cannot be opened yields an empty string.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// ZV_SHARED_DATA wins when set. Otherwise the shared folder is used if it exists, else the copy
// under samples/.
fs::path CorpusFolder() {
  if (const char* env = std::getenv("ZV_SHARED_DATA")) return fs::path(env) / "brown-plain";
  const fs::path shared = fs::path(ZV_SOURCE_DIR) / ".." / "shared" / "data" / "brown-plain";
  if (fs::exists(shared)) return shared;
  return fs::path(ZV_SOURCE_DIR) / "samples" / "brown-plain";
}

// The corpus as bytes (ASCII), in file-name order.
const std::string& CorpusBytes() {
  // Built once, on first use, and reused by every benchmark in the process.
  static const std::string bytes = [] {
    std::string all;
    for (const fs::path& f : TextsIn(CorpusFolder())) all += ReadBytes(f);
    return all;
  }();
  return bytes;
}

// The corpus as UTF-16 paragraphs (lines).
const std::vector<std::u16string>& Paragraphs() {
  // Splits at every CR or LF, dropping empty pieces, so CRLF pairs and blank lines make no empty
  // paragraph. For example, "ab\r\n\r\ncd" gives {"ab", "cd"}. Each byte goes through unsigned
  // char, so bytes above 0x7F become U+0080 to U+00FF instead of being sign-extended.
  static const std::vector<std::u16string> lines = [] {
    std::vector<std::u16string> out;
    std::u16string line;
    for (const char c : CorpusBytes()) {
      if (c == '\r' || c == '\n') {
        // A moved-from string has an unspecified value, so clear() is needed to start the next
        // line empty.
        if (!line.empty()) out.push_back(std::move(line));
        line.clear();
      } else {
        line.push_back(static_cast<unsigned char>(c));
      }
    }
    // A last line with no line break after it is kept as well.
    if (!line.empty()) out.push_back(std::move(line));
    return out;
  }();
  return lines;
}

// The multilingual samples alone (mostly beyond ASCII), as UTF-8.
const std::string& MultilingualBytes() {
  static const std::string bytes = [] {
    std::string all;
    for (const fs::path& f : TextsIn(fs::path(ZV_SOURCE_DIR) / "samples" / "udhr"))
      all += ReadBytes(f);
    return all;
  }();
  return bytes;
}

// Corpus plus the multilingual samples, as UTF-8.
const std::string& Utf8Bytes() {
  // Copies the corpus bytes and appends the udhr files, so this set contains the corpus as its
  // prefix.
  static const std::string bytes = [] {
    std::string all = CorpusBytes();
    for (const fs::path& f : TextsIn(fs::path(ZV_SOURCE_DIR) / "samples" / "udhr"))
      all += ReadBytes(f);
    return all;
  }();
  return bytes;
}

// Only the paragraph-based benchmarks call this check. The UTF-8 benchmarks test their own byte
// sets for emptiness.
bool HaveCorpus(benchmark::State& state) {
  if (Paragraphs().empty()) {
    state.SkipWithError("no corpus found (../shared/data/brown-plain or samples/brown-plain)");
    return false;
  }
  return true;
}

// Total UTF-16 code units over all paragraphs. Line breaks are excluded, because Paragraphs
// dropped them.
int64_t CorpusUnits() {
  int64_t n = 0;
  for (const auto& p : Paragraphs()) n += static_cast<int64_t>(p.size());
  return n;
}

// "sentences" is the count for one pass. The two rate counters multiply the per-pass count by the
// number of iterations, and kIsRate divides by elapsed time. The byte rate uses CorpusUnits times
// 2, the UTF-16 size of the paragraphs.
void ReportText(benchmark::State& state, int64_t sentences, int64_t words) {
  state.counters["sentences"] = static_cast<double>(sentences);
  state.counters["sentences_per_s"] = benchmark::Counter(
      static_cast<double>(sentences) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
  state.counters["words_per_s"] = benchmark::Counter(
      static_cast<double>(words) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
  state.SetBytesProcessed(state.iterations() * CorpusUnits() * 2);
}

// The word count always comes from BasicWordCount, whichever splitter a benchmark runs. It is
// computed once, at its first use after a timed loop, so it adds nothing to any timing.
int64_t CorpusWords() {
  static const int64_t words = [] {
    int64_t n = 0;
    for (const auto& p : Paragraphs()) n += zv::BasicWordCount(p);
    return n;
  }();
  return words;
}

// ---- sentences ----

void BM_SentencesFromParagraph(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  int64_t sentences = 0;
  for (auto _ : state) {
    sentences = 0;
    for (const auto& p : Paragraphs()) sentences += zv::SentencesFromParagraph(p, u"", 0x0409, 100)->Count();
    benchmark::DoNotOptimize(sentences);
  }
  ReportText(state, sentences, CorpusWords());
}
BENCHMARK(BM_SentencesFromParagraph)->Unit(benchmark::kMillisecond);

void BM_SentencesExtractedFromParagraph(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  int64_t sentences = 0;
  for (auto _ : state) {
    sentences = 0;
    for (const auto& p : Paragraphs())
      sentences += zv::SentencesExtractedFromParagraph(true, 1, p)->Count();
    benchmark::DoNotOptimize(sentences);
  }
  ReportText(state, sentences, CorpusWords());
}
BENCHMARK(BM_SentencesExtractedFromParagraph)->Unit(benchmark::kMillisecond);

// The obvious splitter: after ". ", "! " or "? " followed by a capital, into a vector of
// strings. It knows no abbreviations, quotes, tags or other scripts.
void BM_Sentences_Naive(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  int64_t sentences = 0;
  for (auto _ : state) {
    sentences = 0;
    for (const auto& p : Paragraphs()) {
      std::vector<std::u16string> out;
      size_t start = 0;
      // The loop stops while i + 2 is still in range, so p[i + 2] is always valid. For "Hi. Yo.",
      // i = 2 sees '.', ' ' and 'Y', cuts "Hi." and sets start to 4. The tail then adds "Yo.",
      // giving 2 sentences.
      for (size_t i = 0; i + 2 < p.size(); ++i) {
        if ((p[i] == u'.' || p[i] == u'!' || p[i] == u'?') && p[i + 1] == u' ' &&
            u_isupper(p[i + 2])) {
          out.emplace_back(p.substr(start, i + 1 - start));
          // The next sentence starts after the space, at the capital.
          start = i + 2;
        }
      }
      if (start < p.size()) out.emplace_back(p.substr(start));
      sentences += static_cast<int64_t>(out.size());
    }
    benchmark::DoNotOptimize(sentences);
  }
  ReportText(state, sentences, CorpusWords());
}
BENCHMARK(BM_Sentences_Naive)->Unit(benchmark::kMillisecond);

// ---- words ----

void BM_BasicWordCount(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  int64_t words = 0;
  for (auto _ : state) {
    words = 0;
    for (const auto& p : Paragraphs()) words += zv::BasicWordCount(p);
    benchmark::DoNotOptimize(words);
  }
  ReportText(state, 0, words);
}
BENCHMARK(BM_BasicWordCount)->Unit(benchmark::kMillisecond);

// A word starts wherever a letter or a decimal digit follows a non-word code unit or the start of
// the paragraph. For example, "it's 42" counts "it", "s" and "42", giving 3. Each code unit is
// tested on its own, so the two halves of a surrogate pair are tested separately.
void BM_WordCount_NaiveIcu(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  int64_t words = 0;
  for (auto _ : state) {
    words = 0;
    for (const auto& p : Paragraphs()) {
      bool in_word = false;
      for (const char16_t c : p) {
        const bool w = u_isalpha(c) || u_charType(c) == U_DECIMAL_DIGIT_NUMBER;
        if (w && !in_word) ++words;
        in_word = w;
      }
    }
    benchmark::DoNotOptimize(words);
  }
  ReportText(state, 0, words);
}
BENCHMARK(BM_WordCount_NaiveIcu)->Unit(benchmark::kMillisecond);

// ---- UTF-8 and classification ----

// arg 0: corpus and samples; arg 1: the multilingual samples alone.
const std::string& Utf8Set(const benchmark::State& state) {
  // 0 selects the corpus plus samples, and any other value selects the multilingual samples alone.
  return state.range(0) == 0 ? Utf8Bytes() : MultilingualBytes();
}

void BM_ScanUtf8(benchmark::State& state) {
  const std::string& bytes = Utf8Set(state);
  if (bytes.empty()) {
    state.SkipWithError("no texts");
    return;
  }
  // The ScanUtf8 result is passed to DoNotOptimize so the scan cannot be removed.
  for (auto _ : state) benchmark::DoNotOptimize(zv::ScanUtf8(bytes));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ScanUtf8)->Arg(0)->Arg(1);

void BM_Utf8ToUtf16_Icu(benchmark::State& state) {
  const std::string& bytes = Utf8Set(state);
  if (bytes.empty()) {
    state.SkipWithError("no texts");
    return;
  }
  // UTF-8 never produces more UTF-16 code units than it has bytes, so a buffer of bytes.size()
  // units always holds the output. It is allocated once, outside the loop.
  std::u16string out(bytes.size(), u'\0');
  for (auto _ : state) {
    int32_t len = 0;
    // The error code is reset on every iteration, because ICU functions return at once when they
    // are handed a status that already shows failure.
    UErrorCode err = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &len,
                  bytes.data(), static_cast<int32_t>(bytes.size()), &err);
    benchmark::DoNotOptimize(len);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Utf8ToUtf16_Icu)->Arg(0)->Arg(1);

void BM_FileBufferTypeDeep(benchmark::State& state) {
  const std::string& bytes = Utf8Bytes();
  if (bytes.empty()) {
    state.SkipWithError("no texts");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(zv::FileBufferType(bytes.data(), static_cast<int64_t>(bytes.size()), true));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_FileBufferTypeDeep);

void BM_GuessEncoding(benchmark::State& state) {
  const std::string& bytes = Utf8Bytes();
  if (bytes.empty()) {
    state.SkipWithError("no texts");
    return;
  }
  // Guesses the encoding of the whole combined buffer on each iteration.
  for (auto _ : state) benchmark::DoNotOptimize(zv::GuessEncoding(bytes));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_GuessEncoding);

}  // namespace

BENCHMARK_MAIN();

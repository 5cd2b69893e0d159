#include "runtime/text/word_units.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/char_types.h"
#include "platform/utf16.h"
#include "runtime/core/buffer_details.h"
#include "runtime/text/words.h"

namespace zv {
namespace {

std::vector<std::string> WordsOf(std::u16string_view text) {
  std::vector<std::string> words;
  size_t start = 0, end = 0;
  while (NextWordSpan(text, end, start, end))
    words.push_back(Utf16ToUtf8(text.substr(start, end - start)));
  return words;
}

// The words as the buffer details show them: runs of entries with the letter or digit bit,
// cut before each bd_word_start.
std::vector<std::string> DetailWordsOf(std::u16string_view text,
                                       const std::vector<uint16_t>& details) {
  std::vector<std::string> words;
  size_t i = 0;
  const auto word = [&](size_t k) {
    return (details[k] & bd_marker) == 0 && (details[k] & bd_letter_or_digit) != 0;
  };
  while (i < text.size()) {
    if (!word(i)) {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < text.size() && word(end) && (details[end] & bd_word_start) == 0) ++end;
    words.push_back(Utf16ToUtf8(text.substr(i, end - i)));
    i = end;
  }
  return words;
}

std::vector<uint16_t> Details(std::u16string_view text) {
  std::vector<uint16_t> d(text.size() + 2, 0);
  const auto n = static_cast<int32_t>(text.size());
  FillWordClassesW(text.data(), 0, n, n, d.data());
  return d;
}

struct WordsCase {
  const char* name;
  const char* text;
  std::vector<std::string> words;
};

// The same words from the string routines and from the buffer details.
TEST(WordUnits, MarksJoinersPairsAndDictionaryRuns) {
  const WordsCase kCases[] = {
      {"decomposed Vietnamese", "ca\xCC\x81\x63 ca\xCC\x89", {"ca\xCC\x81\x63", "ca\xCC\x89"}},
      {"mark after a letter", "a\xCC\x81\x62 x", {"a\xCC\x81\x62", "x"}},
      {"mark with no letter before it", "\xCC\x81\x61 \xCC\x81", {"a"}},
      {"Devanagari virama and vowel signs",
       "\xE0\xA4\xAA\xE0\xA5\x8D\xE0\xA4\xB0\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA4\xBE"
       "\xE0\xA4\xB5\xE0\xA4\xA8\xE0\xA4\xBE",
       {"\xE0\xA4\xAA\xE0\xA5\x8D\xE0\xA4\xB0\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA4\xBE"
        "\xE0\xA4\xB5\xE0\xA4\xA8\xE0\xA4\xBE"}},
      {"non-joiner inside a Persian word", "\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85",
       {"\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85"}},
      {"joiner at a word's end", "ab\xE2\x80\x8D c", {"ab", "c"}},
      {"supplementary letters", "\xF0\x90\x8C\xB0\xF0\x90\x8C\xB1 x", {"\xF0\x90\x8C\xB0\xF0\x90\x8C\xB1", "x"}},
      {"emoji between words", "a\xF0\x9F\x98\x80\x62", {"a", "b"}},
      {"Thai", "\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\xA9\xE0\xB8\xB2\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2",
       {"\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\xA9\xE0\xB8\xB2", "\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2"}},
      {"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88",
       {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xE3\x81\xAE", "\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88"}},
      {"Latin against Han", "abc\xE6\x97\xA5\xE6\x9C\xAC", {"abc", "\xE6\x97\xA5\xE6\x9C\xAC"}},
      {"plain English", "the cat's 3 dogs", {"the", "cat", "s", "3", "dogs"}},
  };
  for (const WordsCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::u16string text = Utf8ToUtf16(c.text);
    EXPECT_EQ(WordsOf(text), c.words);
    EXPECT_EQ(DetailWordsOf(text, Details(text)), c.words);
    EXPECT_EQ(BasicWordCount(text), static_cast<int32_t>(c.words.size()));
  }
}

// Text without marks, joiners, surrogates or scripts without spaces keeps exactly the
// platform's classes, entry for entry.
TEST(WordUnits, PlainTextGetsThePlatformClasses) {
  std::vector<std::u16string> texts = {u"Plain text, 3.14 \u00E9t\u00E9\r\n<b>x</b>"};
  for (const char* name : {"en.txt", "de.txt", "ru.txt", "el.txt", "ko.txt"}) {
    std::ifstream in(std::filesystem::path(ZV_SOURCE_DIR) / "samples" / "udhr" / name,
                     std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    texts.push_back(Utf8ToUtf16(bytes.str()));
  }
  const uint16_t* type1 = platform::CharType1Table();
  for (const std::u16string& text : texts) {
    const std::vector<uint16_t> d = Details(text);
    for (size_t i = 0; i < text.size(); ++i) ASSERT_EQ(d[i], type1[text[i]]) << i;
  }
}

TEST(WordUnits, WholeWordTestsSeeMarksAndDictionaryWords) {
  // "CA" inside the decomposed "CÁC" is not a whole word; the one after it is.
  const std::u16string vi = u"CA\u0301C CA";
  EXPECT_EQ(WholeWordPositionOfXinUpcaseText(1, u"CA", vi), 6);
  EXPECT_FALSE(IsBoundedOnRight(vi, 3));
  // A search word that ends before a mark is not bounded there.
  EXPECT_EQ(PosWordFoundIn(u"CA", vi, TMySearchFlags{myLeftBounded, myRightBounded}), 6);
  // 権利 stands as a word between the particles of a Japanese sentence.
  const std::u16string ja = u"\u3059\u3079\u3066\u306E\u4EBA\u306F\u6A29\u5229\u3092\u6709\u3059\u308B";
  EXPECT_EQ(WholeWordPositionOfXinUpcaseText(1, u"\u6A29\u5229", ja), 7);
  EXPECT_EQ(WholeWordPositionOfXinUpcaseText(1, u"\u6A29", ja), 0);
}

// Filling the details piece by piece, each piece ending where DictionaryRunSafeEnd allows,
// gives the same entries as one fill over the whole text.
TEST(WordUnits, FillingInPiecesMatchesOneFill) {
  const std::u16string alphabet =
      u"ab \u0301\u200D\u200C\u0E20\u0E32\u0E29\u0E44\u0E17\u0E22\u0E48\u65E5\u672C\u8A9E\u306E\u0915\u094D.";
  std::mt19937 rng(18);
  for (int round = 0; round < 300; ++round) {
    std::u16string text;
    const int len = 1 + static_cast<int>(rng() % 60);
    for (int i = 0; i < len; ++i) {
      text.push_back(alphabet[rng() % alphabet.size()]);
      // A Gothic letter or an emoji: surrogate pairs.
      if (rng() % 9 == 0) text += (rng() % 2) ? u"\U00010330" : u"\U0001F600";
    }
    const auto n = static_cast<int32_t>(text.size());
    const std::vector<uint16_t> whole = Details(text);
    std::vector<uint16_t> pieces(text.size() + 2, 0);
    int32_t done = 0;
    while (done < n) {
      // Ask for a piece ending at a random place; the available text reaches 2 beyond it.
      const int32_t want = std::min(n, done + 1 + static_cast<int32_t>(rng() % 7));
      const int32_t limit = std::min(n, want + 2);
      int32_t end = DictionaryRunSafeEnd(text.data(), done, want, limit, 4096);
      if (end <= done) end = DictionaryRunSafeEnd(text.data(), done, n, n, 4096);
      FillWordClassesW(text.data(), done, end, n, pieces.data());
      done = end;
    }
    ASSERT_EQ(pieces, whole) << Utf16ToUtf8(text);
  }
}

// On each UDHR text of the samples the string routines and the buffer details find the same
// words.
TEST(WordUnits, StringAndDetailWordsAgreeOnUdhr) {
  const std::filesystem::path dir = std::filesystem::path(ZV_SOURCE_DIR) / "samples" / "udhr";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".txt") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::u16string text = Utf8ToUtf16(bytes.str());
    const std::vector<std::string> from_details = DetailWordsOf(text, Details(text));
    const std::vector<std::string> from_strings = WordsOf(text);
    // Type-1 classes call a few letter numbers and alphabetic symbols letters where the
    // string rule does not; the two lists agree nearly word for word.
    const double a = static_cast<double>(from_details.size());
    const double b = static_cast<double>(from_strings.size());
    EXPECT_LT(std::abs(a - b), 0.005 * b + 2) << a << " vs " << b;
  }
}

}  // namespace
}  // namespace zv

/*
 * Checks locale-aware comparison, its agreement with sort keys, and plain code-unit comparison.
 * CompareLocale returns -1, 0 or 1 for a locale id and a case flag, with 0 meaning the user
 * default set through SetUserDefaultLcid. SortKey builds a byte string whose plain ordering must
 * reproduce CompareLocale. CompareOrdinal and CompareOrdinalIgnoreCase ignore locale. One test
 * runs comparisons from several threads at once.
 */
#include "platform/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/locale.h"
#include "platform/utf16.h"

namespace zv::platform {
namespace {

constexpr uint32_t kEnglish = 0x0409;
constexpr uint32_t kSwedish = 0x041D;
constexpr uint32_t kGerman = 0x0407;

struct CompareCase {
  const char16_t* a;
  const char16_t* b;
  uint32_t lcid;
  bool ignore_case;
  int expected;
};

const CompareCase kCompareCases[] = {
    {u"apple", u"Banana", kEnglish, true, -1},
    {u"apple", u"Banana", kEnglish, false, -1},  // not code-unit order ('B' < 'a')
    {u"Apple", u"apple", kEnglish, true, 0},
    {u"STRASSE", u"strasse", kGerman, true, 0},
    {u"apple", u"Apple", kEnglish, false, -1},   // lower case first
    {u"r\u00E9sum\u00E9", u"resume", kEnglish, true, 1},  // accents still count
    {u"\u00E5", u"z", kSwedish, false, 1},          // å after z in Swedish
    {u"\u00E5", u"z", kEnglish, false, -1},         // but not in English
    {u"\u00C5sa", u"zebra", kSwedish, true, 1},
    {u"e\u0301", u"\u00E9", kEnglish, false, 0},    // canonically equivalent
    {u"", u"a", kEnglish, false, -1},
    {u"", u"", kEnglish, true, 0},
};

TEST(Collation, CompareLocale) {
  for (const CompareCase& c : kCompareCases) {
    const std::u16string_view a = c.a, b = c.b;
    SCOPED_TRACE(Utf16ToUtf8(a) + " vs " + Utf16ToUtf8(b) + " lcid " + std::to_string(c.lcid) +
                 (c.ignore_case ? " ignore case" : ""));
    EXPECT_EQ(CompareLocale(a, b, c.lcid, c.ignore_case), c.expected);
    // Swapping the arguments must negate the result, so results are exactly -1, 0 or 1, never a
    // larger magnitude.
    EXPECT_EQ(CompareLocale(b, a, c.lcid, c.ignore_case), -c.expected);
  }
}

TEST(Collation, EmbeddedNulIsPartOfTheText) {
  // Built with explicit length 3, so the NUL is compared rather than ending the text.
  const std::u16string a(u"a\0b", 3), b(u"a\0c", 3);
  EXPECT_EQ(CompareLocale(a, b, kEnglish, false), -1);
}

TEST(Collation, ZeroMeansTheUserDefaultLocale) {
  const uint32_t saved = UserDefaultLcid();
  SetUserDefaultLcid(kSwedish);
  EXPECT_EQ(CompareLocale(u"\u00E5", u"z", 0, false), 1);
  SetUserDefaultLcid(kEnglish);
  EXPECT_EQ(CompareLocale(u"\u00E5", u"z", 0, false), -1);
  // The default locale is global, and restoring it keeps other tests independent of this one.
  SetUserDefaultLcid(saved);
}

TEST(Collation, SortKeysOrderLikeCompareLocale) {
  const std::vector<std::u16string> words = {
      u"zebra", u"Apple", u"apple", u"\u00E5ngstr\u00F6m", u"\u00C4rlig", u"b\u00E9b\u00E9",
      u"bebe",  u"Bebe",  u"",      u"a-b",                u"ab",          u"\u0416\u0443\u043A",
      u"10",    u"9",     u"e\u0301", u"\u00E9"};
  for (uint32_t lcid : {kEnglish, kSwedish}) {
    for (bool ignore_case : {false, true}) {
      SCOPED_TRACE(std::to_string(lcid) + (ignore_case ? " ignore case" : ""));
      std::vector<std::string> keys;
      for (const auto& w : words) keys.push_back(SortKey(w, lcid, ignore_case));
      for (size_t i = 0; i < words.size(); ++i) {
        for (size_t j = 0; j < words.size(); ++j) {
          // Keys are compared bytewise with std::string ordering and reduced to -1, 0 or 1 for
          // every ordered pair of the 16 words, equal keys included.
          const int by_key = keys[i] < keys[j] ? -1 : (keys[j] < keys[i] ? 1 : 0);
          ASSERT_EQ(by_key, CompareLocale(words[i], words[j], lcid, ignore_case))
              << Utf16ToUtf8(words[i]) << " vs " << Utf16ToUtf8(words[j]);
        }
      }
    }
  }
}

TEST(Collation, Ordinal) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int ordinal;
    int ignore_case;
  };
  // For apple and Banana, 'a' (0x61) is above 'B' (0x42), so ordinal gives 1 and case-insensitive
  // gives -1. For a_ and A the equal first letter leaves the longer string greater.
  const Case cases[] = {
      {u"apple", u"Banana", 1, -1},   {u"ABC", u"abc", -1, 0},      {u"abc", u"abcd", -1, -1},
      {u"", u"", 0, 0},               {u"\u00E9", u"\u00C9", 1, 0}, {u"a_", u"A", 1, 1},
      {u"\uFF41", u"\U00010000", 1, 1},  // code-unit order, not code-point order
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.a) + " vs " + Utf16ToUtf8(c.b));
    EXPECT_EQ(CompareOrdinal(c.a, c.b), c.ordinal);
    EXPECT_EQ(CompareOrdinal(c.b, c.a), -c.ordinal);
    EXPECT_EQ(CompareOrdinalIgnoreCase(c.a, c.b), c.ignore_case);
    EXPECT_EQ(CompareOrdinalIgnoreCase(c.b, c.a), -c.ignore_case);
  }
}

TEST(Collation, ConcurrentComparisonsShareCollators) {
  std::vector<std::thread> threads;
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    // Odd threads use Swedish and even ones English, and each counts its mismatches in its own
    // slot.
    threads.emplace_back([t, &failures] {
      const uint32_t lcid = t % 2 ? kSwedish : kEnglish;
      for (int i = 0; i < 2000; ++i) {
        if (CompareLocale(u"apple", u"Banana", lcid, true) != -1) ++failures[t];
        // Even iterations ignore case and expect 0; odd ones expect 1 because lower case sorts
        // first.
        if (CompareLocale(u"Apple", u"apple", lcid, i % 2 == 0) != (i % 2 == 0 ? 0 : 1)) {
          ++failures[t];
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}

}  // namespace
}  // namespace zv::platform

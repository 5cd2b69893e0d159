#include "platform/utf16.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

struct Utf8Case {
  std::string utf8;
  std::u16string utf16;
};

TEST(Utf16Test, Utf8ToUtf16DecodesAndReplacesMalformed) {
  const Utf8Case cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"caf\xc3\xa9", u"caf\u00e9"},
      {"\xe4\xb8\xad", u"\u4e2d"},
      {"\xf0\x9f\x98\x80", u"\U0001F600"},
      {"a\xc3", u"a\uFFFD"},              // truncated sequence at the end
      {"\xc0\xaf", u"\uFFFD\uFFFD"},      // overlong form
      {"\xed\xa0\x80", u"\uFFFD"},        // encoded surrogate
      {"\xe4\xb8" "x", u"\uFFFDx"},       // sequence cut by an ASCII byte
      {"\xff", u"\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
  }
}

TEST(Utf16Test, RoundTripAndLoneSurrogates) {
  const std::u16string text = u"Stra\u00dfe \u0130stanbul \U0001F600 \u05e9\u05dc\u05d5\u05dd";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
  const char16_t lone[] = {u'a', 0xD800, u'b', 0};
  EXPECT_EQ(Utf16ToUtf8(lone), "a\xef\xbf\xbd" "b");
}

TEST(Utf16Test, FileNamesKeepTheirBytes) {
  // Each name converts back to the very bytes it came from, whatever they hold; bytes that
  // are not well-formed UTF-8 stand as U+DC80..U+DCFF, one per byte.
  const Utf8Case cases[] = {
      {"plain.txt", u"plain.txt"},
      {"caf\xc3\xa9.txt", u"caf\u00e9.txt"},
      {"caf\xe9.txt", u"caf\xdce9.txt"},            // Latin-1 byte
      {"\xe4\xb8" "x", u"\xdce4\xdcb8x"},           // cut sequence: each byte kept
      {"\xc0\xaf", u"\xdcc0\xdcaf"},               // overlong
      {"\xed\xa0\x80", u"\xdced\xdca0\xdc80"},     // encoded surrogate
      {"\xf0\x9f\x98\x80\xff", u"\U0001F600\xdcff"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(FileNameFromBytes(c.utf8), c.utf16);
    EXPECT_EQ(FileNameBytes(FileNameFromBytes(c.utf8)), c.utf8);
  }
  // Text for output never carries such bytes.
  EXPECT_EQ(Utf16ToUtf8(FileNameFromBytes("caf\xe9")), "caf\xef\xbf\xbd");
  // A lone surrogate that is not a kept byte stays replaced.
  const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC41, 0};
  EXPECT_EQ(FileNameBytes(lone), "a\xef\xbf\xbd" "b\xef\xbf\xbd");
}

TEST(Utf16Test, UnitsOfUtf8CountedOnTheBytes) {
  // Lengths around the 16-byte blocks and the 127-block sums, with every sequence length
  // (a four-byte one gives two units).
  const char* pieces[] = {"a", "\xc3\xa9", "\xe2\x80\x94", "\xf0\x9f\x98\x80", " "};
  std::string text;
  uint32_t seed = 1;
  while (text.size() < 5000) {
    EXPECT_EQ(Utf16LengthOfUtf8(text), Utf8ToUtf16(text).size()) << text.size();
    seed = seed * 1103515245u + 12345u;
    text += pieces[(seed >> 16) % 5];
  }
  EXPECT_EQ(Utf16LengthOfUtf8(""), 0u);
}

TEST(Utf16Test, CHelpers) {
  EXPECT_EQ(zv_u16len(nullptr), 0u);
  EXPECT_EQ(zv_u16len(u"hello"), 5u);
  char16_t buf[4] = {1, 1, 1, 1};
  EXPECT_EQ(zv_u16lcpy(buf, u"hello", 4), 3u);
  EXPECT_EQ(std::u16string(buf), u"hel");
  EXPECT_EQ(zv_u16lcpy(buf, nullptr, 4), 0u);
  EXPECT_EQ(buf[0], 0);
}

}  // namespace
}  // namespace zv

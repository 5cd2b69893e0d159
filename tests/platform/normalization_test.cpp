#include "platform/normalization.h"

#include <gtest/gtest.h>

#include "platform/utf16.h"

namespace zv::platform {
namespace {

TEST(Normalization, FoldsToPrecomposedCharacters) {
  struct Case {
    std::u16string input;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"", u""},
      {u"plain ascii", u"plain ascii"},
      {u"e\u0301te\u0301", u"\u00E9t\u00E9"},
      {u"A\u030A", u"\u00C5"},
      {u"\u00C5", u"\u00C5"},
      {u"\u212B", u"\u00C5"},                       // Angstrom sign is a singleton
      {u"a\u0323\u0302", u"\u1EAD"},                // marks reordered, then composed
      {u"\u1100\u1161", u"\uAC00"},                 // Hangul jamo
      {u"q\u0307", u"q\u0307"},                     // nothing to compose with
      {std::u16string(u"a\xD800" u"e\u0301", 4), std::u16string(u"a\xD800\u00E9", 3)},
      {u"\U0001D15E", u"\U0001D157\U0001D165"},     // excluded from composition
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.input));
    EXPECT_EQ(FoldPrecomposed(c.input), c.expected);
  }
}

TEST(Normalization, LongDecomposedText) {
  std::u16string input, expected;
  for (int i = 0; i < 5000; ++i) {
    input += u"o\u0308";
    expected += u"\u00F6";
  }
  EXPECT_EQ(FoldPrecomposed(input), expected);
}

}  // namespace
}  // namespace zv::platform

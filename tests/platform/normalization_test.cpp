#include "platform/normalization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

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

namespace zv::platform {
namespace {

// The position in the text as read of composed position p, by the shifts.
size_t OriginalOf(const std::vector<CompositionShift>& shifts, size_t p) {
  size_t in = 0, out = 0;
  for (const CompositionShift& s : shifts) {
    if (s.out_end > p) break;
    in = s.in_end;
    out = s.out_end;
  }
  return in + (p - out);
}

TEST(Normalization, AppendComposedMapsPositionsBack) {
  // "quyền" decomposed: u + circumflex + grave: 7 units that compose to 5.
  const std::u16string text = u"x quye\u0302\u0300n y";
  UnicodeString out;
  std::vector<CompositionShift> shifts;
  EXPECT_EQ(AppendComposed(text, true, out, shifts), text.size());
  EXPECT_EQ(out, u"x quy\u1EC1n y");
  EXPECT_EQ(OriginalOf(shifts, 2), 2u);   // q
  EXPECT_EQ(OriginalOf(shifts, 6), 8u);   // n, after the two marks
  EXPECT_EQ(OriginalOf(shifts, 7), 9u);   // the end of the word
  // Composed text is appended as it is, with no shift.
  out.clear();
  shifts.clear();
  EXPECT_EQ(AppendComposed(u"plain \u00E9t\u00E9", true, out, shifts), 9u);
  EXPECT_EQ(out, u"plain \u00E9t\u00E9");
  EXPECT_TRUE(shifts.empty());
}

// Composing a text piece by piece (each call leaving what may still combine) gives the text
// composed at once, with the same map.
TEST(Normalization, AppendComposedInPiecesMatchesOnce) {
  const std::u16string alphabet = u"aeo \u0300\u0301\u0302\u0323\u0915\u093C\u1100\u1161\u11A8.";
  std::mt19937 rng(5);
  for (int round = 0; round < 300; ++round) {
    std::u16string text;
    const int len = static_cast<int>(rng() % 50);
    for (int i = 0; i < len; ++i) text.push_back(alphabet[rng() % alphabet.size()]);
    UnicodeString whole;
    std::vector<CompositionShift> whole_shifts;
    AppendComposed(text, true, whole, whole_shifts);
    ASSERT_EQ(whole, FoldPrecomposed(text));
    UnicodeString pieces;
    std::vector<CompositionShift> piece_shifts;
    size_t done = 0, available = 0;
    while (done < text.size()) {
      available = std::min(text.size(), available + 1 + rng() % 6);
      const bool final = available == text.size();
      const size_t out_before = pieces.size();
      std::vector<CompositionShift> shifts;
      const size_t used = AppendComposed(std::u16string_view(text).substr(done, available - done),
                                         final, pieces, shifts);
      for (const CompositionShift& s : shifts)
        piece_shifts.push_back({done + s.in_end, out_before + s.out_end});
      done += used;
    }
    ASSERT_EQ(pieces, whole) << Utf16ToUtf8(text);
    for (size_t p = 0; p <= whole.size(); ++p)
      ASSERT_EQ(OriginalOf(piece_shifts, p), OriginalOf(whole_shifts, p)) << p;
  }
}

}  // namespace
}  // namespace zv::platform

/*
 * Checks colour arithmetic and lookup: the contrast choice, mixing by channel, and resolving
 * system colour values through a fixed table. It also covers web colour names in both directions,
 * the named colour array with its six suite colours at the end, and the colours and typefaces of
 * each visual style. Colours hold red in the low byte, so 0x0000FF is red.
 */
#include "runtime/display/colours.h"

#include <gtest/gtest.h>

#include <set>

#include "runtime/display/visual_styles.h"

namespace zv {
namespace {

TEST(Colours, ContrastingBackground) {
  struct Case {
    // The listed darkness values equal one minus the 0.299, 0.587 and 0.114 weighted brightness.
    // Above one half the answer is white (0x7F7F7F, 0.502), and below it black (0x808080, 0.498).
    TColor colour, expected;
  } const cases[] = {
      {0x0000FF, 0xFFFFFF},    // pure red: darkness 0.701
      {0x00FFFF, 0x000000},    // yellow: darkness 0.114
      {0xFF00000F, 0xFFFFFF},  // a system colour
      {0x000000, 0xFFFFFF},
      {0xFFFFFF, 0x000000},
      {0x808080, 0x000000},  // darkness 0.498: just below one half
      {0x7F7F7F, 0xFFFFFF},  // darkness 0.502
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    EXPECT_EQ(GetContrastingBackgroundColour(c.colour), c.expected);
  }
}

TEST(Colours, MixWeighsEachChannelAndResolvesSystemColours) {
  // The weight is out of 256 for the first colour, and the result truncates. 255 × 128 / 256 =
  // 127.5 gives 0x7F, 255 × 255 / 256 gives 0xFE, and a weight of 0 gives the second colour.
  EXPECT_EQ(MixColors(0xFFFFFF, 0x000000, 128), 0x7F7F7Fu);
  EXPECT_EQ(MixColors(0xFFFFFF, 0x000000, 255), 0xFEFEFEu);
  EXPECT_EQ(MixColors(0xFFFFFF, 0x000000, 0), 0x000000u);
  // Channels stay apart: red from a, blue from b.
  EXPECT_EQ(MixColors(0x0000FF, 0xFF0000, 255), 0x0000FEu);
  // The button-face system colour mixes as its value, not as its raw bits.
  EXPECT_EQ(MixColors(kSystemButtonFace, kSystemButtonFace, 255),
            MixColors(MyColourToRGB(kSystemButtonFace), MyColourToRGB(kSystemButtonFace), 255));
  // A system colour is resolved before mixing, so no flag in the high byte survives into the
  // result.
  EXPECT_EQ(MixColors(kSystemButtonFace, 0, 255) >> 24, 0u);
}

TEST(Colours, SystemColoursResolveThroughAFixedTable) {
  EXPECT_EQ(MyColourToRGB(0x123456), 0x123456u);
  EXPECT_EQ(MyColourToRGB(0x80000005), 0xFFFFFFu);  // window background
  EXPECT_EQ(MyColourToRGB(0x80000008), 0x000000u);  // window text
  EXPECT_NE(MyColourToRGB(kSystemButtonFace), 0u);
  EXPECT_EQ(MyColourToRGB(0x8000001F), 0u);  // 31: beyond the table
  EXPECT_EQ(MyColourToRGB(0xFF0000FF), 0u);
}

TEST(Colours, WebNamesAndValues) {
  EXPECT_EQ(WebColourToName(0x00D7FF), u"Gold");
  // A value with no web name answers "Black".
  EXPECT_EQ(WebColourToName(0x123457), u"Black");
  // Equal values: the alphabetically first name wins.
  EXPECT_EQ(WebColourToName(0xFFFF00), u"Aqua");
  EXPECT_EQ(WebColourToName(0x808080), u"Gray");
  EXPECT_EQ(NameToWebColour(u"Cyan"), 0xFFFF00u);
  // Name lookup ignores case. Suite names such as Yellow_TMS are not web colours and answer 0,
  // like an unknown name.
  EXPECT_EQ(NameToWebColour(u"gold"), 0x00D7FFu);
  EXPECT_EQ(NameToWebColour(u"Yellow_TMS"), 0u);
  EXPECT_EQ(NameToWebColour(u"NoSuchColour"), 0u);
  size_t n = 0;
  const TWebColourName* table = WebColourTable(n);
  // The web table has more than 138 entries, and every name carries the clWeb prefix.
  ASSERT_GT(n, 138u);
  for (size_t i = 0; i < n; ++i)
    ASSERT_EQ(std::u16string_view(table[i].Name).substr(0, 5), u"clWeb");
}

TEST(Colours, NamedTableHoldsEachWebValueOnceThenTheSuiteColours) {
  ASSERT_GT(MyColourArray.size(), 6u);
  std::set<TColor> seen;
  // Every entry before the last six must have a value of its own. The last six suite colours are
  // left out of this check.
  for (size_t i = 0; i + 6 < MyColourArray.size(); ++i)
    EXPECT_TRUE(seen.insert(MyColourArray[i].Value).second) << i;
  EXPECT_EQ(NameOfAMyColourArrayColour(0xFFFF00, MyColourArray), u"Aqua");
  // The shared value finds "Aqua", and "Cyan" is not in the array at all. Names that are missing
  // answer kNoSuchColour, and a value with no name answers an empty text.
  EXPECT_EQ(ColourOfAMyColourArrayName(u"Cyan", MyColourArray), kNoSuchColour);
  EXPECT_EQ(ColourOfAMyColourArrayName(u"yellow_tms", MyColourArray), 0x7BEEFFu);
  EXPECT_EQ(ColourOfAMyColourArrayName(u"nothing", MyColourArray), kNoSuchColour);
  EXPECT_EQ(MyColourArray.back().Name, u"LightSkyBlue_TMS");
  EXPECT_EQ(MyColourArray[MyColourArray.size() - 6].Name, u"VLightOlive_TMS");
  EXPECT_EQ(NameOfAMyColourArrayColour(0x123457, MyColourArray), u"");
}

TEST(VisualStyles, OrdinalsBeyondTwelveTakeTheOtherColumn) {
  struct Case {
    TTMSStyle style;
    TColor background, highlight_background, button;
  } const cases[] = {
      {0, 0xFDEADA, 0xFADAC4, 0xE3B28D},
      {5, kSystemButtonFace, 0xFADAC4, kSystemButtonFace},
      {7, 0xFFFFFF, 0x7BEEFF, 0xEDE5E0},
      {12, 0xD3D3D3, 0xA9A9A9, 0x363636},
      {13, 0xFDEADA, 0xE0A57D, kSystemButtonFace},
      {255, 0xFDEADA, 0xE0A57D, kSystemButtonFace},
  };
  // Styles 13 and 255 get identical colours from every getter, unlike 0 to 12. For every listed
  // style the search-word background equals the plain background.
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.style));
    EXPECT_EQ(GetABaseTMSBackgroundColour(c.style), c.background);
    EXPECT_EQ(GetABaseTMSBackgroundColour_SEARCHWORD(c.style), c.background);
    EXPECT_EQ(GetABaseTMSHighlightBackgroundColour(c.style), c.highlight_background);
    EXPECT_EQ(GetABaseTMSButtonColour(c.style), c.button);
  }
  EXPECT_EQ(GetABaseTMSScrollTextColour(8), 0xFFFFFFu);
  EXPECT_EQ(GetABaseTMSScrollDarkBackgroundColour(4), 0xED9564u);
}

TEST(VisualStyles, ColourSetsOfAStyle) {
  const TMyCanvasColourRecAndTypeface standard = StyleStandardColoursAndTypeface(3);
  EXPECT_EQ(standard.colours[tct_text], 0x000000u);
  EXPECT_EQ(standard.colours[tct_selected_text], 0x000000u);
  EXPECT_EQ(standard.colours[tct_background], 0xFFF8F0u);
  EXPECT_EQ(standard.default_typeface, TypefaceBit(tf_strikeout));
  EXPECT_EQ(standard.highlight_typeface, 0);

  const TMyCanvasColourRecAndTypeface search = SearchStandardColoursAndTypeface(0);
  EXPECT_EQ(search.colours[tct_text], 0xFFFFFFu);
  EXPECT_EQ(search.colours[tct_selected_text], 0x000000u);
  EXPECT_EQ(search.colours[tct_background], 0xFADAC4u);
  EXPECT_EQ(search.colours[tct_selected_background], 0xFDEADAu);
  EXPECT_EQ(search.default_typeface, TypefaceBit(tf_bold));
  EXPECT_EQ(search.highlight_typeface, TypefaceBit(tf_bold));
  // Building sets for styles 3 and 0 leaves GlobalTMSStyle at 7, so neither call stores its style
  // globally.
  EXPECT_EQ(GlobalTMSStyle, 7);
}

}  // namespace
}  // namespace zv

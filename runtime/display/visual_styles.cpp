/*
 * Supplies the colours and typefaces of the display styles, chosen by a TTMSStyle number that
 * starts out as style 7. The colours that vary with the style are looked up in constant rows
 * indexed by style. The others are fixed values that ignore their style argument, and some
 * functions simply forward to a related one. The Style* functions assemble four colours into a
 * canvas colour record, in the order text, highlighted text, background, highlight background.
 * Some also attach typeface sets. The Search* variants swap each colour with its highlighted
 * partner and use bold for both typeface sets.
 */
#include "runtime/display/visual_styles.h"

#include "runtime/display/colours.h"

namespace zv {

// Shared by every caller that reads or sets the current style. It is a plain global with no
// synchronisation.
TTMSStyle GlobalTMSStyle = 7;

namespace {

// Rows below use the system button face colour in several cells rather than a fixed value.
constexpr TColor kBtnFace = kSystemButtonFace;

// One row per style-dependent function: ordinals 0 to 12, then "other".
using StyleRow = TColor[14];

// Background colour of each style, also used by all the *_Background helpers below that forward
// here.
constexpr StyleRow kBackground = {0xFDEADA, 0xCBC0FF, 0xCFF0EA, 0xFFF8F0, 0xFCEBDC,
                                  kBtnFace, 0xFFF8F0, 0xFFFFFF, 0xBFBFBF, 0xFFFFFF,
                                  0xFFFFFF, 0xFFFFFF, 0xD3D3D3, 0xFDEADA};
// Text colour for highlighted items. Each cell pairs with the same cell of kHighlightBackground.
constexpr StyleRow kHighlightedText = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000,
                                       0xFFFFFF, 0x000000, 0x000000, 0x000000, 0x000000,
                                       0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
constexpr StyleRow kHighlightBackground = {0xFADAC4, 0xCBC0FF, 0x8CC0B1, 0xFFF8F0, 0xFFF8F8,
                                           0xFADAC4, 0x7BEEFF, 0x7BEEFF, 0x7BEEFF, 0x7BEEFF,
                                           0x7BEEFF, 0xA9A9A9, 0xA9A9A9, 0xE0A57D};
// The light and dark rows give the two ends of a background gradient for each style.
constexpr StyleRow kGradientLight = {0xFDEADA, 0xE1E4FF, 0xE4F0F2, 0xFFFFF0, 0xFDEADA,
                                     0xFFFFFF, 0xFDEADA, 0xFFFFFF, 0xBFBFBF, 0xF6F6F6,
                                     0xF6F6F6, 0xF6F6F6, 0xC0C0C0, kBtnFace};
constexpr StyleRow kGradientDark = {0xFADAC4, 0xB469FF, 0x8CC0B1, 0xFDF0D7, 0xFCDBC1,
                                    0xC0C0C0, 0xFADAC4, 0xEDE5E0, 0x919191, 0xDEDEDE,
                                    0xDEDEDE, 0xDEDEDE, 0x908070, kBtnFace};
constexpr StyleRow kButton = {0xE3B28D, 0xCBC0FF, 0x447A63, 0xFFF8F0, 0xFCEBDC,
                              kBtnFace, 0xF0DAC7, 0xEDE5E0, 0x919191, 0xE5E5E5,
                              0xF7F6F5, 0xB2B2B2, 0x363636, kBtnFace};
// The text colour on scroll areas. It pairs with kScrollLight and kScrollDark for the same style.
constexpr StyleRow kScrollText = {0x000000, 0x000000, 0x000000, 0x000000, 0x000000,
                                  0x000000, 0x73391F, 0x000000, 0xFFFFFF, 0x000000,
                                  0x000000, 0x000000, 0x000000, 0x000000};
constexpr StyleRow kScrollLight = {0xFADDC6, 0xC1B6FF, 0xCFF0EA, 0xFFFFFF, 0xFFF8F0,
                                   kBtnFace, 0xFFF8F0, 0xFFFFFF, 0xC0C0C0, 0xF3F3F3,
                                   0xF3F3F3, 0xF3F3F3, 0xF3F3F3, kBtnFace};
constexpr StyleRow kScrollDark = {0xDEC4B0, 0xCBC0FF, 0x81BFAE, 0xFBEDD3, 0xED9564,
                                  0xC0C0C0, 0xF6E8DC, 0xEEEAE6, 0x4B4B4B, 0xD4D4D4,
                                  0xD4D4D4, 0xD4D4D4, 0xD4D4D4, kBtnFace};

// Example: style 5 reads cell 5, while style 13 or 40 reads cell 13.
TColor Pick(const StyleRow& row, TTMSStyle style) { return row[style <= 12 ? style : 13]; }

TMyCanvasColourRecAndTypeface WithTypefaces(TMyCanvasColourRec c, Ttypeface_Set normal,
                                            Ttypeface_Set highlight) {
  // The final two-value field is always zero here.
  return {c, normal, highlight, {0, 0}};
}

TMyCanvasColourRecAndTypeface Exchanged(TMyCanvasColourRec c) {
  // Each colour trades places with its selected counterpart, so search hits look like the normal
  // highlight and vice versa.
  const TMyCanvasColourRec x = {{c[tct_selected_text], c[tct_text], c[tct_selected_background],
                                 c[tct_background]}};
  // Bold for both typeface sets, whatever typefaces the input had.
  return WithTypefaces(x, TypefaceBit(tf_bold), TypefaceBit(tf_bold));
}

}  // namespace

// The style argument is unused. These fixed-colour functions give the same value for every style.
TColor GetABaseTMSTextColour(TTMSStyle) { return 0x000000; }
TColor GetABaseTMSTextColour_TAGS(TTMSStyle) { return 0x808080; }
TColor GetABaseTMSTextColour_SEARCHWORD(TTMSStyle) { return 0xFF0000; }
TColor GetABaseTMSTextColour_MAINSORT(TTMSStyle) { return 0x000080; }
TColor GetABaseTMSTextColour_SECONDSORT(TTMSStyle) { return 0x006400; }
TColor GetABaseTMSTextColour_THIRDSORT(TTMSStyle) { return 0xD30094; }
TColor GetABaseTMSTextColour_CONTEXTWORD(TTMSStyle) { return 0x8B3D48; }
TColor GetABaseTMSTextColour_DELETED(TTMSStyle) { return 0x808080; }
TColor GetABaseTMSTextColour_MOSTFREQUENT(TTMSStyle) { return 0x0000FF; }
// View-text text colour is the base text colour, so it follows any change there.
TColor GetABaseTMSTextColour_VIEWTEXT(TTMSStyle s) { return GetABaseTMSTextColour(s); }
TColor GetABaseTMSTextColour_VIEWTEXT_KWS(TTMSStyle) { return 0x000080; }
TColor GetABaseTMSBackgroundColour_VIEWTEXT_KWS(TTMSStyle) { return 0xCDFAFF; }
TColor GetABaseTMSColour_TIMELINE_HITS_LINE(TTMSStyle) { return 0x008000; }
TColor GetABaseTMSColour_TIMELINE_HITS_BLOB(TTMSStyle) { return 0x000000; }
TColor GetABaseTMSColour_TIMELINE_QUANTITY_LINE(TTMSStyle) { return 0x0000FF; }
TColor GetABaseTMSColour_TIMELINE_QUANTITY_BLOB(TTMSStyle) { return 0x000000; }
TColor GetABaseTMSColour_TIMELINE_QUANTITY_FILL(TTMSStyle) { return 0x808080; }
TColor GetABaseTMSColour_TIMELINE_YEAR_DIVIDER(TTMSStyle) { return 0x000080; }
TColor GetABaseTMSColour_TIMELINE_HORIZ_DIVIDER(TTMSStyle) { return 0xC0C0C0; }
TColor GetABaseTMSColour_SORT_TRIANGLE(TTMSStyle) { return 0x0000FF; }
TColor GetABaseTMSColour_WONT_FIT(TTMSStyle) { return 0x800080; }
TColor GetABaseTMSColour_CLOUD_WORD(TTMSStyle s) { return GetABaseTMSTextColour(s); }
// Cloud shapes reuse the most-frequent-word colour rather than a value of their own.
TColor GetABaseTMSColour_CLOUD_SHAPE(TTMSStyle s) { return GetABaseTMSTextColour_MOSTFREQUENT(s); }
TColor GetABaseTMSUNwantedTextColour(TTMSStyle) { return 0x00D7FF; }
TColor GetABaseTMSUNWantedBackgroundColour(TTMSStyle) { return 0x006400; }

TColor GetABaseTMSBackgroundColour(TTMSStyle s) { return Pick(kBackground, s); }
// Every background below forwards to the style's background row, so they all change together with
// kBackground.
TColor GetABaseTMSBackgroundColour_TAGS(TTMSStyle s) { return GetABaseTMSBackgroundColour(s); }
TColor GetABaseTMSBackgroundColour_SEARCHWORD(TTMSStyle s) { return GetABaseTMSBackgroundColour(s); }
TColor GetABaseTMSBackgroundColour_MAINSORT(TTMSStyle s) { return GetABaseTMSBackgroundColour(s); }
TColor GetABaseTMSBackgroundColour_SECONDSORT(TTMSStyle s) { return GetABaseTMSBackgroundColour(s); }
TColor GetABaseTMSBackgroundColour_THIRDSORT(TTMSStyle s) { return GetABaseTMSBackgroundColour(s); }
TColor GetABaseTMSBackgroundColour_CONTEXTWORD(TTMSStyle s) { return GetABaseTMSBackgroundColour(s); }
TColor GetABaseTMSBackgroundColour_DELETED(TTMSStyle s) { return GetABaseTMSBackgroundColour(s); }
TColor GetABaseTMSBackgroundColour_MOSTFREQUENT(TTMSStyle s) { return GetABaseTMSBackgroundColour(s); }
TColor GetABaseTMSBackgroundColour_VIEWTEXT(TTMSStyle s) { return GetABaseTMSBackgroundColour(s); }
TColor GetABaseTMSColour_CLOUD_WORD_BACKGROUND(TTMSStyle s) { return GetABaseTMSBackgroundColour(s); }
TColor GetABaseTMSColour_CLOUD_BACKGROUND(TTMSStyle s) { return GetABaseTMSBackgroundColour(s); }

// These read the style rows above, so unlike the fixed colours they vary with the style.
TColor GetABaseTMSHighlightedTextColour(TTMSStyle s) { return Pick(kHighlightedText, s); }
TColor GetABaseTMSHighlightBackgroundColour(TTMSStyle s) { return Pick(kHighlightBackground, s); }
TColor GetABaseTMSGradientBackgroundLightColour(TTMSStyle s) { return Pick(kGradientLight, s); }
TColor GetABaseTMSGradientBackgroundDarkColour(TTMSStyle s) { return Pick(kGradientDark, s); }
TColor GetABaseTMSButtonColour(TTMSStyle s) { return Pick(kButton, s); }
TColor GetABaseTMSScrollTextColour(TTMSStyle s) { return Pick(kScrollText, s); }
TColor GetABaseTMSScrollLightBackgroundColour(TTMSStyle s) { return Pick(kScrollLight, s); }
TColor GetABaseTMSScrollDarkBackgroundColour(TTMSStyle s) { return Pick(kScrollDark, s); }

TMyCanvasColourRec StyleStandardColours(TTMSStyle s) {
  // The order of the four colours here defines the positions that Exchanged swaps.
  return {{GetABaseTMSTextColour(s), GetABaseTMSHighlightedTextColour(s),
           GetABaseTMSBackgroundColour(s), GetABaseTMSHighlightBackgroundColour(s)}};
}

TMyCanvasColourRec StyleStandardColoursViewtext(TTMSStyle s) {
  // It differs from StyleStandardColours only through the view-text functions, which currently
  // forward to the same base values.
  return {{GetABaseTMSTextColour_VIEWTEXT(s), GetABaseTMSHighlightedTextColour(s),
           GetABaseTMSBackgroundColour_VIEWTEXT(s), GetABaseTMSHighlightBackgroundColour(s)}};
}

TMyCanvasColourRecAndTypeface StyleStandardColoursAndTypeface(TTMSStyle s) {
  // The strike-out bit goes in the first typeface set, with an empty second set.
  return WithTypefaces(StyleStandardColours(s), TypefaceBit(tf_strikeout), 0);
}

TMyCanvasColourRecAndTypeface StyleStandardColoursAndTypefaceViewtext(TTMSStyle s) {
  return WithTypefaces(StyleStandardColoursViewtext(s), TypefaceBit(tf_strikeout), 0);
}

TMyCanvasColourRecAndTypeface SearchStandardColoursAndTypeface(TTMSStyle s) {
  // The search colours are the standard ones swapped, so they move with the style automatically.
  return Exchanged(StyleStandardColours(s));
}

TMyCanvasColourRecAndTypeface SearchStandardColoursAndTypefaceViewText(TTMSStyle s) {
  // The view-text counterpart of the search colours, swapped the same way.
  return Exchanged(StyleStandardColoursViewtext(s));
}

}  // namespace zv

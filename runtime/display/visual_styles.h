#pragma once
// The base colours of every display role (search word, context word, sort keys, tags,
// deleted rows, the most frequent item, time-line plot parts, word clouds) under each
// visual style, and the colour sets of a style. A style is passed as its ordinal: 0 to 12
// are told apart, every other ordinal (13 to 255) takes the "other" column.

#include <cstdint>

#include "platform/export.h"
#include "runtime/definitions/text_settings_records.h"

namespace zv {

using TTMSStyle = uint8_t;

// The process-wide visual style; initially 7.
ZV_EXPORT extern TTMSStyle GlobalTMSStyle;

// 0xFF00000F: the system colour of button faces.
inline constexpr TColor kSystemButtonFace = 0xFF00000F;

// Colours that do not depend on the style.
ZV_EXPORT TColor GetABaseTMSTextColour(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSTextColour_TAGS(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSTextColour_SEARCHWORD(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSTextColour_MAINSORT(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSTextColour_SECONDSORT(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSTextColour_THIRDSORT(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSTextColour_CONTEXTWORD(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSTextColour_DELETED(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSTextColour_MOSTFREQUENT(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSTextColour_VIEWTEXT(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSTextColour_VIEWTEXT_KWS(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSBackgroundColour_VIEWTEXT_KWS(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSColour_TIMELINE_HITS_LINE(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSColour_TIMELINE_HITS_BLOB(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSColour_TIMELINE_QUANTITY_LINE(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSColour_TIMELINE_QUANTITY_BLOB(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSColour_TIMELINE_QUANTITY_FILL(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSColour_TIMELINE_YEAR_DIVIDER(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSColour_TIMELINE_HORIZ_DIVIDER(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSColour_SORT_TRIANGLE(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSColour_WONT_FIT(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSColour_CLOUD_WORD(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSColour_CLOUD_SHAPE(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSUNwantedTextColour(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSUNWantedBackgroundColour(TTMSStyle style);

// The style's general background, and every role's background (all the same colour).
ZV_EXPORT TColor GetABaseTMSBackgroundColour(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSBackgroundColour_TAGS(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSBackgroundColour_SEARCHWORD(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSBackgroundColour_MAINSORT(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSBackgroundColour_SECONDSORT(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSBackgroundColour_THIRDSORT(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSBackgroundColour_CONTEXTWORD(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSBackgroundColour_DELETED(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSBackgroundColour_MOSTFREQUENT(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSBackgroundColour_VIEWTEXT(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSColour_CLOUD_WORD_BACKGROUND(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSColour_CLOUD_BACKGROUND(TTMSStyle style);

// Colours that depend on the style.
ZV_EXPORT TColor GetABaseTMSHighlightedTextColour(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSHighlightBackgroundColour(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSGradientBackgroundLightColour(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSGradientBackgroundDarkColour(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSButtonColour(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSScrollTextColour(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSScrollLightBackgroundColour(TTMSStyle style);
ZV_EXPORT TColor GetABaseTMSScrollDarkBackgroundColour(TTMSStyle style);

// Text, selected text, background and selected background of the style.
ZV_EXPORT TMyCanvasColourRec StyleStandardColours(TTMSStyle style);
ZV_EXPORT TMyCanvasColourRec StyleStandardColoursViewtext(TTMSStyle style);
// The colours above; default typeface strike-out only, no highlight typeface.
ZV_EXPORT TMyCanvasColourRecAndTypeface StyleStandardColoursAndTypeface(TTMSStyle style);
ZV_EXPORT TMyCanvasColourRecAndTypeface StyleStandardColoursAndTypefaceViewtext(TTMSStyle style);
// The standard colours with text and selected text exchanged, and background and selected
// background exchanged; both typefaces bold.
ZV_EXPORT TMyCanvasColourRecAndTypeface SearchStandardColoursAndTypeface(TTMSStyle style);
ZV_EXPORT TMyCanvasColourRecAndTypeface SearchStandardColoursAndTypefaceViewText(TTMSStyle style);

}  // namespace zv

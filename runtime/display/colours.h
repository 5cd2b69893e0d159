#pragma once
// Named colours, conversions between colours and names, a contrasting background for a
// text colour and the mix of two colours. Colours are 0x00BBGGRR (red in the low byte);
// a value with the top bit set is a system colour whose low byte is its number.
//
// The web colours are the named CSS colours under "clWeb" names, in alphabetical order.
// Where two names share a value (Aqua and Cyan, Fuchsia and Magenta, the Gray and Grey
// spellings) the name that comes first alphabetically wins: WebColourToName answers it and
// it is the one MyColourArray keeps (Aqua, DarkGray, DarkSlateGray, DimGray, Fuchsia, Gray,
// LightGray, LightSlateGray, SlateGray). Every name still converts to its value.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/export.h"
#include "platform/types.h"
#include "runtime/definitions/text_settings_records.h"

namespace zv {

struct TMyColourArrayEntry {
  TColor Value;
  UnicodeString Name;
};
using TMyColourArray = std::vector<TMyColourArrayEntry>;

// The named colour table: each distinct web colour once (its winning name without
// "clWeb"), then the suite's six colours. Filled when the library loads.
ZV_EXPORT extern TMyColourArray MyColourArray;

struct TWebColourName {
  const char16_t* Name;  // with its "clWeb" prefix
  TColor Value;
};
// The web colour table in its order; `count` receives its length.
ZV_EXPORT const TWebColourName* WebColourTable(size_t& count);

// Whether the colour is a system colour (top bit set).
inline bool IsSystemColour(TColor c) { return (c & 0x80000000u) != 0; }

// A system colour's value from the classic defaults of numbers 0 to 30 (0 for any other
// number); any other colour unchanged.
ZV_EXPORT TColor MyColourToRGB(TColor colour);

// The name of the first entry with that value; "" when none.
ZV_EXPORT UnicodeString NameOfAMyColourArrayColour(TColor colour, const TMyColourArray& table);
// The value of the entry whose name equals `name` ignoring ASCII letter case; 0x1FFFFFFF
// when none.
ZV_EXPORT TColor ColourOfAMyColourArrayName(std::u16string_view name, const TMyColourArray& table);
inline constexpr TColor kNoSuchColour = 0x1FFFFFFF;

// The winning web name of a value without its "clWeb" prefix; "Black" when the value is no
// web colour.
ZV_EXPORT UnicodeString WebColourToName(TColor colour);
// The value of "clWeb" + name (letter case ignored); 0 when there is none.
ZV_EXPORT TColor NameToWebColour(std::u16string_view name);

// White for black and every system colour, black for white; otherwise white when the
// colour's darkness 1 - (0.299 R + 0.587 G + 0.114 B) / 255 is at least 0.5, else black.
ZV_EXPORT TColor GetContrastingBackgroundColour(TColor colour);

// Per channel (weight * a + (255 - weight) * b) / 256, rounded down; system colours are
// resolved first. The top byte of the result is 0.
ZV_EXPORT TColor MixColors(TColor a, TColor b, uint8_t weight);

// Fills and empties MyColourArray (the library does this at load and unload).
ZV_EXPORT void BuildMyColourArray();
ZV_EXPORT void ClearMyColourArray();

}  // namespace zv

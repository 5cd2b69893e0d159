/*
 * Holds the web colour table and the system-colour defaults, both built at compile time through
 * Rgb so the literals can be written in CSS order, and derives the mutable named table
 * MyColourArray from them. A static object defined after MyColourArray fills it at load and
 * empties it at unload. Name lookups are linear scans that answer the first match, so table order
 * decides which of two names sharing a value is reported. The mixing helper resolves system
 * colours before reading channels, and the contrast helper answers white for them.
 */
#include "runtime/display/colours.h"

#include <cmath>

namespace zv {
namespace {

// CSS writes colours as 0xRRGGBB; stored colours keep red in the low byte.
constexpr TColor Rgb(uint32_t rrggbb) {
  // Swaps the outer bytes and keeps green in place: Rgb(0xF0F8FF) gives 0xFFF8F0, and
  // Rgb(0xFF0000) gives 0x0000FF, red in the low byte.
  return ((rrggbb & 0xFF) << 16) | (rrggbb & 0xFF00) | ((rrggbb >> 16) & 0xFF);
}

// The alphabetical order matters: WebColourToName and BuildMyColourArray both keep the first entry
// for a value, so Aqua wins over Cyan and DarkGray over DarkGrey.
constexpr TWebColourName kWebColours[] = {
    {u"clWebAliceBlue", Rgb(0xF0F8FF)},
    {u"clWebAntiqueWhite", Rgb(0xFAEBD7)},
    {u"clWebAqua", Rgb(0x00FFFF)},
    {u"clWebAquamarine", Rgb(0x7FFFD4)},
    {u"clWebAzure", Rgb(0xF0FFFF)},
    {u"clWebBeige", Rgb(0xF5F5DC)},
    {u"clWebBisque", Rgb(0xFFE4C4)},
    {u"clWebBlack", Rgb(0x000000)},
    {u"clWebBlanchedAlmond", Rgb(0xFFEBCD)},
    {u"clWebBlue", Rgb(0x0000FF)},
    {u"clWebBlueViolet", Rgb(0x8A2BE2)},
    {u"clWebBrown", Rgb(0xA52A2A)},
    {u"clWebBurlyWood", Rgb(0xDEB887)},
    {u"clWebCadetBlue", Rgb(0x5F9EA0)},
    {u"clWebChartreuse", Rgb(0x7FFF00)},
    {u"clWebChocolate", Rgb(0xD2691E)},
    {u"clWebCoral", Rgb(0xFF7F50)},
    {u"clWebCornflowerBlue", Rgb(0x6495ED)},
    {u"clWebCornsilk", Rgb(0xFFF8DC)},
    {u"clWebCrimson", Rgb(0xDC143C)},
    {u"clWebCyan", Rgb(0x00FFFF)},
    {u"clWebDarkBlue", Rgb(0x00008B)},
    {u"clWebDarkCyan", Rgb(0x008B8B)},
    {u"clWebDarkGoldenRod", Rgb(0xB8860B)},
    {u"clWebDarkGray", Rgb(0xA9A9A9)},
    {u"clWebDarkGreen", Rgb(0x006400)},
    {u"clWebDarkGrey", Rgb(0xA9A9A9)},
    {u"clWebDarkKhaki", Rgb(0xBDB76B)},
    {u"clWebDarkMagenta", Rgb(0x8B008B)},
    {u"clWebDarkOliveGreen", Rgb(0x556B2F)},
    {u"clWebDarkOrange", Rgb(0xFF8C00)},
    {u"clWebDarkOrchid", Rgb(0x9932CC)},
    {u"clWebDarkRed", Rgb(0x8B0000)},
    {u"clWebDarkSalmon", Rgb(0xE9967A)},
    {u"clWebDarkSeaGreen", Rgb(0x8FBC8F)},
    {u"clWebDarkSlateBlue", Rgb(0x483D8B)},
    {u"clWebDarkSlateGray", Rgb(0x2F4F4F)},
    {u"clWebDarkSlateGrey", Rgb(0x2F4F4F)},
    {u"clWebDarkTurquoise", Rgb(0x00CED1)},
    {u"clWebDarkViolet", Rgb(0x9400D3)},
    {u"clWebDeepPink", Rgb(0xFF1493)},
    {u"clWebDeepSkyBlue", Rgb(0x00BFFF)},
    {u"clWebDimGray", Rgb(0x696969)},
    {u"clWebDimGrey", Rgb(0x696969)},
    {u"clWebDodgerBlue", Rgb(0x1E90FF)},
    {u"clWebFireBrick", Rgb(0xB22222)},
    {u"clWebFloralWhite", Rgb(0xFFFAF0)},
    {u"clWebForestGreen", Rgb(0x228B22)},
    {u"clWebFuchsia", Rgb(0xFF00FF)},
    {u"clWebGainsboro", Rgb(0xDCDCDC)},
    {u"clWebGhostWhite", Rgb(0xF8F8FF)},
    {u"clWebGold", Rgb(0xFFD700)},
    {u"clWebGoldenRod", Rgb(0xDAA520)},
    {u"clWebGray", Rgb(0x808080)},
    {u"clWebGreen", Rgb(0x008000)},
    {u"clWebGreenYellow", Rgb(0xADFF2F)},
    {u"clWebGrey", Rgb(0x808080)},
    {u"clWebHoneyDew", Rgb(0xF0FFF0)},
    {u"clWebHotPink", Rgb(0xFF69B4)},
    {u"clWebIndianRed", Rgb(0xCD5C5C)},
    {u"clWebIndigo", Rgb(0x4B0082)},
    {u"clWebIvory", Rgb(0xFFFFF0)},
    {u"clWebKhaki", Rgb(0xF0E68C)},
    {u"clWebLavender", Rgb(0xE6E6FA)},
    {u"clWebLavenderBlush", Rgb(0xFFF0F5)},
    {u"clWebLawnGreen", Rgb(0x7CFC00)},
    {u"clWebLemonChiffon", Rgb(0xFFFACD)},
    {u"clWebLightBlue", Rgb(0xADD8E6)},
    {u"clWebLightCoral", Rgb(0xF08080)},
    {u"clWebLightCyan", Rgb(0xE0FFFF)},
    {u"clWebLightGoldenRodYellow", Rgb(0xFAFAD2)},
    {u"clWebLightGray", Rgb(0xD3D3D3)},
    {u"clWebLightGreen", Rgb(0x90EE90)},
    {u"clWebLightGrey", Rgb(0xD3D3D3)},
    {u"clWebLightPink", Rgb(0xFFB6C1)},
    {u"clWebLightSalmon", Rgb(0xFFA07A)},
    {u"clWebLightSeaGreen", Rgb(0x20B2AA)},
    {u"clWebLightSkyBlue", Rgb(0x87CEFA)},
    {u"clWebLightSlateGray", Rgb(0x778899)},
    {u"clWebLightSlateGrey", Rgb(0x778899)},
    {u"clWebLightSteelBlue", Rgb(0xB0C4DE)},
    {u"clWebLightYellow", Rgb(0xFFFFE0)},
    {u"clWebLime", Rgb(0x00FF00)},
    {u"clWebLimeGreen", Rgb(0x32CD32)},
    {u"clWebLinen", Rgb(0xFAF0E6)},
    {u"clWebMagenta", Rgb(0xFF00FF)},
    {u"clWebMaroon", Rgb(0x800000)},
    {u"clWebMediumAquaMarine", Rgb(0x66CDAA)},
    {u"clWebMediumBlue", Rgb(0x0000CD)},
    {u"clWebMediumOrchid", Rgb(0xBA55D3)},
    {u"clWebMediumPurple", Rgb(0x9370DB)},
    {u"clWebMediumSeaGreen", Rgb(0x3CB371)},
    {u"clWebMediumSlateBlue", Rgb(0x7B68EE)},
    {u"clWebMediumSpringGreen", Rgb(0x00FA9A)},
    {u"clWebMediumTurquoise", Rgb(0x48D1CC)},
    {u"clWebMediumVioletRed", Rgb(0xC71585)},
    {u"clWebMidnightBlue", Rgb(0x191970)},
    {u"clWebMintCream", Rgb(0xF5FFFA)},
    {u"clWebMistyRose", Rgb(0xFFE4E1)},
    {u"clWebMoccasin", Rgb(0xFFE4B5)},
    {u"clWebNavajoWhite", Rgb(0xFFDEAD)},
    {u"clWebNavy", Rgb(0x000080)},
    {u"clWebOldLace", Rgb(0xFDF5E6)},
    {u"clWebOlive", Rgb(0x808000)},
    {u"clWebOliveDrab", Rgb(0x6B8E23)},
    {u"clWebOrange", Rgb(0xFFA500)},
    {u"clWebOrangeRed", Rgb(0xFF4500)},
    {u"clWebOrchid", Rgb(0xDA70D6)},
    {u"clWebPaleGoldenRod", Rgb(0xEEE8AA)},
    {u"clWebPaleGreen", Rgb(0x98FB98)},
    {u"clWebPaleTurquoise", Rgb(0xAFEEEE)},
    {u"clWebPaleVioletRed", Rgb(0xDB7093)},
    {u"clWebPapayaWhip", Rgb(0xFFEFD5)},
    {u"clWebPeachPuff", Rgb(0xFFDAB9)},
    {u"clWebPeru", Rgb(0xCD853F)},
    {u"clWebPink", Rgb(0xFFC0CB)},
    {u"clWebPlum", Rgb(0xDDA0DD)},
    {u"clWebPowderBlue", Rgb(0xB0E0E6)},
    {u"clWebPurple", Rgb(0x800080)},
    {u"clWebRebeccaPurple", Rgb(0x663399)},
    {u"clWebRed", Rgb(0xFF0000)},
    {u"clWebRosyBrown", Rgb(0xBC8F8F)},
    {u"clWebRoyalBlue", Rgb(0x4169E1)},
    {u"clWebSaddleBrown", Rgb(0x8B4513)},
    {u"clWebSalmon", Rgb(0xFA8072)},
    {u"clWebSandyBrown", Rgb(0xF4A460)},
    {u"clWebSeaGreen", Rgb(0x2E8B57)},
    {u"clWebSeaShell", Rgb(0xFFF5EE)},
    {u"clWebSienna", Rgb(0xA0522D)},
    {u"clWebSilver", Rgb(0xC0C0C0)},
    {u"clWebSkyBlue", Rgb(0x87CEEB)},
    {u"clWebSlateBlue", Rgb(0x6A5ACD)},
    {u"clWebSlateGray", Rgb(0x708090)},
    {u"clWebSlateGrey", Rgb(0x708090)},
    {u"clWebSnow", Rgb(0xFFFAFA)},
    {u"clWebSpringGreen", Rgb(0x00FF7F)},
    {u"clWebSteelBlue", Rgb(0x4682B4)},
    {u"clWebTan", Rgb(0xD2B48C)},
    {u"clWebTeal", Rgb(0x008080)},
    {u"clWebThistle", Rgb(0xD8BFD8)},
    {u"clWebTomato", Rgb(0xFF6347)},
    {u"clWebTurquoise", Rgb(0x40E0D0)},
    {u"clWebViolet", Rgb(0xEE82EE)},
    {u"clWebWheat", Rgb(0xF5DEB3)},
    {u"clWebWhite", Rgb(0xFFFFFF)},
    {u"clWebWhiteSmoke", Rgb(0xF5F5F5)},
    {u"clWebYellow", Rgb(0xFFFF00)},
    {u"clWebYellowGreen", Rgb(0x9ACD32)},
};

// The classic defaults of system colours 0 to 30 (scroll bar, desktop, captions, menus,
// windows, frames, highlight, button faces and shadows, tool tips, hot light, caption
// gradients, menu highlight and bar), as 0xRRGGBB.
constexpr TColor kSystemColours[31] = {
    Rgb(0xD4D0C8), Rgb(0x3A6EA5), Rgb(0x0A246A), Rgb(0x808080), Rgb(0xD4D0C8),
    Rgb(0xFFFFFF), Rgb(0x000000), Rgb(0x000000), Rgb(0x000000), Rgb(0xFFFFFF),
    Rgb(0xD4D0C8), Rgb(0xD4D0C8), Rgb(0x808080), Rgb(0x0A246A), Rgb(0xFFFFFF),
    Rgb(0xD4D0C8), Rgb(0x808080), Rgb(0x808080), Rgb(0x000000), Rgb(0xD4D0C8),
    Rgb(0xFFFFFF), Rgb(0x404040), Rgb(0xD4D0C8), Rgb(0x000000), Rgb(0xFFFFE1),
    Rgb(0xB5B5B5), Rgb(0x000080), Rgb(0xA6CAF0), Rgb(0xC0C0C0), Rgb(0x0A246A),
    Rgb(0xD4D0C8),
};

// Five characters long; BuildMyColourArray strips the same five characters with a literal 5.
constexpr std::u16string_view kWebPrefix = u"clWeb";

// Only A to Z are folded, so non-ASCII letters must match exactly.
char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; }

// Texts of different lengths never match, which also rejects a name that only starts like a table
// name.
bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// Loads with the library, after MyColourArray (defined above it in this file) exists.
struct ColourArrayLifetime {
  // Relies on MyColourArray being defined before this object in this file, so the vector is
  // constructed first and destroyed last.
  ColourArrayLifetime() { BuildMyColourArray(); }
  ~ColourArrayLifetime() { ClearMyColourArray(); }
};

}  // namespace

TMyColourArray MyColourArray;
static const ColourArrayLifetime colour_array_lifetime;

// Hands out the static table itself; the pointer stays valid for the library's lifetime.
const TWebColourName* WebColourTable(size_t& count) {
  count = std::size(kWebColours);
  return kWebColours;
}

void BuildMyColourArray() {
  MyColourArray.clear();
  for (const TWebColourName& w : kWebColours) {
    bool present = false;
    // Scans the entries kept so far; once a value is found, later names with it are dropped.
    for (const TMyColourArrayEntry& e : MyColourArray) present = present || e.Value == w.Value;
    // Removes the five-character "clWeb" prefix, so clWebAliceBlue is stored as AliceBlue.
    if (!present)
      MyColourArray.push_back({w.Value, UnicodeString(std::u16string_view(w.Name).substr(5))});
  }
  // These six values are written directly in stored order (not through Rgb) and are appended
  // without the duplicate test applied to web colours.
  MyColourArray.push_back({0xE4F0F2, u"VLightOlive_TMS"});
  MyColourArray.push_back({0x7BEEFF, u"Yellow_TMS"});
  MyColourArray.push_back({0x8CC0B1, u"LightOlive"});
  MyColourArray.push_back({0xFDEADA, u"LightBlue_TMS"});
  MyColourArray.push_back({0xFADAC4, u"BlueX_TMS"});
  MyColourArray.push_back({0xFDF0D7, u"LightSkyBlue_TMS"});
}

// Swapping with an empty vector also releases the storage, which clear() would keep.
void ClearMyColourArray() { TMyColourArray().swap(MyColourArray); }

TColor MyColourToRGB(TColor colour) {
  if (!IsSystemColour(colour)) return colour;
  const uint32_t number = colour & 0xFF;
  // The low byte is the system colour's number: 0x80000005 answers kSystemColours[5], and a number
  // above 30 answers 0, black.
  return number < std::size(kSystemColours) ? kSystemColours[number] : 0;
}

// Answers the first entry with the value, so with duplicate values the earlier name wins.
UnicodeString NameOfAMyColourArrayColour(TColor colour, const TMyColourArray& table) {
  for (const TMyColourArrayEntry& e : table)
    if (e.Value == colour) return e.Name;
  return {};
}

// kNoSuchColour lies above 24 bits without the top bit set, so it cannot be confused with black
// (0) or any system colour.
TColor ColourOfAMyColourArrayName(std::u16string_view name, const TMyColourArray& table) {
  for (const TMyColourArrayEntry& e : table)
    if (SameIgnoringCase(e.Name, name)) return e.Value;
  return kNoSuchColour;
}

// The prefix is cut by kWebPrefix's length; an unknown value answers "Black", the same as real
// black.
UnicodeString WebColourToName(TColor colour) {
  for (const TWebColourName& w : kWebColours)
    if (w.Value == colour) return UnicodeString(std::u16string_view(w.Name).substr(kWebPrefix.size()));
  return u"Black";
}

// Compares only the part after "clWeb", so "aqua" and "CYAN" both match; the caller passes the
// name without the prefix.
TColor NameToWebColour(std::u16string_view name) {
  for (const TWebColourName& w : kWebColours) {
    const std::u16string_view n(w.Name);
    if (SameIgnoringCase(n.substr(kWebPrefix.size()), name)) return w.Value;
  }
  // The fallback 0 is also the value of Black, so an unknown name and "Black" look the same.
  return 0;
}

TColor GetContrastingBackgroundColour(TColor colour) {
  // The signed view makes every system colour negative, so both they and black get white; white
  // itself gets black on the next line.
  if (static_cast<int32_t>(colour) <= 0) return 0xFFFFFF;
  if (colour == 0xFFFFFF) return 0x000000;
  // Red is the low byte, as everywhere in this code.
  const double r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  // Pure red 0x0000FF gives darkness 1 - 0.299 = 0.701, so white; yellow 0x00FFFF gives 1 - 0.886
  // = 0.114, so black.
  const double darkness = 1.0 - (0.299 * r + 0.587 * g + 0.114 * b) / 255.0;
  return darkness >= 0.5 ? 0xFFFFFF : 0x000000;
}

TColor MixColors(TColor a, TColor b, uint8_t weight) {
  a = MyColourToRGB(a);
  b = MyColourToRGB(b);
  TColor out = 0;
  // Shifts 0, 8 and 16 cover red, green and blue; the top byte is never written, so it stays 0.
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    // Dividing by 256 rather than 255 rounds down a little: weight 255 with channels 255 and 0
    // gives 65025 / 256 = 254, and weight 128 gives 127. The sum is at most 65025, well within 32
    // bits.
    out |= ((weight * ca + (255u - weight) * cb) / 256u) << shift;
  }
  return out;
}

}  // namespace zv

/*
 * Colours and navigates a text view through the abstract rich-edit interface only, so any
 * implementation of it can be used. RichEdit_ColourAllTheseWords drives the rest. It searches each
 * word through the control's FindText, filters matches by the word's boundary flags, and records
 * every kept match. It colours matches past a barrier through RichEdit_ColourASection, then
 * scrolls to the first recorded section. Redraw is switched off by a scope guard for the search
 * and colouring. It comes back on before the final scroll.
 */
#include "runtime/display/rich_edit_helpers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/char_types.h"
#include "runtime/core/yield_hook.h"

namespace zv {

namespace {

// A letter here is what the platform's character type calls alphabetic. Digits do not block a
// bounded side.
bool IsLetter(char16_t c) { return (platform::CharType1(c) & platform::C1_ALPHA) != 0; }

// Removing CRs turns the control's CR LF text into text whose indices are control positions.
UnicodeString WithoutCR(const UnicodeString& s) {
  UnicodeString out;
  out.reserve(s.size());
  for (char16_t c : s) {
    if (c != u'\r') out.push_back(c);
  }
  return out;
}

// Halves to even, as the control's line arithmetic rounds.
int32_t RoundHalfEven(double x) { return static_cast<int32_t>(std::nearbyint(x)); }

// Switches the control's redraw back on however the colouring ends.
class RedrawOffScope {
 public:
  // Turning redraw off in the constructor pairs it with the destructor, so an exception from the
  // control still restores redraw.
  explicit RedrawOffScope(TRichEditControl& control) : control_(control) {
    control_.SetRedraw(false);
  }
  ~RedrawOffScope() { control_.SetRedraw(true); }
  RedrawOffScope(const RedrawOffScope&) = delete;
  RedrawOffScope& operator=(const RedrawOffScope&) = delete;

 private:
  TRichEditControl& control_;
};

}  // namespace

void SetRicheditMargins(TRichEditControl& control, int32_t left, int32_t right) {
  // Example: left 5, right 7 gives 0x00070005. A left margin over 16 bits loses its high bits.
  uint32_t packed = (static_cast<uint32_t>(right) << 16) | (static_cast<uint32_t>(left) & 0xFFFF);
  control.SetMargins(EC_USEFONTINFO, packed);
}

void RichEdit_SetSelBgColor(TRichEditControl& control, TColor colour) {
  TRichCharFormat format;
  // Only the background bit is in the mask, so typefaces and text colour of the selection stay as
  // they are.
  format.dwMask = CFM_BACKCOLOR;
  format.crBackColor = colour;
  control.SetSelectionFormat(format);
}

void RichEdit_ColourASection(TRichEditControl& control, TColor text_colour, TColor background,
                             const T3_longint_rec& section, TRichTypefaces typefaces) {
  // Start first: SetSelStart empties the selection, so the length has to be set after it.
  control.SetSelStart(section.long0);
  control.SetSelLength(section.long1);
  TRichCharFormat format;
  format.dwMask = CFM_TYPEFACES | CFM_COLOR;
  format.dwEffects = typefaces;
  format.crTextColor = text_colour;
  control.SetSelectionFormat(format);
  // The background is a second format change on the same selection, which is still the section.
  RichEdit_SetSelBgColor(control, background);
}

void CentreLineVerticallyInEdit(TRichEditControl& control, int32_t line) {
  int32_t first = control.FirstVisibleLine();
  int32_t font_height = std::abs(control.FontHeight());
  // A font without height shows no whole line.
  int32_t visible =
      font_height == 0 ? 0 : RoundHalfEven(static_cast<double>(control.ClientHeight()) / font_height);
  int64_t target = line;
  if (visible > 1) target = std::max<int64_t>(0, int64_t{line} - RoundHalfEven(visible / 2.0) + 1);
  // LineScroll is relative, so the distance from the current first line is passed.
  if (target != first) control.LineScroll(0, static_cast<int32_t>(target - first));
}

void RichEdit_ScrollToPOsition(TRichEditControl& control, int32_t position) {
  // A negative position or a control that cannot take focus changes nothing, not even the caret.
  if (position < 0 || !control.CanFocus()) return;
  control.SetFocus();
  control.SetSelStart(position);
  control.ScrollCaret();
}

int32_t RichEdit_ColourAllTheseWords(TRichEditControl& control, const UnicodeString& text,
                                     TColor colour1, TColor colour2, TColor colour3,
                                     TColor colour4, TRichTypefaces typefaces1,
                                     TRichTypefaces typefaces2, const TSimpleSearchlist* words,
                                     T3LongintList* sections, TRichEditProgressProc progress,
                                     bool& busy) {
  int32_t result = -1;
  // Returns before busy is set, so a caller's busy flag is untouched in these cases.
  if (words == nullptr || words->Count() == 0 || sections == nullptr) return result;
  busy = true;
  sections->Clear();
  {
    // The block makes redraw_off end before the final scroll. The scroll then happens with redraw
    // back on.
    const UnicodeString whole = control.Text();
    // Without CRs the text's positions are the control's.
    const UnicodeString plain = WithoutCR(whole);
    // The CR LF length is at least the plain length, so as a FindText length it always reaches the
    // text's end.
    const auto size = static_cast<int32_t>(std::min<size_t>(whole.size(), INT32_MAX));
    RedrawOffScope redraw_off(control);

    // A missing `text` gives -1. Then every found position, being 0 or more, is past the barrier
    // and is coloured.
    const int32_t barrier = text.empty() ? -1 : control.FindText(text, 0, size, stWholeWord);
    const int32_t n = words->Count();
    for (int32_t i = 0; i < n; ++i) {
      // Computed in 64 bits so that i * 100 cannot overflow. With three words it reports 0, 33 and
      // 66.
      if (progress) progress(static_cast<int32_t>(int64_t{i} * 100 / n));
      MyYieldProcess();
      // The yield may run a handler that clears busy. The check after it stops before the next
      // word.
      if (!busy) break;
      TSimpleSearch_rec word;
      words->GetAValue(i, word);
      const UnicodeString seek = WithoutCR(word.seek);
      // An empty word would be "found" at one place forever.
      if (seek.empty()) continue;
      const auto len = static_cast<int32_t>(std::min<size_t>(seek.size(), INT32_MAX));
      const bool left = word.flags.Contains(myLeftBounded);
      const bool right = word.flags.Contains(myRightBounded);
      const bool whole_word = left && right;
      // Boundary tests run only when a flag is set but not both bounds. Both bounds use FindText's
      // own whole-word search instead.
      const bool test_bounds = !whole_word && !word.flags.Empty();
      const bool avoid = word.flags.Contains(mySW_To_Avoid);

      int32_t from = 0;
      while (busy) {
        const int32_t p = control.FindText(seek, from, size, whole_word ? stWholeWord : 0);
        if (p < 0) break;
        bool stands = true;
        if (test_bounds) {
          const size_t after = static_cast<size_t>(p) + static_cast<size_t>(len);
          // Example: right-bounded "cat" found in "cats" has 's' at p + 3, a letter, so this
          // occurrence is dropped.
          if (right && after < plain.size() && IsLetter(plain[after])) stands = false;
          if (left && p > 0 && static_cast<size_t>(p) <= plain.size() && IsLetter(plain[p - 1])) {
            stands = false;
          }
        }
        if (stands) {
          T3_longint_rec section{p, len, i};
          sections->AddOne(section);
          // Sections before or at the barrier are still recorded but left uncoloured.
          if (p > barrier) {
            if (avoid) {
              RichEdit_ColourASection(control, colour3, colour4, section, typefaces2);
            } else {
              RichEdit_ColourASection(control, colour1, colour2, section, typefaces1);
            }
          }
          // After a kept match the search continues past it, so occurrences of one word never
          // overlap.
          from = p + len;
        } else {
          // "cat" inside "cats" is not the word; a real "cat" may still follow.
          from = p + 1;
        }
        MyYieldProcess();
      }
      // This is the first section added, from the earliest word that matched, which need not be
      // the lowest position.
      if (sections->Count() > 0) result = sections->GetATriple(0).long0;
    }
    // Not reached when the control throws, which is why busy can stay true then.
    busy = false;
  }
  if (result >= 0) RichEdit_ScrollToPOsition(control, result);
  return result;
}

}  // namespace zv

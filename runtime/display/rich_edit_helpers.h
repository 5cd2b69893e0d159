#pragma once
// Helpers for a text view in a rich-edit control: colouring one section or every occurrence
// of a list of search words (recording where each was found), the selection's background,
// margins, centring a line and scrolling a position into view. Positions count from 0 in
// control positions (a line end is one). For the tool's user-interface thread; the word
// colouring yields once per word and per occurrence.

#include <cstdint>

#include "platform/callback.h"
#include "platform/export.h"
#include "platform/types.h"
#include "runtime/collections/numeric_lists.h"
#include "runtime/collections/search_lists.h"
#include "runtime/definitions/text_settings_records.h"
#include "runtime/display/rich_edit.h"

namespace zv {

// Called with a percentage of the words done.
using TRichEditProgressProc = Callback<void(int32_t)>;

// Both margins at once: EC_USEFONTINFO with (right << 16) | (left & 0xFFFF).
ZV_EXPORT void SetRicheditMargins(TRichEditControl& control, int32_t left, int32_t right);
// The selection's background colour, alone.
ZV_EXPORT void RichEdit_SetSelBgColor(TRichEditControl& control, TColor colour);
// Selects section (long0 the start, long1 the length), gives it the typefaces and text
// colour, then the background colour. The selection stays on the section.
ZV_EXPORT void RichEdit_ColourASection(TRichEditControl& control, TColor text_colour,
                                       TColor background, const T3_longint_rec& section,
                                       TRichTypefaces typefaces);
// Scrolls so that line stands near the middle of the visible lines (client height over
// the absolute font height, rounded half to even; none for a font height of 0).
ZV_EXPORT void CentreLineVerticallyInEdit(TRichEditControl& control, int32_t line);
// For a position of 0 or more, when the control can take the focus: focuses it, puts the
// caret there and scrolls it into view.
ZV_EXPORT void RichEdit_ScrollToPOsition(TRichEditControl& control, int32_t position);

// Finds every occurrence of each word of `words` in the control (letter case ignored; a word
// bounded on both sides by whole-word search, otherwise as a substring whose bounded sides
// may not touch a letter), adds (position, length, word index) to `sections` (emptied
// first) and colours those after the first whole-word occurrence of `text` (every one when
// text is empty or absent): colour 1 on colour 2 with typefaces 1, or for words to avoid
// colour 3 on colour 4 with typefaces 2. A word whose text is empty (or only CRs) is
// skipped; after an occurrence the bounds rule out, the search goes on from the next
// position. Answers the start of the first recorded section (and scrolls there), or -1.
//
// busy becomes true while it works and false at the end; the caller cancels by setting it
// false from `progress` (called once per word) or from a message handled in the yield
// hook: the sections found so far stay. Without words or sections nothing happens and busy
// is not touched. Redraw is off while it works and back on at every exit, also when the
// control throws (busy then stays true).
ZV_EXPORT int32_t RichEdit_ColourAllTheseWords(
    TRichEditControl& control, const UnicodeString& text, TColor colour1, TColor colour2,
    TColor colour3, TColor colour4, TRichTypefaces typefaces1, TRichTypefaces typefaces2,
    const TSimpleSearchlist* words, T3LongintList* sections, TRichEditProgressProc progress,
    bool& busy);

}  // namespace zv

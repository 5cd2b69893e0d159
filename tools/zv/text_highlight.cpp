/*
 * Builds a rich text view of the text and turns the typed words into a search list. It colours
 * every match in the view and returns the view as RTF or as a full UTF-8 HTML page. The number of
 * coloured sections becomes the hit count.
 */
#include "tools/zv/text_highlight.h"

#include <memory>

#include "platform/string_list.h"
#include "runtime/collections/numeric_lists.h"
#include "runtime/collections/search_lists.h"
#include "runtime/definitions/text_settings_records.h"
#include "runtime/display/rich_edit_helpers.h"
#include "runtime/search/search_word_syntax.h"

namespace zv::tool {

std::string HighlightedText(const UnicodeString& text, const UnicodeString& typed_words, bool rtf,
                            int32_t& hits) {
  TRichTextModel view;
  view.SetText(text);

  TSimpleSearchSettings settings;
  DefaultSimpleSearchSettings(settings);
  TSimpleSearchlist words(settings);
  UnicodeString typed = typed_words;
  // The unique_ptr owns the split list and frees it on return; each piece gets its own search
  // flags from FlagsFromSW.
  std::unique_ptr<platform::TStringList> split(SplitSWList(typed, true));
  for (int32_t i = 0; i < split->Count(); ++i) {
    UnicodeString seek = split->Get(i);
    TMySearchFlags flags = FlagsFromSW(seek);
    words.AddOne({seek, 0, flags});
  }

  // The search words in the search colours of the settings records; words to avoid grey.
  const TMyCanvasColourRec search = StyleSearchColours();
  constexpr TColor kGrey = 0x808080;
  T3LongintList sections;
  bool busy = false;
  RichEdit_ColourAllTheseWords(view, u"", search[tct_text], search[tct_background], kGrey,
                               view.DefaultFormat().back_colour, rtfBold, rtfStrikeOut, &words,
                               &sections, {}, busy);
  // Each entry the colouring put in sections counts as one hit.
  hits = sections.Count();
  if (rtf) return view.AsRtf() + "\n";
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>zv text</title></head>"
         "<body>\n" + view.AsHtml() + "\n</body></html>\n";
}

}  // namespace zv::tool

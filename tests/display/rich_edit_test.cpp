/*
 * Tests TRichTextModel's format runs, character masks, line ends, search, redraw counting and
 * caret scrolling, then its HTML and RTF writers. Most cases select a range with SetSelStart and
 * SetSelLength, apply a TRichCharFormat through SetSelectionFormat, then read back runs, formats
 * or written text. Colour wraps that selection sequence, and RunsOf flattens the runs so a whole
 * list compares in one check.
 */
#include "runtime/display/rich_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/utf16.h"

namespace zv {
namespace {

using Format = TRichTextModel::Format;

constexpr TColor kRed = 0x0000FF;
constexpr TColor kYellow = 0x00FFFF;

// The mask covers typefaces as well as colour, so leaving faces at 0 clears bold, italic and the
// rest over the range instead of keeping them.
void Colour(TRichTextModel& m, int32_t start, int32_t len, TColor text, TRichTypefaces faces = 0) {
  m.SetSelStart(start);
  m.SetSelLength(len);
  TRichCharFormat f;
  f.dwMask = CFM_COLOR | CFM_TYPEFACES;
  f.crTextColor = text;
  f.dwEffects = faces;
  m.SetSelectionFormat(f);
}

// The runs as "start:colour" for the text colour, which is what the cases vary.
std::string RunsOf(const TRichTextModel& m) {
  std::string s;
  for (const auto& [start, f] : m.Runs()) {
    s += std::to_string(start) + ":" + std::to_string(f.text_colour) + " ";
  }
  return s;
}

// Each case starts again from "0123456789". A run begins where the format changes, so colouring
// 2..5 with 1 gives "0:0 2:1 5:0", and neighbouring runs that end up equal are expected to merge
// into one.
TEST(RichTextModel, FormatChangesSplitAndMergeRuns) {
  struct Step {
    int32_t start, len;
    TColor colour;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::string runs;
  } cases[] = {
      {"middle", {{2, 3, 1}}, "0:0 2:1 5:0 "},
      {"start and end", {{0, 2, 1}, {8, 2, 2}}, "0:1 2:0 8:2 "},
      {"the same again merges", {{2, 3, 1}, {5, 2, 1}}, "0:0 2:1 7:0 "},
      {"back to default merges all", {{2, 3, 1}, {2, 3, 0}}, "0:0 "},
      {"over several runs", {{1, 1, 1}, {3, 1, 2}, {5, 1, 3}, {0, 10, 4}}, "0:4 "},
      {"inside a run", {{0, 10, 1}, {4, 2, 2}}, "0:1 4:2 6:1 "},
      {"past the end is clamped", {{8, 50, 1}}, "0:0 8:1 "},
      {"empty selection changes nothing", {{3, 0, 1}}, "0:0 "},
      {"bridging two equal runs", {{0, 3, 1}, {6, 4, 1}, {3, 3, 1}}, "0:1 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TRichTextModel m;
    m.SetText(u"0123456789");
    for (const auto& s : c.steps) Colour(m, s.start, s.len, s.colour);
    EXPECT_EQ(RunsOf(m), c.runs);
  }
}

TEST(RichTextModel, MaskSetsOnlyItsFields) {
  TRichTextModel m;
  m.SetText(u"abcdef");
  Colour(m, 0, 6, kRed, rtfBold);
  m.SetSelStart(2);
  m.SetSelLength(2);
  TRichCharFormat back;
  back.dwMask = CFM_BACKCOLOR;
  back.crBackColor = kYellow;
  back.crTextColor = 0x123456;  // not in the mask
  back.dwEffects = rtfItalic;   // nor this
  m.SetSelectionFormat(back);
  // Format reads as faces, text colour, background; 0xFFFFFF is the background of text no mask has
  // touched, and only positions 2 and 3 take yellow.
  EXPECT_EQ(m.FormatAt(1), (Format{rtfBold, kRed, 0xFFFFFF}));
  EXPECT_EQ(m.FormatAt(2), (Format{rtfBold, kRed, kYellow}));
  EXPECT_EQ(m.FormatAt(4), (Format{rtfBold, kRed, 0xFFFFFF}));
}

TEST(RichTextModel, LineEndsAreOnePosition) {
  TRichTextModel m;
  m.SetText(u"ab\r\ncd\ref\ngh");
  EXPECT_EQ(m.PlainText(), u"ab\ncd\nef\ngh");
  EXPECT_EQ(m.Text(), u"ab\r\ncd\r\nef\r\ngh");
  EXPECT_EQ(m.LineCount(), 4);
  EXPECT_EQ(m.LineOfPosition(3), 1);
  EXPECT_EQ(m.FindText(u"ef", 0, 100, 0), 6);
}

// In this text "cat" is at 9, "CAT" at 14, the accented word at 22 and "cat" at 26. A match must
// end inside start plus length: from 1 with length 10 the range ends at 11, but the "cat" at 9
// ends at 12. A negative start acts as 0.
TEST(RichTextModel, FindText) {
  TRichTextModel m;
  m.SetText(u"Cats and cat, CAT9 dog\u00C9t\u00E9 cat");
  struct Case {
    std::u16string s;
    int32_t start, length;
    TRichSearchTypes options;
    int32_t found;
  } cases[] = {
      {u"cat", 0, 100, 0, 0},
      {u"cat", 0, 100, stMatchCase, 9},
      {u"cat", 0, 100, stWholeWord, 9},
      {u"cat", 10, 100, stWholeWord, 26},  // "CAT9" joins a digit
      {u"cat", 1, 100, 0, 9},
      {u"cat", 0, 11, 0, 0},
      {u"cat", 1, 10, 0, -1},              // must end within the range
      {u"cat", 1, 11, 0, 9},
      {u"\u00E9T\u00C9", 0, 100, 0, 22},   // case ignored beyond ASCII
      {u"", 0, 100, 0, -1},
      {u"cat", 40, 100, 0, -1},
      {u"cat", -5, 100, 0, 0},
      {u"cat", 0, 0, 0, -1},
      {u"cat", 0, -1, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.s) + " from " + std::to_string(c.start));
    EXPECT_EQ(m.FindText(c.s, c.start, c.length, c.options), c.found);
  }
}

// Turning redraw back on adds exactly one redraw for all the changes made while it was off.
TEST(RichTextModel, RedrawIsCountedOnlyWhileOn) {
  TRichTextModel m;
  m.SetText(u"some text here");
  int64_t before = m.RedrawCount();
  m.SetRedraw(false);
  for (int i = 0; i < 5; ++i) Colour(m, i, 1, kRed);
  EXPECT_EQ(m.RedrawCount(), before);
  m.SetRedraw(true);
  EXPECT_EQ(m.RedrawCount(), before + 1);
}

TEST(RichTextModel, CaretScrollsIntoView) {
  TRichTextModel m;
  std::u16string text;
  for (int i = 0; i < 100; ++i) text += u"line\n";
  m.SetText(text);
  m.SetClientHeight(100);
  m.SetFontHeight(-20);  // 5 lines
  m.SetSelStart(50 * 5);
  m.ScrollCaret();
  EXPECT_EQ(m.FirstVisibleLine(), 46);
  m.SetSelStart(10 * 5);
  m.ScrollCaret();
  EXPECT_EQ(m.FirstVisibleLine(), 10);
  m.LineScroll(0, -1000);
  EXPECT_EQ(m.FirstVisibleLine(), 0);
  m.LineScroll(0, 1000);
  EXPECT_EQ(m.FirstVisibleLine(), 100);
}

// ---- Writers -------------------------------------------------------------------------------

TEST(RichTextWriters, HtmlEscapesTextAndColoursRuns) {
  TRichTextModel m;
  // Markup characters and both quote kinds become entities, and CR LF becomes a single newline.
  m.SetText(u"a<b> & \"c\" 'd'\r\nx\u0001y");
  Colour(m, 1, 3, kRed, rtfBold | rtfUnderline);
  EXPECT_EQ(m.AsHtml(),
            "<pre dir=\"auto\">a<span style=\"color:#ff0000;font-weight:bold;"
            "text-decoration: underline;\">&lt;b&gt;</span> &amp; &quot;c&quot; &#39;d&#39;\n"
            "x\xEF\xBF\xBDy</pre>");
}

TEST(RichTextWriters, RightToLeftTextKeepsItsRunsAndDirection) {
  // Hebrew "shalom olam" with the second word coloured: the span holds exactly that word,
  // in logical order; the reader lays it out right to left (dir="auto").
  TRichTextModel m;
  m.SetText(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD.");
  m.SetSelStart(5);
  m.SetSelLength(4);
  TRichCharFormat back;
  back.dwMask = CFM_BACKCOLOR;
  back.crBackColor = kYellow;
  m.SetSelectionFormat(back);
  EXPECT_EQ(m.AsHtml(), "<pre dir=\"auto\">\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D <span "
                        "style=\"background-color:#ffff00;\">\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D"
                        "</span>.</pre>");
  EXPECT_NE(m.AsRtf().find("{\\cf1\\cb2\\highlight2 \\u1506?\\u1493?\\u1500?\\u1501?}"),
            std::string::npos)
      << m.AsRtf();
}

// The colour table opens with an empty entry, so black is \cf1 and red \cf2. Code units past ASCII
// go out as signed 16-bit decimals: 0xFFFD is 65533 - 65536 = -3, and U+1F600 goes as its
// surrogates 0xD83D = -10179 and 0xDE00 = -8704.
TEST(RichTextWriters, RtfEscapesAndTables) {
  TRichTextModel m;
  m.SetText(u"{a\\b}\t\u00E9\uFFFD\U0001F600\r\nz");
  m.SetFontName(u"My {Font}");
  Colour(m, 0, 1, kRed, rtfItalic | rtfStrikeOut);
  std::string rtf = m.AsRtf();
  EXPECT_EQ(rtf,
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil My \\{Font\\};}}"
            "{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red255\\green255\\blue255;}\n"
            "\\uc1\\pard\\f0\\fs20 {\\cf2\\i\\strike \\{}"
            "{\\cf1 a\\\\b\\}\\tab \\u233?\\u-3?\\u-10179?\\u-8704?\\par\nz}}");
}

TEST(RichTextWriters, EmptyText) {
  TRichTextModel m;
  EXPECT_EQ(m.AsHtml(), "<pre dir=\"auto\"></pre>");
  EXPECT_EQ(m.AsRtf().back(), '}');
}

}  // namespace
}  // namespace zv

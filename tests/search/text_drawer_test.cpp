#include "runtime/search/text_drawer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

#include "platform/utf16.h"

namespace zv {
namespace {

using platform::TRecordingCanvas;
using Op = TRecordingCanvas::Op;
using OpKind = TRecordingCanvas::OpKind;

constexpr uint32_t kEnglish = 0x0409;
constexpr uint32_t kArabic = 0x0401;

// The written text ops whose text is `text`, in the order painted.
std::vector<Op> Written(const TRecordingCanvas& canvas, std::u16string_view text) {
  std::vector<Op> out;
  for (const Op& op : canvas.Ops())
    if (op.kind == OpKind::kText && op.text == text) out.push_back(op);
  return out;
}

const Op& WrittenOnce(const TRecordingCanvas& canvas, std::u16string_view text) {
  static Op none;
  const std::vector<Op> ops = Written(canvas, text);
  EXPECT_EQ(ops.size(), 1u) << Utf16ToUtf8(text);
  if (ops.empty()) return none;
  static std::deque<Op> keep;  // references stay valid as it grows
  keep.push_back(ops[0]);
  return keep.back();
}

// The painted left and right edges of a written op.
int32_t LeftOf(const Op& op) { return op.text_align == platform::TA_RIGHT ? op.x - op.width : op.x; }
int32_t RightOf(const Op& op) { return LeftOf(op) + op.width; }

TEST(ConcordanceLine, HitIsCentredAndMovedByTheDisplacement) {
  const UnicodeString line = u"the quick brown fox jumps";
  for (int32_t displacement : {0, 2, -3}) {
    SCOPED_TRACE(displacement);
    TRecordingCanvas canvas(10, 16);
    TMyTextDrawer drawer;
    drawer.HorizontalConcDisplacement = displacement;
    drawer.DrawConcText(line, 11, 5, canvas, kEnglish, nullptr, {0, 0, 400, 40}, false, false,
                        pra_screen);
    const Op& hit = WrittenOnce(canvas, u"brown");
    EXPECT_EQ(hit.x, 200 + 10 * displacement);
    EXPECT_EQ(hit.y, 12);
    // The left context ends where the hit starts.
    EXPECT_EQ(RightOf(WrittenOnce(canvas, u"quick")), hit.x - 10);
    EXPECT_EQ(LeftOf(WrittenOnce(canvas, u"fox")), hit.x + 60);
    EXPECT_TRUE(drawer.text_fits_within_Rect);
  }
}

TEST(ConcordanceLine, LongLeftContextIsCutAtTheMargin) {
  const UnicodeString line = u"aaaa bbbb cccc dddd eeee ffff HIT x";
  TRecordingCanvas canvas(10, 16);
  TMyTextDrawer drawer;
  drawer.DrawConcText(line, 31, 3, canvas, kEnglish, nullptr, {0, 0, 200, 20}, false, false,
                      pra_screen);
  EXPECT_EQ(WrittenOnce(canvas, u"HIT").x, 100);
  EXPECT_FALSE(drawer.text_fits_within_Rect);
  for (const Op& op : canvas.Ops()) {
    if (op.kind != OpKind::kText) continue;
    SCOPED_TRACE(Utf16ToUtf8(op.text));
    EXPECT_GE(LeftOf(op), 10);
    EXPECT_EQ(op.y, 0);  // nothing wraps above a one-line rectangle
  }
  EXPECT_TRUE(Written(canvas, u"aaaa").empty());

  // Measuring grows the rectangle upwards instead, and paints nothing.
  TRecordingCanvas measure(10, 16);
  drawer.fjust_measuring = true;
  const TRect grown = drawer.DrawConcText(line, 31, 3, measure, kEnglish, nullptr, {0, 0, 200, 20},
                                          false, false, pra_screen);
  EXPECT_LT(grown.top, 0);
  EXPECT_EQ(grown.bottom, 20);
  EXPECT_TRUE(measure.Ops().empty());
}

TEST(ConcordanceLine, RightContextWrapsBelowAndEndsAtTheMargin) {
  TRecordingCanvas canvas(10, 16);
  TMyTextDrawer drawer;
  drawer.DrawConcText(u"HIT aaaa bbbb cccc dd", 1, 3, canvas, kEnglish, nullptr, {0, 0, 200, 100},
                      false, false, pra_screen);
  const Op& hit = WrittenOnce(canvas, u"HIT");
  EXPECT_EQ(hit.x, 100);
  EXPECT_EQ(hit.y, 42);
  EXPECT_EQ(WrittenOnce(canvas, u"aaaa").y, 42);
  const Op& wrapped = WrittenOnce(canvas, u"bbbb");
  EXPECT_EQ(wrapped.y, 42 + 18);
  EXPECT_EQ(wrapped.x, 10);  // the last line starts at the left margin
  EXPECT_EQ(WrittenOnce(canvas, u"dd").y, 42 + 18);
  EXPECT_TRUE(drawer.text_fits_within_Rect);
}

TEST(ConcordanceLine, RightToLeftLineRunsLeftwardsFromTheCentre) {
  // "in the big house": the hit "the house" (5 letters) from position 4.
  const UnicodeString line = u"\u0641\u064A \u0627\u0644\u0628\u064A\u062A \u0627\u0644\u0643\u0628\u064A\u0631";
  TRecordingCanvas canvas(10, 16);
  TMyTextDrawer drawer;
  drawer.DrawConcText(line, 4, 5, canvas, kArabic, nullptr, {0, 0, 400, 20}, false, false,
                      pra_screen);
  const Op& hit = WrittenOnce(canvas, u"\u0627\u0644\u0628\u064A\u062A");
  EXPECT_EQ(hit.text_align, platform::TA_RIGHT);
  EXPECT_EQ(hit.flags & platform::ETO_RTLREADING, platform::ETO_RTLREADING);
  EXPECT_EQ(RightOf(hit), 200);
  // What is read before the hit stands to its right, what follows to its left.
  EXPECT_GE(LeftOf(WrittenOnce(canvas, u"\u0641\u064A")), 200);
  EXPECT_LE(RightOf(WrittenOnce(canvas, u"\u0627\u0644\u0643\u0628\u064A\u0631")), LeftOf(hit));
}

TEST(ConcordanceLine, LeftToRightRunInARightToLeftLineKeepsItsReadingOrder) {
  const UnicodeString line = u"\u05D0 ABC DEF GHI \u05D1";
  TRecordingCanvas canvas(10, 16);
  TMyTextDrawer drawer;
  drawer.DrawConcText(line, 1, 1, canvas, 0x040D, nullptr, {0, 0, 400, 20}, false, false,
                      pra_screen);
  // Drawn right to left, the reversed run shows ABC DEF GHI from left to right.
  EXPECT_LT(LeftOf(WrittenOnce(canvas, u"ABC")), LeftOf(WrittenOnce(canvas, u"DEF")));
  EXPECT_LT(LeftOf(WrittenOnce(canvas, u"DEF")), LeftOf(WrittenOnce(canvas, u"GHI")));
  EXPECT_LT(RightOf(WrittenOnce(canvas, u"\u05D1")), LeftOf(WrittenOnce(canvas, u"ABC")));
}

TEST(ConcordanceLine, PrintingDrawsUnhighlightedAndKeepsMonochromeOnlyForPrinting) {
  const UnicodeString line = u"a hit b";
  struct Case {
    TZVoutput output;
    bool monochrome_after, selected_colours;
  } const cases[] = {
      {pra_screen, false, true},
      {pra_printer, true, false},
      {pra_print_preview, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.output));
    TRecordingCanvas canvas(10, 16);
    TMyTextDrawer drawer;
    drawer.SetMainColoursTo({{0x0000FF, 0x00FF00, 0xEEEEEE, 0x444444}});
    drawer.MonoChrome = true;
    drawer.DrawConcText(line, 3, 3, canvas, kEnglish, nullptr, {0, 0, 200, 20}, true, false,
                        c.output);
    EXPECT_EQ(drawer.MonoChrome, c.monochrome_after);
    EXPECT_EQ(drawer.Selecionado, c.selected_colours);
    const Op& word = WrittenOnce(canvas, u"b");
    if (c.selected_colours) {
      EXPECT_EQ(word.font_colour, 0x00FF00u);
      EXPECT_EQ(word.brush_colour, 0x444444u);
    } else {
      EXPECT_EQ(word.font_colour, BogStandardColours()[tct_text]);  // monochrome, unselected
      EXPECT_EQ(word.brush_colour, BogStandardColours()[tct_background]);
    }
  }
}

TEST(ConcordanceLine, CallersHighlightListIsUsedOnceAndLeftAlone) {
  TExtraFontList callers;
  TExtraFontRec r;
  std::memset(&r, 0, sizeof r);
  r.basics.switch_on_at_char = 3;
  r.basics.switch_off_at_char = 6;
  r.basics.colour_rec = {{0x123456, 0x123456, 0xFFFFFF, 0xFFFFFF}};
  callers.AddOne(r);
  TRecordingCanvas canvas(10, 16);
  TMyTextDrawer drawer;
  drawer.DrawConcText(u"a hit b", 3, 3, canvas, kEnglish, &callers, {0, 0, 200, 20}, false, false,
                      pra_screen);
  EXPECT_EQ(WrittenOnce(canvas, u"hit").font_colour, 0x123456u);
  EXPECT_EQ(drawer.GetExtraFontList(), drawer.defaultExtraFontList.get());
  ASSERT_EQ(callers.Count(), 1);

  // A list handed over for good is neither cleared nor refilled by a short text.
  drawer.SetExtraFontList(&callers);
  drawer.AddASearchRequest(u"b");
  drawer.DrawAChunkofText(u"a hit b", canvas, {0, 0, 200, 20}, kEnglish);
  EXPECT_EQ(callers.Count(), 1);
  EXPECT_EQ(callers.GetAFontFrec(0).basics.switch_on_at_char, 3);
  EXPECT_EQ(drawer.GetExtraFontList(), &callers);
}

TEST(DrawerSearches, NestedSearchWordsColourEveryWord) {
  TRecordingCanvas canvas(10, 16);
  TMyTextDrawer drawer;
  drawer.AddASearchRequest(u"York");
  drawer.AddASearchRequest(u"New York City");
  drawer.AddASearchRequest(u"");
  EXPECT_EQ(drawer.Searchlist()->Count(), 2);
  EXPECT_TRUE(drawer.LineContainsAnySearchWords(u"in new york"));
  EXPECT_FALSE(drawer.LineContainsAnySearchWords(u"Yorkshire"));
  drawer.DrawAChunkofText(u"I love New York City", canvas, {0, 0, 400, 20}, kEnglish,
                          default_aligned, false, false, false, false);
  const TColor search_text = drawer.search_colours_and_style.colours[tct_text];
  for (const char16_t* w : {u"New", u"York", u"City"}) {
    SCOPED_TRACE(Utf16ToUtf8(w));
    const Op& op = WrittenOnce(canvas, w);
    EXPECT_EQ(op.font_colour, search_text);
    EXPECT_EQ(op.font_style, platform::fsBold);
  }
  EXPECT_EQ(WrittenOnce(canvas, u"love").font_colour, BogStandardColours()[tct_text]);
}

TEST(DrawerSearches, SearchListOperations) {
  TMyTextDrawer drawer;
  TSearchWordItems words;
  words.AddedSearchWords(u"cat");
  words.AddedSearchWords(u"dog");
  drawer.AddSearches(words);
  drawer.AddSearches(words);
  ASSERT_EQ(drawer.Searchlist()->Count(), 2);
  TSearchWordItems other;
  other.AddedSearchWords(u"fish");
  drawer.ClearOneSearch(other.GetSWR(0));  // absent: nothing happens
  EXPECT_EQ(drawer.Searchlist()->Count(), 2);
  drawer.ClearOneSearch(words.GetSWR(0));
  EXPECT_EQ(drawer.Searchlist()->Count(), 1);
  EXPECT_EQ(drawer.IndexOfASearch(words.GetSWR(1)), 0);
  drawer.SetASearch(5, other.GetSWR(0));  // out of range: ignored
  drawer.AssignOtherSWList(&other);
  EXPECT_EQ(drawer.Searchlist(), &other);
  drawer.AssignOtherSWList(nullptr);
  EXPECT_EQ(drawer.Searchlist()->Count(), 1);
  drawer.ClearAllSearches();
  EXPECT_EQ(drawer.Searchlist()->Count(), 0);
}

TEST(ShortText, OneLineHeightWithoutWrapping) {
  TRecordingCanvas canvas(10, 16);
  TMyTextDrawer drawer;
  EXPECT_EQ(drawer.DrawAChunkofText(u"", canvas, {0, 0, 50, 20}, kEnglish), 0);
  EXPECT_EQ(drawer.DrawAChunkofText(u"one two three four five", canvas, {0, 0, 50, 200}, kEnglish,
                                    default_aligned, false, false, false, false),
            18);
  // A right-to-left text placed by the default alignment starts inside at the right.
  canvas.ClearOps();
  drawer.DrawAChunkofText(u"\u05E9\u05DC\u05D5\u05DD", canvas, {0, 0, 100, 20}, 0x040D,
                          default_aligned, false, false, false, true);
  const Op& word = WrittenOnce(canvas, u"\u05E9\u05DC\u05D5\u05DD");
  EXPECT_EQ(word.x, 100);
  EXPECT_EQ(word.text_align, platform::TA_RIGHT);
}

TEST(ShortText, WrappingAlwaysProgressesAndStopsAtTheRectangle) {
  TRecordingCanvas canvas(10, 16);
  TMyTextDrawer drawer;
  // Far down the page: heights are compared with heights, not with the bottom coordinate.
  const TRect cell{0, 1000, 100, 1060};
  const int32_t h = drawer.DrawAChunkofText(
      u" a Antidisestablishmentarianism b  cc dd ee ff gg hh ii jj kk ll", canvas, cell, kEnglish,
      default_aligned, false, false, true, false);
  // Lines start while they start inside the cell; the last may be cut by it.
  EXPECT_LE(h, cell.Height() + 18);
  EXPECT_GT(h, 18 * 2);
  bool shortened = false;
  for (const Op& op : canvas.Ops()) {
    if (op.kind == OpKind::kDrawText) {
      shortened = true;
      EXPECT_NE(op.text.find(u'\u2026'), UnicodeString::npos);
    }
    if (op.kind == OpKind::kText) {
      EXPECT_LT(op.y, cell.bottom);
    }
  }
  EXPECT_TRUE(shortened);
}

TEST(ShortText, MiddleEllipsisCutsWholeCharacters) {
  struct Case {
    UnicodeString word;
  };
  UnicodeString accents;
  for (int i = 0; i < 20; ++i) accents += u"e\u0301";
  const UnicodeString cases[] = {
      u"Antidisestablishmentarianism",
      u"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600",
      accents,
      u"W",
  };
  for (const UnicodeString& word : cases) {
    SCOPED_TRACE(Utf16ToUtf8(word));
    TRecordingCanvas canvas(10, 16, 20);
    TMyTextDrawer drawer;
    drawer.DrawAChunkofText(word, canvas, {0, 0, word.size() == 1 ? 5 : 100, 20}, kEnglish,
                            default_aligned, false, false, false, false);
    ASSERT_EQ(canvas.Ops().size(), 2u);  // the fill, then the shortened word
    const Op& op = canvas.Ops()[1];
    ASSERT_EQ(op.kind, OpKind::kDrawText);
    if (word.size() == 1) {
      EXPECT_EQ(op.text, word);
      continue;
    }
    const size_t at = op.text.find(u'\u2026');
    ASSERT_NE(at, UnicodeString::npos);
    EXPECT_LT(op.width, 100 - 10);
    EXPECT_GE(op.width, 100 - 10 - 20 - 10);  // as long as fits, to within one cluster
    // Nothing of a character is left on either side of the cut.
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(op.text)), op.text);
    EXPECT_NE(op.text[at + 1], u'\u0301');
    EXPECT_FALSE(at > 0 && op.text[at - 1] >= 0xD800 && op.text[at - 1] <= 0xDBFF);
  }
}

}  // namespace
}  // namespace zv

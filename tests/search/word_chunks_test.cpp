#include "runtime/search/word_chunks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/exception.h"
#include "platform/utf16.h"
#include "runtime/definitions/locale_info.h"
#include "runtime/search/search_items.h"

namespace zv {
namespace {

using platform::TRecordingCanvas;

// The chunks' texts joined by "|".
UnicodeString Joined(const TWordChunkList& list) {
  UnicodeString out;
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (i > 0) out += u'|';
    out += list.Chunk(i)->w;
  }
  return out;
}

TWordChunkList PlainList(bool concordancing = false) {
  return TWordChunkList(BogStandardColoursAndTypeface(), concordancing, u'_');
}

TEST(WordChunks, CuttingALine) {
  struct Case {
    const char16_t* text;
    TBiDiDirection base;
    const char16_t* chunks;
  } const cases[] = {
      {u"two  words", bdLeftToRight, u"two| | words"},
      {u"1,000 men", bdLeftToRight, u"1,000| |men"},
      {u"Hello, world.", bdLeftToRight, u"Hello|,| |world|."},
      {u"  lead", bdLeftToRight, u"lead"},
      {u"end ", bdLeftToRight, u"end| "},
      {u"   ", bdLeftToRight, u""},
      {u"", bdLeftToRight, u""},
      // Combining marks, joiners and low surrogates stay with the character before them,
      // even after a space or a separator.
      {u"cafe\u0301 ok", bdLeftToRight, u"cafe\u0301| |ok"},
      {u"a \u0301b", bdLeftToRight, u"a| \u0301|b"},
      {u"a,\u0301b", bdLeftToRight, u"a|,\u0301|b"},
      {u"x \U0001D400y", bdLeftToRight, u"x| |\U0001D400y"},
      {u"\U0001F468\u200D\U0001F469 hi", bdLeftToRight, u"\U0001F468\u200D\U0001F469| |hi"},
      {u"\u0627\u0644\u0633\u0644\u0627\u0645 ABC", bdRightToLeft,
       u"\u0627\u0644\u0633\u0644\u0627\u0645| |ABC"},
      {u"\u0301start", bdLeftToRight, u"\u0301start"},
  };
  TRecordingCanvas canvas;
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    TWordChunkList list = PlainList();
    const UnicodeString text(c.text);
    list.LoadFrom(text, static_cast<int32_t>(text.size()), 0, nullptr, canvas, 0, c.base, false);
    EXPECT_EQ(Joined(list), c.chunks);
    for (int32_t i = 0; i < list.Count(); ++i) EXPECT_FALSE(list.Chunk(i)->w.empty());
  }
}

TEST(WordChunks, WidthsCountGraphemeClustersAndDirectionsAreMarked) {
  TRecordingCanvas canvas(10, 16, 20);
  TWordChunkList list = PlainList();
  const UnicodeString text = u"e\u0301e\u0301 \U0001F600 \u05E9\u05DC\u05D5\u05DD";
  list.LoadFrom(text, static_cast<int32_t>(text.size()), 0, nullptr, canvas, 0, bdLeftToRight, false);
  ASSERT_EQ(Joined(list), u"e\u0301e\u0301| |\U0001F600| |\u05E9\u05DC\u05D5\u05DD");
  EXPECT_EQ(list.Chunk(0)->pixel_width, 20);
  EXPECT_EQ(list.Chunk(2)->pixel_width, 20);  // one wide cluster
  EXPECT_FALSE(list.Chunk(0)->odd_direction);
  EXPECT_TRUE(list.Chunk(4)->odd_direction);
  EXPECT_TRUE(list.has_odd_directions);
}

TExtraFontRec Range(int32_t on, int32_t off, TColor text_colour) {
  TExtraFontRec r;
  std::memset(&r, 0, sizeof r);
  r.basics.switch_on_at_char = on;
  r.basics.switch_off_at_char = off;
  r.basics.colour_rec = {{text_colour, 0, 0xFFFFFF, 0}};
  r.default_typeface = TypefaceBit(tf_bold);
  return r;
}

TEST(WordChunks, OneLetterChunkTakesTheRangeOverIt) {
  TRecordingCanvas canvas;
  TExtraFontList ranges;
  ranges.AddOne(Range(1, 2, 0x0000FF));  // "I"
  ranges.AddOne(Range(7, 8, 0x00FF00));  // "a"
  TWordChunkList list = PlainList();
  const UnicodeString text = u"I saw a dog";
  list.LoadFrom(text, 11, 0, &ranges, canvas, 0, bdLeftToRight, false);
  ASSERT_EQ(Joined(list), u"I| |saw| |a| |dog");
  EXPECT_FALSE(list.Chunk(0)->colourAndFont.default_);
  EXPECT_EQ(list.Chunk(0)->colourAndFont.basics.colour_rec[tct_text], 0x0000FFu);
  EXPECT_FALSE(list.Chunk(4)->colourAndFont.default_);
  EXPECT_EQ(list.Chunk(4)->colourAndFont.basics.colour_rec[tct_text], 0x00FF00u);
  EXPECT_TRUE(list.Chunk(2)->colourAndFont.default_);
  // A coloured chunk is measured in its typefaces, and the canvas's style comes back.
  EXPECT_EQ(list.Chunk(0)->pixel_width, 11);
  EXPECT_EQ(canvas.FontStyle(), 0);
}

TEST(WordChunks, ConcordancePaddingAndHitIndex) {
  struct Case {
    int32_t midpoint, hit_characters;
    const char16_t* chunks;
    int32_t hit;
  } const cases[] = {
      {5, 3, u"the| |_big_| |dog", 2},
      {5, 7, u"the| |_big| |dog_", 2},
      {9, 1, u"the| |big| |_dog_", 4},
      {40, 3, u"the| |big| |dog", 4},   // beyond the text: the last chunk
  };
  TRecordingCanvas canvas;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.midpoint);
    TWordChunkList list = PlainList(true);
    const UnicodeString text = u"the big dog";
    const int32_t hit = list.LoadFrom(text, c.midpoint, c.hit_characters, nullptr, canvas, 0,
                                      bdLeftToRight, true);
    EXPECT_EQ(hit, c.hit);
    EXPECT_EQ(Joined(list), c.chunks);
  }
}

TSearch_word_format_rec Word(const char16_t* typed) {
  TSearchWordItems items;
  items.AddedSearchWords(UnicodeString(typed));
  return items.GetSWR(0);
}

// (start, end) pairs as "start-end" separated by spaces.
std::string Positions(TSearchWordItems& items, std::u16string_view s) {
  std::unique_ptr<TZVInt64List> found(FindBoundedSWPositionsInString(items, s));
  std::string out;
  for (int32_t i = 0; i < found->Count(); ++i) {
    const int64_t v = found->GetAValue(i);
    if (!out.empty()) out += ' ';
    out += std::to_string(LoInt64(v)) + "-" + std::to_string(HiInt64(v));
  }
  return out;
}

TEST(SearchWordPositions, BoundsCaseAndOrder) {
  struct Case {
    std::vector<const char16_t*> words;
    const char16_t* text;
    const char* positions;
  } const cases[] = {
      {{u"cat"}, u"cat cats scatter Cat", "1-4 18-21"},
      {{u"cat*"}, u"cat cats scatter", "1-4 5-8"},
      {{u"*cat"}, u"cat scat", "1-4 6-9"},
      {{u"==Cat=="}, u"cat Cat", "5-8"},
      {{u"c*t"}, u"cat cot", ""},  // marks are looked for literally
      // Nested hits come out by start, then end.
      {{u"York", u"New York City"}, u"in New York City now", "4-17 8-12"},
      {{u"ab", u"a*"}, u"ab", "1-2 1-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    TSearchWordItems items;
    for (const char16_t* w : c.words) items.AddOneSW(Word(w));
    EXPECT_EQ(Positions(items, c.text), c.positions);
  }
}

TEST(SearchWordPositions, EmptySearchTextIsSkipped) {
  TSearchWordItems items;
  items.AddOneSW(TSearch_word_format_rec{});
  items.AddOneSW(Word(u"dog"));
  EXPECT_EQ(Positions(items, u"a dog"), "3-6");
}

TEST(WordChunks, NestedHitsColourEveryWord) {
  TSearchWordItems items;
  items.AddOneSW(Word(u"York"));
  items.AddOneSW(Word(u"New York City"));
  const UnicodeString text = u"in New York City now";
  std::unique_ptr<TZVInt64List> found(FindBoundedSWPositionsInString(items, text));
  TExtraFontList ranges;
  for (int32_t i = 0; i < found->Count(); ++i) {
    const int64_t v = found->GetAValue(i);
    ranges.AddOne(Range(LoInt64(v), HiInt64(v), i == 0 ? 0x0000FF : 0x00FF00));
  }
  TRecordingCanvas canvas;
  TWordChunkList list = PlainList();
  list.LoadFrom(text, static_cast<int32_t>(text.size()), 0, &ranges, canvas, 0, bdLeftToRight, false);
  ASSERT_EQ(Joined(list), u"in| |New| |York| |City| |now");
  EXPECT_EQ(list.Chunk(2)->colourAndFont.basics.colour_rec[tct_text], 0x0000FFu);
  EXPECT_EQ(list.Chunk(4)->colourAndFont.basics.colour_rec[tct_text], 0x00FF00u);
  EXPECT_EQ(list.Chunk(6)->colourAndFont.basics.colour_rec[tct_text], 0x0000FFu);
  EXPECT_TRUE(list.Chunk(0)->colourAndFont.default_);
  EXPECT_TRUE(list.Chunk(8)->colourAndFont.default_);
}

TEST(WordChunks, LeftToRightRunsInRightToLeftLines) {
  struct Case {
    const char16_t* text;
    const char16_t* reordered;
  } const cases[] = {
      {u"\u05D0 ABC DEF GHI \u05D1", u"\u05D0| |GHI| |DEF| |ABC| |\u05D1"},
      {u"\u05D0 ABC \u05D1", u"\u05D0| |ABC| |\u05D1"},  // ABC and a space: two chunks stay
  };
  TRecordingCanvas canvas;
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    TWordChunkList list = PlainList();
    const UnicodeString text(c.text);
    list.LoadFrom(text, static_cast<int32_t>(text.size()), 0, nullptr, canvas, 0x040D,
                  bdRightToLeft, false);
    ReorderAnyLTRSinRTLSequences(list, 0, list.Count() - 1);
    EXPECT_EQ(Joined(list), c.reordered);
  }
}

TEST(WordChunks, WhichWordsFit) {
  TRecordingCanvas canvas;
  TWordChunkList list = PlainList();
  const UnicodeString text = u"aa bbb cc";  // 20, 10, 30, 10, 20 pixels
  list.LoadFrom(text, 9, 0, nullptr, canvas, 0, bdLeftToRight, false);
  TWordsWhichFit fit = list.WhichWordsFit(0, 65, false);
  EXPECT_EQ(fit.last_segment, 2);
  EXPECT_EQ(fit.pixels, 60);
  fit = list.WhichWordsFit(0, 35, true);  // the space before the break is taken off
  EXPECT_EQ(fit.last_segment, 1);
  EXPECT_EQ(fit.pixels, 20);
  fit = list.WhichWordsFit(1, 40, true);  // a leading space is passed over
  EXPECT_EQ(fit.first_segment, 1);
  EXPECT_EQ(fit.last_segment, 3);
  EXPECT_EQ(fit.pixels, 30);
  fit = list.WhichWordsFit(0, 5, false);  // nothing fits
  EXPECT_EQ(fit.last_segment, -1);
  EXPECT_EQ(fit.pixels, 0);
  EXPECT_EQ(list.LineWidth({0, 2, 99, -1}), 50);
  EXPECT_EQ(list.GetAWordChunk(-1).pixel_width, 0);
  EXPECT_TRUE(list.GetAWordChunk(5).w.empty());
}

TEST(PaintingHelpers, TypefacesAndFontStyles) {
  const Ttypeface_Set bold_italic = TypefaceBit(tf_bold) | TypefaceBit(tf_italics);
  EXPECT_EQ(TypeFaceToFontStyles(bold_italic), platform::fsBold | platform::fsItalic);
  EXPECT_EQ(LargerTypeFaceToFontStyles(TypefaceBit(tf_bold), TypefaceBit(tf_strikeout)),
            platform::fsBold | platform::fsStrikeOut);
  EXPECT_EQ(LargerOfTwoTypeFaces(0, bold_italic), bold_italic);
  EXPECT_EQ(LargerOfTwoTypeFaces(TypefaceBit(tf_underline), bold_italic), TypefaceBit(tf_underline));
  TRecordingCanvas canvas;
  canvas.RefuseStyles(platform::fsItalic);
  TryToSetFontStyle(canvas, platform::fsBold);
  EXPECT_EQ(canvas.FontStyle(), platform::fsBold);
  try {
    TryToSetFontStyle(canvas, platform::fsItalic);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "error setting font style");
  }
  EXPECT_EQ(HiInt64(0x0000000700000003LL), 7);
  EXPECT_EQ(LoInt64(0x0000000700000003LL), 3);
  EXPECT_EQ(GetMyTextFlags(bdRightToLeft), 0x84u);
  EXPECT_EQ(GetMyTextFlags(bdLeftToRight), 4u);
}

TEST(PaintingHelpers, CentreOfARectangle) {
  TRecordingCanvas canvas(10, 16);
  EXPECT_EQ(ComputedTextHeight(canvas), 16);
  EXPECT_EQ(ComputedTextDisplacement(canvas, -3), -30);
  const TPoint tall = ComputedRectDeadCentre({0, 100, 200, 200}, 16);
  EXPECT_EQ(tall.x, 100);
  EXPECT_EQ(tall.y, 142);
  EXPECT_EQ(ComputedRectDeadCentre({0, 100, 200, 120}, 16).y, 100);
  EXPECT_EQ(CanvasPixelWidthAndHeight(u"a b c", canvas, true).cx, 52);
}

TEST(PaintingHelpers, TransparentPutAStringMovesThePoint) {
  TRecordingCanvas canvas(10, 16);
  const TRect r{0, 0, 300, 20};
  TPoint at{100, 2};
  TransparentPutAString(bdLeftToRight, r, canvas, at, u"abc", false);
  EXPECT_EQ(at.x, 130);
  // Right to left: the point moves left first, and a final space is a part of its own.
  at = {200, 2};
  TransparentPutAString(bdRightToLeft, r, canvas, at, u"abc ", false);
  EXPECT_EQ(at.x, 160);
  ASSERT_EQ(canvas.Ops().size(), 3u);
  EXPECT_EQ(canvas.Ops()[1].text, u"abc");
  EXPECT_EQ(canvas.Ops()[1].x, 170);
  EXPECT_EQ(canvas.Ops()[2].text, u" ");
  EXPECT_EQ(canvas.Ops()[2].x, 160);
  EXPECT_EQ(canvas.BrushStyle(), platform::bsClear);
  TransparentPutAString(bdLeftToRight, r, canvas, at, u"cell", true);
  EXPECT_EQ(canvas.Ops()[4].x, 4);
}

TEST(PaintingHelpers, EllipsisOutputShortensPathsInTheMiddle) {
  TRecordingCanvas canvas(10, 16);
  EllipsisOutputALine(canvas, u"/home/user/corpus/file.txt", {0, 0, 500, 20}, 150);
  EllipsisOutputALine(canvas, u"a plain long line of text", {0, 0, 500, 20}, 100);
  ASSERT_EQ(canvas.Ops().size(), 2u);
  EXPECT_EQ(canvas.Ops()[0].text.substr(canvas.Ops()[0].text.size() - 9), u"/file.txt");
  EXPECT_NE(canvas.Ops()[0].text.find(u'\u2026'), UnicodeString::npos);
  EXPECT_LE(canvas.Ops()[0].width, 150);
  EXPECT_EQ(canvas.Ops()[1].text.back(), u'\u2026');
  EXPECT_LE(canvas.Ops()[1].width, 100);
}

}  // namespace
}  // namespace zv

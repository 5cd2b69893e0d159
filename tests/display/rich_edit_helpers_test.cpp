/*
 * Tests the rich edit helpers against an in-memory text model. The main helper is the colouring
 * pass: it finds each search word, records every hit as a section, and colours only the hits past
 * an optional barrier. Other tests cover margins, colouring and selecting one section, scrolling
 * to a position and centring a line. The fixture builds a fresh search list per run and passes kC1
 * on kC2 with bold for found words and kC3 on kC4 with italic for avoided ones. It keeps the
 * section list, progress callback and busy flag so the checks can read them after the call. Model
 * subclasses make the search throw or record scroll requests instead of performing them.
 */
#include "runtime/display/rich_edit_helpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/utf16.h"

namespace zv {
namespace {

using Format = TRichTextModel::Format;

constexpr TColor kC1 = 0x0000FF, kC2 = 0x00FFFF, kC3 = 0x00FF00, kC4 = 0x808080;
const Format kPlain{};
const Format kFound{rtfBold, kC1, kC2};
const Format kAvoided{rtfItalic, kC3, kC4};

struct Word {
  std::u16string seek;
  TMySearchFlags flags;
};

std::unique_ptr<TSimpleSearchlist> Words(const std::vector<Word>& words) {
  TSimpleSearchSettings settings;
  DefaultSimpleSearchSettings(settings);
  auto list = std::make_unique<TSimpleSearchlist>(settings);
  // Words go in with their own flags and in order, so a word's place in this vector is the number
  // after "#" in its sections.
  for (const auto& w : words) list->AddOne({w.seek, 0, w.flags});
  return list;
}

// Sections as "position+length#word".
std::string SectionsOf(const T3LongintList& l) {
  std::string s;
  for (int32_t i = 0; i < l.Count(); ++i) {
    auto t = l.GetATriple(i);
    s += std::to_string(t.long0) + "+" + std::to_string(t.long1) + "#" + std::to_string(t.long2) + " ";
  }
  return s;
}

class ColourAllTheseWords : public ::testing::Test {
 protected:
  int32_t Run(TRichEditControl& control, const std::vector<Word>& words,
              const UnicodeString& barrier_text = u"") {
    auto list = Words(words);
    return RichEdit_ColourAllTheseWords(control, barrier_text, kC1, kC2, kC3, kC4, rtfBold,
                                        rtfItalic, list.get(), &sections, progress, busy);
  }
  TRichTextModel model;
  T3LongintList sections;
  TRichEditProgressProc progress;
  bool busy = false;
};

TEST_F(ColourAllTheseWords, FindsRecordsAndColoursEveryWord) {
  model.SetText(u"The cat sat.\r\nA Cat, catalogue; cats and cat.");
  constexpr TMySearchFlags kBoth{myLeftBounded, myRightBounded};
  constexpr TMySearchFlags kRight{myRightBounded};
  constexpr TMySearchFlags kAvoid{mySW_To_Avoid};
  // The result is the position of the first recorded section, 8 for "sat". Sections are listed
  // word by word in search-list order, not by position.
  EXPECT_EQ(Run(model, {{u"sat", kBoth}, {u"cat", kRight}, {u"th", kAvoid}}), 8);
  // Right-bounded "cat": not inside "catalogue" or "cats", and the search goes on after them.
  EXPECT_EQ(SectionsOf(sections), "8+3#0 4+3#1 15+3#1 40+3#1 0+2#2 ");
  EXPECT_FALSE(busy);
  EXPECT_TRUE(model.RedrawOn());
  // The model counts "\r\n" as one position: "Cat" starts at string index 16 but position 15, and
  // the last "cat" sits at 40.
  EXPECT_EQ(model.FormatAt(4), kFound);
  EXPECT_EQ(model.FormatAt(15), kFound);
  EXPECT_EQ(model.FormatAt(20), kPlain);  // catalogue
  // The avoided word "th" matches "The" at 0 regardless of case and gets the italic colours; the
  // rest of that word stays plain.
  EXPECT_EQ(model.FormatAt(0), kAvoided);
  EXPECT_EQ(model.FormatAt(2), kPlain);
  // Scrolled to the first recorded section.
  EXPECT_TRUE(model.Focused());
  EXPECT_EQ(model.SelStart(), 8);
}

TEST_F(ColourAllTheseWords, BoundsAgainstLettersOnly) {
  struct Case {
    const char16_t* text;
    Word word;
    std::string sections;
  } cases[] = {
      {u"cat at", {u"at", {myLeftBounded}}, "4+2#0 "},
      {u"at the start", {u"at", {myLeftBounded}}, "0+2#0 "},  // nothing before position 0
      {u"cat", {u"cat", {myRightBounded}}, "0+3#0 "},          // nothing after the end
      {u"cats and cat", {u"cat", {myRightBounded}}, "9+3#0 "},
      {u"catcat cat", {u"cat", {myRightBounded}}, "3+3#0 7+3#0 "},
      {u"cat9 cat_", {u"cat", {myRightBounded}}, "0+3#0 5+3#0 "},  // digits are not letters
      {u"\u00E9t\u00E9 t\u00E9", {u"t\u00E9", {myLeftBounded}}, "4+2#0 "},
      {u"cats", {u"cat", {}}, "0+3#0 "},
      {u"aaaa", {u"aa", {}}, "0+2#0 2+2#0 "},
      {u"Cat CAT", {u"cAt", {myCaseIsSensitive}}, "0+3#0 4+3#0 "},  // case always ignored
  };
  // In "catcat cat" the first "cat" fails its right bound and the search goes on, finding 3 and 7.
  // In the accented text the "té" at 2 follows a letter, so only 4 counts. Unbounded hits do not
  // overlap, so "aa" in "aaaa" gives 0 and 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    model.SetText(c.text);
    Run(model, {c.word});
    EXPECT_EQ(SectionsOf(sections), c.sections);
  }
}

TEST_F(ColourAllTheseWords, OccurrencesUpToTheBarrierAreRecordedNotColoured) {
  model.SetText(u"x y MARK x y mark x");
  // The barrier "mark" matches "MARK" at 4 regardless of case. The x at 0 is recorded but stays
  // plain, and the result is still 0, its position.
  EXPECT_EQ(Run(model, {{u"x", {}}}, u"mark"), 0);
  EXPECT_EQ(SectionsOf(sections), "0+1#0 9+1#0 18+1#0 ");
  EXPECT_EQ(model.FormatAt(0), kPlain);
  EXPECT_EQ(model.FormatAt(9), kFound);
  EXPECT_EQ(model.FormatAt(18), kFound);

  // The barrier itself counts as "up to": an occurrence at its position stays plain.
  model.SetText(u"mark here");
  Run(model, {{u"mark", {}}}, u"mark");
  EXPECT_EQ(SectionsOf(sections), "0+4#0 ");
  EXPECT_EQ(model.FormatAt(0), kPlain);

  // A barrier text that is not found colours everything.
  model.SetText(u"x x");
  Run(model, {{u"x", {}}}, u"absent");
  EXPECT_EQ(model.FormatAt(0), kFound);
}

TEST_F(ColourAllTheseWords, NothingToDoLeavesEverythingAlone) {
  model.SetText(u"some text");
  int64_t redraws = model.RedrawCount();
  busy = true;
  sections.AddOne({1, 2, 3});
  // With busy already set, an empty word list, a null section list or a null word list each answer
  // -1. None of them touches busy, the existing section, the redraw count or focus.
  EXPECT_EQ(Run(model, {}), -1);
  EXPECT_TRUE(busy);
  EXPECT_EQ(sections.Count(), 1);
  auto words = Words({{u"text", {}}});
  EXPECT_EQ(RichEdit_ColourAllTheseWords(model, u"", kC1, kC2, kC3, kC4, 0, 0, words.get(),
                                         nullptr, progress, busy),
            -1);
  EXPECT_EQ(RichEdit_ColourAllTheseWords(model, u"", kC1, kC2, kC3, kC4, 0, 0, nullptr,
                                         &sections, progress, busy),
            -1);
  EXPECT_EQ(model.RedrawCount(), redraws);
  EXPECT_FALSE(model.Focused());
}

TEST_F(ColourAllTheseWords, EmptyWordsAreSkippedNotFoundForever) {
  model.SetText(u"a\r\nb a");
  // The empty word, "\r" and "\r\r" record nothing, and the call still ends. "a" is word 3, found
  // at 0 and, after the one-position line break, at 4.
  EXPECT_EQ(Run(model, {{u"", {}}, {u"\r", {}}, {u"\r\r", {myRightBounded}}, {u"a", {}}}), 0);
  EXPECT_EQ(SectionsOf(sections), "0+1#3 4+1#3 ");
  EXPECT_FALSE(busy);
}

TEST_F(ColourAllTheseWords, NoWordFoundAnswersMinusOneAndRedrawsOnce) {
  model.SetText(u"nothing to see");
  int64_t redraws = model.RedrawCount();
  EXPECT_EQ(Run(model, {{u"zebra", {}}}), -1);
  EXPECT_EQ(sections.Count(), 0);
  EXPECT_FALSE(busy);
  // Even with no hit, redrawing is switched back on exactly once at the end.
  EXPECT_EQ(model.RedrawCount(), redraws + 1);
  EXPECT_FALSE(model.Focused());
}

TEST_F(ColourAllTheseWords, CancelFromTheProgressCallbackKeepsWhatWasFound) {
  model.SetText(u"one two one two");
  struct Probe {
    bool* busy;
    std::vector<int32_t> percents;
    void OnProgress(int32_t percent) {
      percents.push_back(percent);
      if (percent > 0) *busy = false;  // cancel when the second word starts
    }
  } probe{&busy, {}};
  progress = BindMember<&Probe::OnProgress>(&probe);
  EXPECT_EQ(Run(model, {{u"two", {}}, {u"one", {}}, {u"three", {}}}), 4);
  // Progress is reported as each word starts, as word index × 100 / 3 truncated: 0, then 33.
  // Clearing busy at 33 stops the run before "one" is searched, so position 0 stays plain and only
  // the first word's sections remain.
  EXPECT_EQ(probe.percents, (std::vector<int32_t>{0, 33}));
  EXPECT_EQ(SectionsOf(sections), "4+3#0 12+3#0 ");
  EXPECT_EQ(model.FormatAt(0), kPlain);
  EXPECT_FALSE(busy);
  EXPECT_TRUE(model.RedrawOn());
}

// A control whose search fails on its nth call, as a widget's message might.
class FailingModel : public TRichTextModel {
 public:
  int failing_call = 2;
  int32_t FindText(const UnicodeString& s, int32_t start, int32_t length,
                   TRichSearchTypes options) override {
    // With failing_call at 2, the first search passes and the second throws.
    if (--failing_call == 0) throw std::runtime_error("control gone");
    return TRichTextModel::FindText(s, start, length, options);
  }
};

TEST_F(ColourAllTheseWords, RedrawComesBackOnWhenTheControlFails) {
  FailingModel failing;
  failing.SetText(u"a a a");
  EXPECT_THROW(Run(failing, {{u"a", {}}}), std::runtime_error);
  // Redraw comes back on even though the exception escapes, while busy stays set from the run.
  EXPECT_TRUE(failing.RedrawOn());
  EXPECT_TRUE(busy) << "a failure leaves the busy flag as it was";
}

// ---- Small helpers -------------------------------------------------------------------------

TEST(RichEditHelpers, MarginsSectionsAndScrolling) {
  TRichTextModel m;
  m.SetText(u"abcdef\nghij");
  SetRicheditMargins(m, 12, 30);
  EXPECT_EQ(m.LeftMargin(), 12);
  EXPECT_EQ(m.RightMargin(), 30);
  SetRicheditMargins(m, -1, 2);  // the left margin keeps to its 16 bits
  EXPECT_EQ(m.LeftMargin(), 0xFFFF);
  EXPECT_EQ(m.RightMargin(), 2);

  // The triple is position, length and word index. Positions 2 to 4 get the found format and
  // become the selection.
  RichEdit_ColourASection(m, kC1, kC2, {2, 3, 0}, rtfBold);
  EXPECT_EQ(m.FormatAt(1), kPlain);
  EXPECT_EQ(m.FormatAt(2), kFound);
  EXPECT_EQ(m.FormatAt(4), kFound);
  EXPECT_EQ(m.FormatAt(5), kPlain);
  EXPECT_EQ(m.SelStart(), 2);
  EXPECT_EQ(m.SelLength(), 3);

  // A negative position is ignored, and a control that cannot take focus is left unmoved.
  // Otherwise the control takes focus and the caret goes to the position with an empty selection.
  RichEdit_ScrollToPOsition(m, -1);
  EXPECT_FALSE(m.Focused());
  m.SetCanFocus(false);
  RichEdit_ScrollToPOsition(m, 8);
  EXPECT_FALSE(m.Focused());
  EXPECT_EQ(m.SelStart(), 2);
  m.SetCanFocus(true);
  RichEdit_ScrollToPOsition(m, 8);
  EXPECT_TRUE(m.Focused());
  EXPECT_EQ(m.SelStart(), 8);
  EXPECT_EQ(m.SelLength(), 0);
}

// Records the scroll the helper asks for instead of scrolling.
class ScrollRecorder : public TRichTextModel {
 public:
  int32_t first = 0;
  std::vector<int32_t> scrolls;
  int32_t FirstVisibleLine() const override { return first; }
  // The first argument is ignored, and only the line count asked for is kept.
  void LineScroll(int32_t, int32_t lines) override { scrolls.push_back(lines); }
};

TEST(RichEditHelpers, CentreLineVertically) {
  struct Case {
    int32_t client_height, font_height, first, line;
    std::vector<int32_t> scrolls;
  } cases[] = {
      {100, -20, 0, 10, {9}},    // 5 visible; round(2.5) = 2
      {90, 20, 0, 10, {9}},      // 4.5 -> 4 visible; 2
      {110, 20, 0, 10, {8}},     // 5.5 -> 6 visible; 3
      {140, -20, 0, 10, {7}},    // 7 visible; round(3.5) = 4
      {100, -20, 9, 10, {}},     // already there
      {100, -20, 5, 1, {-5}},    // never above line 0
      {20, -20, 3, 10, {7}},     // one visible line: the line itself
      {100, 0, 3, 10, {7}},      // no font height: no visible lines, no division
      {100, -20, 30, 10, {-21}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.client_height) + "/" + std::to_string(c.font_height) +
                 " line " + std::to_string(c.line));
    ScrollRecorder r;
    r.SetClientHeight(c.client_height);
    r.SetFontHeight(c.font_height);
    r.first = c.first;
    CentreLineVerticallyInEdit(r, c.line);
    EXPECT_EQ(r.scrolls, c.scrolls);
  }
}

}  // namespace
}  // namespace zv

/*
 * Tests the markup helpers on small UTF-16 texts: extracting text between marks, removing short
 * bracketed spans, reading simple tags, switching and numbering tags, adding or removing brackets,
 * turning closing p, div and head tags into line breaks, splitting text at hex colour tags, and
 * reading a whole text file. Tables of cases feed most helpers, and SCOPED_TRACE labels each
 * failure with its input. Two large inputs check that span removal makes one pass over long runs
 * of opening characters, and bad colour tags must raise an Exception with a set message.
 */
#include "runtime/text/markup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/exception.h"
#include "platform/utf16.h"
#include "tests/support/scratch_dir.h"

namespace zv {
namespace {

TEST(ExtractMarkupDataFromText, BetweenTheMarks) {
  struct Case {
    std::u16string_view text, start, end, data;
  };
  // A missing start or end mark gives empty data, and so does an empty start mark.
  const Case cases[] = {
      {u"x<h>title</h>y", u"<h>", u"</h>", u"title"},
      {u"x<h>title", u"<h>", u"</h>", u""},
      {u"</h>x<h>t</h>", u"<h>", u"</h>", u"t"},  // an end mark before the start is not it
      {u"|a|b|", u"|", u"|", u"a"},               // the end mark is looked for after the start
      {u"<h>a>", u"<h>", u">", u"a"},
      {u"abc", u"", u"c", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(ExtractMarkupDataFromText(UnicodeString(c.text), UnicodeString(c.start),
                                        UnicodeString(c.end)),
              c.data);
  }
}

TEST(WithoutMarkup, ShortSpansLeaveLongOnesStay) {
  struct Case {
    std::u16string_view text;
    char16_t open, close;
    int longest;
    std::u16string_view result;
  };
  // Spans that fit within the limit are removed whole, brackets included, while longer spans stay
  // untouched. With limit 3, "<b>" goes and "<longtag>" stays, and a limit of zero or less removes
  // nothing. In the last case every tag fits, and the text between them, space included, survives.
  const Case cases[] = {
      {u"a<b>c<longtag>d", u'<', u'>', 3, u"ac<longtag>d"},
      {u"a<b", u'<', u'>', 10, u"a"},          // unclosed: runs to the end, short enough
      {u"a<bcdef", u'<', u'>', 3, u"a<bcdef"},
      {u"<<b>", u'<', u'>', 2, u"<"},          // the first "<" spans 3 and stays
      {u"x|y|z", u'|', u'|', 1, u"xyz"},       // same character: a span of one
      {u"a<b>c", u'<', u'>', 0, u"a<b>c"},
      {u"a<b>c", u'<', u'>', -5, u"a<b>c"},
      {u"", u'<', u'>', 5, u""},
      {u"<p>Hello</p> <i>w</i>", u'<', u'>', 100, u"Hello w"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(WithoutMarkup(UnicodeString(c.text), c.open, c.close, c.longest), c.result);
  }
}

TEST(WithoutMarkup, LongRunOfOpeningsIsOnePass) {
  // Two million "<" and no ">": every one starts an unclosed span longer than the limit. A
  // rescan per opening would take hours; one pass takes milliseconds.
  const UnicodeString text = u"a" + UnicodeString(2000000, u'<') + u"b";
  // The first '<' whose unclosed span is short enough removes everything after it, the last 1000
  // '<' and the 'b', so the result is the text minus its last 1001 characters.
  EXPECT_EQ(WithoutMarkup(text, u'<', u'>', 1000), text.substr(0, text.size() - 1001));
  UnicodeString many;
  for (int i = 0; i < 200000; ++i) many += u"<<<<<<<<<x";
  many += u">";
  // The '<' five places before the single '>' is the first whose span fits the limit of 5, so the
  // last six characters go. Every earlier '<' reaches the same '>' and is too long.
  EXPECT_EQ(WithoutMarkup(many, u'<', u'>', 5), many.substr(0, many.size() - 6));
}

TEST(SimpleTagValue, FirstOpeningBeforeFirstClosing) {
  struct Case {
    std::u16string_view name, text, value;
    bool found;
  };
  // Matching needs the exact lower-case tag without attributes and an opening before the first
  // closing. The content comes back untrimmed.
  const Case cases[] = {
      {u"id", u"<id>7</id>", u"7", true},
      {u"id", u"</id><id>", u"", false},
      {u"id", u"<id>7", u"", false},
      {u"id", u"<ID>7</ID>", u"", false},
      {u"id", u"<id x=1>7</id>", u"", false},
      {u"id", u"a<id></id>", u"", true},
      {u"id", u"<id> \t7\r\n</id>", u" \t7\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    // found starts opposite to the expectation, so each check proves the call sets it either way.
    bool found = !c.found;
    EXPECT_EQ(SimpleTagValue(UnicodeString(c.name), UnicodeString(c.text), found), c.value);
    EXPECT_EQ(found, c.found);
  }
  bool found = false;
  // The trimmed form strips the space, tab and line break at both ends but keeps the inner space.
  EXPECT_EQ(TrimmedSimpleTagValue(u"id", u"<id> \t7 x\r\n</id>", found), u"7 x");
  EXPECT_TRUE(found);
}

TEST(Tags, SwitchNumberAndBracket) {
  // Switching off inserts '/' after a leading '<' or at the start, and switching on removes it and
  // leaves an open tag as it is. TagOnNumbered puts the quoted number before '>' and leaves text
  // without '>' unchanged.
  EXPECT_EQ(TagSwitchedOff(u"<b>"), u"</b>");
  EXPECT_EQ(TagSwitchedOff(u"b"), u"/b");
  EXPECT_EQ(TagSwitchedOff(u""), u"");
  EXPECT_EQ(TagSwitchedOn(u"</b>"), u"<b>");
  EXPECT_EQ(TagSwitchedOn(u"<b>"), u"<b>");
  EXPECT_EQ(TagSwitchedOn(TagSwitchedOff(u"<head>")), u"<head>");
  EXPECT_EQ(TagOnNumbered(u"<s>", 3), u"<s \"3\">");
  EXPECT_EQ(TagOnNumbered(u"<s>", -12), u"<s \"-12\">");
  EXPECT_EQ(TagOnNumbered(u"<s", 3), u"<s");

  // Only the brackets missing at either end are added. Removal takes off one bracket at each end
  // where present, so "<<x>>" loses just one level.
  EXPECT_EQ(Bracketed(u"(abc)"), u"(abc)");
  EXPECT_EQ(Bracketed(u"abc"), u"(abc)");
  EXPECT_EQ(Bracketed(u"(abc"), u"(abc)");
  EXPECT_EQ(Bracketed(u""), u"()");
  EXPECT_EQ(Bracketed(u"("), u"()");
  EXPECT_EQ(Angle_Bracketed(u"x>"), u"<x>");
  EXPECT_EQ(Angle_Bracketed(u""), u"<>");
  EXPECT_TRUE(IsAngleBracketed(u"<x>"));
  EXPECT_TRUE(IsAngleBracketed(u"<>"));
  EXPECT_FALSE(IsAngleBracketed(u"<x"));
  EXPECT_FALSE(IsAngleBracketed(u""));
  EXPECT_EQ(UNAngle_Bracketed(u"<x>"), u"x");
  EXPECT_EQ(UNAngle_Bracketed(u"x>"), u"x");
  EXPECT_EQ(UNAngle_Bracketed(u"<"), u"");
  EXPECT_EQ(UNAngle_Bracketed(u"<<x>>"), u"<x>");
}

TEST(ParaDivHeadingEndToCRLF, EndTagsInAnyCase) {
  // Closing p, div and head tags in any letter case become CRLF. Longer names such as pre and
  // header stay, and so do opening tags and a bare "</".
  EXPECT_EQ(ParaDivHeadingEndToCRLF(u"a</P>b"), u"a\r\nb");
  EXPECT_EQ(ParaDivHeadingEndToCRLF(u"<p>a</p><div>b</DiV><head>c</HEAD>"),
            u"<p>a\r\n<div>b\r\n<head>c\r\n");
  EXPECT_EQ(ParaDivHeadingEndToCRLF(u"</pre></header></</p>"), u"</pre></header></\r\n");
  EXPECT_EQ(ParaDivHeadingEndToCRLF(u"</"), u"</");
}

TEST(ColourWords, ItemsAndColours) {
  struct Item {
    std::u16string_view text;
    intptr_t colour;
  };
  struct Case {
    std::u16string_view text;
    std::vector<Item> items;
  };
  const Case cases[] = {
      {u"ab <#FF0000>red rest", {{u"ab ", 0}, {u"red ", 0xFF0000}, {u"rest", 0}}},
      {u"<#ff>blue", {{u"", 0}, {u"blue", 0}}},  // no space after: the word is plain
      {u"<#1>a <#2>b ", {{u"", 0}, {u"a ", 1}, {u"", 0}, {u"b ", 2}, {u"", 0}}},
      {u"x <#12", {{u"x <#12", 0}}},
      {u"", {{u"", 0}}},
  };
  // The text is split at each "<#hex>" tag: the piece before it gets colour 0, and the word after
  // it, up to and including the next space, carries the tag's value in Objects. Unclosed tags stay
  // in the text, and empty text still gives one empty item.
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    std::unique_ptr<platform::TStringList> list(
        StringlistFromStringWithHexColourWords(UnicodeString(c.text)));
    ASSERT_EQ(list->Count(), static_cast<int>(c.items.size()));
    for (int i = 0; i < list->Count(); ++i) {
      EXPECT_EQ(list->Get(i), c.items[i].text) << i;
      EXPECT_EQ(list->Objects(i), c.items[i].colour) << i;
    }
  }
  for (std::u16string_view bad : {u"a <#zz>b", u"<#>b"}) {
    SCOPED_TRACE(Utf16ToUtf8(bad));
    // Deleting inside EXPECT_THROW frees the list should a call return one.
    EXPECT_THROW(delete StringlistFromStringWithHexColourWords(UnicodeString(bad)), Exception);
  }
  try {
    delete StringlistFromStringWithHexColourWords(u"a <#zz>b");
  } catch (const Exception& e) {
    // The message quotes the tag's digits with a '$' in front of them.
    EXPECT_EQ(e.Message(), u"'$zz' is not a valid integer value");
  }
}

TEST(GetTextFromFile, WholeTextWithLineBreaks) {
  const testing::ScratchDir scratch;
  const std::filesystem::path& dir = scratch.Folder();
  const std::filesystem::path file = dir / "utf8.txt";
  std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBF" "caf\xC3\xA9\nline two";
  // The leading UTF-8 byte order mark is dropped, and every line, the last one included, ends with
  // CRLF. A missing file gives empty text.
  EXPECT_EQ(GetTextFromFile(Utf8ToUtf16(file.string())), u"caf\u00e9\r\nline two\r\n");
  EXPECT_EQ(GetTextFromFile(Utf8ToUtf16((dir / "missing.txt").string())), u"");
}

}  // namespace
}  // namespace zv

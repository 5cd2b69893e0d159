#include "runtime/search/search_word_syntax.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/utf16.h"
#include "runtime/search/file_masks.h"

namespace zv {
namespace {

// Test texts name the internal marks in braces, e.g. "t{star}e".
UnicodeString M(std::u16string_view named_text) {
  static const std::pair<std::u16string_view, char16_t> kNames[] = {
      {u"{line-start}", sw_line_start_mark}, {u"{line-end}", sw_line_end_mark},
      {u"{any-string}", sw_any_string_mark}, {u"{tag-close}", sw_tag_close_mark},
      {u"{tag-open}", sw_tag_open_mark},     {u"{any-word}", sw_any_word_mark},
      {u"{digits}", sw_digits_mark},         {u"{any-char}", sw_any_char_mark},
      {u"{star}", sw_star_mark},             {u"{any-letter}", sw_any_letter_mark},
      {u"{tab}", u'\t'},
  };
  UnicodeString out;
  for (size_t i = 0; i < named_text.size();) {
    bool named = false;
    for (const auto& [name, code] : kNames) {
      if (named_text.substr(i, name.size()) == name) {
        out.push_back(code);
        i += name.size();
        named = true;
        break;
      }
    }
    if (!named) out.push_back(named_text[i++]);
  }
  return out;
}

constexpr TMySearchFlags kBounded{myLeftBounded, myRightBounded};

TIgnore_tag_type AngleTags() {
  TIgnore_tag_type t{};
  t[tag_on][0] = u'<';
  t[tag_off][0] = u'>';
  return t;
}

struct ParseCase {
  std::u16string_view typed;
  std::u16string_view search_text;  // with mark names
  TMySearchFlags flags;
  bool ambiguous;
  bool contains_a_tag = false;
};

const ParseCase kParseCases[] = {
    {u"cat", u"cat", kBounded, false},
    {u"*", u"", {myRightBounded}, true},               // a lone star is only a flag
    {u"**", u"", {}, true},
    {u"==abc", u"==abc", kBounded, false},             // no closing pair: literal
    {u"==abc==", u"abc", {myCaseIsSensitive, myLeftBounded, myRightBounded}, true},
    {u"==Cat*==", u"Cat", {myCaseIsSensitive, myLeftBounded}, true},
    {u"==", u"==", kBounded, false},                   // pairs that overlap are no pairs
    {u"===", u"===", kBounded, false},
    {u"====", u"", {myCaseIsSensitive, myLeftBounded, myRightBounded}, true},
    {u"~*ing", u"{star}ing", {mySW_To_Avoid, myLeftBounded, myRightBounded}, true},
    {u"*ing", u"ing", {myRightBounded}, true},
    {u"walk*", u"walk", {myLeftBounded}, true},
    {u"the * of", u"the {any-word} of", kBounded, true},
    {u"a * * b", u"a {any-word} {any-word} b", kBounded, true},  // overlapping symbols
    {u"t*e", u"t{star}e", kBounded, true},
    {u"^?#x", u"{any-letter}{any-char}{digits}x", kBounded, true},
    {u"a}}}b", u"a{any-string}}}b", kBounded, true},
    {u"no.\"#\"", u"no.#", kBounded, true},            // quoted hash is literal
    {u"\"#\"65", u"#65", kBounded, true},              // ... and no character code
    {u"\"*\"abc\"?\"", u"*abc?", kBounded, true},
    {u"x\"}}}\"", u"x}}}", kBounded, true},
    {u"ab\"/\\\"", u"ab/\\", kBounded, true},
    {u"cat/\\", u"cat{line-end}", kBounded, true},
    {u"/\\cat", u"{line-start}cat", kBounded, true},
    {u"a/\\b", u"a/\\b", kBounded, false},             // inside the word: left alone
    {u"<b>", u"{tag-open}b{tag-close}", kBounded, true, true},
    {u"\"<\"b\">\"", u"<b>", kBounded, true, false},  // quoted markup is text
    {u"a>b", u"a>b", kBounded, false, false},         // a lone closing character stays
    {u"a{CHR(9)}b", u"a{tab}b", kBounded, true},
    {u"a{chr(x41)}", u"aA", kBounded, true},
    {u"  cat  ", u"cat", kBounded, true},
    {u"/", u"/", kBounded, false},
    {u"", u"", kBounded, false},
};

TEST(ParsedSearchWord, TypedWordsAndTheirRecords) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.typed));
    UnicodeString s(c.typed);
    TSearch_word_format_rec rec;
    rec.hits_found = 7;  // the parse starts from a cleared record
    Parsed_SearchWord(AngleTags(), s, rec);
    EXPECT_EQ(rec.typed_in_text, c.typed);
    EXPECT_EQ(rec.search_text, M(c.search_text));
    EXPECT_EQ(rec.flags.bits, c.flags.bits);
    EXPECT_EQ(rec.ambiguous, c.ambiguous);
    EXPECT_EQ(rec.contains_a_tag, c.contains_a_tag);
    EXPECT_EQ(rec.hits_found, 0);
    EXPECT_FALSE(rec.has_file_based_context_word);
  }
}

TEST(ParsedSearchWord, ContextPartAndTheTextLeftBehind) {
  UnicodeString s = u" word  context:=fileX";
  TSearch_word_format_rec rec;
  Parsed_SearchWord(AngleTags(), s, rec);
  EXPECT_EQ(rec.search_text, u"word");
  EXPECT_EQ(rec.sw_context_needed, u"fileX");
  EXPECT_TRUE(rec.has_file_based_context_word);
  EXPECT_TRUE(rec.ambiguous);
  EXPECT_EQ(s, u" word ");  // the internal form before trimming
}

TEST(ParsedSearchWord, CaseCopies) {
  struct Case {
    std::u16string_view typed, upper, lower, title;
  };
  const Case cases[] = {
      {u"\u00e7a VA", u"\u00c7A VA", u"\u00e7a va", u"\u00c7a va"},
      {u"stra\u00dfe", u"STRA\u00dfE", u"stra\u00dfe", u"Stra\u00dfe"},  // length kept
      {u"istanbul", u"ISTANBUL", u"istanbul", u"Istanbul"},            // not the locale's
      // Deseret letters lie beyond the basic plane: the title keeps a whole capital.
      {u"\U00010428\U00010428", u"\U00010400\U00010400", u"\U00010428\U00010428",
       u"\U00010400\U00010428"},
      {u"*", u"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.typed));
    UnicodeString s(c.typed);
    TSearch_word_format_rec rec;
    Parsed_SearchWord(TIgnore_tag_type{}, s, rec);
    EXPECT_EQ(rec.copies[0], rec.search_text);
    EXPECT_EQ(rec.copies[1], c.upper);
    EXPECT_EQ(rec.copies[2], c.lower);
    EXPECT_EQ(rec.copies[3], c.title);
  }
}

TEST(ParsedSearchWord, VeryLongWordsParseWhole) {
  UnicodeString s(20000, u'a');
  s += u"*";
  s.insert(10000, u"?");
  TSearch_word_format_rec rec;
  Parsed_SearchWord(AngleTags(), s, rec);
  ASSERT_EQ(rec.search_text.size(), 20001u);
  EXPECT_EQ(rec.search_text[10000], sw_any_char_mark);
  EXPECT_FALSE(rec.flags.Contains(myRightBounded));
}

TEST(UnParsedSearchWord, FlagsOnlyNoMarks) {
  UnicodeString s = u"==t*e?==";
  TSearch_word_format_rec rec;
  UnParsed_SearchWord(s, rec);
  EXPECT_EQ(rec.search_text, u"t*e?");
  EXPECT_TRUE(rec.flags.Contains(myCaseIsSensitive));
  EXPECT_TRUE(rec.ambiguous);
  EXPECT_EQ(rec.copies[1], u"T*E?");
  s = u"plain";
  UnParsed_SearchWord(s, rec);
  EXPECT_FALSE(rec.ambiguous);
  EXPECT_EQ(rec.copies[3], u"Plain");
}

TEST(SearchFlags, StripAndPutBack) {
  struct Case {
    std::u16string_view typed, stripped;
    TMySearchFlags flags;
    std::u16string_view shown;  // SWStringPlusFlags of the result
  };
  const Case cases[] = {
      {u"*cat*", u"cat", {}, u"*cat*"},
      {u"==Cat*==", u"Cat", {myCaseIsSensitive, myLeftBounded}, u"==Cat*=="},
      {u"~cat", u"cat", {mySW_To_Avoid, myLeftBounded, myRightBounded}, u"cat"},
      {u"~*cat", u"*cat", {mySW_To_Avoid, myLeftBounded, myRightBounded}, u"*cat"},
      {u"*~cat", u"~cat", {myRightBounded}, u"*~cat"},  // only the first character counts
      {u"", u"", kBounded, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.typed));
    UnicodeString s(c.typed);
    const TMySearchFlags flags = FlagsFromSW(s);
    EXPECT_EQ(s, c.stripped);
    EXPECT_EQ(flags.bits, c.flags.bits);
    EXPECT_EQ(SWStringPlusFlags(s, flags), c.shown);
  }
}

std::vector<UnicodeString> Split(std::u16string_view typed, bool on) {
  UnicodeString s(typed);
  std::unique_ptr<platform::TStringList> list(SplitSWList(s, on));
  EXPECT_TRUE(s.empty());  // consumed
  std::vector<UnicodeString> out;
  for (int i = 0; i < list->Count(); ++i) out.push_back(list->Get(i));
  return out;
}

TEST(SplitSWList, SlashesBetweenWords) {
  using V = std::vector<UnicodeString>;
  EXPECT_EQ(Split(u"cat/dog", true), (V{u"cat", u"dog"}));
  EXPECT_EQ(Split(u"cat/dog", false), (V{u"cat/dog"}));
  EXPECT_EQ(Split(u" a / b /c", true), (V{u" a ", u" b ", u"c"}));  // not trimmed
  EXPECT_EQ(Split(u"cat\"/dog", true), (V{u"cat\"/dog"}));
  EXPECT_EQ(Split(u"cat/\"dog", true), (V{u"cat/\"dog"}));
  EXPECT_EQ(Split(u"/cat", true), (V{u"/cat"}));
  EXPECT_EQ(Split(u"cat/", true), (V{u"cat/"}));
  EXPECT_EQ(Split(u"/", true), (V{u"/"}));
  EXPECT_EQ(Split(u"a//b", true), (V{u"a", u"/b"}));  // the rest's first "/" never splits
  EXPECT_EQ(Split(u"cat/\\", true), (V{u"cat", u"\\"}));
  EXPECT_EQ(Split(u"/\\cat", true), (V{u"/\\cat"}));
  EXPECT_EQ(Split(u"", true), V{});
}

TEST(ContainsPairedTagMarkup, ACompletePairIsATagWhateverLaterPairsHold) {
  TIgnore_tag_type tags{};
  tags[tag_on][0] = u'<';
  tags[tag_off][0] = u'>';
  tags[tag_on][1] = u'[';
  tags[tag_off][1] = u']';
  struct Case {
    std::u16string_view text, marked;
    bool tag;
  };
  const Case cases[] = {
      {u"<b>", u"{tag-open}b{tag-close}", true},  // pair 1 is absent but defined
      {u"[b]", u"{tag-open}b{tag-close}", true},
      {u"<b", u"{tag-open}b", false},
      {u"b>", u"b>", false},
      {u"<b>]", u"{tag-open}b{tag-close}{tag-close}", true},
      {u"<b [c]", u"{tag-open}b {tag-open}c{tag-close}", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    UnicodeString s(c.text);
    EXPECT_EQ(ContainsPairedTagMarkup(tags, s), c.tag);
    EXPECT_EQ(s, M(c.marked));
  }
  // A markup character that is the open mark itself changes nothing and ends at once.
  tags[tag_on][2] = sw_tag_open_mark;
  UnicodeString s = M(u"{tag-open}x");
  EXPECT_FALSE(ContainsPairedTagMarkup(tags, s));
}

TEST(ParseTranslate, FirstCharacterOfEachOccurrence) {
  struct Case {
    std::u16string_view text, symbol, result;
    bool replaced;
  };
  const Case cases[] = {
      {u"}}}", u"}}}", u"{any-string}}}", true},
      {u"}}}}}}", u"}}}", u"{any-string}{any-string}{any-string}{any-string}}}", true},
      {u"a}}b", u"}}}", u"a}}b", false},
      {u"abc", u"", u"abc", false},   // empty symbol: nothing to do, no endless loop
      {u"", u"}}}", u"", false},
      // A symbol ending in the mark: each replacement makes a new occurrence just before it.
      {u"}}}{any-string}", u"}{any-string}",
       u"{any-string}{any-string}{any-string}{any-string}", true},
      {u"{any-string}}", u"{any-string}}", u"{any-string}}", false},  // starts with the mark
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    UnicodeString s = M(c.text);
    EXPECT_EQ(Parse_Translate(s, M(c.symbol), sw_any_string_mark), c.replaced);
    EXPECT_EQ(s, M(c.result));
  }
}

TEST(ParseRetainRestore, QuotedSymbolsRoundTrip) {
  UnicodeString s = u"\"^\"\"/\"\"*\"\"==\"\"?\"\":\\\"\"<\"\">\"\"#\"\"}}}\"\"/\\\"";
  Parse_Retain(s, retained_symbol_base);
  ASSERT_EQ(s.size(), 11u);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(s[i], retained_symbol_base + i);
  Parse_Restore(s, retained_symbol_base);
  EXPECT_EQ(s, u"^/*==?:\\<>#}}}/\\");
}

TEST(TagWildcardConverted, OneReplacementPerWildcard) {
  struct Case {
    std::u16string_view text, result;
  };
  const Case cases[] = {
      {u"~x^y*z?w#", u"\x1fx\x1ey\x1dz\x1cw\x1b"},
      {u"a\"*\"b*", u"a*b*"},  // the quoted star is the row's one replacement
      {u"**", u"\x1d*"},
      {u"plain", u"plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(TagWildcardConverted(UnicodeString(c.text)), c.result);
  }
}

TEST(SearchWordType32, FixedWidthAndBounded) {
  const UnicodeString long_word(100, u'w');
  const search_word_type32 units = StringToSearch_word_type32(long_word);
  EXPECT_EQ(units[80], 0);
  EXPECT_EQ(Search_word_type32ToString(units.data()), UnicodeString(80, u'w'));
  EXPECT_EQ(Search_word_type32ToString(StringToSearch_word_type32(u"cat").data()), u"cat");
  search_word_type32 full;
  full.fill(u'z');  // a damaged record without its zero unit
  EXPECT_EQ(Search_word_type32ToString(full.data()), UnicodeString(81, u'z'));
  EXPECT_EQ(Search_word_type32ToString(nullptr), u"");
}

TEST(FileMasks, BuildAndFind) {
  std::vector<UnicodeString> masks{u"old"};
  BuildAMask(masks, u"a.txt;;b.doc");
  ASSERT_EQ(masks, (std::vector<UnicodeString>{u"a.txt", u"", u"b.doc"}));
  EXPECT_EQ(WhereInAMask(u"B.DOC", masks), 2);
  EXPECT_EQ(WhereInAMask(u"c.doc", masks), -1);

  BuildAMask(masks, u"  *.txt\r\n*.htm? ;");
  EXPECT_EQ(masks, (std::vector<UnicodeString>{u"*.txt", u"*.htm? "}));
  BuildAMask(masks, u" \r\n ");
  EXPECT_TRUE(masks.empty());

  BuildAMask(masks, u";*");
  EXPECT_EQ(WhereInAMask(u"anything", masks), 1);  // the empty mask is skipped
  EXPECT_EQ(WhereInAMask(u"", masks), -1);
  EXPECT_FALSE(MatchesMask(u"", u"*"));
  EXPECT_TRUE(MatchesMask(u"Report.TXT", u"*.txt"));
  EXPECT_TRUE(MatchesMask(u"ca01", u"c?01"));
  EXPECT_FALSE(MatchesMask(u"ca011", u"c?01"));
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// Every word of up to four characters over the syntax's own symbols: the parse ends, the copies
// keep the search text's length, no typed wildcard survives unless quoted or coded, and the
// flags put back give the typed word again.
TEST(ParsedSearchWord, EveryShortWordOverTheSymbols) {
  const std::u16string_view alphabet = u"*=~/\\\"#?^}<> a{";
  TIgnore_tag_type tags{};
  tags[tag_on][0] = u'<';
  tags[tag_off][0] = u'>';
  std::vector<UnicodeString> words{u""};
  for (size_t length = 1, begin = 0; length <= 4; ++length) {
    const size_t end = words.size();
    for (size_t w = begin; w < end; ++w) {
      for (char16_t c : alphabet) words.push_back(words[w] + c);
    }
    begin = end;
  }
  for (const UnicodeString& typed : words) {
    UnicodeString s = typed;
    TSearch_word_format_rec rec;
    Parsed_SearchWord(tags, s, rec);
    for (const UnicodeString& copy : rec.copies) {
      ASSERT_EQ(copy.size(), rec.search_text.size()) << Utf16ToUtf8(typed);
    }
    if (typed.find_first_of(u"\"{") == UnicodeString::npos) {
      ASSERT_EQ(rec.search_text.find_first_of(u"*?^#<"), UnicodeString::npos) << Utf16ToUtf8(typed);
    }
    if (typed.find(u'~') == UnicodeString::npos) {
      UnicodeString stripped = typed;
      const TMySearchFlags flags = FlagsFromSW(stripped);
      ASSERT_EQ(SWStringPlusFlags(stripped, flags), typed);
    }
  }
}

}  // namespace
}  // namespace zv

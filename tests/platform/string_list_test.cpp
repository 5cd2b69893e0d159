/*
 * Exercises TStringList through its public calls: sorted insertion and lookup under locale and
 * case rules, the duplicates policy, index errors, line and delimited text, name=value pairs,
 * attached objects, and saving and loading with byte order marks. Two helpers keep the checks
 * short. Items copies the strings out in index order, so a whole list compares in one EXPECT_EQ.
 * MessageOf runs a call and returns the text of the zv::Exception it throws. The locale test
 * changes the process-wide user locale and sets it back to its first case's value before anything
 * else runs.
 */
#include "platform/string_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/exception.h"
#include "platform/locale.h"
#include "platform/streams.h"
#include "tests/support/scratch_dir.h"

namespace zv::platform {
namespace {

// Reads only through Count and operator[], so each test sees the order the list exposes by index.
std::vector<std::u16string> Items(const TStringList& l) {
  std::vector<std::u16string> v;
  for (int i = 0; i < l.Count(); ++i) v.push_back(l[i]);
  return v;
}

using V = std::vector<std::u16string>;

// Only zv::Exception is caught, so any other exception escapes and fails the test. A call that
// returns normally yields "(no exception)", which no expected message equals, so a missing throw
// shows up as a mismatch.
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const zv::Exception& e) {
    return e.what();
  }
  return "(no exception)";
}

TEST(StringList, SortedListKeepsCaseInsensitiveOrderAndAnswersInsertionPoints) {
  TStringList l;
  l.SetSorted(true);
  for (auto s : {u"pear", u"Banana", u"apple", u"cherry"}) l.Add(s);
  EXPECT_EQ(Items(l), (V{u"apple", u"Banana", u"cherry", u"pear"}));
  // When the string is absent, Find reports its insertion point. "blueberry" falls between
  // "Banana" (1) and "cherry" (2), giving 2. "zz" sorts after all four items, giving 4, which
  // equals Count.
  int index = -1;
  EXPECT_TRUE(l.Find(u"BANANA", index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(l.Find(u"blueberry", index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(l.Find(u"zz", index));
  EXPECT_EQ(index, 4);
  EXPECT_EQ(l.IndexOf(u"PEAR"), 3);
  EXPECT_EQ(l.IndexOf(u"plum"), -1);
  // A sorted list refuses positional inserts, because a string placed by index could break the
  // order.
  EXPECT_EQ(MessageOf([&] { l.Insert(0, u"x"); }), "Operation not allowed on sorted list");
}

// Sorted lists keep the user's locale order: accented letters beside their base letter,
// and where a language puts a letter elsewhere, there. Code-unit order put every
// accented letter after "z".
TEST(StringList, SortedListsKeepTheUsersLocaleOrder) {
  struct Case {
    uint32_t lcid;
    bool case_sensitive;
    V added;
    V sorted;
  };
  const Case cases[] = {
      {0x0409, false, {u"zebra", u"\u00E9clair", u"Eagle", u"fig", u"apple"},
       {u"apple", u"Eagle", u"\u00E9clair", u"fig", u"zebra"}},
      // Swedish sorts \u00E4 and \u00F6 after z; German beside a and o.
      {0x041D, false, {u"\u00E4pple", u"zon", u"apa", u"\u00F6l"},
       {u"apa", u"zon", u"\u00E4pple", u"\u00F6l"}},
      {0x0407, false, {u"\u00E4pple", u"zon", u"apa", u"\u00F6l"},
       {u"apa", u"\u00E4pple", u"\u00F6l", u"zon"}},
      // Case-sensitive lists still order by letter first, lower case before upper.
      {0x0409, true, {u"b", u"B", u"a", u"A"}, {u"a", u"A", u"b", u"B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lcid);
    // The locale setting is global, so it is restored at the end of the loop for the tests that
    // follow.
    SetUserDefaultLcid(c.lcid);
    TStringList one_by_one, bulk;
    for (TStringList* l : {&one_by_one, &bulk}) {
      l->SetCaseSensitive(c.case_sensitive);
      l->SetSorted(true);
    }
    std::u16string text;
    for (const auto& s : c.added) {
      one_by_one.Add(s);
      text += s + u"\n";
    }
    // SetText loads every line at once, while one_by_one goes through Add. Both paths must give
    // the same order.
    bulk.SetText(text);
    EXPECT_EQ(Items(one_by_one), c.sorted);
    EXPECT_EQ(Items(bulk), c.sorted);
    for (size_t i = 0; i < c.sorted.size(); ++i) {
      // IndexOf must find each item where the sort put it, which checks that lookup and ordering
      // use the same comparison.
      EXPECT_EQ(one_by_one.IndexOf(c.sorted[i]), static_cast<int>(i));
    }
  }
  SetUserDefaultLcid(0x0409);

  // Ignoring case does not ignore accents: "resume" and "r\u00E9sum\u00E9" are two words.
  TStringList words;
  words.SetSorted(true);
  for (auto s : {u"r\u00E9sum\u00E9", u"resume", u"R\u00C9SUM\u00C9", u"Resume"}) words.Add(s);
  // Under the default policy the later case-only duplicates are dropped without an exception.
  // "RÉSUMÉ" matches "résumé" and "Resume" matches "resume", so the first spelling of each stays.
  EXPECT_EQ(Items(words), (V{u"resume", u"r\u00E9sum\u00E9"}));
  EXPECT_EQ(words.IndexOf(u"R\u00E9sum\u00E9"), 1);
  int index = -1;
  EXPECT_FALSE(words.Find(u"rat", index));
  // "rat" sorts before "resume", so its insertion point is 0.
  EXPECT_EQ(index, 0);
}

// Ignoring case, "B" equals the stored "b". dupAccept puts it ahead of the existing "b", and
// dupError throws and leaves the list as it was.
TEST(StringList, DuplicatesPolicyOnSortedAdds) {
  struct Case {
    TDuplicates policy;
    V expected;
    bool throws;
  };
  const Case cases[] = {
      {dupIgnore, {u"a", u"b"}, false},
      {dupAccept, {u"a", u"B", u"b"}, false},
      {dupError, {u"a", u"b"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.policy));
    TStringList l;
    l.SetSorted(true);
    l.SetDuplicates(c.policy);
    l.Add(u"b");
    l.Add(u"a");
    if (c.throws) {
      EXPECT_EQ(MessageOf([&] { l.Add(u"B"); }), "String list does not allow duplicates");
    } else {
      l.Add(u"B");
    }
    EXPECT_EQ(Items(l), c.expected);
  }
  // Once case counts, "b" and "B" are different strings, so both are kept.
  TStringList cs;
  cs.SetCaseSensitive(true);
  cs.SetSorted(true);
  cs.Add(u"b");
  cs.Add(u"B");
  EXPECT_EQ(cs.Count(), 2);
}

TEST(StringList, BulkLoadIntoSortedListAppliesThePolicy) {
  // Many strings take the sort-once path; the answer must equal one Add after another.
  std::u16string text;
  // 7 and 26 share no factor, so (i * 7) % 26 runs through all 26 letters before repeating. Two
  // hundred lines therefore give every "wa".."wz" several times. "WA" and "wb" add more
  // duplicates, which leaves 26 distinct items. For i = 0 the line is "wa", so "wa" is written
  // before "WA".
  for (int i = 0; i < 200; ++i) text += std::u16string(u"w") + std::u16string(1, u'a' + (i * 7) % 26) + u"\n";
  text += u"WA\nwb\n";
  TStringList bulk, one_by_one;
  bulk.SetSorted(true);
  one_by_one.SetSorted(true);
  bulk.SetText(text);
  // The temporary unsorted list only splits the text into lines. The lines are then added to the
  // sorted list one by one.
  for (auto& s : Items([&] { TStringList t; t.SetText(text); return t; }())) one_by_one.Add(s);
  EXPECT_EQ(Items(bulk), Items(one_by_one));
  EXPECT_EQ(bulk.Count(), 26);
  EXPECT_EQ(bulk[0], u"wa");  // the first spelling stays

  TStringList strict;
  strict.SetSorted(true);
  strict.SetDuplicates(dupError);
  // The repeated lines make a dupError list throw during the bulk load.
  EXPECT_THROW(strict.SetText(text), zv::Exception);
}

TEST(StringList, IndexErrorsNameTheIndex) {
  TStringList l;
  l.Add(u"only");
  // Each message names the rejected index. Insert allows positions 0..Count, so 3 fails on a
  // one-item list. Exchange reports 2 because its first index, 0, is valid.
  EXPECT_EQ(MessageOf([&] { (void)l.Get(1); }), "List index out of bounds (1)");
  EXPECT_EQ(MessageOf([&] { l.Delete(-1); }), "List index out of bounds (-1)");
  EXPECT_EQ(MessageOf([&] { l.Insert(3, u"x"); }), "List index out of bounds (3)");
  EXPECT_EQ(MessageOf([&] { l.Exchange(0, 2); }), "List index out of bounds (2)");
}

TEST(StringList, TextSplitsEveryLineBreakKindAndJoinsWithCrLf) {
  TStringList l;
  // CR, LF and CRLF each end a line, so the doubled CRLF yields one empty item. The unterminated
  // "six" still becomes the last item.
  l.SetText(u"one\r\ntwo\nthree\rfour\r\n\r\nsix");
  EXPECT_EQ(Items(l), (V{u"one", u"two", u"three", u"four", u"", u"six"}));
  // Text() puts CRLF after every item, the last one included.
  EXPECT_EQ(l.Text(), u"one\r\ntwo\r\nthree\r\nfour\r\n\r\nsix\r\n");
  // A final line break adds no empty item, and empty text gives no items.
  l.SetText(u"a\n");
  EXPECT_EQ(Items(l), V{u"a"});
  l.SetText(u"");
  EXPECT_EQ(l.Count(), 0);
}

TEST(StringList, CommaTextQuotesWhatNeedsItAndReadsItBack) {
  struct Case {
    V items;
    std::u16string comma;
  };
  // Items holding a blank, a comma or a quote are quoted, with inner quotes doubled. A final empty
  // item is written as nothing after the last comma. A list whose only item is empty is written as
  // two quotes, so that it does not read back as an empty list.
  const Case cases[] = {
      {{u"a", u"b c", u"d,e", u"say \"hi\"", u""}, u"a,\"b c\",\"d,e\",\"say \"\"hi\"\"\","},
      {{u""}, u"\"\""},
      {{}, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.comma));
    TStringList l;
    for (const auto& s : c.items) l.Add(s);
    EXPECT_EQ(l.CommaText(), c.comma);
    TStringList back;
    back.SetCommaText(c.comma);
    EXPECT_EQ(Items(back), c.items);
  }
  TStringList l;
  // Without strict delimiting, unquoted blanks split like commas. A blank next to a comma makes no
  // extra item, and the trailing comma yields one empty item.
  l.SetCommaText(u"  x  y,z ,\"q\" ,");  // unquoted blanks split; a final comma adds ""
  EXPECT_EQ(Items(l), (V{u"x", u"y", u"z", u"q", u""}));
  l.SetDelimiter(u';');
  // With strict delimiting only the chosen delimiter splits, so "a b" stays one item.
  l.SetStrictDelimiter(true);
  l.SetDelimitedText(u"a b;c");
  EXPECT_EQ(Items(l), (V{u"a b", u"c"}));
}

// U+0000 outside quotes once stopped the split without consuming anything, and the parts
// grew without end.
TEST(StringList, DelimitedTextWithNulSplitsInOnePass) {
  using namespace std::string_literals;
  struct Case {
    std::u16string text;
    bool strict;
    V parts;
  };
  // Outside quotes and without strict delimiting, U+0000 splits like a blank. Inside quotes, or
  // with strict delimiting, it is kept as a character.
  const Case cases[] = {
      {u"a\0b"s, false, {u"a", u"b"}},
      {u"\0"s, false, {}},
      {u"\0\0,\0"s, false, {u""}},  // as " , " would be
      {u"x,\0y,\"q\0\""s, false, {u"x", u"y", u"q\0"s}},
      {u"a\0b,c"s, true, {u"a\0b"s, u"c"}},
  };
  for (const auto& c : cases) {
    // The trace prints code units because the text holds U+0000, which a string trace would cut
    // short.
    SCOPED_TRACE(::testing::PrintToString(std::vector<int>(c.text.begin(), c.text.end())));
    TStringList l;
    l.SetStrictDelimiter(c.strict);
    l.SetDelimitedText(c.text);
    EXPECT_EQ(Items(l), c.parts);
    if (!c.strict) {
      TStringList comma;
      comma.SetCommaText(c.text);
      EXPECT_EQ(Items(comma), c.parts);
    }
  }
  // What a list with U+0000 in a string writes, it reads back.
  TStringList l;
  l.Add(u"a\0b"s);
  l.Add(u"c");
  TStringList back;
  back.SetCommaText(l.CommaText());
  EXPECT_EQ(Items(back), Items(l));
}

TEST(StringList, NamesAndValues) {
  TStringList l;
  l.SetText(u"Lang=en=GB\nnovalue\nSize=3");
  EXPECT_EQ(l.Names(0), u"Lang");
  // The name ends at the first "=", which is why the value keeps its own "=".
  EXPECT_EQ(l.Values(u"lang"), u"en=GB");  // value is everything after the first "="
  EXPECT_EQ(l.Names(1), u"");
  EXPECT_EQ(l.Values(u"novalue"), u"");
  l.SetValue(u"SIZE", u"4");
  EXPECT_EQ(l[2], u"SIZE=4");
  // Setting an empty value removes the whole line.
  l.SetValue(u"Lang", u"");
  EXPECT_EQ(Items(l), (V{u"novalue", u"SIZE=4"}));
  // An unknown name is appended as a new line.
  l.SetValue(u"New", u"1");
  EXPECT_EQ(l[2], u"New=1");
}

TEST(StringList, ObjectsFollowTheirStrings) {
  TStringList l;
  l.AddObject(u"c", 3);
  l.AddObject(u"a", 1);
  l.AddObject(u"b", 2);
  l.Sort();
  EXPECT_EQ(Items(l), (V{u"a", u"b", u"c"}));
  EXPECT_EQ(l.Objects(0), 1);
  EXPECT_EQ(l.Objects(2), 3);
  // Move(0, 2) takes the item at index 0 and puts it at index 2, and its object goes with it.
  l.Move(0, 2);
  EXPECT_EQ(Items(l), (V{u"b", u"c", u"a"}));
  EXPECT_EQ(l.Objects(2), 1);
  l.Exchange(0, 1);
  EXPECT_EQ(l.Objects(0), 3);
  EXPECT_EQ(l.IndexOfObject(2), 1);
  // The comparator returns a negative number when item a should come first. Objects(b) −
  // Objects(a) therefore orders objects 3, 2, 1, which gives "c", "b", "a".
  l.CustomSort([](TStringList* list, int a, int b) {
    return static_cast<int>(list->Objects(b) - list->Objects(a));  // by object, descending
  });
  EXPECT_EQ(Items(l), (V{u"c", u"b", u"a"}));
}

TEST(StringList, SavesAndLoadsInEachEncoding) {
  zv::testing::ScratchDir dir;
  TStringList l;
  l.SetText(u"caf\u00E9\n\u0416\u0443\u043A");
  struct Case {
    TextEncoding encoding;
    std::string head;
  };
  // Each file starts with its byte order mark. The UTF-8 case also shows that the first line ends
  // in CRLF.
  const Case cases[] = {
      {TextEncoding::kUtf8, "\xEF\xBB\xBF" "caf\xC3\xA9\r\n"},
      {TextEncoding::kUtf16LE, std::string("\xFF\xFE" "c\0", 4)},
      {TextEncoding::kUtf16BE, std::string("\xFE\xFF\0c", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.encoding));
    l.SaveToFile(dir.UPath("l.txt"), c.encoding);
    EXPECT_EQ(dir.Read("l.txt").substr(0, c.head.size()), c.head);
    TStringList back;
    back.LoadFromFile(dir.UPath("l.txt"));
    EXPECT_EQ(Items(back), Items(l));
    // On load the encoding comes from the mark the file starts with.
    EXPECT_EQ(back.Encoding(), c.encoding);
  }
  // A file without a mark loads as ANSI, and the byte before "ve" decodes to "ï".
  dir.Write("ansi.txt", "na\xEFve\r\nx");
  TStringList ansi;
  ansi.LoadFromFile(dir.UPath("ansi.txt"));
  EXPECT_EQ(Items(ansi), (V{u"na\u00EFve", u"x"}));
  EXPECT_EQ(ansi.Encoding(), TextEncoding::kAnsi);
  EXPECT_THROW(ansi.LoadFromFile(dir.UPath("missing.txt")), zv::Exception);
}

TEST(StringList, LoadFromStreamStartsAtThePosition) {
  TMemoryStream m;
  // The stream holds 11 bytes. Loading from position 4 starts at the UTF-8 mark, so the mark is
  // detected and "skip" is never read.
  m.WriteBuffer("skip\xEF\xBB\xBFkeep", 11);
  m.SetPosition(4);
  TStringList l;
  l.LoadFromStream(m);
  EXPECT_EQ(Items(l), V{u"keep"});
  EXPECT_EQ(l.Encoding(), TextEncoding::kUtf8);
}

}  // namespace
}  // namespace zv::platform

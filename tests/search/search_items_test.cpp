/*
 * Exercises the search-word lists TBaseSearchItems and TSearchWordItems: splitting slash-separated
 * text into entries, the per-entry fields and their out-of-range behaviour, reordering and
 * removal, the plain flag-free list they derive, and saving and loading through byte streams and
 * UTF-16 text files. Byte helpers build the stored stream form by hand so that writing can be
 * compared byte for byte and malformed input can be fed to the reader.
 */
#include "runtime/search/search_items.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/exception.h"
#include "runtime/collections/stream_strings.h"
#include "runtime/search/search_engine.h"
#include "tests/support/byte_fixtures.h"
#include "tests/support/scratch_dir.h"

namespace zv {
namespace {

using testing::ByteStream;
using testing::Le32;

// Collects typed_in_text in list order, so a test can compare both the contents and the order of a
// list.
std::vector<UnicodeString> Typed(const TBaseSearchItems& l) {
  std::vector<UnicodeString> v;
  for (int i = 0; i < l.Count(); ++i) v.push_back(l.GetSWR(i).typed_in_text);
  return v;
}

// Builds one stored string: a 32-bit length in UTF-16 units, then each unit low byte first, so
// u"ab" becomes Le32(2) followed by a, 0, b, 0.
std::string Counted(std::u16string_view s) {
  std::string b = Le32(static_cast<int64_t>(s.size()));
  for (char16_t c : s) {
    b.push_back(static_cast<char>(c & 0xFF));
    b.push_back(static_cast<char>(c >> 8));
  }
  return b;
}

TIgnore_tag_type NoTags() { return TIgnore_tag_type{}; }

TEST(SearchItems, PartsAreAddedLastFirstAndRepeatsGiveTheExistingIndex) {
  TBaseSearchItems l(NoTags(), 0, true);
  // On an empty list dog is added before cat, so the returned indices {0, 1} belong to dog and cat
  // in that order.
  EXPECT_EQ(l.AddedSearchWords(u"cat/dog"), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(Typed(l), (std::vector<UnicodeString>{u"dog", u"cat"}));
  // A repeated part adds nothing and reports the index it already has; the stored "bird " keeps
  // one of its two trailing spaces.
  EXPECT_EQ(l.AddedSearchWords(u"cat"), (std::vector<int32_t>{1}));
  EXPECT_EQ(l.AddedSearchWords(u"bird  /cat"), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(l.GetSWR(2).typed_in_text, u"bird ");
  EXPECT_EQ(l.AddedSearchWords(u"   "), std::vector<int32_t>{});  // empty search text
  EXPECT_EQ(l.Count(), 3);
  // Lookup by typed text is case-sensitive, so Cat does not find cat.
  EXPECT_EQ(l.TypeInIndexOf(u"Cat"), -1);

  TSearchWordItems sw(NoTags(), 0, true);
  EXPECT_EQ(sw.AddedSearchWords(u"cat/dog").size(), 2u);
  // Unlike the base list, TSearchWordItems answers an empty vector for a single repeated word, yet
  // still reports both indices when cat/dog is repeated.
  EXPECT_EQ(sw.AddedSearchWords(u"cat"), (std::vector<int32_t>{}));
  EXPECT_EQ(sw.AddedSearchWords(u"cat/dog"), (std::vector<int32_t>{0, 1}));
}

TEST(SearchItems, OverloadsSetTheirFieldOnTheReturnedEntries) {
  TBaseSearchItems l(NoTags(), 0, true);
  // The type of the second argument picks the field set on the new entries: int16_t the language,
  // bool the auto-lemma flag, int32_t the number to find.
  l.AddedSearchWords(u"a", int16_t{7});
  l.AddedSearchWords(u"b/a", true);
  l.AddedSearchWords(u"c", int32_t{25});
  EXPECT_EQ(l.GetLanguage(0), 7);
  EXPECT_TRUE(l.GetAutoLemmaAdded(0));
  EXPECT_TRUE(l.GetAutoLemmaAdded(1));
  EXPECT_EQ(l.GetNToFind(2), 25);
  EXPECT_EQ(l.GetNToFind(0), 0);

  TSearch_word_format_rec r = l.GetSWR(0);
  EXPECT_EQ(l.IndexOf(r), 0);
  // Changing only the language makes the record unequal to entry 0, so IndexOf misses it and
  // EnsureContains appends it at 3.
  r.Langnum = 8;
  EXPECT_EQ(l.IndexOf(r), -1);
  EXPECT_EQ(l.EnsureContains(r), 3);
  // Only the first entry of a typed text is looked at, and its language differs.
  EXPECT_EQ(l.EnsureContains(r), 4);
}

TEST(SearchItems, EntryAccessOutOfRange) {
  TBaseSearchItems l;
  l.AddedSearchWords(u"x");
  // Reads at -1 and at Count return defaults and the flag, found, hits, PutSWR and ClearOne calls
  // are ignored, while the four setters below throw an Exception naming the index; the list keeps
  // its one entry.
  for (int32_t i : {-1, 1}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(l.GetSWR(i).typed_in_text, u"");
    EXPECT_EQ(l.GetPtr(i), nullptr);
    EXPECT_TRUE(l.GetAFlag(i).Empty());
    EXPECT_EQ(l.GetHitsFound(i), 0);
    EXPECT_FALSE(l.GetSearchFound(i));
    l.SetAFlag(i, {myReplace});
    l.SetSearchFound(i, true);
    l.IncrementHits(i);
    l.PutSWR(i, l.GetSWR(0));
    l.ClearOne(i);
    try {
      l.SetHitsFound(i, 3);
      FAIL() << "no index error";
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(i) + ")");
    }
    EXPECT_THROW(l.SetNToFind(i, 1), Exception);
    EXPECT_THROW(l.SetLanguage(i, 1), Exception);
    EXPECT_THROW(l.SetAutoLemmaAdded(i, true), Exception);
  }
  EXPECT_EQ(l.Count(), 1);
}

TEST(SearchItems, HitsMovesAndJoinedText) {
  TBaseSearchItems l(NoTags(), 0, true);
  for (int i = 0; i < 12; ++i) l.AddOneSW([&] {
    TSearch_word_format_rec r;
    r.typed_in_text = u"w" + platform::IntToStr(i);
    return r;
  }());
  // The three values go to entries 0 to 2; incrementing entry 0 gives 6 + 6 + 7 = 19.
  l.SetHits({5, 6, 7});
  l.IncrementHits(0);
  EXPECT_EQ(l.TotalHits(), 19);
  // Moving the top entry and moving index 12, one past the last, both leave the order unchanged.
  l.MoveToTop(0);
  l.MoveToTop(12);
  EXPECT_EQ(l.GetSWR(0).typed_in_text, u"w0");
  l.MoveToTop(2);
  EXPECT_EQ(Typed(l)[0], u"w2");
  EXPECT_EQ(l.TypeInIndexOf(u"w2"), 0);
  EXPECT_EQ(l.TypeInIndexOf(u"w0"), 1);
  // With true only the first ten words are joined and " etc." is appended.
  EXPECT_EQ(l.AllTypedSearchWordsAsOne(true), u"w2/w0/w1/w3/w4/w5/w6/w7/w8/w9 etc.");
  // All twelve words joined: ten of two units, two of three units, and eleven slashes give 37.
  EXPECT_EQ(l.AllTypedSearchWordsAsOne(false).size(), 12u * 2 + 2 + 11);
  // Index -1 yields a default record instead of failing.
  const auto copies = l.CopyOfArrayOFSWItems({1, -1, 0});
  EXPECT_EQ(copies[0].typed_in_text, u"w0");
  EXPECT_EQ(copies[1].typed_in_text, u"");
  // Removing w2 at the top shifts the rest up, so w3 moves from 3 to 2.
  l.ClearOne(0);
  EXPECT_EQ(l.TypeInIndexOf(u"w2"), -1);
  EXPECT_EQ(l.TypeInIndexOf(u"w3"), 2);
  l.ClearHits();
  EXPECT_EQ(l.TotalHits(), 0);
}

TEST(SearchItems, RecordChangedThroughPointerIsFoundByItsNewText) {
  TBaseSearchItems l;
  l.AddedSearchWords(u"old");
  // Lookup by typed text follows an edit made through the returned pointer.
  l.GetPtr(0)->typed_in_text = u"new";
  EXPECT_EQ(l.TypeInIndexOf(u"new"), 0);
  EXPECT_EQ(l.TypeInIndexOf(u"old"), -1);
}

TEST(SearchItems, InsertSearchWordsAtTop) {
  struct Case {
    std::vector<const char16_t*> before;
    const char16_t* typed;
    std::vector<int32_t> result;
    std::vector<UnicodeString> after;
  } cases[] = {
      {{u"a", u"b", u"c", u"d"}, u"c/d", {0, 1}, {u"d", u"c", u"a", u"b"}},
      {{u"a", u"b", u"c"}, u"a/c", {0, 1}, {u"c", u"a", u"b"}},
      // One entry named twice moves once, to the first of its positions.
      {{u"a", u"b", u"c", u"d"}, u"d/d", {0, 0}, {u"d", u"a", u"b", u"c"}},
      {{u"a", u"b", u"c", u"d", u"e"}, u"e/a/e", {0, 1, 0}, {u"e", u"a", u"b", u"c", u"d"}},
      {{}, u"x/y", {0, 1}, {u"y", u"x"}},
  };
  for (const Case& c : cases) {
    // The result lists each part's new index from the last part to the first: a/c gives c at 0 and
    // a at 1, hence {0, 1}.
    SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
    TBaseSearchItems l(NoTags(), 0, true);
    for (auto* w : c.before) l.AddedSearchWords(w);
    EXPECT_EQ(l.InsertSearchWordsAtTop(c.typed, true), c.result);
    EXPECT_EQ(Typed(l), c.after);
    for (int32_t i : c.result) EXPECT_TRUE(l.GetAutoLemmaAdded(i));
    // After the moves, lookup by text must agree with every position.
    for (int i = 0; i < l.Count(); ++i) EXPECT_EQ(l.TypeInIndexOf(c.after[static_cast<size_t>(i)]), i);
  }
}

TEST(SearchItems, PlainSearchWordsStripTheFlags) {
  TBaseSearchItems l(NoTags(), 0, true);
  l.AddedSearchWords(u"==Cat==/*ing");
  // Parts come out last first, with their marks removed: the == around Cat become the
  // case-sensitive flag and each entry asks for one hit.
  TSimpleSearchlist* plain = l.ComputePlainSearchWords();
  ASSERT_EQ(plain->Count(), 2);
  TSimpleSearch_rec r;
  plain->GetAValue(0, r);
  EXPECT_EQ(r.seek, u"ing");
  EXPECT_FALSE(r.flags.Contains(myLeftBounded));
  plain->GetAValue(1, r);
  EXPECT_EQ(r.seek, u"Cat");
  EXPECT_TRUE(r.flags.Contains(myCaseIsSensitive));
  EXPECT_EQ(r.n_wanted, 1);
  // Clearing the items empties the derived plain list as well, and the pointer can still be read.
  l.Clear();
  EXPECT_EQ(plain->Count(), 0);
}

// Only an entry holding a context clause creates the helper engine and the context-word list,
// which take the splitting setting and the 0x409 passed to the owner; the text after := becomes
// sw_context_needed.
TEST(SearchItems, ContextWordsMakeTheCheckingObjectsOnce) {
  TSearchWordItems l(NoTags(), 0x409, true);
  l.AddedSearchWords(u"plain");
  EXPECT_FALSE(l.ftempEngine);
  l.ClearOne(0);
  l.AddedSearchWords(u"bank context:=river");
  EXPECT_TRUE(l.HasAnyContextWords);
  ASSERT_TRUE(l.ftempEngine);
  ASSERT_TRUE(l.ftempCWItems);
  EXPECT_TRUE(l.ftempCWItems->fSplitting_at_slashes);
  EXPECT_EQ(l.ftempCWItems->fLCID, 0x409u);
  EXPECT_EQ(l.GetSWR(0).sw_context_needed, u"river");
}

// ---- streams and files -----------------------------------------------------------------------

TEST(SearchItemsStream, StoredFormAndRoundTrip) {
  TBaseSearchItems l(NoTags(), 0, true);
  l.AddedSearchWords(u"cat/dog");
  l.SetHitsFound(0, 12);
  l.SetLanguage(0, 3);
  l.SetHitsFound(1, -1);
  ByteStream out;
  ASSERT_TRUE(l.SaveToStream(out));
  // Stored form: a 32-bit entry count, then per entry in list order one counted string of the
  // typed text, hits and language joined by tabs.
  const std::string expected = Le32(2) + Counted(u"dog\t12\t3") + Counted(u"cat\t-1\t0");
  ASSERT_EQ(out.AllBytes(), expected);

  // Both list classes read the same stored form.
  for (int kind = 0; kind < 2; ++kind) {
    std::unique_ptr<TBaseSearchItems> back;
    if (kind == 0) back = std::make_unique<TBaseSearchItems>(NoTags(), 0, true);
    else back = std::make_unique<TSearchWordItems>(NoTags(), 0, true);
    ByteStream in(expected);
    ASSERT_TRUE(back->ReadFromStream(in));
    EXPECT_EQ(Typed(*back), Typed(l));
    EXPECT_EQ(back->GetHitsFound(0), 12);
    EXPECT_EQ(back->GetLanguage(0), 3);
    EXPECT_EQ(back->GetHitsFound(1), -1);
  }
}

TEST(SearchItemsStream, LooseEntryTexts) {
  struct Case {
    std::u16string text;
    UnicodeString typed;
    int32_t hits;
    int16_t lang;
  } cases[] = {
      {u"plain", u"plain", 0, 0},
      {u"w\t5", u"w", 5, 0},
      {u"w\tx\t4", u"w", 0, 4},
      {u"w\t7\t99999", u"w", 7, 0},  // a language that does not fit is absent
      {u"w\t\t", u"w", 0, 0},
  };
  // Fields after the text are hits then language; a field that is missing, empty, not a number or
  // out of the language's range reads as 0 without failing the read.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    ByteStream in(Le32(1) + Counted(c.text));
    TBaseSearchItems l;
    ASSERT_TRUE(l.ReadFromStream(in));
    ASSERT_EQ(l.Count(), 1);
    EXPECT_EQ(l.GetSWR(0).typed_in_text, c.typed);
    EXPECT_EQ(l.GetHitsFound(0), c.hits);
    EXPECT_EQ(l.GetLanguage(0), c.lang);
  }
}

TEST(SearchItemsStream, HostileStreams) {
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    int count;
  } cases[] = {
      {"negative count", Le32(-5) + Counted(u"a"), true, 0},
      {"huge count", Le32(0x7FFFFFFF) + Counted(u"a"), false, 1},
      {"negative length", Le32(2) + Counted(u"a") + Le32(-1), false, 1},
      {"length past the end", Le32(1) + Le32(1000) + "ab", false, 0},
      {"cut count", std::string("\x01\x00", 2), false, 0},
  };
  // Reading appends to the entries already there, and entries read before a failure are kept: a
  // huge count yields the one entry present, then false.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteStream in(c.bytes);
    TBaseSearchItems l;
    l.AddedSearchWords(u"kept");
    EXPECT_EQ(l.ReadFromStream(in), c.ok);
    EXPECT_EQ(l.Count(), 1 + c.count);
    EXPECT_EQ(l.GetSWR(0).typed_in_text, u"kept");
  }
  // With this stream as the target, SaveToStream answers false for a one-word list.
  testing::ShortWriteStream tight(9);
  TBaseSearchItems l;
  l.AddedSearchWords(u"word");
  EXPECT_FALSE(l.SaveToStream(tight));
}

class SearchItemsFile : public ::testing::Test {
 protected:
  // Widens the path one byte per character.
  UnicodeString Path() const {
    const std::string p = path_.string();
    return UnicodeString(p.begin(), p.end());
  }
  testing::ScratchDir scratch_;
  std::filesystem::path path_ = scratch_ / "items.txt";
};

TEST_F(SearchItemsFile, SaveWritesUtf16LinesAndLoadReadsThemBack) {
  TBaseSearchItems l(NoTags(), 0, true);
  l.AddedSearchWords(u"cat/dog");
  l.SetHitsFound(0, 4);
  ASSERT_TRUE(l.SaveToFile(Path()));
  std::ifstream f(path_, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The file holds a little-endian byte-order mark and one CRLF line per typed text; hits and
  // language are not written.
  EXPECT_EQ(bytes, std::string("\xFF\xFE", 2) + std::string("d\0o\0g\0\r\0\n\0c\0a\0t\0\r\0\n\0", 20));

  TSearchWordItems back(NoTags(), 0, true);
  back.AddedSearchWords(u"stale");
  // Loading replaces the stale entry, keeps the file's line order, gives every entry the second
  // argument as its number to find and leaves hits at 0.
  ASSERT_TRUE(back.LoadFromFile(Path(), 50));
  EXPECT_TRUE(back.fFrom_a_file);
  EXPECT_EQ(Typed(back), (std::vector<UnicodeString>{u"dog", u"cat"}));
  EXPECT_EQ(back.GetNToFind(1), 50);
  EXPECT_EQ(back.GetHitsFound(0), 0);
}

TEST_F(SearchItemsFile, FileWithoutWordsAnswersFalse) {
  // Blank and space-only lines give no words, so loading answers false, leaves the list empty and
  // does not mark it as from a file.
  std::ofstream(path_, std::ios::binary) << "\n  \n\n";
  TBaseSearchItems l;
  EXPECT_FALSE(l.LoadFromFile(Path(), 1));
  EXPECT_FALSE(l.fFrom_a_file);
  EXPECT_EQ(l.Count(), 0);
}

}  // namespace
}  // namespace zv

// List files through the exported interface: encodings, breaks, comments, commas, folding,
// counts and announcements, missing and unreadable files, cross-encoding look-ups.

#include <cstdlib>

#include "tests/lemmatiser/lemmatiser_api.h"

namespace zv::testing {
namespace {

// One parameterised load: `bytes` is written to a file and loaded into slot 3. `walked` is the
// order the walk must give, and `lines` the count the list reports.
struct FileCase {
  const char* name;
  std::string bytes;
  uint8_t kind;
  uint8_t case_sensitive;
  uint32_t lcid;
  // In the cases below, this flag only matters for a match list. At 1 such a list keeps "Paris,
  // France" whole, while stop and relation lists split at commas at either value.
  uint8_t commas;
  std::vector<std::string> walked;  // UTF-8 (8-bit lists: the raw bytes)
  int32_t lines;                    // -1: not checked (no count export for the kind)
};

// Walk order is byte order, so "Zebra" comes before "apple". The count covers every accepted line,
// so "THE" three times counts 3 but is walked once, and "ab_8z" counts in the 2 but is not walked.
// A ';' opening a piece drops the rest of its line, so "x, ;note, y, z" keeps only "x".
const FileCase kFileCases[] = {
    {"8-bit CR LF, upper case orders first", "apple\r\nZebra\r\n", ZV_AS_STOP, 1, kEnglish, 0, {"Zebra", "apple"}, 2},
    {"UTF-16 little-endian", Utf16File(u"apple\r\nZebra\r\n"), ZV_AS_STOP, 1, kEnglish, 0, {"Zebra", "apple"}, 2},
    {"UTF-16 big-endian", Utf16File(u"apple\r\nZebra\r\n", true), ZV_AS_STOP, 1, kEnglish, 0, {"Zebra", "apple"}, 2},
    {"blank line between", "a\r\n\r\nb", ZV_AS_STOP, 1, kEnglish, 0, {"a", "b"}, 2},
    {"LF-only and CR-only ends", "c\nb\ra", ZV_AS_STOP, 1, kEnglish, 0, {"a", "b", "c"}, 3},
    {"pieces are trimmed", "  x \t\r\n\t y", ZV_AS_STOP, 1, kEnglish, 0, {"x", "y"}, 2},
    {"comment line with commas", ";one, two\r\nthree", ZV_AS_STOP, 1, kEnglish, 0, {"three"}, 1},
    {"comment after a first piece", "x, ;note, y, z\r\nw", ZV_AS_STOP, 1, kEnglish, 0, {"w", "x"}, 2},
    {"stop list splits at commas", "a, b", ZV_AS_STOP, 1, kEnglish, 1, {"a", "b"}, 2},
    {"match list with commas in entries", "Paris, France\r\nRome", ZV_AS_MATCH, 1, kEnglish, 1,
     {"Paris, France", "Rome"}, 2},
    {"match list without", "Paris, France", ZV_AS_MATCH, 1, kEnglish, 0, {"France", "Paris"}, 2},
    {"relation list always splits", "a, b", ZV_AS_RELATION, 1, kEnglish, 1, {"a", "b"}, -1},
    {"phrase entry", "New York\r\n", ZV_AS_MATCH, 1, kEnglish, 0, {"New York"}, 1},
    {"8-bit vertical tab stays inside", "a\x0B" "b", ZV_AS_STOP, 1, kEnglish, 0, {"a\x0B" "b"}, 1},
    {"UTF-16 vertical tab and U+2028 break", Utf16File(u"a\u000Bb\u2028c"), ZV_AS_STOP, 1, kEnglish, 0,
     {"a", "b", "c"}, 3},
    {"UTF-8 mark is text in an 8-bit file", "\xEF\xBB\xBFword", ZV_AS_STOP, 1, kEnglish, 0,
     {"\xEF\xBB\xBFword"}, 1},
    {"repeats counted, stored once", "THE\nTHE\r\nTHE", ZV_AS_STOP, 1, kEnglish, 0, {"THE"}, 3},
    {"seed-like entries hidden", "ab_8z\r\nc", ZV_AS_STOP, 1, kEnglish, 0, {"c"}, 2},
    {"text ends at a NUL", std::string("a\nb\0c\nd", 7), ZV_AS_STOP, 1, kEnglish, 0, {"a", "b"}, 2},
    {"odd last byte of UTF-16 dropped", Utf16File(u"ab\nc") + "d", ZV_AS_STOP, 1, kEnglish, 0, {"ab", "c"}, 2},
    {"folding, English", "the\nistanbul", ZV_AS_STOP, 0, kEnglish, 0, {"ISTANBUL", "THE"}, 2},
    {"folding, any flag but 1 folds", "the", ZV_AS_STOP, 7, kEnglish, 0, {"THE"}, 1},
    {"folding, Turkish UTF-16", Utf16File(u"istanbul\nIrmak"), ZV_AS_STOP, 0, kTurkish, 0,
     {"IRMAK", "\u0130STANBUL"}, 2},
    // Folded in the locale's code page (1254), where dotted capital I is 0xDD.
    {"folding, Turkish 8-bit", "istanbul", ZV_AS_STOP, 0, kTurkish, 0, {"\xDDSTANBUL"}, 1},
    {"folding UTF-16 beyond Latin", Utf16File(u"\u03b1\u03b2\u03b3"), ZV_AS_MATCH, 0, kEnglish, 0,
     {"\u0391\u0392\u0393"}, 1},
};

class ListFileCaseTest : public LemmatiserTest, public ::testing::WithParamInterface<FileCase> {};

// Every case expects -1 from Load, which a load answers when it took at least one entry; the loads
// elsewhere that take none answer 0.
TEST_P(ListFileCaseTest, LoadsTheEntriesInOrder) {
  const FileCase& c = GetParam();
  ASSERT_EQ(Load(3, c.kind, c.bytes, c.case_sensitive, c.lcid, c.commas), -1);
  const Walked w = WalkMatches(3, c.kind);
  EXPECT_EQ(w.texts, c.walked);
  // Relation cases carry -1 here because there is no count export for that kind; stop and relation
  // cases use StopListWordsCount.
  if (c.lines >= 0) {
    EXPECT_EQ(c.kind == ZV_AS_MATCH ? api().MatchListWordsCount(3) : api().StopListWordsCount(3), c.lines);
  }
  // A file counts as UTF-16 when its first two bytes are both 0xFE or above, which is the FF FE or
  // FE FF mark that Utf16File writes. Every walked entry's unicode flag must then be 1, and 0 for
  // 8-bit files.
  const bool utf16 = static_cast<uint8_t>(c.bytes[0]) >= 0xFE && static_cast<uint8_t>(c.bytes[1]) >= 0xFE;
  for (uint8_t u : w.unicode) EXPECT_EQ(u, utf16 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, ListFileCaseTest, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and '_', so each other
                           // character becomes '_'; "UTF-16 little-endian" becomes
                           // "UTF_16_little_endian".
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

TEST_F(LemmatiserTest, FoldedListIsSearchedWithUpperCaseWords) {
  // A case flag of 0 folds entries to upper case when they are stored, but look-ups are not
  // folded. So "THE" is found and "the" is not.
  ASSERT_EQ(Load(0, ZV_AS_STOP, "the\n", 0), -1);
  EXPECT_EQ(Narrow(api().FoundInTheList(0, "THE", 0, ZV_AS_STOP)), "THE");
  EXPECT_EQ(api().FoundInTheList(0, "the", 0, ZV_AS_STOP), nullptr);
}

TEST_F(LemmatiserTest, TooShortFilesLoadNothing) {
  // An empty or one-byte file takes no entry and answers 0.
  EXPECT_EQ(Load(0, ZV_AS_MATCH, ""), 0);
  EXPECT_EQ(Load(0, ZV_AS_MATCH, "a"), 0);
  // A bare mark is a UTF-16 file without entries.
  EXPECT_EQ(Load(0, ZV_AS_MATCH, "\xFF\xFE"), 0);
  EXPECT_EQ(api().MatchListWordsCount(0), 0);
  EXPECT_TRUE(WalkMatches(0, ZV_AS_MATCH).texts.empty());
}

// The match list stays in force with its 2 entries through a missing file, a FIFO and a directory.
// A missing lemma file, by contrast, leaves the lemma list empty.
TEST_F(LemmatiserTest, MissingOrIrregularFileKeepsAMatchListButEmptiesALemmaList) {
  ASSERT_EQ(Load(0, ZV_AS_MATCH, "alpha\nbeta"), -1);
  ASSERT_EQ(Load(0, ZV_AS_LEMMA, "GO -> WENT"), -1);
  // std::system runs the shell's mkfifo; an exit status other than 0 stops the test here.
  ASSERT_EQ(std::system(("mkfifo " + dir_.Path("fifo")).c_str()), 0);
  const std::u16string paths[] = {dir_.UPath("no-such-file"), dir_.UPath("fifo"), Utf8ToUtf16(dir_.dir())};
  for (const auto& path : paths) {
    SCOPED_TRACE(Utf16ToUtf8(path));
    EXPECT_EQ(LoadPath(0, ZV_AS_MATCH, path), 0);
    EXPECT_EQ(Narrow(api().FoundInTheList(0, "beta", 0, ZV_AS_MATCH)), "beta");
    EXPECT_EQ(api().MatchListWordsCount(0), 2);
  }
  EXPECT_EQ(LoadPath(0, ZV_AS_LEMMA, dir_.UPath("no-such-file")), 0);
  EXPECT_EQ(api().LemmaPairEntriesAltogether(0), 0);
  EXPECT_EQ(api().FoundInTheList(0, "WENT", 0, ZV_AS_LEMMA), nullptr);
  // A null path answers 0, like a file that cannot be read.
  EXPECT_EQ(api().LoadedOne(0, nullptr, ZV_AS_MATCH, {}, {}, kEnglish, 1, 0), 0);
}

TEST_F(LemmatiserTest, ClearEmptiesTheListAndItsCount) {
  ASSERT_EQ(Load(0, ZV_AS_MATCH, "alpha\nbeta"), -1);
  EXPECT_EQ(api().ClearOne(0, ZV_AS_MATCH), -1);
  EXPECT_EQ(api().MatchListWordsCount(0), 0);
  EXPECT_EQ(api().FoundInTheList(0, "alpha", 0, ZV_AS_MATCH), nullptr);
  EXPECT_TRUE(WalkMatches(0, ZV_AS_MATCH).texts.empty());
}

// After a clear, a file without a single entry must not report a list in force.
TEST_F(LemmatiserTest, LoadReportsTheFileItRead) {
  // The second load answers 0 and "alpha" is gone: the old list does not outlive a load that found
  // no entries.
  ASSERT_EQ(Load(0, ZV_AS_STOP, "alpha"), -1);
  EXPECT_EQ(Load(0, ZV_AS_STOP, "; only a comment\r\n\r\n"), 0);
  EXPECT_EQ(api().FoundInTheList(0, "alpha", 0, ZV_AS_STOP), nullptr);
  ASSERT_EQ(Load(0, ZV_AS_LEMMA, "GO -> WENT"), -1);
  EXPECT_EQ(Load(0, ZV_AS_LEMMA, "; nothing\n"), 0);
}

// Lists are kept per slot and per kind. Clearing slot 4's stop list leaves its match list, and
// slot 5 has no match list at all.
TEST_F(LemmatiserTest, ListsOfSlotsAndKindsAreIndependent) {
  ASSERT_EQ(Load(4, ZV_AS_MATCH, "one"), -1);
  ASSERT_EQ(Load(4, ZV_AS_STOP, "two"), -1);
  ASSERT_EQ(Load(5, ZV_AS_RELATION, "three"), -1);
  EXPECT_EQ(Narrow(api().FoundInTheList(4, "one", 0, ZV_AS_MATCH)), "one");
  EXPECT_EQ(api().FoundInTheList(4, "one", 0, ZV_AS_STOP), nullptr);
  EXPECT_EQ(api().FoundInTheList(5, "one", 0, ZV_AS_MATCH), nullptr);
  EXPECT_EQ(Narrow(api().FoundInTheList(5, "three", 0, ZV_AS_RELATION)), "three");
  EXPECT_EQ(api().ClearOne(4, ZV_AS_STOP), -1);
  EXPECT_EQ(Narrow(api().FoundInTheList(4, "one", 0, ZV_AS_MATCH)), "one");
}

TEST_F(LemmatiserTest, LookUpsConvertBetweenEncodings) {
  // The third look-up argument marks the word as 8-bit (0) or UTF-16 (1). The answer comes back in
  // the list's own encoding, hence Wide for slot 0 and Narrow for slot 1.
  ASSERT_EQ(Load(0, ZV_AS_MATCH, Utf16File(u"caf\u00e9\nplain")), -1);
  ASSERT_EQ(Load(1, ZV_AS_MATCH, "caf\xE9\nplain"), -1);
  EXPECT_EQ(Wide(api().FoundInTheList(0, "caf\xE9", 0, ZV_AS_MATCH)), "caf\u00e9");
  EXPECT_EQ(Narrow(api().FoundInTheList(1, u"caf\u00e9", 1, ZV_AS_MATCH)), "caf\xE9");
  EXPECT_EQ(Wide(api().FoundInTheList(0, u"plain", 1, ZV_AS_MATCH)), "plain");
  EXPECT_EQ(api().FoundInTheList(0, nullptr, 0, ZV_AS_MATCH), nullptr);
  // Seed texts are entries too.
  EXPECT_EQ(Narrow(api().FoundInTheList(1, "M_8z", 0, ZV_AS_MATCH)), "M_8z");
}

// The whole word is searched, however long: a cut copy would miss or hit the wrong entry.
TEST_F(LemmatiserTest, LongWordsAreSearchedWhole) {
  const std::string long_word(300, 'w');
  const std::string prefix(255, 'w');
  ASSERT_EQ(Load(0, ZV_AS_MATCH, Utf16File(Utf8ToUtf16(long_word))), -1);
  // Slot 1 holds only the first 255 of the 300 characters, so the 300-character look-up must
  // answer nullptr there.
  ASSERT_EQ(Load(1, ZV_AS_MATCH, prefix), -1);
  EXPECT_EQ(Wide(api().FoundInTheList(0, long_word.c_str(), 0, ZV_AS_MATCH)), long_word);
  EXPECT_EQ(api().FoundInTheList(1, Utf8ToUtf16(long_word).c_str(), 1, ZV_AS_MATCH), nullptr);
}

// The round loop below relies on the overwrite of mess[0]. The second round would see an altered
// name if the buffer were reused.
void RecordAnnouncement(void* ctx, int32_t n, char16_t* mess) {
  static_cast<std::vector<std::string>*>(ctx)->push_back(std::to_string(n) + " " + Wide(mess));
  mess[0] = u'X';  // the list's own name must survive this
}

void RecordProgress(void* ctx, int32_t n) { static_cast<std::vector<int32_t>*>(ctx)->push_back(n); }

TEST_F(LemmatiserTest, AnnouncesLineTotalsAndAcceptedEntries) {
  // Each load announces first its line total, then a later number. "a\r\n;b\r\nc\r\n" has three
  // breaks and so 4 lines, and 2 entries once ";b" is dropped. A relation list announces as "match
  // list", and a lemma list announces three times.
  struct Case {
    uint8_t kind;
    std::string bytes;
    std::vector<std::string> said;
  } cases[] = {
      {ZV_AS_STOP, "a\r\n;b\r\nc\r\n", {"4 stop list", "2 stop list"}},
      {ZV_AS_STOP, "a\nb\rc\r\n", {"4 stop list", "3 stop list"}},
      {ZV_AS_MATCH, Utf16File(u"a\nb"), {"2 match list", "2 match list"}},
      {ZV_AS_RELATION, "ab", {"1 match list", "1 match list"}},
      {ZV_AS_LEMMA, "GO -> WENT, GONE, WENT\r\nBE -> BE\r\n", {"3 lemmas", "3 lemmas", "2 lemmas"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    // Loading each file twice checks that the first round's overwrite of the announced text did
    // not reach the name used in the second.
    for (int round = 0; round < 2; ++round) {
      std::vector<std::string> said;
      ASSERT_EQ(Load(0, c.kind, c.bytes, 1, kEnglish, 0, {&RecordAnnouncement, &said}), -1);
      EXPECT_EQ(said, c.said);
    }
  }
}

TEST_F(LemmatiserTest, ReportsProgressEvery256AcceptedEntries) {
  // 600 entries follow a blank line and a comment line. The expected reports are three 0s, then
  // 256 and 512; 600 never reaches 768.
  std::string bytes = "\r\n;x\r\n";
  for (int i = 0; i < 600; ++i) bytes += std::string("w") + std::to_string(i) + "\r\n";
  std::vector<int32_t> progress;
  ASSERT_EQ(Load(0, ZV_AS_STOP, bytes, 1, kEnglish, 0, {}, {&RecordProgress, &progress}), -1);
  EXPECT_EQ(progress, (std::vector<int32_t>{0, 0, 0, 256, 512}));
}

TEST_F(LemmatiserTest, SlotsAboveTheTableAnswerAsEmptySlots) {
  ASSERT_EQ(Load(0, ZV_AS_MATCH, "alpha"), -1);
  // Every slot from 22 upward acts as an empty slot. A load answers 0 although the file holds
  // "alpha", a clear still answers -1, and all look-ups, counts and walks answer empty.
  for (uint8_t slot : {22, 200, 255}) {
    SCOPED_TRACE(slot);
    dir_.Write("bad", "alpha");
    EXPECT_EQ(LoadPath(slot, ZV_AS_MATCH, dir_.UPath("bad")), 0);
    EXPECT_EQ(api().ClearOne(slot, ZV_AS_MATCH), -1);
    api().CancelOne(slot, ZV_AS_MATCH);
    EXPECT_EQ(api().FoundInTheList(slot, "alpha", 0, ZV_AS_MATCH), nullptr);
    EXPECT_EQ(api().MatchListWordsCount(slot), 0);
    EXPECT_EQ(api().StopListWordsCount(slot), 0);
    EXPECT_EQ(api().LemmaHeadWordsCount(slot), 0);
    EXPECT_EQ(api().LemmaPairEntriesAltogether(slot), 0);
    EXPECT_EQ(api().LemmaHeadWords(slot, 0), nullptr);
    EXPECT_EQ(Wide(api().LemmaVariantsOf(slot, u"GO", u",")), "");
    EXPECT_EQ(Wide(api().TallyoChangeWord(slot, "alpha", 0, -1)), "");
    EXPECT_TRUE(WalkMatches(slot, ZV_AS_MATCH).texts.empty());
    EXPECT_EQ(api().TraversedOne(slot, 10, ZV_AS_MATCH), 0);
  }
  EXPECT_EQ(api().GetAString(-1, 1, 0), nullptr);
}

TEST_F(LemmatiserTest, UnknownKindsDoNothing) {
  ASSERT_EQ(Load(0, ZV_AS_MATCH, "alpha"), -1);
  // Kind 4 loads nothing; clear still answers -1, and look-ups and collections answer empty.
  EXPECT_EQ(Load(0, 4, "alpha"), 0);
  EXPECT_EQ(api().ClearOne(0, 4), -1);
  api().CancelOne(0, 9);
  EXPECT_EQ(api().FoundInTheList(0, "alpha", 0, 4), nullptr);
  EXPECT_EQ(api().TraversedOne(0, 10, 4), 0);
}

}  // namespace
}  // namespace zv::testing

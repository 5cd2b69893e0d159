// Lemma lists through the exported interface: the piece syntax, head words, changed words,
// variant lists and the cuts of returned texts.

#include "tests/lemmatiser/lemmatiser_api.h"

namespace zv::testing {
namespace {

struct LemmaCase {
  const char* name;
  std::string file;
  std::vector<std::string> walked;  // variant>head, in variant order
  int32_t pairs;
  int32_t heads;
};

const LemmaCase kLemmaCases[] = {
    {"arrow and commas", "GO -> WENT, GOES, GONE\r\n", {"GOES>GO", "GONE>GO", "WENT>GO"}, 3, 1},
    {"arrow-less lines join the last head word", "GO -> WENT\r\nGONE\r\nBE -> WAS\r\nWERE",
     {"GONE>GO", "WAS>BE", "WENT>GO", "WERE>BE"}, 4, 2},
    {"head equal to variant is refused but leads", "GO -> GO, WENT", {"WENT>GO"}, 1, 1},
    {"empty head word refuses until the next arrow", "-> X, Y\r\nZ\r\nA -> B", {"B>A"}, 1, 1},
    {"empty variant refused", "A ->\r\nA -> B", {"B>A"}, 1, 1},
    {"a first piece without arrow is refused", "X\r\nA -> B", {"B>A"}, 1, 1},
    {"a variant belongs to its first head word", "A -> X\r\nB -> X, Y", {"X>A", "Y>B"}, 2, 2},
    {"a second arrow stays in the variant", "A -> B -> C", {"B -> C>A"}, 1, 1},
    {"head words differing in case are one", "Go -> went\r\nGO -> goes", {"goes>Go", "went>Go"}, 2, 1},
    {"comments and blank lines", "; heads\r\n\r\nA -> B ; not a comment\r\n", {"B ; not a comment>A"}, 1, 1},
};

class LemmaCaseTest : public LemmatiserTest, public ::testing::WithParamInterface<LemmaCase> {};

TEST_P(LemmaCaseTest, StoresThePairs) {
  const LemmaCase& c = GetParam();
  ASSERT_EQ(Load(2, ZV_AS_LEMMA, c.file), -1);
  EXPECT_EQ(WalkLemmas(2).texts, c.walked);
  EXPECT_EQ(api().LemmaPairEntriesAltogether(2), c.pairs);
  EXPECT_EQ(api().LemmaHeadWordsCount(2), c.heads);
}

INSTANTIATE_TEST_SUITE_P(Pieces, LemmaCaseTest, ::testing::ValuesIn(kLemmaCases), [](const auto& info) {
  std::string n;
  for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
});

TEST_F(LemmatiserTest, UTF16FileKeepsWideVariants) {
  ASSERT_EQ(Load(2, ZV_AS_LEMMA, Utf16File(u"\u00eatre -> \u00e9tait, fut")), -1);
  const Walked w = WalkLemmas(2);
  EXPECT_EQ(w.texts, (std::vector<std::string>{"fut>\u00eatre", "\u00e9tait>\u00eatre"}));
  EXPECT_EQ(w.unicode, (std::vector<uint8_t>{1, 1}));
  EXPECT_EQ(Wide(api().SalientaChangeWord(u"fut", 0, -1)), "\u00eatre");
  EXPECT_EQ(Narrow(api().SalientaChangeWord(u"fut", 0, 0)), "\xEAtre");
  EXPECT_EQ(Wide(api().FoundInTheList(2, "\xE9tait", 0, ZV_AS_LEMMA)), "\u00eatre");
}

TEST_F(LemmatiserTest, ChangesVariantsIntoHeadWords) {
  ASSERT_EQ(Load(0, ZV_AS_LEMMA, "GO -> WENT, GONE\r\nBE -> WAS"), -1);
  ASSERT_EQ(Load(1, ZV_AS_LEMMA, "SEE -> SAW"), -1);
  EXPECT_EQ(Wide(api().TallyoChangeWord(0, "WENT", 0, -1)), "GO");
  EXPECT_EQ(Narrow(api().TallyoChangeWord(0, "WAS", 0, 0)), "BE");
  EXPECT_EQ(Wide(api().LinesightChangeWord("SAW", 0, 1)), "SEE");
  // A head word that is no variant, a seed and an unknown word all give an empty text.
  for (const char* word : {"GO", "M_8z", "RAN"}) {
    SCOPED_TRACE(word);
    const void* r = api().TallyoChangeWord(0, word, 0, -1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Wide(r), "");
  }
  EXPECT_EQ(api().TallyoChangeWord(0, nullptr, 0, -1), nullptr);
  EXPECT_EQ(Wide(api().FoundInTheList(0, "GONE", 0, ZV_AS_LEMMA)), "GO");
  EXPECT_EQ(api().FoundInTheList(0, "M_8z", 0, ZV_AS_LEMMA), nullptr);
}

TEST_F(LemmatiserTest, ListsHeadWordsInLocaleOrderIgnoringCase) {
  ASSERT_EQ(Load(0, ZV_AS_LEMMA, "b -> b1\r\nA -> a1\r\nc -> c1\r\n\xC9 -> e1\r\nE -> e2"), -1);
  std::vector<std::string> heads;
  for (int32_t i = 0; i < api().LemmaHeadWordsCount(0); ++i) heads.push_back(Wide(api().LemmaHeadWords(0, i)));
  // The 8-bit \xC9 reads as U+00C9 in the ANSI code page; accents count, case does not.
  EXPECT_EQ(heads, (std::vector<std::string>{"A", "b", "c", "E", "\u00c9"}));
  EXPECT_EQ(api().LemmaHeadWords(0, -1), nullptr);
  EXPECT_EQ(api().LemmaHeadWords(0, 5), nullptr);
}

TEST_F(LemmatiserTest, JoinsVariantsInFileOrder) {
  ASSERT_EQ(Load(0, ZV_AS_LEMMA, "GO -> WENT, GOES\r\nGONE\r\nBE -> WENT"), -1);
  EXPECT_EQ(Wide(api().LemmaVariantsOf(0, u"GO", u", ")), "WENT, GOES, GONE");
  EXPECT_EQ(Wide(api().LemmaVariantsOf(0, u"go", u"|")), "WENT|GOES|GONE");
  EXPECT_EQ(Wide(api().LemmaVariantsOf(0, u"BE", u", ")), "");  // WENT went to GO
  EXPECT_EQ(Wide(api().LemmaVariantsOf(0, u"SEE", u", ")), "");
  EXPECT_NE(api().LemmaVariantsOf(0, u"SEE", u", "), nullptr);

  // Spellings of one head word interleaved with another's, in both encodings.
  const std::u16string interleaved = u"Go -> a\r\nBE -> x\r\nGO -> b\r\nGo -> c, d\r\ngo -> e\r\nBe -> y";
  for (const std::string& file : {Utf16ToUtf8(interleaved), Utf16File(interleaved)}) {
    ASSERT_EQ(Load(1, ZV_AS_LEMMA, file), -1);
    EXPECT_EQ(Wide(api().LemmaVariantsOf(1, u"GO", u",")), "a,b,c,d,e");
    EXPECT_EQ(Wide(api().LemmaVariantsOf(1, u"be", u",")), "x,y");
    EXPECT_EQ(api().LemmaHeadWordsCount(1), 2);
    EXPECT_EQ(Wide(api().LemmaHeadWords(1, 1)), "Go");
  }
}

// Returned texts stop at 255 units and never end in half a character.
TEST_F(LemmatiserTest, ReturnedTextsAreCutWhole) {
  const std::u16string long_head = std::u16string(254, u'h') + u"\U0001F600";
  const std::u16string variants =
      std::u16string(u"v") + std::u16string(200, u'x') + u", w" + std::u16string(100, u'y');
  ASSERT_EQ(Load(0, ZV_AS_LEMMA, Utf16File(long_head + u" -> " + variants)), -1);
  const std::u16string variant = std::u16string(u"w") + std::u16string(100, u'y');
  const auto* head = static_cast<const char16_t*>(api().TallyoChangeWord(0, variant.c_str(), 0, -1));
  EXPECT_EQ(U16View(head), std::u16string(254, u'h'));
  const std::u16string joined(U16View(api().LemmaVariantsOf(0, long_head.c_str(), u", ")));
  EXPECT_EQ(joined.size(), 255u);
  EXPECT_EQ(joined.substr(0, 203), u"v" + std::u16string(200, u'x') + u", ");

  ASSERT_EQ(Load(1, ZV_AS_LEMMA, std::string(300, 'H') + " -> V"), -1);
  EXPECT_EQ(Narrow(api().TallyoChangeWord(1, "V", 0, 0)), std::string(255, 'H'));
  EXPECT_EQ(Wide(api().TallyoChangeWord(1, "V", 0, 1)), std::string(255, 'H'));
}

TEST_F(LemmatiserTest, EightBitLinesSplitInTheirOwnBytes) {
  ASSERT_EQ(Load(0, ZV_AS_LEMMA, "\xEAtre -> \xE9tait ,  fut\r\n"), -1);
  EXPECT_EQ(Wide(api().TallyoChangeWord(0, "\xE9tait", 0, -1)), "\u00eatre");
  EXPECT_EQ(Narrow(api().TallyoChangeWord(0, "fut", 0, 0)), "\xEAtre");
  EXPECT_EQ(Wide(api().LemmaHeadWords(0, 0)), "\u00eatre");
}

// A clear starts the next file afresh: its arrow-less first line has no head word.
TEST_F(LemmatiserTest, ClearForgetsTheLastHeadWord) {
  ASSERT_EQ(Load(0, ZV_AS_LEMMA, "GO -> WENT"), -1);
  EXPECT_EQ(Load(0, ZV_AS_LEMMA, "GONE"), 0);
  EXPECT_EQ(api().LemmaPairEntriesAltogether(0), 0);
  ASSERT_EQ(Load(0, ZV_AS_LEMMA, Utf16File(u"GO -> WENT")), -1);
  EXPECT_EQ(api().ClearOne(0, ZV_AS_LEMMA), -1);
  EXPECT_EQ(Load(0, ZV_AS_LEMMA, Utf16File(u"GONE")), 0);
  EXPECT_EQ(api().LemmaHeadWordsCount(0), 0);
}

TEST_F(LemmatiserTest, FoldedLemmaListOfTheSamples) {
  const std::u16string path = Utf8ToUtf16(std::string(ZV_SOURCE_DIR) + "/samples/lemma-en-irregular-verbs.txt");
  const std::u16string wide_path =
      Utf8ToUtf16(std::string(ZV_SOURCE_DIR) + "/samples/lemma-en-irregular-verbs.utf16.txt");
  ASSERT_EQ(LoadPath(0, ZV_AS_LEMMA, path, 0), -1);
  ASSERT_EQ(LoadPath(1, ZV_AS_LEMMA, wide_path, 0), -1);
  EXPECT_EQ(Wide(api().TallyoChangeWord(0, "WENT", 0, -1)), "GO");
  EXPECT_EQ(Wide(api().LinesightChangeWord(u"WENT", 0, -1)), "GO");
  EXPECT_EQ(Wide(api().TallyoChangeWord(0, "went", 0, -1)), "");
  EXPECT_EQ(api().LemmaHeadWordsCount(0), api().LemmaHeadWordsCount(1));
  EXPECT_EQ(api().LemmaPairEntriesAltogether(0), api().LemmaPairEntriesAltogether(1));
  EXPECT_GT(api().LemmaHeadWordsCount(0), 500);
}

}  // namespace
}  // namespace zv::testing

namespace zv::testing {
namespace {

// With a double-byte system code page (932): 8-bit lists are read in it, and an 8-bit text
// handed back is cut before a character that would not fit whole.
TEST(LemmatiserCodePageTest, DoubleByteTextIsReadAndCutWhole) {
  // The shared instance settles on its code page (1252) before the variable changes.
  Api().TallyoChangeWord(0, "x", 0, 0);
  ScratchDir dir;
  const std::string copy_path = PrivateCopy(dir);
  ::setenv("ZV_ANSI_CODEPAGE", "932", 1);
  LemmatiserApi copy(copy_path);
  ASSERT_TRUE(copy.lib.IsLoaded()) << copy.lib.Error();
  // 日本 -> nihon in Shift-JIS, split at the arrow in its own bytes.
  dir.Write("sjis", "\x93\xfa\x96\x7b -> nihon\r\n");
  const int16_t sjis = copy.LoadedOne(0, dir.UPath("sjis").c_str(), ZV_AS_LEMMA, {}, {}, kEnglish, 1, 0);
  ::unsetenv("ZV_ANSI_CODEPAGE");
  ASSERT_EQ(sjis, -1);
  EXPECT_EQ(Wide(copy.TallyoChangeWord(0, "nihon", 0, -1)), "\u65e5\u672c");
  EXPECT_EQ(Narrow(copy.TallyoChangeWord(0, "nihon", 0, 0)), "\x93\xfa\x96\x7b");

  const std::u16string head(200, u'\u3042');  // two bytes each in 932
  dir.Write("wide", Utf16File(head + u" -> a"));
  ASSERT_EQ(copy.LoadedOne(1, dir.UPath("wide").c_str(), ZV_AS_LEMMA, {}, {}, kEnglish, 1, 0), -1);
  const std::string cut = Narrow(copy.TallyoChangeWord(1, u"a", 0, 0));
  EXPECT_EQ(cut.size(), 254u);
  EXPECT_EQ(Wide(copy.FoundInTheList(1, u"a", 1, ZV_AS_LEMMA)), Utf16ToUtf8(head));
  // An 8-bit word is converted through 932 to search a UTF-16 list.
  dir.Write("match", Utf16File(u"\u65e5\u672c"));
  ASSERT_EQ(copy.LoadedOne(0, dir.UPath("match").c_str(), ZV_AS_MATCH, {}, {}, kEnglish, 1, 0), -1);
  EXPECT_EQ(Wide(copy.FoundInTheList(0, "\x93\xfa\x96\x7b", 0, ZV_AS_MATCH)), "\u65e5\u672c");
}

}  // namespace
}  // namespace zv::testing

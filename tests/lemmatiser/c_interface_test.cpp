// The library as a C program and a tool see it: exactly the documented exports, callable
// from C with records and callbacks passed by value.

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/lemmatiser/lemmatiser_api.h"

extern "C" {
int32_t zv_c_walk_matches(void (*walk)(uint8_t, THandleMatchProc), uint8_t slot, int32_t* last_position,
                          int32_t* out_of);
int32_t zv_c_walk_lemmas(void (*walk)(uint8_t, THandleLemmaProc), uint8_t slot);
}

namespace zv::testing {
namespace {

TEST_F(LemmatiserTest, ExportsExactlyTheInterface) {
  const std::string listing = dir_.Path("exports.txt");
  const std::string command =
      std::string("nm -D --defined-only '") + ZV_LEMMATISER_FILE + "' > '" + listing + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(listing);
  std::set<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string address, type, name;
    if (fields >> address >> type >> name) names.insert(name);
  }
  const std::set<std::string> expected = {
      "LoadedOne",          "ClearOne",           "CancelOne",           "FoundInTheList",
      "MatchListWordsCount", "StopListWordsCount", "TallyoChangeWord",    "LinesightChangeWord",
      "SalientaChangeWord", "LemmaVariantsOf",    "LemmaHeadWords",      "LemmaHeadWordsCount",
      "LemmaPairEntriesAltogether", "TraverseLemmasDoing", "TraverseMatchesDoing",
      "TraverseRelationsDoing", "TraverseStopsDoing", "TraversedOne", "GetAString", "SetMessagePump"};
  EXPECT_EQ(names, expected);
}

TEST_F(LemmatiserTest, WalksFromCCode) {
  ASSERT_EQ(Load(6, ZV_AS_STOP, "a\nb\nc"), -1);
  ASSERT_EQ(Load(6, ZV_AS_LEMMA, "GO -> WENT, GONE"), -1);
  int32_t last = 0, out_of = 0;
  EXPECT_EQ(zv_c_walk_matches(api().TraverseStopsDoing, 6, &last, &out_of), 3);
  EXPECT_EQ(out_of, 22);  // 19 seeds and 3 entries
  EXPECT_EQ(last, 11);    // after the 8 upper-case seeds, a and b; before its extension "c_8z"
  EXPECT_EQ(zv_c_walk_lemmas(api().TraverseLemmasDoing, 6), 2);
}

}  // namespace
}  // namespace zv::testing

namespace zv::testing {
namespace {

void CountPumpCalls(void* ctx) { ++*static_cast<int*>(ctx); }

// A private copy of the library is its own instance: loading starts empty slots, unloading
// releases every list (the leak checker sees the rest) without calling out to the host.
// The platform layer's code-page and collator caches live as long as the process, so the
// lists here are UTF-16 and kept in case, which needs none of them.
TEST(LemmatiserLifetimeTest, UnloadReleasesTheListsQuietly) {
  ScratchDir dir;
  const std::string copy_path = PrivateCopy(dir);
  dir.Write("matches", Utf16File(u"GO\r\nWENT\r\nGONE"));
  dir.Write("stops", Utf16File(u"THE\r\nA"));
  int pump_calls = 0;
  {
    LemmatiserApi copy(copy_path);
    ASSERT_TRUE(copy.lib.IsLoaded()) << copy.lib.Error();
    for (uint8_t slot = 0; slot < 22; ++slot) {
      ASSERT_EQ(copy.LoadedOne(slot, dir.UPath("matches").c_str(), ZV_AS_MATCH, {}, {}, kEnglish, 1, 0), -1);
      ASSERT_EQ(copy.LoadedOne(slot, dir.UPath("stops").c_str(), ZV_AS_STOP, {}, {}, kEnglish, 1, 0), -1);
    }
    ASSERT_EQ(copy.TraversedOne(0, 10, ZV_AS_MATCH), 3);
    EXPECT_EQ(Api().TraversedOne(0, 10, ZV_AS_MATCH), 0);  // the shared copy is another instance
    copy.SetMessagePump(TYieldProcessProc{&CountPumpCalls, &pump_calls});
    const int before = pump_calls;
    EXPECT_TRUE(copy.lib.Unload());
    EXPECT_EQ(pump_calls, before);
  }
}

}  // namespace
}  // namespace zv::testing

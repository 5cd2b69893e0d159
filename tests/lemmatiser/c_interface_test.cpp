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

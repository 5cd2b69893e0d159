/*
 * Checks that TSearchFoundList orders gathered hit records by position, measures each holder
 * against a chosen base, and frees its holders on Clear. Records are built by hand or handed over
 * by a TSearchAndDoEngine callback that appends them to the list.
 */
#include "runtime/search/search_found_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "search_test_support.h"

namespace zv {
namespace {

TEST(TSearchFoundList, SortsHitsIntoTextOrder) {
  const std::u16string text(1000, u'x');
  std::vector<int32_t> offsets;
  // A fixed seed keeps the 200 offsets repeatable; drawn from 0..999 they can repeat, so the check
  // below uses less-or-equal rather than less-than.
  std::mt19937 rng(7);
  for (int i = 0; i < 200; ++i) offsets.push_back(static_cast<int32_t>(rng() % 1000));
  TSearchFoundList list;
  for (int32_t at : offsets) {
    TSearchFound_Rec rec;
    rec.start_of_memory = text.data();
    rec.where_hit_started = text.data() + at;
    rec.hit_pos_in_characters = at;
    list.AddFound(rec);
  }
  list.SortByPosition();
  ASSERT_EQ(list.Count(), 200);
  for (int32_t i = 1; i < list.Count(); ++i)
    EXPECT_LE(list.Holder(i - 1)->fData.hit_pos_in_characters,
              list.Holder(i)->fData.hit_pos_in_characters);
  // Keys are byte offsets: a UTF-16 hit at unit 5 has key 10.
  EXPECT_EQ(TSearchFoundList::KeyOf(list.Holder(list.Count() - 1)),
            2 * list.Holder(list.Count() - 1)->fData.hit_pos_in_characters);
}

TEST(TSearchFoundList, CompareAgainstTheBase) {
  const char text[] = "abcdef";
  TSearchFound_Rec at2, at4;
  at2.start_of_memory = at4.start_of_memory = text;
  at2.where_hit_started = text + 2;
  at4.where_hit_started = text + 4;
  TSearchFoundHolder h2(at2), h4(at4);
  TSearchFoundList list;
  // The base is the hit's distance from start_of_memory, 2 here; Compare answers 0 for the same
  // spot, -1 for a hit after the base and 1 for one before it.
  list.SetBase(&h2, 0);
  EXPECT_EQ(list.base_int, 2);
  EXPECT_EQ(list.Compare(&h2), 0);
  EXPECT_EQ(list.Compare(&h4), -1);
  list.SetBase(&h4, 0);
  EXPECT_EQ(list.Compare(&h2), 1);
}

TEST(TSearchFoundList, GathersTheEngineHitsAndFreesThem) {
  const std::u16string text = u"b a b a b.";
  struct Gather {
    TSearchFoundList* list;
    bool On(TSearchAndDoEngine*, const TSearchFound_Rec& rec) {
      list->AddFound(rec);
      return true;
    }
  };
  TSearchFoundList list;
  Gather gather{&list};
  TSearchAndDoEngine engine(true, true, 0x0409);
  // 20 is the text size in bytes: ten UTF-16 units of two bytes each.
  engine.PrepareFirst(text.c_str(), 20, 0, BindMember<&Gather::On>(&gather), {});
  auto b = testing::Word(u"b");
  auto a = testing::Word(u"a");
  engine.SearchAndDo(&b);
  engine.SearchAndDo(&a);
  list.SortByPosition();
  std::vector<int32_t> at;
  for (int32_t i = 0; i < list.Count(); ++i) at.push_back(list.Holder(i)->fData.hit_pos_in_characters);
  // b is hit at 0, 4 and 8 and a at 2 and 6, so only sorting interleaves the results of the two
  // passes.
  EXPECT_EQ(at, (std::vector<int32_t>{0, 2, 4, 6, 8}));
  list.Clear();  // the sanitizer checks that every holder is freed once
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace zv

/*
 * Checks three small utilities. An unassigned Callback can still be called and yields a
 * value-initialized result. BindMember ties a member function to one object, so two bindings keep
 * separate state. Exception keeps a UTF-16 message while what() gives it as UTF-8.
 */
#include "platform/callback.h"

#include <gtest/gtest.h>

#include "platform/exception.h"

namespace zv {
namespace {

struct Counter {
  int total = 0;
  int Add(int n) { return total += n; }
  int Peek() const { return total; }
};

TEST(CallbackTest, AbsentCallbackDoesNothingAndAnswersDefault) {
  Callback<int(int)> cb;
  EXPECT_FALSE(cb.Assigned());
  EXPECT_EQ(cb(5), 0);
  Callback<void()> v;
  v();  // must not crash
}

TEST(CallbackTest, BoundMemberSeesItsObject) {
  Counter a, b;
  auto add_a = BindMember<&Counter::Add>(&a);
  auto add_b = BindMember<&Counter::Add>(&b);
  EXPECT_EQ(add_a(3), 3);
  EXPECT_EQ(add_a(4), 7);
  EXPECT_EQ(add_b(1), 1);
  EXPECT_EQ(a.total, 7);
  auto peek = BindMember<&Counter::Peek>(&a);
  EXPECT_EQ(peek(), 7);
}

TEST(ExceptionTest, CarriesMessageInBothForms) {
  try {
    throw Exception(u"file read error : ReadAString \u00e9");
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"file read error : ReadAString \u00e9");
    // U+00E9 becomes the two bytes C3 A9.
    EXPECT_STREQ(e.what(), "file read error : ReadAString \xc3\xa9");
  }
}

}  // namespace
}  // namespace zv

#include "platform/message_pump.h"

#include <gtest/gtest.h>

namespace zv::platform {
namespace {

struct Counter {
  int pumps = 0;
  void OnPump() { ++pumps; }
};

TEST(MessagePump, RunsOnlyWhenSet) {
  Counter c;
  ProcessMessages();  // no pump: nothing happens
  SetMessagePump(BindMember<&Counter::OnPump>(&c));
  ProcessMessages();
  ProcessMessages();
  EXPECT_EQ(c.pumps, 2);
  EXPECT_EQ(GetMessagePump().ctx, &c);
  SetMessagePump(TMessagePump{nullptr, &c});  // a null code removes it
  EXPECT_FALSE(GetMessagePump());
  ProcessMessages();
  EXPECT_EQ(c.pumps, 2);
}

}  // namespace
}  // namespace zv::platform

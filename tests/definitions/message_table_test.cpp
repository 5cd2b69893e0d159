/*
 * Checks the global message table: ZV_REGISTER_MESSAGES adds identifier and text pairs at load
 * time, ZVMessage looks up a text by identifier, and FindZVMessage reports whether the identifier
 * exists. A reference taken from ZVMessage stays bound to the table entry, so SetZVMessage changes
 * what earlier holders see.
 */
#include "runtime/core/message_table.h"

#include <gtest/gtest.h>

ZV_REGISTER_MESSAGES(test_messages,
  {"_ZVTestAlpha", u"alpha"},
  {"_ZVTestBeta", u"beta \u00e9"})

namespace zv {
namespace {

TEST(MessageTable, RegisteredTextsAreFoundByIdentifier) {
  EXPECT_EQ(ZVMessage("_ZVTestAlpha"), u"alpha");
  EXPECT_EQ(ZVMessage("_ZVTestBeta"), u"beta \u00e9");
  // Registered by the library itself while it loaded.
  EXPECT_EQ(ZVMessage("_ZVlt_relationship_list"), u"Mutual Information List");
}

TEST(MessageTable, UnknownIdentifierGivesEmptyTextAndFindFails) {
  EXPECT_EQ(ZVMessage("_ZVNoSuchMessage"), u"");
  UnicodeString out = u"untouched";
  // On a miss, the output argument is left exactly as it was.
  EXPECT_FALSE(FindZVMessage("_ZVNoSuchMessage", out));
  EXPECT_EQ(out, u"untouched");
  EXPECT_TRUE(FindZVMessage("_ZVTestAlpha", out));
  EXPECT_EQ(out, u"alpha");
}

TEST(MessageTable, ATranslationReplacesTheTextBehindEarlierReferences) {
  const UnicodeString& ref = ZVMessage("_ZVTestGamma");
  EXPECT_EQ(ref, u"");
  const ZVMessageEntry english[] = {{"_ZVTestGamma", u"gamma"}};
  RegisterZVMessages(english, 1);
  const UnicodeString& held = ZVMessage("_ZVTestGamma");
  SetZVMessage("_ZVTestGamma", u"gamma (fr)");
  EXPECT_EQ(held, u"gamma (fr)");
  EXPECT_EQ(ZVMessage("_ZVTestGamma"), u"gamma (fr)");
}

}  // namespace
}  // namespace zv

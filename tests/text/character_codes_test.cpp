#include "runtime/text/character_codes.h"

#include <gtest/gtest.h>

#include "platform/utf16.h"
#include "runtime/definitions/yield_and_wait.h"

namespace zv {
namespace {

TEST(ReadableToWorkString, CodesAndWhatStaysAsItStands) {
  struct Case {
    std::u16string_view readable, work;
  };
  const Case cases[] = {
      {u"a{CHR(9)}b", u"a\tb"},
      {u"{chr(x41)}{CHR($42)}{Chr(43h)}{CHR(0x44)}", u"ABCD"},
      {u"{CHR()}{CHR(65)}", u"{CHR()}{CHR(65)}"},     // nothing between ends the pass
      {u"{CHR(zz)}{CHR(65)}", u"{CHR(zz)}A"},         // a bad code is skipped
      {u"{CHR({CHR(65)}", u"{CHR(A"},
      {u"{CHR(123)}CHR(65)}", u"{CHR(65)}"},          // the produced "{" is not read again
      {u"{CHR(65)", u"{CHR(65)"},
      {u"{CHR(65601)}", u"A"},                        // low 16 bits of 0x10041
      {u"{CHR(99999999999)}", u"{CHR(99999999999)}"},  // does not read as an integer
      {u"#x41;B", u"AB"},
      {u"#65#66", u"AB"},
      {u"#65;", u"A;"},                               // ";" belongs to hexadecimal codes only
      {u"#$4a#h4B", u"JK"},
      {u"1 # 2 #65", u"1 # 2 #65"},                   // stops at the first "#"
      {u"#x", u"#x"},
      {u"#35#35", u"##35"},                           // a produced "#" is the next first one
      {u"#x23;35", u"#"},                             // ... and reads on: "#35" is "#" again
      {u"#99999999999", u"#99999999999"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.readable));
    EXPECT_EQ(ZVFormattedReadableStringToWorkString(UnicodeString(c.readable)), c.work);
  }
}

TEST(ReadableToWorkString, YieldsAndStaysLinearOnLongInput) {
  int yields = 0;
  AYieldProcessProc = TYieldProcessProc{[](void* n) { ++*static_cast<int*>(n); }, &yields};
  UnicodeString s;
  for (int i = 0; i < 200000; ++i) s += u"#65";
  const UnicodeString work = ZVFormattedReadableStringToWorkString(s);
  AYieldProcessProc = TYieldProcessProc{};
  EXPECT_EQ(work, UnicodeString(200000, u'A'));
  EXPECT_GT(yields, 200000);
  // Many openings and one far closing: each opening must not rescan to it.
  UnicodeString opens;
  for (int i = 0; i < 100000; ++i) opens += u"{CHR(";
  opens += u"zz)}";
  EXPECT_EQ(ZVFormattedReadableStringToWorkString(opens), opens);
}

TEST(WorkToReadableString, CodesBelowTheLimit) {
  EXPECT_EQ(ZVFormattedWorkStringToReadableString(u"a\tb", 32), u"a{CHR(9)}b");
  EXPECT_EQ(ZVFormattedWorkStringToReadableString(u"a\tb", 0), u"a\tb");
  EXPECT_EQ(ZVFormattedWorkStringToReadableString(u"\u00e9", 256), u"{CHR(233)}");
  // Round trip of every control character.
  UnicodeString controls;
  for (char16_t c = 0; c < 32; ++c) controls.push_back(c);
  EXPECT_EQ(ZVFormattedReadableStringToWorkString(ZVFormattedWorkStringToReadableString(controls, 32)),
            controls);
}

TEST(BracedNumberStrToDigitalformat, HexadecimalForms) {
  EXPECT_EQ(BracedNumberStrToDigitalformat(u"x1f"), u"$1F");
  EXPECT_EQ(BracedNumberStrToDigitalformat(u"0FFh"), u"$0FF");
  EXPECT_EQ(BracedNumberStrToDigitalformat(u"65"), u"65");
  EXPECT_EQ(BracedNumberStrToDigitalformat(u"$ab"), u"$AB");
  EXPECT_EQ(BracedNumberStrToDigitalformat(u""), u"");
}

TEST(EnsurePrecomposed, ComposesMarks) {
  EXPECT_EQ(EnsurePrecomposed(u"e\u0301te\u0301"), u"\u00e9t\u00e9");
  EXPECT_EQ(EnsurePrecomposed(u"\u00e9"), u"\u00e9");
  EXPECT_EQ(EnsurePrecomposed(u""), u"");
}

}  // namespace
}  // namespace zv

/*
 * Checks the counted-text readers and writers against exact byte layouts: a 4-byte little-endian
 * count before UTF-16 or single-byte text, the 2-byte and 1-byte count forms, a file stream's
 * short-string writer, and a string list that stores each string with an optional object value.
 * Each test writes into, or reads from, a ByteStream built from fixture bytes and compares the
 * bytes and the final position. Read failures are checked through ThrownMessage, so each test sees
 * both the raised text and whether the output was emptied. One test lowers
 * global_string_safety_limit and puts it back.
 */
#include "runtime/collections/stream_strings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "tests/support/scratch_dir.h"
#include "platform/exception.h"
#include "runtime/collections/comparators.h"
#include "tests/support/byte_fixtures.h"

namespace zv {
namespace {

using testing::ByteStream;
using testing::Bytes;
using testing::Le32;

// Runs f and answers the message of the zv::Exception it raises ("" when none).
template <class F>
std::string ThrownMessage(F f) {
  // Only zv::Exception is caught, so any other exception escapes and fails the test on its own.
  try {
    f();
  } catch (const zv::Exception& e) {
    return e.what();
  }
  // An empty answer means nothing was thrown, and the caller's expected message then shows up as a
  // mismatch.
  return "";
}

TEST(CountedUtf16String, WritesExactBytes) {
  // The third case has a count of 3 for two characters: é is one UTF-16 unit and the second
  // character is a surrogate pair of two units, so the count is in code units, not characters.
  struct Case {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {u"abc", Bytes({3, 0, 0, 0, 0x61, 0, 0x62, 0, 0x63, 0})},
      {u"", Bytes({0, 0, 0, 0})},
      {u"\u00e9\U0001F600", Bytes({3, 0, 0, 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE})},
  };
  for (const Case& c : cases) {
    // Labels a failure with the expected byte length; two cases share the length 10, so the label
    // narrows the case down without always naming it.
    SCOPED_TRACE(c.bytes.size());
    ByteStream out;
    EXPECT_TRUE(WriteAString(out, c.text));
    EXPECT_EQ(out.AllBytes(), c.bytes);
    ByteStream in(c.bytes);
    // The output starts non-empty, so a match shows that ReadAString replaces the old text instead
    // of appending to it.
    UnicodeString back = u"previous";
    ReadAString(in, back);
    EXPECT_EQ(back, c.text);
    // Ending exactly at Size shows the reader took the 4-byte count plus count × 2 bytes and
    // nothing more.
    EXPECT_EQ(in.Position(), in.Size());
  }
}

TEST(CountedUtf16String, LimitAndBadCountsFailWithTheReadersMessage) {
  // 5001 units are too many for the two-argument reader's default limit, yet fit under the
  // explicit limit of 10000 used below.
  std::string over = Le32(5001) + std::string(5001 * 2, 'x');
  UnicodeString s = u"old";
  {
    ByteStream in(over);
    EXPECT_EQ(ThrownMessage([&] { ReadAString(in, s); }), "file read error : ReadAString");
    // On failure the output is cleared instead of keeping "old".
    EXPECT_TRUE(s.empty());
  }
  {
    ByteStream in(over);
    ReadAString(in, 10000, s);
    EXPECT_EQ(s.size(), 5001u);
  }
  // Negative, absurd and truncated counts: the same failure, output emptied, and no
  // allocation sized by the count (the sanitizer would stop a 4 GiB request).
  const std::string bad[] = {
      Le32(-1) + "abcd",
      Le32(INT32_MIN),
      Le32(INT32_MAX) + "ab",
      Le32(3) + Bytes({0x61, 0, 0x62, 0}),
      Le32(2) + Bytes({0x61, 0, 0x62}),
  };
  // The limit here is INT32_MAX, so only the count checks can reject these: a negative count,
  // INT32_MIN, INT32_MAX with 2 bytes behind it, 3 units with only 4 bytes, and 2 units with an
  // odd 3 bytes.
  for (const std::string& b : bad) {
    SCOPED_TRACE(b.size());
    ByteStream in(b);
    s = u"old";
    EXPECT_EQ(ThrownMessage([&] { ReadAString(in, INT32_MAX, s); }),
              "file read error : ReadAString");
    EXPECT_TRUE(s.empty());
  }
}

TEST(CountedUtf16String, DefaultLimitFollowsTheGlobal) {
  // The global is saved and put back because later tests read it; EXPECT_EQ does not abort, so the
  // restore always runs.
  const int32_t saved = global_string_safety_limit;
  // A limit of 2 is below the 3-unit string that follows, so the default-limit reader must refuse
  // it.
  global_string_safety_limit = 2;
  ByteStream in(Le32(3) + Bytes({0x61, 0, 0x62, 0, 0x63, 0}));
  UnicodeString s;
  EXPECT_EQ(ThrownMessage([&] { ReadAString(in, s); }), "file read error : ReadAString");
  global_string_safety_limit = saved;
}

// Each case pairs a pointer and width flag with its bytes: a null pointer and an empty text both
// write only a zero count, and the wide flag writes 2-byte units.
TEST(CountedText, WritersOfBothWidths) {
  const char16_t wide[] = u"ab";
  struct Case {
    const void* p;
    bool wide;
    std::string bytes;
  } cases[] = {
      {nullptr, true, Bytes({0, 0, 0, 0})},
      {nullptr, false, Bytes({0, 0, 0, 0})},
      {wide, true, Bytes({2, 0, 0, 0, 0x61, 0, 0x62, 0})},
      {"ab", false, Bytes({2, 0, 0, 0, 0x61, 0x62})},
      {"", false, Bytes({0, 0, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    ByteStream out;
    EXPECT_TRUE(WriteUnknownLengthPointer(out, c.p, c.wide));
    EXPECT_EQ(out.AllBytes(), c.bytes);
  }
  // A stream that takes only part of the data answers false.
  testing::ShortWriteStream tight(5);
  // Capacity 5 takes the 4-byte count and one of the three text bytes, so the partial write is
  // reported as false.
  EXPECT_FALSE(WriteKnownLengthPointer(tight, "abc", false, 3));
  testing::ShortWriteStream none(2);
  // Capacity 2 cannot even hold the count, so an empty write also fails.
  EXPECT_FALSE(WriteKnownLengthPointer(none, nullptr, false, 0));
}

TEST(CountedText, ReadersReturnTerminatedTextsAndCheckTheCount) {
  {
    ByteStream in(Bytes({2, 0, 0, 0, 0x61, 0, 0x62, 0}));
    // The result is a terminated buffer freed with the disposer that matches its width
    // (StrDisposeW for wide, StrDisposeA for single-byte).
    auto* p = static_cast<char16_t*>(ReadUnknownLengthPointer(in, true));
    EXPECT_EQ(std::u16string(p), u"ab");
    StrDisposeW(p);
  }
  {
    // A zero count still gives a non-null buffer that holds only the terminator.
    ByteStream in(Le32(0));
    auto* p = static_cast<char*>(ReadUnknownLengthPointer(in, false));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0);
    StrDisposeA(p);
  }
  // A count of 50001 is over the default maximum, -5 is negative, 4 comes with only 3 bytes, and
  // INT32_MAX comes with none.
  const std::string bad[] = {Le32(50001) + std::string(50001, 'a'), Le32(-5), Le32(4) + "abc",
                             Le32(INT32_MAX)};
  for (const std::string& b : bad) {
    ByteStream in(b);
    // The read is wrapped in StrDisposeA, so a read that wrongly succeeds does not leak its
    // buffer.
    EXPECT_EQ(ThrownMessage([&] { StrDisposeA(static_cast<char*>(ReadUnknownLengthPointer(in, false))); }),
              "file read error : ReadUnknownLengthPointer");
  }
  ByteStream in(Le32(60000) + std::string(60000, 'a'));
  // An explicit maximum of 60000 accepts a count equal to it.
  auto* p = static_cast<char*>(ReadUnknownLengthPointerMaxSize(in, false, 60000));
  EXPECT_EQ(std::strlen(p), 60000u);
  StrDisposeA(p);
}

TEST(CountedText, WidePcharRoundTripAndDamage) {
  ByteStream out;
  WriteWidePchar(out, u"z\u00fc");
  // The count is 2 code units, followed by each unit in little-endian order.
  EXPECT_EQ(out.AllBytes(), Bytes({2, 0, 0, 0, 0x7A, 0, 0xFC, 0}));
  out.SetPosition(0);
  char16_t* p = ReadWidePchar(out);
  EXPECT_EQ(std::u16string(p), u"z\u00fc");
  StrDisposeW(p);

  ByteStream empty;
  // A null text is written as a zero count alone.
  WriteWidePchar(empty, nullptr);
  EXPECT_EQ(empty.AllBytes(), Le32(0));

  for (const std::string& b : {Le32(INT32_MAX) + "xy", Le32(-1), Le32(2) + "xyz"}) {
    ByteStream in(b);
    EXPECT_EQ(ThrownMessage([&] { StrDisposeW(ReadWidePchar(in)); }),
              "file read error : ReadWidePchar");
  }
  testing::ShortWriteStream tight(6);
  // Capacity 6 holds the count and one unit of three, and WriteWidePchar raises instead of
  // returning false.
  EXPECT_EQ(ThrownMessage([&] { WriteWidePchar(tight, u"abc"); }), "Stream write error");
}

TEST(ShortCountedForms, LongTextsAreCutAtTheLargestCount) {
  // A 70,000-byte text keeps its first 65,535 bytes (not 70,000 mod 65,536 of them).
  std::string long_text(70000, 'q');
  // Index 65534 is the last byte that should be kept, so a read-back ending in 'E' shows the cut
  // dropped nothing from that end.
  long_text[65534] = 'E';
  ByteStream out;
  EXPECT_EQ(WriteAnsiPchar(out, long_text.c_str()), 65535);
  EXPECT_EQ(out.Size(), 2 + 65535);
  // 0xFF 0xFF is 65535 as a little-endian 2-byte count.
  EXPECT_EQ(out.AllBytes().substr(0, 2), Bytes({0xFF, 0xFF}));
  out.SetPosition(0);
  char* back = ReadAnsiPchar(out);
  EXPECT_EQ(std::string(back), long_text.substr(0, 65535));
  StrDisposeA(back);

  // 300 bytes: count byte 255 (not 44) and the first 255 bytes.
  std::string s300(300, 'r');
  ByteStream shortout;
  EXPECT_TRUE(WriteShortString(shortout, s300));
  // One count byte plus the 255 text bytes that are kept.
  EXPECT_EQ(shortout.Size(), 256);
  EXPECT_EQ(static_cast<uint8_t>(shortout.AllBytes()[0]), 255);
  shortout.SetPosition(0);
  AnsiString got = "old";
  ReadShortString(shortout, got);
  EXPECT_EQ(got, s300.substr(0, 255));
}

TEST(ShortCountedForms, ExactBytesAndTruncation) {
  ByteStream a;
  EXPECT_EQ(WriteAnsiPchar(a, "hi"), 2);
  // A 2-byte little-endian count followed by the text, with no terminator stored.
  EXPECT_EQ(a.AllBytes(), Bytes({2, 0, 'h', 'i'}));
  ByteStream n;
  EXPECT_EQ(WriteAnsiPchar(n, nullptr), 0);
  EXPECT_EQ(n.AllBytes(), Bytes({0, 0}));
  ByteStream s;
  WriteShortString(s, "hi");
  EXPECT_EQ(s.AllBytes(), Bytes({2, 'h', 'i'}));
  ByteStream e;
  WriteShortString(e, "");
  EXPECT_EQ(e.AllBytes(), Bytes({0}));

  // The count claims 5 bytes but only 2 follow.
  ByteStream cut_ansi(Bytes({5, 0, 'a', 'b'}));
  EXPECT_EQ(ThrownMessage([&] { StrDisposeA(ReadAnsiPchar(cut_ansi)); }),
            "file read error : ReadAnsiPchar");
  ByteStream cut_short(Bytes({5, 'a', 'b'}));
  AnsiString out = "old";
  EXPECT_EQ(ThrownMessage([&] { ReadShortString(cut_short, out); }),
            "file read error : ReadShortString");
  EXPECT_TRUE(out.empty());
}

TEST(MyFileStream, WritesShortStrings) {
  zv::testing::ScratchDir dir;
  {
    // The inner scope ends the stream before dir.Read opens the file.
    TMyFileStream f(dir.UPath("s.bin"), platform::fmCreate);
    EXPECT_TRUE(f.WriteAShortString("abc"));
  }
  EXPECT_EQ(dir.Read("s.bin"), Bytes({3, 'a', 'b', 'c'}));
}

TEST(MySaveStringList, StreamLayoutWithAndWithoutObjects) {
  // Layout: item count, then for each item its int32 object (only when objects are kept) before
  // its counted UTF-16 string.
  const std::string with_objects = Le32(2) + Le32(7) + Le32(1) + Bytes({'a', 0}) + Le32(-1) +
                                   Le32(2) + Bytes({'b', 0, 'c', 0});
  const std::string without = Le32(2) + Le32(1) + Bytes({'a', 0}) + Le32(2) + Bytes({'b', 0, 'c', 0});

  TMySaveStringList objs(true);
  objs.AddObject(u"a", 7);
  objs.AddObject(u"bc", -1);
  ByteStream out;
  objs.SaveToStream(out);
  EXPECT_EQ(out.AllBytes(), with_objects);

  TMySaveStringList plain(false);
  plain.Add(u"a");
  plain.Add(u"bc");
  ByteStream out2;
  plain.SaveToStream(out2);
  EXPECT_EQ(out2.AllBytes(), without);

  // The list already holds "first", so the loaded items land at indexes 1 and 2.
  TMySaveStringList back(true);
  back.Add(u"first");
  ByteStream in(with_objects);
  back.LoadFromStream(in);
  ASSERT_EQ(back.Count(), 3);  // loading appends
  EXPECT_EQ(back[2], u"bc");
  EXPECT_EQ(back.Objects(2), -1);
  EXPECT_EQ(back.Objects(1), 7);
}

TEST(MySaveStringList, LoadObeysTheListsDuplicatesPolicy) {
  TMySaveStringList src(true);
  // The source holds b, a, b; the sorted dupIgnore target keeps one "b" and sorts "a" first.
  for (auto s : {u"b", u"a", u"b"}) src.AddObject(s, 1);
  ByteStream out;
  src.SaveToStream(out);
  out.SetPosition(0);
  TMySaveStringList dst(true);
  dst.SetSorted(true);
  dst.SetDuplicates(platform::dupIgnore);
  dst.LoadFromStream(out);
  ASSERT_EQ(dst.Count(), 2);
  EXPECT_EQ(dst[0], u"a");
}

TEST(MySaveStringList, HostileStreamsRaiseWithoutHugeAllocations) {
  // The first stream claims INT32_MAX items after one good item; in the second, the second item
  // claims 9 units but only one follows.
  const std::string bad[] = {
      Le32(INT32_MAX) + Le32(1) + Bytes({'a', 0}),
      Le32(2) + Le32(1) + Bytes({'a', 0}) + Le32(9) + Bytes({'b', 0}),
  };
  for (const std::string& b : bad) {
    ByteStream in(b);
    TMySaveStringList l(false);
    EXPECT_THROW(l.LoadFromStream(in), zv::Exception);
    // The item read before the failure stays in the list.
    EXPECT_EQ(l.Count(), 1);
    EXPECT_EQ(l[0], u"a");
  }
}

}  // namespace
}  // namespace zv

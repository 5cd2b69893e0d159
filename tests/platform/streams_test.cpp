#include "platform/streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/exception.h"
#include "scratch_dir.h"

namespace zv::platform {
namespace {

using zv::testing::ScratchDir;

std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const zv::Exception& e) {
    return e.what();
  }
  return "(no exception)";
}

TEST(FileStream, ShortReadRaisesAndReadAnswersWhatMoved) {
  ScratchDir dir;
  dir.Write("five", "abcde");
  TFileStream f(dir.UPath("five"), fmOpenRead);
  char buf[8] = {};
  EXPECT_EQ(f.Read(buf, 8), 5);
  f.SetPosition(2);
  EXPECT_EQ(MessageOf([&] { f.ReadBuffer(buf, 4); }), "Stream read error");
  f.SetPosition(1);
  f.ReadBuffer(buf, 4);
  EXPECT_EQ(std::string(buf, 4), "bcde");
}

TEST(FileStream, OpenFailuresNameThePathAndTheReason) {
  ScratchDir dir;
  const std::string missing = dir.Path("none.txt");
  EXPECT_EQ(MessageOf([&] { TFileStream f(Utf8ToUtf16(missing), fmOpenRead); }),
            "Cannot open file \"" + missing + "\". No such file or directory");
  const std::string in_missing_dir = dir.Path("no/such.txt");
  EXPECT_EQ(MessageOf([&] { TFileStream f(Utf8ToUtf16(in_missing_dir), fmCreate); }),
            "Cannot create file \"" + in_missing_dir + "\". No such file or directory");
  EXPECT_EQ(MessageOf([&] { TFileStream f(Utf8ToUtf16(dir.dir()), fmOpenRead); }),
            "Cannot open file \"" + dir.dir() + "\". Is a directory");
}

TEST(FileStream, WritesSeeksAndResizesBeyondFourGigabytesOfOffset) {
  ScratchDir dir;
  TFileStream f(dir.UPath("sparse"), fmCreate);
  const int64_t far = (int64_t{1} << 32) + 7;  // past 32 bits: sizes must not wrap
  f.SetSize(far + 1);
  EXPECT_EQ(f.Size(), far + 1);
  f.SetPosition(far);
  f.WriteBuffer("Z", 1);
  EXPECT_EQ(f.Position(), far + 1);
  f.SetPosition(far);
  char c = 0;
  f.ReadBuffer(&c, 1);
  EXPECT_EQ(c, 'Z');
  f.SetSize(3);
  EXPECT_EQ(f.Size(), 3);
  EXPECT_EQ(f.Position(), 3);
}

TEST(MemoryStream, GrowsByByteWritesAndReadsBack) {
  TMemoryStream m;
  for (int i = 0; i < 100000; ++i) {
    const char c = static_cast<char>(i % 251);
    m.WriteBuffer(&c, 1);
  }
  ASSERT_EQ(m.Size(), 100000);
  const auto* p = static_cast<const unsigned char*>(m.Memory());
  EXPECT_EQ(p[99999], 99999 % 251);
  m.SetPosition(99998);
  char two[2];
  m.ReadBuffer(two, 2);
  EXPECT_THROW(m.ReadBuffer(two, 1), zv::Exception);
  // A write after a seek past the end leaves zeros in the gap.
  m.Seek(4, SeekOrigin::kEnd);
  m.WriteBuffer("x", 1);
  EXPECT_EQ(m.Size(), 100005);
  EXPECT_EQ(static_cast<const char*>(m.Memory())[100001], 0);
  EXPECT_THROW(m.Seek(-1, SeekOrigin::kBeginning), zv::Exception);
}

TEST(MemoryStream, SaveLoadAndCopyFrom) {
  ScratchDir dir;
  TMemoryStream a;
  a.WriteBuffer("hello world", 11);
  a.SaveToFile(dir.UPath("m.bin"));
  EXPECT_EQ(dir.Read("m.bin"), "hello world");
  TMemoryStream b;
  b.LoadFromFile(dir.UPath("m.bin"));
  EXPECT_EQ(b.Size(), 11);
  EXPECT_EQ(b.Position(), 0);
  TMemoryStream c;
  a.SetPosition(6);
  EXPECT_EQ(c.CopyFrom(a, 5), 5);
  EXPECT_EQ(std::string(static_cast<const char*>(c.Memory()), 5), "world");
  a.SetPosition(6);
  EXPECT_THROW(c.CopyFrom(a, 6), zv::Exception);
  TMemoryStream d;
  EXPECT_EQ(d.CopyFrom(a, 0), 11);  // 0 copies the whole source
}

TEST(SafeFileStream, TargetChangesOnlyOnCommit) {
  ScratchDir dir;
  dir.Write("t.txt", "old content");
  {
    TSafeFileStream s(dir.UPath("t.txt"));
    s.WriteBuffer("new", 3);
    EXPECT_EQ(dir.Read("t.txt"), "old content");
  }  // no Commit: the temporary goes, the old file stays
  EXPECT_EQ(dir.Read("t.txt"), "old content");
  EXPECT_EQ(dir.List(), std::vector<std::string>{"t.txt"});
  {
    TSafeFileStream s(dir.UPath("t.txt"));
    s.WriteBuffer("new", 3);
    s.Commit();
  }
  EXPECT_EQ(dir.Read("t.txt"), "new");
  EXPECT_EQ(dir.List(), std::vector<std::string>{"t.txt"});
}

TEST(SafeFileStream, FailureWhileWritingLeavesTheOldFile) {
  ScratchDir dir;
  dir.Write("t.txt", "keep me");
  try {
    TSafeFileStream s(dir.UPath("t.txt"));
    s.WriteBuffer("partial", 7);
    throw zv::Exception("disk trouble");
  } catch (const zv::Exception&) {
  }
  EXPECT_EQ(dir.Read("t.txt"), "keep me");
  EXPECT_EQ(dir.List(), std::vector<std::string>{"t.txt"});
  EXPECT_THROW(TSafeFileStream(dir.UPath("missing/x.txt")), zv::Exception);
}

}  // namespace
}  // namespace zv::platform

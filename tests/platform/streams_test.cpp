/*
 * Tests the file and memory streams and every routine that rewrites a whole file: TSafeFileStream,
 * TStringList and TMemoryStream saving, TMemIniFile::UpdateFile, CopyFile and WriteZipArchive.
 * Failures arrive as zv::Exception with a message naming the path and the system's reason.
 * MessageOf captures that message so it can be compared exactly. The Writers table lets one loop
 * put every writer through symbolic links, FIFOs, folders and permission cases. Each entry writes
 * 'new' to a path and says what the file must then hold.
 */
#include "platform/streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/archive.h"
#include "platform/exception.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/string_list.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/special_files.h"

namespace zv::platform {
namespace {

using zv::testing::ScratchDir;

// Returns the message of a zv::Exception thrown by f, or a marker when nothing is thrown. Other
// exception types pass through.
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
  // Read returns the count it actually moved: 5 of the 8 asked for. ReadBuffer throws unless it
  // fills the whole buffer, and from position 2 only 3 of the 4 bytes remain.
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
  // The message quotes the path and adds the system's error text. fmCreate says "create" where an
  // open says "open".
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
  // 2^32 + 7 does not fit in 32 bits, so size, position and seek must carry 64-bit values all the
  // way through.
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
  // Shrinking below the position pulls the position back to the new end.
  f.SetSize(3);
  EXPECT_EQ(f.Size(), 3);
  EXPECT_EQ(f.Position(), 3);
}

TEST(MemoryStream, GrowsByByteWritesAndReadsBack) {
  TMemoryStream m;
  // One-byte writes force many growth steps. The mod-251 pattern lets the last byte be checked:
  // 99999 % 251 is 101.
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
  // After the last two bytes are read the position sits at the end, so even one more byte throws.
  EXPECT_THROW(m.ReadBuffer(two, 1), zv::Exception);
  // A write after a seek past the end leaves zeros in the gap.
  m.Seek(4, SeekOrigin::kEnd);
  m.WriteBuffer("x", 1);
  EXPECT_EQ(m.Size(), 100005);
  // Seeking 4 past an end of 100000 and writing one byte gives 100005 bytes, with offsets 100000
  // to 100003 zeroed.
  EXPECT_EQ(static_cast<const char*>(m.Memory())[100001], 0);
  // A negative absolute position throws rather than being clamped to zero.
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
  // LoadFromFile leaves the position at the start, ready for reading.
  EXPECT_EQ(b.Position(), 0);
  TMemoryStream c;
  a.SetPosition(6);
  // CopyFrom reads from the source's current position, here the 5 bytes after offset 6.
  EXPECT_EQ(c.CopyFrom(a, 5), 5);
  EXPECT_EQ(std::string(static_cast<const char*>(c.Memory()), 5), "world");
  a.SetPosition(6);
  // From position 6 only 5 bytes remain, so a count of 6 throws.
  EXPECT_THROW(c.CopyFrom(a, 6), zv::Exception);
  TMemoryStream d;
  // a's position is past 0, yet all 11 bytes come across, so a count of 0 starts from the
  // beginning.
  EXPECT_EQ(d.CopyFrom(a, 0), 11);  // 0 copies the whole source
}

// Writes go to a temporary file. Commit puts it in place of the target, and destruction without
// Commit deletes it.
TEST(SafeFileStream, TargetChangesOnlyOnCommit) {
  ScratchDir dir;
  dir.Write("t.txt", "old content");
  {
    TSafeFileStream s(dir.UPath("t.txt"));
    s.WriteBuffer("new", 3);
    EXPECT_EQ(dir.Read("t.txt"), "old content");
  }  // no Commit: the temporary goes, the old file stays
  EXPECT_EQ(dir.Read("t.txt"), "old content");
  // Only the target is listed, so the temporary was removed.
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
    // Unwinding destroys the stream before any Commit, the same path as forgetting to commit.
    throw zv::Exception("disk trouble");
  } catch (const zv::Exception&) {
  }
  EXPECT_EQ(dir.Read("t.txt"), "keep me");
  EXPECT_EQ(dir.List(), std::vector<std::string>{"t.txt"});
  // Construction fails at once when the target's folder does not exist.
  EXPECT_THROW(TSafeFileStream(dir.UPath("missing/x.txt")), zv::Exception);
}

// ---- whole-file writers: symbolic links, FIFOs, permissions --------------------------------


using zv::testing::ModeOf;
using zv::testing::Outcome;
using zv::testing::RunWithin;

// One whole-file writer: a name for traces, a call that writes 'new' to a path, and the exact
// bytes expected. The bytes are empty when the result is checked another way.
struct Writer {
  const char* name;
  std::function<void(const UnicodeString& path)> write;  // writes the bytes "new"
  std::string bytes;                                     // what the file then holds
};

// Every whole-file writer of the platform; each must end with exactly `bytes` in the file.
std::vector<Writer> Writers(const ScratchDir& dir) {
  // CopyFile needs a source that holds 'new', so it is written into the scratch folder before the
  // table is built.
  dir.Write("copy-source", "new");
  return {
      {"TSafeFileStream", [](const UnicodeString& p) {
         TSafeFileStream s(p);
         s.WriteBuffer("new", 3);
         s.Commit();
       }, "new"},
      {"TStringList::SaveToFile", [](const UnicodeString& p) {
         TStringList l;
         l.Add(u"new");
         l.SaveToFile(p);
       }, "new\r\n"},
      {"TMemoryStream::SaveToFile", [](const UnicodeString& p) {
         TMemoryStream m;
         m.WriteBuffer("new", 3);
         m.SaveToFile(p);
       }, "new"},
      {"TMemIniFile::UpdateFile", [](const UnicodeString& p) {
         TMemIniFile ini(p);
         // The ini first loads whatever the target holds, so the section is erased and the
         // encoding set before writing. Only 'k=new' is then expected under 's'.
         ini.EraseSection(u"s");
         ini.SetEncoding(TextEncoding::kAnsi);
         ini.WriteString(u"s", u"k", u"new");
         ini.UpdateFile();
       }, ""},  // content checked by reading the ini back
      {"CopyFile", [src = dir.UPath("copy-source")](const UnicodeString& p) {
         if (!CopyFile(src, p, false)) throw zv::Exception("copy failed");
       }, "new"},
      {"WriteZipArchive", [](const UnicodeString& p) {
         WriteZipArchive(p, {{u"a.txt", "new"}}, "");
       }, ""},
  };
}

// Compares exact bytes when the writer declares them. Otherwise it reads the ini back, or checks
// only that a zip begins with the local file header signature 'PK\3\4'.
bool HoldsWhatWasWritten(const Writer& w, const std::string& path, const std::string& bytes) {
  if (!w.bytes.empty()) return bytes == w.bytes;
  if (std::string(w.name) == "TMemIniFile::UpdateFile") {
    return TMemIniFile(Utf8ToUtf16(path)).ReadString(u"s", u"k", u"") == u"new";
  }
  return bytes.size() > 4 && bytes.compare(0, 4, "PK\x03\x04", 4) == 0;
}

// Writing through a link once renamed the temporary file onto the link itself: the link
// became a file and the file it named kept its old content.
TEST(WholeFileWriters, WriteTheFileALinkNames) {
  // Each layout gives what the link holds and which file must receive the bytes. An empty link
  // text becomes the target's absolute path, and 'hop' puts a second link in between.
  struct Layout {
    const char* name;
    std::string link_text;  // what the link "link" holds
    std::string target;     // the file that must get the bytes
    bool target_exists;
  } layouts[] = {
      {"relative link into a folder", "elsewhere/real.txt", "elsewhere/real.txt", true},
      {"absolute link", "", "elsewhere/real.txt", true},  // filled in with the full path
      {"chain of two links", "hop", "elsewhere/real.txt", true},
      {"dangling link", "elsewhere/new.txt", "elsewhere/new.txt", false},
  };
  for (Layout& l : layouts) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.Path("elsewhere"));
    for (const Writer& w : Writers(dir)) {
      SCOPED_TRACE(std::string(l.name) + " / " + w.name);
      // Clears what the previous writer left, so each writer starts from the same layout. remove
      // does nothing for a missing path.
      std::filesystem::remove(dir.Path("link"));
      std::filesystem::remove(dir.Path("hop"));
      std::filesystem::remove(dir.Path(l.target));
      if (l.target_exists) dir.Write(l.target, "old content");
      std::string text = l.link_text.empty() ? dir.Path(l.target) : l.link_text;
      if (text == "hop") std::filesystem::create_symlink("elsewhere/real.txt", dir.Path("hop"));
      std::filesystem::create_symlink(text, dir.Path("link"));

      ASSERT_NO_THROW(w.write(dir.UPath("link")));
      // The link must still be a link after the write, and the bytes must land in the file it
      // resolves to. That file is created if the link dangles.
      EXPECT_TRUE(zv::testing::IsSymlink(dir.Path("link")));
      EXPECT_TRUE(HoldsWhatWasWritten(w, dir.Path(l.target), dir.Read(l.target)));
      // No temporary is left behind, beside the link or the target.
      for (const auto& folder : {dir.dir(), dir.Path("elsewhere")}) {
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
          // Any entry whose name contains 'tmp' counts as a leftover temporary.
          EXPECT_EQ(e.path().filename().string().find("tmp"), std::string::npos) << e.path();
        }
      }
    }
  }
}

// A FIFO (or a link to one) is refused at once: no writer waits for a reader that never
// comes, and none replaces the FIFO with a file.
TEST(WholeFileWriters, RefuseWhatIsNotARegularFile) {
  ScratchDir dir;
  ASSERT_TRUE(zv::testing::MakeFifo(dir.Path("fifo")));
  std::filesystem::create_symlink("fifo", dir.Path("to-fifo"));
  std::filesystem::create_directory(dir.Path("folder"));
  for (const Writer& w : Writers(dir)) {
    for (const char* target : {"fifo", "to-fifo", "folder"}) {
      SCOPED_TRACE(std::string(w.name) + " onto " + target);
      const UnicodeString path = dir.UPath(target);
      // Each call runs under a five-second limit. The first must not hang and the second must not
      // return normally, so every write has to throw.
      EXPECT_NE(RunWithin(5, [&] { w.write(path); }), Outcome::kHung);
      EXPECT_NE(RunWithin(5, [&] { w.write(path); }), Outcome::kReturned);
    }
    // The FIFO is still a FIFO after every writer has tried it.
    EXPECT_TRUE(zv::testing::IsFifo(dir.Path("fifo")));
  }
  // The message shows the path as given, the link, and not the FIFO it names.
  EXPECT_EQ(MessageOf([&] { TSafeFileStream s(dir.UPath("to-fifo")); }),
            "Cannot create file \"" + dir.Path("to-fifo") + "\". Invalid argument");

  // Readers of whole files and appenders refuse it too, without waiting for a writer.
  EXPECT_EQ(RunWithin(5, [&] { TMemIniFile ini(dir.UPath("fifo")); }), Outcome::kThrew);
  EXPECT_EQ(RunWithin(5, [&] { ReadTextFile(dir.UPath("fifo")); }), Outcome::kThrew);
  EXPECT_EQ(RunWithin(5, [&] { TFileStream f(dir.UPath("fifo"), fmOpenWrite); }),
            Outcome::kThrew);
}

// The temporary file takes the target's permissions: a private file stays private.
TEST(WholeFileWriters, KeepTheTargetsPermissions) {
  // Each mode is set on an existing target before the write and must be unchanged afterwards. So
  // the new file copies the target's mode rather than taking one from the umask.
  for (int mode : {0600, 0640, 0755}) {
    ScratchDir dir;
    for (const Writer& w : Writers(dir)) {
      if (std::string(w.name) == "CopyFile") continue;  // takes the source's mode
      SCOPED_TRACE(std::string(w.name) + " " + std::to_string(mode));
      dir.Write("t", "old");
      ASSERT_EQ(::chmod(dir.Path("t").c_str(), static_cast<mode_t>(mode)), 0);
      w.write(dir.UPath("t"));
      EXPECT_EQ(ModeOf(dir.Path("t")), mode);
    }
  }
  ScratchDir dir;
  // With no target to copy from, the umask decides: 0666 with 022 masked off gives 0644. The old
  // mask is restored right after.
  const mode_t old_mask = ::umask(022);
  TSafeFileStream s(dir.UPath("fresh"));
  s.Commit();
  ::umask(old_mask);
  EXPECT_EQ(ModeOf(dir.Path("fresh")), 0644);
}

}  // namespace
}  // namespace zv::platform

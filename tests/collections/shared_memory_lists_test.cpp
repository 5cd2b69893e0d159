/*
 * Tests named shared-memory blocks whose first word records their size, and lists that write their
 * elements into such a block and rebuild themselves from it. Writers call CopyToMemmap, or
 * MoveToMemmap which also empties the list, and readers call LoadFromMemmap, which replaces what
 * they hold. The tests give every block a process-unique name, look for it under /dev/shm, read
 * back from a forked process, probe the bounds of raw reads and writes, load hand-built corrupt
 * blocks, and install a reserve hook that plays a full /dev/shm.
 */
#include "runtime/collections/shared_memory_lists.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/utf16.h"

namespace zv {
namespace {

// Every test works on its own block names, so parallel test processes never meet.
UnicodeString UniqueName(const char* what) {
  // The pid keeps names apart between processes; the atomic counter keeps them apart between calls
  // and threads within one.
  static std::atomic<int> counter{0};
  return Utf8ToUtf16("zvtest-" + std::to_string(getpid()) + "-" + what + "-" +
                     std::to_string(counter++));
}

bool BlockExists(const UnicodeString& list_name) {
  // Applies the fixed list prefix and the system-name mapping, then looks for the file that block
  // gets under /dev/shm.
  std::string sys =
      platform::SharedMemorySystemName(Utf16ToUtf8(u"verbank_compartilhar" + list_name));
  return std::filesystem::exists("/dev/shm" + sys);
}

std::vector<TWordFreqMemRec> SomeWords(int n) {
  std::vector<TWordFreqMemRec> v;
  for (int i = 0; i < n; ++i) {
    // Every seventh word, i = 0 included, is empty; the rest end in a non-ASCII character, and
    // frequencies are i * 3.
    v.push_back({Utf8ToUtf16(i % 7 == 0 ? "" : "word" + std::to_string(i) + "\xD7\xA9"), i * 3});
  }
  return v;
}

void Fill(TWordFreqMemList& l, const std::vector<TWordFreqMemRec>& words) {
  for (const auto& w : words) l.AddOne(w);
}

// What a reader sees: "word:freq" per element.
std::vector<std::string> Contents(const TWordFreqMemList& l) {
  std::vector<std::string> v;
  for (int32_t i = 0; i < l.Count(); ++i) {
    v.push_back(Utf16ToUtf8(l.At(i)->word) + ":" + std::to_string(l.At(i)->freq));
  }
  return v;
}

std::vector<std::string> Contents(const std::vector<TWordFreqMemRec>& words) {
  std::vector<std::string> v;
  for (const auto& w : words) v.push_back(Utf16ToUtf8(w.word) + ":" + std::to_string(w.freq));
  return v;
}

TEST(SharedMemoryList, AnotherProcessRebuildsTheList) {
  UnicodeString name = UniqueName("fork");
  auto words = SomeWords(500);
  TWordFreqMemList writer(name);
  Fill(writer, words);
  ASSERT_TRUE(writer.CopyToMemmap());

  pid_t child = fork();
  ASSERT_NE(child, -1);
  // _exit ends the child without running the test framework's exit handlers, so only the exit
  // status reaches the parent.
  if (child == 0) {
    // The reader opens the writer's block by name and learns its size from the size word.
    TWordFreqMemList reader(name);
    bool ok = reader.LoadFromMemmap() && Contents(reader) == Contents(words);
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SharedMemoryList, ReaderOpenedBeforeTheWriterGrewTheBlockSeesEverything) {
  UnicodeString name = UniqueName("early");
  TWordFreqMemList reader(name);  // creates the block at its nominal 4 bytes
  auto words = SomeWords(20000);
  TWordFreqMemList writer(name);
  Fill(writer, words);
  // Moving empties the writer's own list and marks its data as held only in the block.
  ASSERT_TRUE(writer.MoveToMemmap());
  EXPECT_EQ(writer.Count(), 0);
  EXPECT_TRUE(writer.data_only_in_memmap);

  // This reader mapped the block at 4 bytes, yet must read all 20000 words the writer grew it to;
  // loading clears the only-in-block mark.
  ASSERT_TRUE(reader.LoadFromMemmap());
  EXPECT_EQ(Contents(reader), Contents(words));
  EXPECT_FALSE(reader.data_only_in_memmap);
}

TEST(SharedMemoryList, WritingAgainIntoABlockAnotherHolderKeepsGrowsItInPlace) {
  UnicodeString name = UniqueName("rewrite");
  TWordFreqMemList first(name);
  Fill(first, SomeWords(3));
  ASSERT_TRUE(first.CopyToMemmap());
  TWordFreqMemList second(name);
  auto words = SomeWords(3000);
  Fill(second, words);
  ASSERT_TRUE(second.CopyToMemmap());
  // The first holder still has the block open while the second grows it, and must then read the
  // second's 3000 words.
  ASSERT_TRUE(first.LoadFromMemmap());
  EXPECT_EQ(Contents(first), Contents(words));
}

TEST(SharedMemoryList, EmptyListWritesSizeWordFourAndReadsBackEmpty) {
  UnicodeString name = UniqueName("empty");
  TWordFreqMemList writer(name);
  ASSERT_TRUE(writer.CopyToMemmap());
  // The size word counts its own four bytes, so 4 means no elements.
  EXPECT_EQ(writer.memmap->GetMemL(0), 4);
  TWordFreqMemList reader(name);
  reader.AddOne({u"stale", 1});
  // Loading an empty block succeeds and drops the reader's stale entry.
  EXPECT_TRUE(reader.LoadFromMemmap());
  EXPECT_EQ(reader.Count(), 0);
}

TEST(SharedMemoryList, TheLastHolderRemovesTheBlock) {
  UnicodeString name = UniqueName("last");
  {
    TWordFreqMemList writer(name);
    Fill(writer, SomeWords(10));
    ASSERT_TRUE(writer.CopyToMemmap());
    {
      TWordFreqMemList reader(name);
      EXPECT_TRUE(BlockExists(name));
    }
    EXPECT_TRUE(BlockExists(name)) << "the writer still holds it";
  }
  // Once the writer, the last holder, is gone, the block is removed.
  EXPECT_FALSE(BlockExists(name));
  // A new list of that name starts from a fresh block.
  TWordFreqMemList again(name);
  EXPECT_EQ(again.memmap->Size(), 4);
  EXPECT_TRUE(again.LoadFromMemmap());
  EXPECT_EQ(again.Count(), 0);
}

TEST(SharedMemoryMap, NamesWithSlashesWorkAndOverlongNamesGiveNoBlock) {
  TFlexibleSizeMap slashed(UniqueName("a/b/c"), 16);
  EXPECT_TRUE(slashed.Mapped());
  EXPECT_EQ(slashed.Size(), 16);
  // The mapping is the requested 16 bytes plus the 4-byte size word.
  EXPECT_EQ(slashed.MappedLength(), 20);

  // A 300-character name gives no block, and every operation on it then fails or copies nothing.
  TFlexibleSizeMap overlong(UnicodeString(300, u'x'), 16);
  EXPECT_FALSE(overlong.Mapped());
  EXPECT_EQ(overlong.Size(), 0);
  char buffer[4];
  EXPECT_EQ(overlong.ReadFromMemmap(buffer, 0, 4), 0);
  EXPECT_FALSE(overlong.WriteToMemmap(buffer, 0, 4));
  EXPECT_FALSE(overlong.Checksize(100));
}

TEST(SharedMemoryMap, ReadsStopAtTheSize) {
  TFlexibleSizeMap map(UniqueName("reads"), 12);  // size word 12, 16 bytes mapped
  // Fills the four words at offsets 0 to 12; offset 12 is inside the 16-byte mapping though beyond
  // the size of 12.
  for (int32_t i = 0; i < 4; ++i) ASSERT_TRUE(map.SetMemL(4 * i, 0x01010101 * (i + 1)));
  struct Case {
    int32_t index, count, copied, position;
  } cases[] = {
      {0, 4, 4, 4},      {8, 100, 4, 12},  // only up to the size
      {12, 4, 0, 12},    {13, 4, 0, 13},   // at and beyond the size
      {-4, 8, 0, -4},    {4, -1, 0, 4},    // negative index or count
      {4, 0, 0, 4},      {0x7FFFFFFF, 1, 0, 0x7FFFFFFF},
  };
  // Reads stop at the size, not the mapping: 8 with count 100 copies 4; the position is set to the
  // index even when nothing is copied.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.count));
    uint8_t buffer[32];
    std::memset(buffer, 0xEE, sizeof buffer);
    EXPECT_EQ(map.ReadFromMemmap(buffer, c.index, c.count), c.copied);
    EXPECT_EQ(map.Position(), c.position);
    // The byte right after the copied ones must still hold the fill, so nothing was copied past
    // the answered count.
    EXPECT_EQ(buffer[c.copied], 0xEE) << "copied past the answer";
  }
}

TEST(SharedMemoryMap, WritesOutsideTheBlockAreRefusedAndWriteNothing) {
  TFlexibleSizeMap map(UniqueName("writes"), 12);  // 16 bytes mapped
  const uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Writes are bounded by the mapped length, not the size word: 8 + 8 = 16 is accepted.
  EXPECT_TRUE(map.WriteToMemmap(data, 8, 8));  // ends exactly at the mapping
  EXPECT_EQ(map.Position(), 16);
  struct Case {
    int32_t index, count;
  } refused[] = {{9, 8}, {16, 1}, {-1, 2}, {4, -1}, {0x7FFFFFF0, 0x20}};
  for (const auto& c : refused) {
    SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.count));
    EXPECT_FALSE(map.WriteToMemmap(data, c.index, c.count));
  }
  // Words read back little-endian, as the bytes were written.
  EXPECT_EQ(map.GetMemL(8), 0x04030201);
  EXPECT_EQ(map.GetMemL(12), 0x08070605);
  // A word at 13 would end at 17, past the mapping; out-of-range reads answer 0.
  EXPECT_FALSE(map.SetMemL(13, 1));
  EXPECT_EQ(map.GetMemL(13), 0);
  EXPECT_EQ(map.GetMemL(-1), 0);
  EXPECT_EQ(map.ConvertPointer(17), nullptr);
  // A pointer at 15 leaves one byte in the mapping: a 2-byte access is refused, a 1-byte one
  // accepted.
  EXPECT_FALSE(map.HandleException(map.ConvertPointer(15), 2));
  EXPECT_TRUE(map.HandleException(map.ConvertPointer(15), 1));
}

// A block written by someone else, byte by byte: a size word and raw elements.
class CorruptBlock : public ::testing::Test {
 protected:
  // The block is sized to the vector, and the first value, written at offset 0, becomes the
  // block's size word.
  void Write(std::vector<int32_t> words) {
    writer_ = std::make_unique<TFlexibleSizeMap>(name_, static_cast<int32_t>(words.size() * 4));
    for (size_t i = 0; i < words.size(); ++i) {
      ASSERT_TRUE(writer_->SetMemL(static_cast<int32_t>(i * 4), words[i]));
    }
  }
  UnicodeString name_ = UniqueName("corrupt");
  std::unique_ptr<TFlexibleSizeMap> writer_;
};

TEST_F(CorruptBlock, SizeWordsAndElementSizesThatLie) {
  // Element "ab" freq 7: leading word 3, freq, then the units as two 16-bit halves.
  const int32_t ab = 'a' | ('b' << 16);
  struct Case {
    const char* what;
    std::vector<int32_t> block;
    bool result;
    std::vector<std::string> read;
  } cases[] = {
      {"good", {16, 3, 7, ab}, true, {"ab:7"}},
      {"first leading word 0", {16, 0, 7, ab}, true, {}},
      {"negative leading word", {16, -5, 7, ab}, true, {}},
      {"size word beyond the mapping", {0x7FFFFFF0, 3, 7, ab}, true, {"ab:7"}},
      {"negative size word", {-8, 3, 7, ab}, false, {}},
      {"size word below 4", {2, 3, 7, ab}, false, {}},
      {"element longer than the block", {16, 0x40000000, 7, ab}, false, {}},
      {"element count overflowing", {16, 0x7FFFFFFF, 7, ab}, false, {}},
      {"element cut by the size word", {12, 3, 7, ab}, false, {}},
      {"size word cuts a leading word", {18, 3, 7, ab, 3}, true, {"ab:7"}},
  };
  // A leading word of 0 or below ends the walk with nothing read; a size word past the mapping is
  // held to the mapping; a negative size word or one below 4 fails; an element longer than the
  // block or than the size word fails; size 18 leaves too few bytes for the next leading word at
  // 16, so only the first element is read.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.block);
    TWordFreqMemList reader(name_);
    EXPECT_EQ(reader.LoadFromMemmap(), c.result);
    EXPECT_EQ(Contents(reader), c.read);
    // Releasing the writer, and the reader at the end of the pass, removes the block so the next
    // case creates it afresh at its own size.
    writer_.reset();
  }
}

// Subclass answers that would walk backwards or stand still.
class FixedAnswerList : public TMyStreamMemList {
 public:
  FixedAnswerList(const UnicodeString& name, int32_t answer)
      : TMyStreamMemList(name), answer_(answer) {}
  int32_t calls = 0;

 protected:
  int32_t SizeofHolderData(int32_t) override { return 4; }
  bool WriteHolderToMap(int32_t) override { return false; }
  int32_t ReadHolderFromMap() override {
    ++calls;
    return answer_;
  }

 private:
  int32_t answer_;
};

TEST_F(CorruptBlock, ReaderThatMakesNoProgressStops) {
  // Size word 20 leaves 16 bytes of elements after it.
  Write({20, 1, 1, 1, 1});
  struct Case {
    int32_t answer;
    int calls;
    bool result;
  } cases[] = {
      {-4, 1, false},      // no progress
      {-100, 1, false},    // backwards
      {-3, 16, false},     // one byte a step: slow, but it ends
      {0, 4, false},       // steps of 4 read on, the result is false
      {4, 2, true},        // 8-byte elements
      {1000, 1, true},     // overshoot ends the walk
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    FixedAnswerList reader(name_, c.answer);
    EXPECT_EQ(reader.LoadFromMemmap(), c.result);
    // Only an upper bound on calls is checked, and at least one call must happen.
    EXPECT_LE(reader.calls, c.calls);
    EXPECT_GE(reader.calls, 1);
  }
}

TEST(SharedMemoryList, ARefusedElementWriteIsAFailure) {
  FixedAnswerList list(UniqueName("refused"), 0);
  // One element whose write is refused makes the whole copy fail; an empty list writes no element
  // and succeeds.
  list.Add(nullptr);
  EXPECT_FALSE(list.CopyToMemmap());
  FixedAnswerList empty(UniqueName("refused"), 0);
  EXPECT_TRUE(empty.CopyToMemmap());
}

// Refuses any block longer than kLimit bytes, as a full /dev/shm would.
constexpr int64_t kLimit = 4096;
class FullShm : public ::testing::Test {
 protected:
  // The hook gets the requested length and refuses anything over kLimit; TearDown removes it so
  // later tests are not limited.
  void SetUp() override {
    SetRuntimeSharedMemoryReserveHook([](int64_t length) { return length <= kLimit; });
  }
  void TearDown() override { SetRuntimeSharedMemoryReserveHook(nullptr); }
};

TEST_F(FullShm, GrowingPastTheSpaceFailsAndKeepsTheBlock) {
  UnicodeString name = UniqueName("full");
  TWordFreqMemList writer(name);
  Fill(writer, SomeWords(20));
  ASSERT_TRUE(writer.CopyToMemmap());
  int32_t small_size = writer.memmap->Size();

  TWordFreqMemList big(name);
  Fill(big, SomeWords(2000));
  // The 2000 words need more than kLimit, so growing fails and both calls report false.
  EXPECT_FALSE(big.CopyToMemmap());
  EXPECT_FALSE(big.MoveToMemmap());
  EXPECT_TRUE(big.data_only_in_memmap);

  // The small list is still there, whole.
  TWordFreqMemList reader(name);
  // A later reader still finds the earlier 20-word block at its old size.
  EXPECT_EQ(reader.memmap->Size(), small_size);
  ASSERT_TRUE(reader.LoadFromMemmap());
  EXPECT_EQ(Contents(reader), Contents(SomeWords(20)));
}

TEST_F(FullShm, NoSpaceToCreateGivesNoBlock) {
  UnicodeString name = UniqueName("nocreate");
  // kLimit bytes of data plus the 4-byte size word exceed the limit, so no block is created.
  TFlexibleSizeMap map(name, kLimit);
  EXPECT_FALSE(map.Mapped());
  EXPECT_EQ(map.Size(), 0);
  EXPECT_FALSE(BlockExists(name));

  // With every reservation refused, loading fails and empties the list, and copying fails.
  SetRuntimeSharedMemoryReserveHook([](int64_t) { return false; });
  TWordFreqMemList list(name);
  list.AddOne({u"kept", 1});
  EXPECT_FALSE(list.LoadFromMemmap());
  EXPECT_EQ(list.Count(), 0);
  list.AddOne({u"kept", 1});
  EXPECT_FALSE(list.CopyToMemmap());
}

}  // namespace
}  // namespace zv

/*
 * Tests CheckSumOfAFile and TMyCheckSumFileStream against ReferenceSum, a byte-by-byte rebuild of
 * the same sum, on small known inputs, large pseudo-random files, and paths that cannot be summed.
 */
#include "runtime/files/file_checksums.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/exception.h"
#include "platform/utf16.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/special_files.h"

namespace zv {
namespace {

using zv::testing::ScratchDir;

// The sum of the little-endian 32-bit words, one byte at a time.
uint32_t ReferenceSum(const std::string& bytes) {
  uint32_t sum = 0;
  // The loop stops once fewer than four bytes remain, so a tail of 1 to 3 bytes is ignored, and
  // unsigned addition wraps modulo 2^32.
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    sum += static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 3])) << 24;
  }
  return sum;
}

TEST(FileChecksums, KnownSums) {
  ScratchDir dir;
  struct Case {
    std::string bytes;
    uint32_t sum;
  };
  // "ABCD" is the bytes 0x41..0x44 read little-endian as 0x44434241; 0xFFFFFFFF + 2 wraps to 1;
  // the nine-byte case adds words 1 and 2 to get 3 and drops the last byte.
  const Case cases[] = {
      {"", 0},
      {"abc", 0},  // no whole word
      {std::string("\x01\x00\x00\x00\x02\x00\x00\x00\xFF", 9), 3},
      {std::string("\xFF\xFF\xFF\xFF\x02\x00\x00\x00", 8), 1},  // modulo 2^32
      {"ABCD", 0x44434241},
  };
  for (const auto& c : cases) {
    dir.Write("f", c.bytes);
    EXPECT_EQ(CheckSumOfAFile(dir.UPath("f")), c.sum) << c.bytes.size() << " bytes";
  }
}

// Files across the block size the stream reads in, ending inside a word.
TEST(FileChecksums, LargeFilesAgreeWithTheReference) {
  ScratchDir dir;
  // These sizes leave 3, 3 and 2 bytes after the last whole word.
  for (const size_t size : {(size_t{1} << 20) - 1, (size_t{1} << 20) + 7, (size_t{3} << 20) + 2}) {
    std::string bytes(size, '\0');
    // A fixed seed and the shift-xor steps give the same bytes on every run.
    uint32_t x = 2463534242u;
    for (char& b : bytes) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      b = static_cast<char>(x);
    }
    dir.Write("big", bytes);
    EXPECT_EQ(CheckSumOfAFile(dir.UPath("big")), ReferenceSum(bytes)) << size;
    TMyCheckSumFileStream stream(dir.UPath("big"));
    stream.SetPosition(12345);  // summed from the start whatever the position
    EXPECT_EQ(stream.GetChecksum(), ReferenceSum(bytes)) << size;
  }
}

TEST(FileChecksums, NothingToSumAnswersZero) {
  ScratchDir dir;
  ASSERT_TRUE(zv::testing::MakeFifo(dir.Path("pipe")));
  // A missing file, a folder and a FIFO all give 0, and the FIFO call must return within five
  // seconds instead of waiting for a writer.
  EXPECT_EQ(CheckSumOfAFile(dir.UPath("missing")), 0u);
  EXPECT_EQ(CheckSumOfAFile(Utf8ToUtf16(dir.dir())), 0u);
  const std::string pipe = dir.Path("pipe");
  EXPECT_EQ(zv::testing::RunWithin(5, [&] { (void)CheckSumOfAFile(Utf8ToUtf16(pipe)); }),
            zv::testing::Outcome::kReturned);
  EXPECT_EQ(CheckSumOfAFile(Utf8ToUtf16(pipe)), 0u);
  // A device never ends; it is refused, not read.
  EXPECT_EQ(zv::testing::RunWithin(5, [] { (void)CheckSumOfAFile(u"/dev/zero"); }),
            zv::testing::Outcome::kReturned);
  TMyCheckSumFileStream zero(u"/dev/zero");
  // Opening the device as a stream succeeds; asking that stream for its sum raises.
  EXPECT_THROW(zero.GetChecksum(), zv::Exception);
}

}  // namespace
}  // namespace zv

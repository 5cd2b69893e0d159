/*
 * Tests SharedMemoryBlock, a named POSIX shared memory region that several holders open by name
 * and grow together. The block is removed when the last holder closes. A block's existence is
 * checked by looking for its derived system name under /dev/shm.
 */
#include "platform/shared_memory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace zv::platform {
namespace {

// Names carry the process id and a rising counter, so runs in parallel processes and repeated
// calls do not share a block.
std::string UniqueName(const char* what) {
  static int counter = 0;
  return "zvtest-" + std::to_string(getpid()) + "-" + what + "-" + std::to_string(counter++);
}

bool Exists(const std::string& name) {
  return std::filesystem::exists("/dev/shm" + SharedMemorySystemName(name));
}

TEST(SharedMemoryBlock, SecondHolderOpensTheFirstsBlockAndTheLastRemovesIt) {
  std::string name = UniqueName("two");
  SharedMemoryBlock a, b;
  bool created = false;
  ASSERT_TRUE(a.Open(name, 64, created));
  EXPECT_TRUE(created);
  a.Data()[63] = 42;
  ASSERT_TRUE(b.Open(name, 8, created));
  EXPECT_FALSE(created);
  ASSERT_EQ(b.Length(), 64) << "an opener maps the whole block, whatever it asked for";
  EXPECT_EQ(b.Data()[63], 42);

  ASSERT_TRUE(b.Grow(4096));
  b.Data()[4095] = 7;
  // Grow(0) asks for nothing new but remaps to the block's current size, which another holder may
  // have enlarged.
  ASSERT_TRUE(a.Grow(0));  // takes up b's growth
  EXPECT_EQ(a.Length(), 4096);
  EXPECT_EQ(a.Data()[4095], 7);
  ASSERT_TRUE(a.Grow(100));
  EXPECT_EQ(a.Length(), 4096) << "never shrinks";

  a.Close();
  // The block stays while any holder still has it open and goes with the last Close.
  EXPECT_TRUE(Exists(name));
  b.Close();
  EXPECT_FALSE(Exists(name));
}

TEST(SharedMemoryBlock, AnUnsizedBlockLeftByADeadCreatorIsTakenOver) {
  std::string name = UniqueName("dead");
  std::string sys = SharedMemorySystemName(name);
  // What a creator leaves when it dies between creating the name and sizing the block.
  int fd = shm_open(sys.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  close(fd);

  SharedMemoryBlock block;
  bool created = false;
  // A name whose block has zero size is taken as abandoned. Open takes it over, reports it as
  // created and sizes it as asked.
  ASSERT_TRUE(block.Open(name, 32, created));
  EXPECT_TRUE(created);
  EXPECT_EQ(block.Length(), 32);
  block.Close();
  EXPECT_FALSE(Exists(name));
}

TEST(SharedMemoryBlock, RefusedReservationLeavesNoBlockBehind) {
  std::string name = UniqueName("refused");
  // The hook refuses every reservation, so Open must fail, clear created and remove the name it
  // made.
  SetSharedMemoryReserveHook([](int64_t) { return false; });
  SharedMemoryBlock block;
  bool created = true;
  EXPECT_FALSE(block.Open(name, 32, created));
  EXPECT_FALSE(created);
  EXPECT_FALSE(block.IsOpen());
  EXPECT_FALSE(Exists(name));
  // Cleared so later tests reserve normally.
  SetSharedMemoryReserveHook(nullptr);
}

TEST(SharedMemoryBlock, SystemNames) {
  std::string prefix = "/zv-" + std::to_string(geteuid()) + "-";
  // System names are '/zv-', then the effective user id and '-', with '/' and NUL turned into '_'.
  // A name that is too long gives an empty string.
  EXPECT_EQ(SharedMemorySystemName("a/b"), prefix + "a_b");
  EXPECT_EQ(SharedMemorySystemName(std::string("x\0y", 3)), prefix + "x_y");
  EXPECT_EQ(SharedMemorySystemName(std::string(300, 'n')), "");
}

}  // namespace
}  // namespace zv::platform

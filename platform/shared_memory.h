#pragma once
// Named blocks of shared memory that several processes of one user map at once (POSIX
// shm_open + mmap). Each open object holds a shared advisory lock on its block while it is
// mapped; the object that closes a block nobody else holds removes its name, so a block
// lives exactly as long as some process holds it. Blocks only grow: their storage is
// reserved when they are created or grown, so a full /dev/shm is an answer of false, never
// a SIGBUS on a later write. Not thread-safe; one object per holder.

#include <cstdint>
#include <string>
#include <string_view>

namespace zv::platform {

class SharedMemoryBlock {
 public:
  SharedMemoryBlock() = default;
  ~SharedMemoryBlock();
  SharedMemoryBlock(const SharedMemoryBlock&) = delete;
  SharedMemoryBlock& operator=(const SharedMemoryBlock&) = delete;

  // Opens the block called name (UTF-8; "/" and NUL become "_", and a prefix of the
  // effective user's id is put before it) or, when there is none, creates one of
  // create_length bytes (at least 1), zero-filled. Closes any block held before. False when
  // the block could neither be opened nor created and mapped (the name too long, no space,
  // no permission); `created` tells which happened.
  bool Open(std::string_view name, int64_t create_length, bool& created);
  // Makes the block at least `length` bytes long and maps all of it: grows the block when
  // it is shorter, and takes up growth done by other holders. Never shrinks. False, with
  // the previous mapping kept, when there is no block or no space.
  bool Grow(int64_t length);
  // Unmaps and releases the block; removes its name when no other holder is left.
  void Close();

  bool IsOpen() const { return fd_ >= 0; }
  uint8_t* Data() const { return data_; }
  // Bytes mapped; 0 when closed.
  int64_t Length() const { return length_; }
  // The system name of the block, for diagnostics ("/zv-1000-name").
  const std::string& SystemName() const { return system_name_; }

 private:
  bool MapWhole(int64_t length);
  void Unmap();

  int fd_ = -1;
  uint8_t* data_ = nullptr;
  int64_t length_ = 0;
  std::string system_name_;
};

// The system name a block called `name` gets: "/zv-<uid>-" then name with "/" and NUL as
// "_". Empty when the result would be longer than the system allows.
std::string SharedMemorySystemName(std::string_view name);

// Test hook standing in for the reservation of a block's storage: when set, it is asked
// before a block is created or grown with the new length, and an answer of false acts as a
// full /dev/shm. Null (the default) reserves for real.
using SharedMemoryReserveHook = bool (*)(int64_t length);
void SetSharedMemoryReserveHook(SharedMemoryReserveHook hook);

}  // namespace zv::platform

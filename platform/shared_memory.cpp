#include "platform/shared_memory.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace zv::platform {

namespace {

SharedMemoryReserveHook g_reserve_hook = nullptr;

// Opening races with a creator that has the name but has not yet locked and sized the block
// (a few instructions), and with a last holder removing the name: both end in a retry.
constexpr int kOpenAttempts = 200;

int LockRetrying(int fd, int operation) {
  int rc;
  do {
    rc = flock(fd, operation);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

// Reserves the block's storage up to `length` bytes. posix_fallocate extends the size as well
// and never shrinks it, so a holder growing the block at the same time cannot lose growth.
bool Reserve(int fd, int64_t length) {
  if (g_reserve_hook != nullptr && !g_reserve_hook(length)) return false;
  int rc;
  do {
    rc = posix_fallocate(fd, 0, static_cast<off_t>(length));
  } while (rc == EINTR);
  return rc == 0;
}

int64_t CurrentSize(int fd, bool* removed = nullptr) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return -1;
  if (removed != nullptr) *removed = st.st_nlink == 0;
  return static_cast<int64_t>(st.st_size);
}

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

}  // namespace

void SetSharedMemoryReserveHook(SharedMemoryReserveHook hook) { g_reserve_hook = hook; }

std::string SharedMemorySystemName(std::string_view name) {
  std::string s = "/zv-" + std::to_string(static_cast<unsigned long>(geteuid())) + "-";
  s.reserve(s.size() + name.size());
  for (char c : name) s.push_back(c == '/' || c == '\0' ? '_' : c);
  // The name without its leading "/" becomes a file name under /dev/shm.
  if (s.size() - 1 > NAME_MAX) return {};
  return s;
}

SharedMemoryBlock::~SharedMemoryBlock() { Close(); }

bool SharedMemoryBlock::Open(std::string_view name, int64_t create_length, bool& created) {
  Close();
  created = false;
  std::string sys = SharedMemorySystemName(name);
  if (sys.empty()) return false;
  if (create_length < 1) create_length = 1;
  if (create_length > static_cast<int64_t>(SIZE_MAX / 2)) return false;

  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    bool made = true;
    int fd = shm_open(sys.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
      if (errno != EEXIST) return false;
      made = false;
      fd = shm_open(sys.c_str(), O_RDWR, 0600);
      if (fd < 0) {
        if (errno == ENOENT) continue;  // its last holder removed it meanwhile
        return false;
      }
    }
    // A creator holds the block exclusively until it has its length, so an opener's shared
    // lock waits for that.
    if (LockRetrying(fd, made ? LOCK_EX : LOCK_SH) != 0) {
      ::close(fd);
      if (made) shm_unlink(sys.c_str());
      return false;
    }
    bool removed = false;
    int64_t size = CurrentSize(fd, &removed);
    if (size < 0 || removed) {
      ::close(fd);
      if (size < 0) return false;
      continue;
    }
    if (size == 0) {
      // Nobody has sized it yet. An opener waits for the creator for a while, then takes the
      // block over when nobody holds it (a creator that died between opening and sizing).
      if (!made) {
        bool take_over = attempt >= kOpenAttempts / 2 &&
                         LockRetrying(fd, LOCK_UN) == 0 &&
                         LockRetrying(fd, LOCK_EX | LOCK_NB) == 0 &&
                         (size = CurrentSize(fd, &removed)) == 0 && !removed;
        if (!take_over) {
          ::close(fd);
          Pause();
          continue;
        }
      }
      if (!Reserve(fd, create_length)) {
        // Nobody can use a block without storage: its name goes, and openers waiting for it
        // see it removed and start again.
        shm_unlink(sys.c_str());
        ::close(fd);
        return false;
      }
      size = create_length;
      created = true;
    }
    // Down to the shared hold every user keeps while mapped (a no-op for an opener).
    LockRetrying(fd, LOCK_SH);
    fd_ = fd;
    system_name_ = std::move(sys);
    if (!MapWhole(size)) {
      Close();
      created = false;
      return false;
    }
    return true;
  }
  return false;
}

bool SharedMemoryBlock::MapWhole(int64_t length) {
  if (length <= 0 || static_cast<uint64_t>(length) > SIZE_MAX / 2) return false;
  void* p = mmap(nullptr, static_cast<size_t>(length), PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  if (p == MAP_FAILED) return false;
  Unmap();
  data_ = static_cast<uint8_t*>(p);
  length_ = length;
  return true;
}

void SharedMemoryBlock::Unmap() {
  if (data_ != nullptr) munmap(data_, static_cast<size_t>(length_));
  data_ = nullptr;
  length_ = 0;
}

bool SharedMemoryBlock::Grow(int64_t length) {
  if (!IsOpen()) return false;
  int64_t size = CurrentSize(fd_);
  if (size < 0) return false;
  if (size < length) {
    if (!Reserve(fd_, length)) return false;
    size = CurrentSize(fd_);
    if (size < length) return false;
  }
  if (size == length_) return true;
  return MapWhole(size);
}

void SharedMemoryBlock::Close() {
  Unmap();
  if (fd_ < 0) return;
  // Our own hold goes first, so of several holders closing at once the last one to try
  // finds the block free and removes its name.
  LockRetrying(fd_, LOCK_UN);
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) shm_unlink(system_name_.c_str());
  ::close(fd_);
  fd_ = -1;
  system_name_.clear();
}

}  // namespace zv::platform

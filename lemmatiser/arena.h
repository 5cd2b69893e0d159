#pragma once
// A bump allocator for the texts and records of one list: nothing is freed one by one; the
// whole arena is released at once, and the most recent allocations can be taken back.

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace zv::detail {

class Arena {
 public:
  struct Mark {
    size_t block;
    size_t used;
  };

  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  Arena(Arena&&) noexcept = default;
  Arena& operator=(Arena&&) noexcept = default;

  // Raw storage; align is a power of two no larger than alignof(std::max_align_t).
  void* Allocate(size_t size, size_t align) {
    size_t at = (used_ + align - 1) & ~(align - 1);
    if (blocks_.empty() || size > blocks_.back().capacity - at || at > blocks_.back().capacity) {
      NewBlock(size);
      at = 0;
    }
    used_ = at + size;
    return blocks_.back().data.get() + at;
  }

  template <typename T>
  T* New() {
    return new (Allocate(sizeof(T), alignof(T))) T();
  }

  // A copy of n units of text followed by a NUL unit.
  template <typename Ch>
  Ch* CopyText(const Ch* s, size_t n) {
    Ch* d = static_cast<Ch*>(Allocate((n + 1) * sizeof(Ch), alignof(Ch)));
    if (n != 0) std::memcpy(d, s, n * sizeof(Ch));
    d[n] = 0;
    return d;
  }

  Mark GetMark() const { return Mark{blocks_.size(), used_}; }
  // Takes back everything allocated since the mark.
  void Release(Mark m) {
    if (blocks_.size() < m.block) return;
    blocks_.resize(m.block);
    used_ = m.used;
  }

  void Reset() {
    blocks_.clear();
    used_ = 0;
  }

 private:
  struct Block {
    std::unique_ptr<char[]> data;
    size_t capacity;
  };
  static constexpr size_t kBlockSize = 64 * 1024;

  void NewBlock(size_t at_least) {
    const size_t size = at_least > kBlockSize ? at_least : kBlockSize;
    blocks_.push_back(Block{std::unique_ptr<char[]>(new char[size]), size});
    used_ = 0;
  }

  std::vector<Block> blocks_;
  size_t used_ = 0;  // bytes used in the last block
};

}  // namespace zv::detail

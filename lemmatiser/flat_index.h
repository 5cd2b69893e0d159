#pragma once
// FlatIndex: pointers kept under their 64-bit hashes in one array (open addressing, linear
// probing, at most half full), so a look-up reads one slot run and the pointers whose hash
// matches, and chases no nodes. The pointers are not owned; null marks a free place and is
// never stored. One thread.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace zv::detail {

template <typename T>
class FlatIndex {
 public:
  void Clear() {
    slots_.clear();
    size_ = 0;
  }
  size_t Size() const { return size_; }

  // Room for n pointers in all without growing.
  void Reserve(size_t n) {
    size_t capacity = slots_.empty() ? 64 : slots_.size();
    while (capacity < n * 2) capacity *= 2;
    if (capacity > slots_.size()) Rehash(capacity);
  }

  void Insert(uint64_t hash, T* p) {
    if ((size_ + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 64 : slots_.size() * 2);
    Place(hash, p);
  }

  // Asks for the first slot of hash's run to be brought into the cache, so that a probe a
  // little later overlaps its wait with other work.
  void Prefetch(uint64_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[static_cast<size_t>(hash) & (slots_.size() - 1)]);
  }

  // The pointer stored under hash for which same(p) holds; when there is none, p is stored
  // and the answer is null. One probe of the slot run serves both.
  template <typename Same>
  T* FindOrInsert(uint64_t hash, T* p, Same same) {
    if ((size_ + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 64 : slots_.size() * 2);
    const size_t mask = slots_.size() - 1;
    size_t at = static_cast<size_t>(hash) & mask;
    for (; slots_[at].p != nullptr; at = (at + 1) & mask) {
      if (slots_[at].hash == hash && same(slots_[at].p)) return slots_[at].p;
    }
    slots_[at] = Slot{hash, p};
    ++size_;
    return nullptr;
  }

  // The first pointer stored under hash for which same(p) holds, or null.
  template <typename Same>
  T* Find(uint64_t hash, Same same) const {
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t at = static_cast<size_t>(hash) & mask; slots_[at].p != nullptr; at = (at + 1) & mask) {
      if (slots_[at].hash == hash && same(slots_[at].p)) return slots_[at].p;
    }
    return nullptr;
  }

 private:
  struct Slot {
    uint64_t hash;
    T* p;
  };

  void Place(uint64_t hash, T* p) {
    const size_t mask = slots_.size() - 1;
    size_t at = static_cast<size_t>(hash) & mask;
    while (slots_[at].p != nullptr) at = (at + 1) & mask;
    slots_[at] = Slot{hash, p};
    ++size_;
  }

  // capacity is a power of two. The new array is allocated first: running out of memory
  // leaves the index whole.
  void Rehash(size_t capacity) {
    std::vector<Slot> old(capacity, Slot{0, nullptr});
    old.swap(slots_);
    size_ = 0;
    for (const Slot& s : old) {
      if (s.p != nullptr) Place(s.hash, s.p);
    }
  }

  std::vector<Slot> slots_;
  size_t size_ = 0;
};

// FNV-1a over the units of a text: n units, or up to its NUL.
inline constexpr uint64_t kHashBasis = 14695981039346656037ull;
inline constexpr uint64_t kHashPrime = 1099511628211ull;

template <typename Ch>
uint64_t HashUnits(const Ch* s, size_t n) {
  uint64_t h = kHashBasis;
  for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<std::make_unsigned_t<Ch>>(s[i])) * kHashPrime;
  return h;
}

template <typename Ch>
uint64_t HashTerminated(const Ch* s) {
  uint64_t h = kHashBasis;
  for (; *s != 0; ++s) h = (h ^ static_cast<std::make_unsigned_t<Ch>>(*s)) * kHashPrime;
  return h;
}

}  // namespace zv::detail

#pragma once
// Lists handed between tool programs through named shared memory: TMemoryMapFile is a named
// block, TFlexibleSizeMap a block whose size follows the data and that reads and writes at
// byte offsets, TMyStreamMemList a list that copies its elements into such a block and
// rebuilds itself from one. Not thread-safe; one writer finishes before a reader loads.
//
// Block layout (little-endian): offset 0 the size word, the number of data bytes counted
// from offset 0; then the data. A block created for size s is s + 4 bytes long. A list
// writes 4 + the sum of its elements' sizes as the size word, then each element starting
// with a leading 32-bit word above 0.
//
// A block's contents come from another process and are not trusted: the size word is
// clamped to what is mapped, every read and write is bounds-checked against the mapping
// (out of range reads 0 bytes and writes nothing), and a reader that stops making progress
// stops. Offsets count from 0.

#include <cstdint>
#include <memory>

#include "platform/export.h"
#include "platform/shared_memory.h"
#include "platform/types.h"
#include "runtime/collections/pointer_list.h"

namespace zv {

class ZV_EXPORT TMemoryMapFile {
 public:
  // Opens the block called name, or creates it for size_wanted data bytes (a block of
  // size_wanted + 4, its size word size_wanted). Without a block (the system refused it, or
  // size_wanted + 4 would pass 2^31 - 1) Size() is 0 and nothing is mapped.
  TMemoryMapFile(const UnicodeString& name, int32_t size_wanted);
  virtual ~TMemoryMapFile();
  TMemoryMapFile(const TMemoryMapFile&) = delete;
  TMemoryMapFile& operator=(const TMemoryMapFile&) = delete;

  // The bounds test every copy passes first: true when the len bytes at address lie inside
  // the mapped view.
  virtual bool HandleException(const void* address, int64_t len) const;

  // Opens or creates the block again when none is mapped; false when still none is.
  bool Remap(int32_t size);
  // Unmaps and releases the block; Size() becomes 0. The last holder removes it.
  void Close();
  // The address of offset, or nullptr when it lies outside the mapped view.
  uint8_t* ConvertPointer(int32_t offset) const;
  // The 32-bit value at offset; 0 when its four bytes are not all mapped.
  int32_t GetMemL(int32_t offset) const;
  // Stores value at offset; false (nothing written) when its four bytes are not all mapped.
  bool SetMemL(int32_t offset, int32_t value);

  const UnicodeString& MapName() const { return fMapname; }
  // The data size: the size word when the block was opened (clamped to the mapping), the
  // size it was created or last resized for; 0 without a block.
  int32_t Size() const { return FSize; }
  // Bytes mapped, the size word included; 0 without a block.
  int64_t MappedLength() const;
  bool Mapped() const { return fBase != nullptr; }

 protected:
  void SetupMap(int32_t size_wanted);

  UnicodeString fMapname;
  int32_t FSize = 0;
  uint8_t* fBase = nullptr;
  uint8_t* FOffset = nullptr;
  std::unique_ptr<platform::SharedMemoryBlock> FMapHandle;
};

class ZV_EXPORT TFlexibleSizeMap : public TMemoryMapFile {
 public:
  // The block "verbank_compartilhar" + name.
  TFlexibleSizeMap(const UnicodeString& name, int32_t size);

  // Makes the block hold `wanted` data bytes: when wanted differs from Size(), the block is
  // grown (never shrunk) until the mapping covers them and Size() becomes wanted. False,
  // Size() unchanged, when there is no block or no space for them, or wanted is negative or
  // above 2^31 - 5.
  bool Checksize(int32_t wanted);
  // Maps growth done by other holders since the block was mapped; false without a block.
  bool Refresh();
  int32_t* PositionPtr() { return &FPosition; }
  int32_t Position() const { return FPosition; }

  // Position becomes index; copies min(Count, Size() - index) bytes from offset index into
  // Buffer and advances Position by that many. 0 for a negative Count or index, or an index
  // at or beyond Size().
  int32_t ReadFromMemmap(void* Buffer, int32_t index, int32_t Count);
  // Position becomes index; copies Count bytes from Buffer to offset index and advances
  // Position by Count. False, nothing written, when the bytes do not all lie inside the
  // mapped block or index or Count is negative.
  bool WriteToMemmap(const void* Buffer, int32_t index, int32_t Count);

 private:
  int32_t FPosition = 0;
};

// A list whose elements a subclass writes to and reads from the block of `memmap`. The
// subclass owns its elements and releases them in Clear.
class ZV_EXPORT TMyStreamMemList : public TPointerList {
 public:
  // An empty list with the block `name` (opened, or created for 4 bytes).
  explicit TMyStreamMemList(const UnicodeString& name);
  ~TMyStreamMemList() override;

  // Writes the size word and every element in order. True when all were written (an empty
  // list writes the size word 4); false when the block could not be made large enough, the
  // sizes add up past 2^31 - 5, or an element's write was refused.
  bool CopyToMemmap();
  // CopyToMemmap, then the list is emptied and data_only_in_memmap set; the copy's result.
  bool MoveToMemmap();
  // Empties the list and rebuilds it from the block: true when the size word could be read
  // and every element read gave a step above 4 bytes. Reading stops at a leading word of 0
  // or below, at the size, or at an element that makes no progress.
  bool LoadFromMemmap();

  bool data_only_in_memmap = false;
  std::unique_ptr<TFlexibleSizeMap> memmap;

 protected:
  // Bytes element i takes in the block, its leading word included.
  virtual int32_t SizeofHolderData(int32_t i) = 0;
  // Writes element i at memmap's position and advances it; false when refused.
  virtual bool WriteHolderToMap(int32_t i) = 0;
  // Reads one element whose leading word (LeadingWord()) has just been read, memmap's
  // position standing after it; adds it to the list and answers the bytes it took after
  // the leading word. -4 or less when it could not be read: the load stops there.
  virtual int32_t ReadHolderFromMap() = 0;
  int32_t LeadingWord() const { return leading_word_; }

 private:
  int32_t leading_word_ = 0;
};

// A word with a frequency, the element of TWordFreqMemList.
struct TWordFreqMemRec {
  UnicodeString word;
  int32_t freq = 0;
};

// A word list shared between tools. Element layout: leading word = number of UTF-16 units
// of the word + 1, then the frequency (int32), then the units.
class ZV_EXPORT TWordFreqMemList : public TMyStreamMemList {
 public:
  explicit TWordFreqMemList(const UnicodeString& name);
  ~TWordFreqMemList() override;
  void Clear() override;
  int32_t AddOne(const TWordFreqMemRec& r);
  // nullptr for an invalid index.
  const TWordFreqMemRec* At(int32_t index) const {
    return static_cast<const TWordFreqMemRec*>(Get(index));
  }

 protected:
  int32_t SizeofHolderData(int32_t i) override;
  bool WriteHolderToMap(int32_t i) override;
  int32_t ReadHolderFromMap() override;
};

// Test hook of this library's shared-memory blocks (see platform/shared_memory.h): when set,
// an answer of false to a block's new length acts as a full /dev/shm.
ZV_EXPORT void SetRuntimeSharedMemoryReserveHook(platform::SharedMemoryReserveHook hook);

}  // namespace zv

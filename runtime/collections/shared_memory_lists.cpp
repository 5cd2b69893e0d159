/*
 * Implements named shared-memory blocks and the lists streamed through them. TMemoryMapFile maps a
 * block whose first 4 bytes hold the data size, and TFlexibleSizeMap adds a moving position and
 * byte copies at offsets. TMyStreamMemList writes the size word and then each element through the
 * subclass hooks, and reads them back by looping over leading words. Every copy first passes
 * ConvertPointer and HandleException against the mapped length.
 */
#include "runtime/collections/shared_memory_lists.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/utf16.h"

namespace zv {

namespace {

constexpr int32_t kSizeWordBytes = 4;
// The largest data size whose block (size + the size word) still has a 32-bit length.
constexpr int64_t kMaxDataSize = std::numeric_limits<int32_t>::max() - kSizeWordBytes;

const char16_t kFlexibleMapPrefix[] = u"verbank_compartilhar";

}  // namespace

void SetRuntimeSharedMemoryReserveHook(platform::SharedMemoryReserveHook hook) {
  platform::SetSharedMemoryReserveHook(hook);
}

// ---- TMemoryMapFile ------------------------------------------------------------------------

TMemoryMapFile::TMemoryMapFile(const UnicodeString& name, int32_t size_wanted)
    : fMapname(name) {
  SetupMap(size_wanted);
}

TMemoryMapFile::~TMemoryMapFile() { Close(); }

int64_t TMemoryMapFile::MappedLength() const {
  return FMapHandle != nullptr ? FMapHandle->Length() : 0;
}

void TMemoryMapFile::SetupMap(int32_t size_wanted) {
  Close();
  if (size_wanted < 0 || size_wanted > kMaxDataSize) return;
  auto block = std::make_unique<platform::SharedMemoryBlock>();
  bool created = false;
  // The length is formed in 64 bits so that size_wanted + 4 cannot overflow int32. created reports
  // whether this call made the block or opened an existing one.
  if (!block->Open(Utf16ToUtf8(fMapname), int64_t{size_wanted} + kSizeWordBytes, created)) return;
  FMapHandle = std::move(block);
  fBase = FMapHandle->Data();
  FOffset = fBase;
  if (created) {
    // A new block gets its own size word, so a later opener reads size_wanted back from offset 0.
    SetMemL(0, size_wanted);
    FSize = size_wanted;
  } else {
    // Whatever the opener wrote there, never more than is mapped.
    FSize = static_cast<int32_t>(
        std::clamp<int64_t>(GetMemL(0), 0, std::min<int64_t>(MappedLength(), kMaxDataSize)));
  }
}

bool TMemoryMapFile::Remap(int32_t size) {
  // Only a missing block is reopened. An existing mapping is kept even when its size differs from
  // size.
  if (FMapHandle == nullptr) SetupMap(size);
  return Mapped();
}

void TMemoryMapFile::Close() {
  if (FMapHandle != nullptr) FMapHandle->Close();
  FMapHandle.reset();
  fBase = nullptr;
  FOffset = nullptr;
  FSize = 0;
}

bool TMemoryMapFile::HandleException(const void* address, int64_t len) const {
  if (fBase == nullptr || address == nullptr || len < 0) return false;
  auto a = reinterpret_cast<uintptr_t>(address);
  auto base = reinterpret_cast<uintptr_t>(fBase);
  auto mapped = static_cast<uint64_t>(MappedLength());
  // Example: with base 1000 and 16 bytes mapped, address 1012 with len 4 passes (4 <= 16 - 12) but
  // len 5 fails. Comparing against the remaining space instead of computing a + len avoids
  // wraparound for a huge len.
  if (a < base || a - base > mapped) return false;
  return static_cast<uint64_t>(len) <= mapped - (a - base);
}

uint8_t* TMemoryMapFile::ConvertPointer(int32_t offset) const {
  // An offset equal to MappedLength is allowed and gives the one-past-end address, which
  // HandleException then accepts only for a length of 0.
  if (FOffset == nullptr || offset < 0 || offset > MappedLength()) return nullptr;
  return FOffset + offset;
}

int32_t TMemoryMapFile::GetMemL(int32_t offset) const {
  const uint8_t* p = ConvertPointer(offset);
  int32_t value = 0;
  if (p != nullptr && HandleException(p, sizeof value)) std::memcpy(&value, p, sizeof value);
  return value;
}

bool TMemoryMapFile::SetMemL(int32_t offset, int32_t value) {
  uint8_t* p = ConvertPointer(offset);
  if (p == nullptr || !HandleException(p, sizeof value)) return false;
  std::memcpy(p, &value, sizeof value);
  return true;
}

// ---- TFlexibleSizeMap ----------------------------------------------------------------------

TFlexibleSizeMap::TFlexibleSizeMap(const UnicodeString& name, int32_t size)
    : TMemoryMapFile(kFlexibleMapPrefix + name, size) {}

bool TFlexibleSizeMap::Refresh() {
  // Grow(0) requests no new length. The base pointers are re-read afterwards because the view may
  // have moved.
  if (FMapHandle == nullptr || !FMapHandle->Grow(0)) return false;
  fBase = FMapHandle->Data();
  FOffset = fBase;
  return true;
}

bool TFlexibleSizeMap::Checksize(int32_t wanted) {
  if (wanted < 0 || wanted > kMaxDataSize) return false;
  if (wanted == FSize && Mapped()) return true;
  // Remap reopens only when no block is mapped. Then, for example, with 8 bytes mapped and wanted
  // 20, Grow(24) asks for the data plus the size word; with 40 mapped, Grow(0) only remaps.
  if (!Remap(wanted)) return false;
  // Another holder may keep the block open, so it is grown in place (never shrunk) rather
  // than recreated, and what was mapped is checked against what is wanted.
  if (!FMapHandle->Grow(MappedLength() < wanted ? int64_t{wanted} + kSizeWordBytes : 0)) {
    return false;
  }
  fBase = FMapHandle->Data();
  FOffset = fBase;
  if (MappedLength() < wanted) return false;
  FSize = wanted;
  return true;
}

int32_t TFlexibleSizeMap::ReadFromMemmap(void* Buffer, int32_t index, int32_t Count) {
  FPosition = index;
  if (Count < 0 || index < 0 || index >= FSize) return 0;
  // Reads are clipped at Size(). Example: index 10, Count 8 and Size 12 copy 2 bytes and leave
  // Position at 12.
  int32_t n = std::min(Count, FSize - index);
  const uint8_t* from = ConvertPointer(index);
  if (from == nullptr || !HandleException(from, n)) return 0;
  std::memcpy(Buffer, from, static_cast<size_t>(n));
  FPosition = index + n;
  return n;
}

bool TFlexibleSizeMap::WriteToMemmap(const void* Buffer, int32_t index, int32_t Count) {
  FPosition = index;
  if (Count < 0 || index < 0) return false;
  uint8_t* to = ConvertPointer(index);
  // A Count of 0 passes at any mapped offset, the end included: nothing is written, but Position
  // still becomes index.
  if (to == nullptr || !HandleException(to, Count)) return false;
  if (Count > 0) std::memcpy(to, Buffer, static_cast<size_t>(Count));
  FPosition = index + Count;
  return true;
}

// ---- TMyStreamMemList ----------------------------------------------------------------------

TMyStreamMemList::TMyStreamMemList(const UnicodeString& name)
    : memmap(std::make_unique<TFlexibleSizeMap>(name, kSizeWordBytes)) {}

TMyStreamMemList::~TMyStreamMemList() { memmap.reset(); }

bool TMyStreamMemList::CopyToMemmap() {
  int64_t total = kSizeWordBytes;
  // Sizes are summed in 64 bits and the loop stops as soon as the total passes kMaxDataSize, so
  // the sum cannot overflow.
  for (int32_t i = 0; i < Count(); ++i) {
    total += SizeofHolderData(i);
    if (total > kMaxDataSize) return false;
  }
  if (total < kSizeWordBytes) return false;  // a subclass answered negative sizes
  auto size = static_cast<int32_t>(total);
  if (!memmap->Checksize(size)) return false;
  // The size word goes to offset 0 and leaves Position at 4, where the first WriteHolderToMap
  // continues. Each element's write advances Position for the next one.
  bool ok = memmap->WriteToMemmap(&size, 0, kSizeWordBytes);
  for (int32_t i = 0; ok && i < Count(); ++i) ok = WriteHolderToMap(i);
  return ok;
}

bool TMyStreamMemList::MoveToMemmap() {
  bool ok = CopyToMemmap();
  Clear();
  items_.shrink_to_fit();  // the data lives in the block now
  data_only_in_memmap = true;
  return ok;
}

bool TMyStreamMemList::LoadFromMemmap() {
  Clear();
  data_only_in_memmap = false;
  if (memmap->Size() < kSizeWordBytes) return false;
  int32_t size_word = 0;
  bool result = memmap->ReadFromMemmap(&size_word, 0, kSizeWordBytes) == kSizeWordBytes;
  if (size_word != memmap->Size()) {
    // The writer may have grown the block after this process mapped it; its word is believed
    // only as far as the block really reaches.
    memmap->Refresh();
    memmap->Checksize(static_cast<int32_t>(
        std::clamp<int64_t>(size_word, 0, std::min<int64_t>(memmap->MappedLength(), kMaxDataSize))));
  }
  int64_t offset = kSizeWordBytes;
  while (offset < memmap->Size()) {
    int32_t lead = 0;
    if (memmap->ReadFromMemmap(&lead, static_cast<int32_t>(offset), 4) != 4 || lead <= 0) break;
    leading_word_ = lead;
    // ReadFromMemmap left Position just past the leading word, where ReadHolderFromMap starts. Its
    // answer excludes those 4 bytes, so they are added back here.
    int64_t step = int64_t{ReadHolderFromMap()} + 4;
    // Example: an answer of -4 gives step 0, which marks the load failed and ends the loop. An
    // answer of 0 gives step 4, which is marked failed but still moves on.
    if (step <= 4) result = false;
    if (step <= 0) break;  // no progress: a corrupt element would be read forever
    offset += step;
  }
  return result;
}

// ---- TWordFreqMemList ----------------------------------------------------------------------

TWordFreqMemList::TWordFreqMemList(const UnicodeString& name) : TMyStreamMemList(name) {}

TWordFreqMemList::~TWordFreqMemList() { Clear(); }

void TWordFreqMemList::Clear() {
  for (void* p : items_) delete static_cast<TWordFreqMemRec*>(p);
  // The slots stay allocated: a list reloaded from its block needs them again.
  items_.clear();
}

int32_t TWordFreqMemList::AddOne(const TWordFreqMemRec& r) {
  return Add(new TWordFreqMemRec(r));
}

int32_t TWordFreqMemList::SizeofHolderData(int32_t i) {
  const TWordFreqMemRec* r = At(i);
  int64_t units = r != nullptr ? static_cast<int64_t>(r->word.size()) : 0;
  // Example: a 3-unit word takes 8 + 6 = 14 bytes (leading word, frequency, then two bytes per
  // unit).
  return static_cast<int32_t>(std::min<int64_t>(8 + 2 * units, kMaxDataSize));
}

bool TWordFreqMemList::WriteHolderToMap(int32_t i) {
  const TWordFreqMemRec* r = At(i);
  // Words of more than kMaxDataSize / 2 units are refused so that units * 2 fits in int32.
  if (r == nullptr || r->word.size() > static_cast<size_t>(kMaxDataSize / 2)) return false;
  auto units = static_cast<int32_t>(r->word.size());
  // The +1 gives even an empty word a leading word of 1, and the loader stops at any leading word
  // of 0 or below.
  int32_t head[2] = {units + 1, r->freq};
  return memmap->WriteToMemmap(head, memmap->Position(), sizeof head) &&
         memmap->WriteToMemmap(r->word.data(), memmap->Position(), units * 2);
}

int32_t TWordFreqMemList::ReadHolderFromMap() {
  // Example: a leading word of 4 means 3 units, so needed = 4 + 6 = 10 bytes (frequency, then the
  // units). A leading word of 1 gives an empty word and 4 bytes.
  int64_t units = int64_t{LeadingWord()} - 1;
  int64_t needed = 4 + 2 * units;
  const int32_t at = memmap->Position();
  // The count is checked against the bytes that remain before anything is allocated; the
  // element then lies wholly inside the size, which lies inside the mapping.
  if (at < 0 || needed > int64_t{memmap->Size()} - at) return -4;
  const uint8_t* from = memmap->ConvertPointer(at);
  if (from == nullptr || !memmap->HandleException(from, needed)) return -4;
  auto rec = std::make_unique<TWordFreqMemRec>();
  std::memcpy(&rec->freq, from, 4);
  rec->word.resize(static_cast<size_t>(units));
  // The units are copied straight from the mapping. Because ReadFromMemmap is not used, Position
  // is moved past the element by hand next.
  if (units > 0) std::memcpy(rec->word.data(), from + 4, static_cast<size_t>(2 * units));
  *memmap->PositionPtr() = static_cast<int32_t>(at + needed);
  Add(rec.release());
  // The answer excludes the leading word, and LoadFromMemmap adds those 4 bytes itself.
  return static_cast<int32_t>(needed);
}

}  // namespace zv

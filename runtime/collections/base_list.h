#pragma once
// The typed-list framework: lists that own their elements, each element writing itself to a
// byte stream and reading itself back. Stream of a TUsefulBaseList: int32 count, then the
// element records. Stream of a TUsefulBaseListSorts: int32 count, one byte sorted flag (0
// or 1), then the records. All little-endian.
//
// Nothing read is trusted: elements are created one at a time as their bytes arrive, reading
// stops at the first element that fails (it stays in the list with default contents), and a
// count that no stream could hold is refused before anything is created. Positions count
// from 0; a negative or out-of-range index is invalid everywhere. Every stream loop calls the
// yield hook once per element. Not thread-safe.

#include <cstdint>
#include <optional>

#include "platform/export.h"
#include "platform/streams.h"
#include "platform/types.h"
#include "runtime/collections/pointer_list.h"

namespace zv {

class ZV_EXPORT TUsefulBaseListObject {
 public:
  TUsefulBaseListObject();
  virtual ~TUsefulBaseListObject();
  // Read the element's record; false when it could not be read completely, in which case
  // the element keeps its previous (default) contents. The base reads nothing.
  virtual bool ReadFromStream(platform::TStream& Stream);
  // Write the element's record; false when the stream did not take all of it.
  virtual bool SaveToStream(platform::TStream& Stream);
};

// "Class of TUsefulBaseListObject": how a list creates the elements it reads and recognises
// the ones it writes. EntriesClassOf<T>() gives the one for T.
struct TUsefulBaseListObjectClass {
  TUsefulBaseListObject* (*Create)();
  bool (*IsInstance)(const TUsefulBaseListObject* object);
};

template <class T>
const TUsefulBaseListObjectClass* EntriesClassOf() {
  static const TUsefulBaseListObjectClass kClass{
      []() -> TUsefulBaseListObject* { return new T(); },
      [](const TUsefulBaseListObject* o) { return dynamic_cast<const T*>(o) != nullptr; }};
  return &kClass;
}

class ZV_EXPORT TUsefulBaseList : public TPointerList {
 public:
  explicit TUsefulBaseList(const TUsefulBaseListObjectClass* AnEntriesClass);
  ~TUsefulBaseList() override;

  // 0 <= index < Count and the slot holds an element.
  bool IndexAssignedOK(int32_t index) const;
  TUsefulBaseListObject* Element(int32_t index) const {
    return static_cast<TUsefulBaseListObject*>(Get(index));
  }

  // The list owns what its slots hold: Put destroys the element it replaces (unless it is
  // item itself), Delete destroys the element of the slot it removes. Invalid indexes do
  // nothing. (TPointerList's own Put and Delete, which leave the element alone, are reached
  // only through an explicit TPointerList reference.)
  void Put(int32_t index, TUsefulBaseListObject* item);
  void Delete(int32_t index);
  // Destroys every element and empties the list, in one pass.
  void Clear() override;
  // Compares the elements at i and j; the base answers -1 (never equal).
  virtual int32_t ComparedValues(int32_t i, int32_t j);
  // Destroys the element at index (when there is one) and nulls its slot; Pack drops it.
  virtual void FreeOne(int32_t index);
  // Appends the elements of the stream to what the list holds. False on a short count, a
  // failing element or a refused count; what was read stays.
  virtual bool ReadFromStream(platform::TStream& Stream);
  // Writes the count of live elements, then each of them (empty slots are skipped). False
  // when the count or an element could not be written completely; the elements after a
  // failing one are not written. An element of another class than the list's raises
  // "Invalid class typecast".
  virtual bool SaveToStream(platform::TStream& Stream);
  // ReadFromStream of the file. A file that cannot be opened raises the platform's error.
  bool LoadFromFile(const UnicodeString& aFilename);
  // SaveToStream into a temporary file beside aFilename, renamed over it only when complete:
  // on false or an exception the old file stays as it was.
  bool SaveToFile(const UnicodeString& aFilename);

  // The element handled last by reading, writing or duplicate removal; cleared whenever
  // that element is destroyed.
  TUsefulBaseListObject* AnInstance = nullptr;

 protected:
  // Destroys one element, clearing AnInstance when it points there.
  void DestroyElement(TUsefulBaseListObject* element);
  bool ReadElements(platform::TStream& Stream, int32_t count);
  // The elements SaveToStream writes: the slots that hold one.
  int32_t LiveCount() const;
  bool WriteElements(platform::TStream& Stream);

  const TUsefulBaseListObjectClass* fEntriesClass;
};

class ZV_EXPORT TUsefulBaseListSorts : public TUsefulBaseList {
 public:
  explicit TUsefulBaseListSorts(const TUsefulBaseListObjectClass* AnEntriesClass);
  ~TUsefulBaseListSorts() override;

  void Clear() override;
  // Appends the stream's elements. Afterwards sorted holds only when the list was sorted
  // (or empty), the stream's flag is set, and the elements are in order as far as the list
  // can tell (see CompareInSortOrder; one that cannot tell keeps the flag only when it was
  // empty before reading).
  bool ReadFromStream(platform::TStream& Stream) override;
  // Stores the flag only when sorted is set and the live elements are in order as far as
  // the list can tell.
  bool SaveToStream(platform::TStream& Stream) override;
  // Sorts the elements with compare (which sees element pointers) and sets sorted. Empty
  // slots go to the end.
  void Sort(TListSortCompare Compare);
  // Reverses the order; sorted stays as it was.
  void ReverseTheSort();
  // Removes every element equal (ComparedValues 0) to the one before it, in one pass.
  void RemoveDuplicates();

  // The elements are in the order of the last sort.
  bool sorted = false;

 protected:
  // Compares the elements at i and j (both hold one) in the order sorted promises: lists
  // kept in one ascending order answer it, so a stream never flags elements out of order.
  // The default (lists sorted on a field chosen per call) answers nullopt: it cannot tell.
  virtual std::optional<int32_t> CompareInSortOrder(int32_t i, int32_t j);
  // Whether the live elements from position from onwards are in order; nullopt when the
  // list cannot tell (and some pair needed telling).
  std::optional<bool> LiveElementsInOrder(int32_t from);

  // Where the last bisection search ended; -1 for an empty list.
  int32_t nearest = -1;
};

}  // namespace zv

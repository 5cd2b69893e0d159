#pragma once
// Typed lists of small records on the list framework: single 32- and 64-bit values kept in
// order for bisection, pairs, triples and quadruples of integers used as counters with sorts
// on any fields, and a few mixed records. Every list owns its elements. Positions count from
// 0; an invalid index never fails: getters answer the value each documents, setters and
// adders do nothing. Searches and stream loops call the yield hook once per step.
//
// Stream records (after the list's count and sorted flag): TLongIntHolder, TCardinalHolder,
// TSingleHolder 4 bytes; TInt64Holder 8; TIntegerAndSingleHolder 8 (int, s);
// TCardinalAndFreqHolder 8 (c, f); TIntegerAnd3CardinalsHolder 16 (freq, card1..card3).
// The other holders store nothing, so their lists keep only the count.

#include <cstdint>
#include <optional>

#include "platform/export.h"
#include "platform/streams.h"
#include "platform/types.h"
#include "runtime/collections/base_list.h"
#include "runtime/collections/comparators.h"
#include "runtime/collections/pointer_list.h"

namespace zv {

struct T3_longint_rec {
  int32_t long0;
  int32_t long1;
  int32_t long2;
};

struct T4_longint_rec {
  int32_t long0;
  int32_t long1;
  int32_t long2;
  int32_t long3;
};

// "int" is a keyword here, so the field carries an underscore.
struct TIntegerAndSingleRec {
  int32_t int_;
  float s;
};
static_assert(sizeof(TIntegerAndSingleRec) == 8);

struct TCardinalAndFreq {
  uint32_t c;
  int32_t f;
};
static_assert(sizeof(TCardinalAndFreq) == 8);

struct TWordFreqAndSourceNum {
  UnicodeString w;
  int32_t f = 0;
  int32_t source_num = 0;
};

struct T2_Pointer {
  void* p1;
  void* p2;
};

enum T2LongintSort : uint8_t { t2_long0, t2_long1 };
enum T3LongintSort : uint8_t { t3_long0, t3_long1, t3_long2 };
enum T4LongintSort : uint8_t { t4_long0, t4_long1, t4_long2, t4_long3 };

// ---- holders ----------------------------------------------------------------------------

class ZV_EXPORT TLongIntHolder : public TUsefulBaseListObject {
 public:
  ~TLongIntHolder() override;
  bool ReadFromStream(platform::TStream& Stream) override;
  bool SaveToStream(platform::TStream& Stream) override;
  int32_t data = 0;
};

class ZV_EXPORT TCardinalHolder : public TUsefulBaseListObject {
 public:
  ~TCardinalHolder() override;
  bool ReadFromStream(platform::TStream& Stream) override;
  bool SaveToStream(platform::TStream& Stream) override;
  uint32_t data = 0;
};

class ZV_EXPORT TSingleHolder : public TUsefulBaseListObject {
 public:
  ~TSingleHolder() override;
  bool ReadFromStream(platform::TStream& Stream) override;
  bool SaveToStream(platform::TStream& Stream) override;
  float data = 0;
};

class ZV_EXPORT TInt64Holder : public TUsefulBaseListObject {
 public:
  ~TInt64Holder() override;
  bool ReadFromStream(platform::TStream& Stream) override;
  bool SaveToStream(platform::TStream& Stream) override;
  int64_t data = 0;
};

class ZV_EXPORT TIntegerAndSingleHolder : public TUsefulBaseListObject {
 public:
  ~TIntegerAndSingleHolder() override;
  bool ReadFromStream(platform::TStream& Stream) override;
  bool SaveToStream(platform::TStream& Stream) override;
  TIntegerAndSingleRec data{};
};

class ZV_EXPORT TCardinalAndFreqHolder : public TUsefulBaseListObject {
 public:
  ~TCardinalAndFreqHolder() override;
  bool ReadFromStream(platform::TStream& Stream) override;
  bool SaveToStream(platform::TStream& Stream) override;
  TCardinalAndFreq data{};
};

class ZV_EXPORT TIntegerAnd3CardinalsHolder : public TUsefulBaseListObject {
 public:
  ~TIntegerAnd3CardinalsHolder() override;
  bool ReadFromStream(platform::TStream& Stream) override;
  bool SaveToStream(platform::TStream& Stream) override;
  TIntegerAnd3CardinalsRec data{};
};

class ZV_EXPORT T2LongIntHolder : public TUsefulBaseListObject {
 public:
  ~T2LongIntHolder() override;
  T2_longint_rec data{};
};

class ZV_EXPORT T3LongIntHolder : public TUsefulBaseListObject {
 public:
  ~T3LongIntHolder() override;
  T3_longint_rec data{};
};

class ZV_EXPORT T4LongIntHolder : public TUsefulBaseListObject {
 public:
  ~T4LongIntHolder() override;
  T4_longint_rec data{};
};

class ZV_EXPORT TDoublePointerHolder : public TUsefulBaseListObject {
 public:
  ~TDoublePointerHolder() override;
  T2_Pointer data{};
};

class ZV_EXPORT TWordFreqAndSourceNumHolder : public TUsefulBaseListObject {
 public:
  ~TWordFreqAndSourceNumHolder() override;
  TWordFreqAndSourceNum data;
};

// ---- single values ----------------------------------------------------------------------

class ZV_EXPORT TZVLongintList : public TUsefulBaseListSorts {
 public:
  TZVLongintList();
  ~TZVLongintList() override;
  // Inserts in order (before equal values) when sorted, else appends.
  void AddOne(int32_t x);
  // Inserts at where (0..Count); a sorted list that gets x out of order is no longer sorted.
  void InsertOne(int32_t where, int32_t x);
  // Bisection: a position holding S, or -1; sets nearest to the last position probed.
  int32_t Find(int32_t S);
  // Find when sorted, else the first position by linear search; -1 when absent.
  int32_t IndexOf(int32_t item);
  // Destroys and removes the element Find gives, when there is one.
  void FindAndFree(int32_t S);
  // -1 for an invalid index.
  int32_t GetAValue(int32_t index) const;
  int32_t ComparedValues(int32_t i, int32_t j) override;
  void SortAscendingDefault();
 protected:
  std::optional<int32_t> CompareInSortOrder(int32_t i, int32_t j) override;
};

class ZV_EXPORT TCardinalList : public TUsefulBaseListSorts {
 public:
  TCardinalList();
  ~TCardinalList() override;
  // Always appends; a sorted list that gets a value below its last is no longer sorted.
  void AddOne(uint32_t x);
  void InsertOne(int32_t where, uint32_t x);
  // Bisection: a position holding S, or -1; nearest is left alone.
  int32_t Find(uint32_t S);
  int32_t IndexOf(uint32_t item);
  void FindAndFree(uint32_t S);
  // 0 for an invalid index.
  uint32_t GetAValue(int32_t index) const;
  int32_t ComparedValues(int32_t i, int32_t j) override;
  void SortAscendingDefault();
 protected:
  std::optional<int32_t> CompareInSortOrder(int32_t i, int32_t j) override;
};

class ZV_EXPORT TZVInt64List : public TUsefulBaseListSorts {
 public:
  TZVInt64List();
  ~TZVInt64List() override;
  void AddOne(int64_t x);
  void InsertOne(int32_t where, int64_t x);
  int32_t FindInSorted(int64_t S);
  int32_t IndexOf(int64_t item);
  void FindAndFree(int64_t S);
  // -1 for an invalid index.
  int64_t GetAValue(int32_t index) const;
  int32_t ComparedValues(int32_t i, int32_t j) override;
  void SortAscendingDefault();
 protected:
  std::optional<int32_t> CompareInSortOrder(int32_t i, int32_t j) override;
};

// ---- integer tuples ---------------------------------------------------------------------

class ZV_EXPORT T2LongintList : public TUsefulBaseListSorts {
 public:
  T2LongintList();
  ~T2LongintList() override;
  // Appends; answers the new position.
  int32_t AddOne(const T2_longint_rec& m);
  // Adds freq (wrapping) to the chosen field of a valid element.
  void AddToOneFreq(int32_t index, int32_t freq, T2LongintSort which);
  void IncOne(int32_t index, T2LongintSort which);
  // (-1, -1) for an invalid index.
  T2_longint_rec GetADouble(int32_t index) const;
  bool SetADouble(int32_t index, const T2_longint_rec& m);
  // First position whose chosen field is n, or -1.
  int32_t LongIndexOf(int32_t n, T2LongintSort which);
  void SortDefault(T2LongintSort which);
  // By first, then by second within equal firsts; equal selectors sort by one field.
  void DoubleSort(T2LongintSort first, T2LongintSort second);
  // Wrapping 32-bit sum of the chosen field; 0 for a selector out of range.
  int32_t TotalOf(T2LongintSort which);
};

class ZV_EXPORT T3LongintList : public TUsefulBaseListSorts {
 public:
  T3LongintList();
  ~T3LongintList() override;
  int32_t AddOne(const T3_longint_rec& m);
  void AddToOneFreq(int32_t index, int32_t freq, T3LongintSort which);
  void IncOne(int32_t index, T3LongintSort which);
  // All fields -1 for an invalid index.
  T3_longint_rec GetATriple(int32_t index) const;
  bool SetATriple(int32_t index, const T3_longint_rec& m);
  int32_t LongIndexOf(int32_t n, T3LongintSort which);
  void SortDefault(T3LongintSort which);
  void DoubleSort(T3LongintSort first, T3LongintSort second);
  // Three different fields sort by the three in turn; a third equal to the first or second
  // gives DoubleSort(first, second); first equal to second gives DoubleSort(first, third).
  // Selectors out of range do nothing.
  void TripleSort(T3LongintSort first, T3LongintSort second, T3LongintSort third);
};

class ZV_EXPORT T4LongintList : public TUsefulBaseListSorts {
 public:
  T4LongintList();
  ~T4LongintList() override;
  int32_t AddOne(const T4_longint_rec& m);
  void AddToOneFreq(int32_t index, int32_t freq, T4LongintSort which);
  void IncOne(int32_t index, T4LongintSort which);
  // All fields -1 for an invalid index.
  T4_longint_rec GetAQuad(int32_t index) const;
  bool SetAQuad(int32_t index, const T4_longint_rec& m);
  int32_t LongIndexOf(int32_t n, T4LongintSort which);
  void SortDefault(T4LongintSort which);
  void DoubleSort(T4LongintSort first, T4LongintSort second);
  // As T3LongintList::TripleSort.
  void TripleSort(T4LongintSort first, T4LongintSort second, T4LongintSort third);
};

// ---- mixed records ----------------------------------------------------------------------

class ZV_EXPORT TIntegerAndSingleList : public TUsefulBaseListSorts {
 public:
  TIntegerAndSingleList();
  ~TIntegerAndSingleList() override;
  // Appends; answers the new position.
  int32_t AddOne(const TIntegerAndSingleRec& rec);
  // Bisection on the float (ascending, CompareSingles); sets nearest.
  int32_t Find(float S);
  // A zeroed record for an invalid index.
  TIntegerAndSingleRec GetOne(int32_t index) const;
  void SortAscendingDefault();
 protected:
  std::optional<int32_t> CompareInSortOrder(int32_t i, int32_t j) override;
};

class ZV_EXPORT TCardinalAndFreqList : public TUsefulBaseListSorts {
 public:
  TCardinalAndFreqList();
  ~TCardinalAndFreqList() override;
  // When cf.c is present its f grows by 1 (not by cf.f); otherwise cf is inserted in order
  // (sorted) or appended.
  void AddOneOrIncFreq(const TCardinalAndFreq& cf);
  // Bisection on c; sets nearest.
  int32_t Find(uint32_t c);
  // Find when sorted, else linear search.
  int32_t IndexOf(uint32_t c);
  // A zeroed record for an invalid index.
  TCardinalAndFreq GetACardAndFreq(int32_t index) const;
  bool SetACardAndFreq(int32_t index, const TCardinalAndFreq& cf);
  void SortOnCardinals();
  void SortOnFrequencies(bool descending);
};

class ZV_EXPORT TWordFreqAndSourceNumList : public TUsefulBaseListSorts {
 public:
  TWordFreqAndSourceNumList();
  ~TWordFreqAndSourceNumList() override;
  void Clear() override;
  // Appends; answers the new position.
  int32_t AddOne(const TWordFreqAndSourceNum& rec);
  // A copy of the record, or a zeroed one.
  TWordFreqAndSourceNum GetOne(int32_t index) const;
  // The record at the cursor (zeroed past the end), then the cursor advances.
  TWordFreqAndSourceNum GetNext();
  // The largest f, at least 0.
  int32_t HighestFrequency() const;
  // Descending by f.
  void SortOnFreqs();

  // The cursor of GetNext ("this" in the published interface, a keyword here).
  int32_t this_ = 0;
};

class ZV_EXPORT TIntegerAnd3CardinalsList : public TUsefulBaseList {
 public:
  TIntegerAnd3CardinalsList();
  ~TIntegerAnd3CardinalsList() override;
  int32_t AddOne(const TIntegerAnd3CardinalsRec& rec);
  // True and the record for a valid index.
  bool GetAValue(int32_t index, TIntegerAnd3CardinalsRec& rec) const;
  void SetAFreq(int32_t index, int32_t value);
  // By freq read as unsigned.
  void SortAscendingDefault();
};

class ZV_EXPORT TDoublePointerList : public TUsefulBaseList {
 public:
  TDoublePointerList();
  ~TDoublePointerList() override;
  int32_t AddOne(const T2_Pointer& rec);
  // True and the record for a valid index.
  bool GetADoublePointer(int32_t index, T2_Pointer& rec) const;
  bool SetADoublePointer(int32_t index, const T2_Pointer& rec);
};

// ---- 16-bit values, outside the framework -----------------------------------------------

class ZV_EXPORT TSmallIntHolder {
 public:
  int16_t int_ = 0;
};

// The caller stores the count itself: the stream holds only the values.
class ZV_EXPORT TSmallintList : public TPointerList {
 public:
  TSmallintList();
  ~TSmallintList() override;
  // Destroys every holder, yielding once per element.
  void Clear() override;
  int32_t AddOne(int16_t value);
  // 0 for an invalid index.
  int16_t GetAValue(int32_t index) const;
  // Reads n values (1..32767) and appends a holder for each; n = 0 reads nothing and
  // answers true. False, with nothing read and the stream where it was, for a count outside
  // 0..32767 or a stream too short for n values.
  bool ReadFromStream(int32_t n, platform::TStream& Stream);
  // Writes the values, 2 bytes each, no count. False when a write falls short.
  bool SaveToStream(platform::TStream& Stream);
};

}  // namespace zv

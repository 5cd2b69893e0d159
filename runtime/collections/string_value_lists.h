#pragma once
// String lists whose every string owns one small value in its object slot (a frequency, a
// float, an integer with a float, a pair or a list of pairs), with typed access, frequency
// sorts with fixed tie-breaks and a loader of "string TAB number" lines; two record lists
// with string fields; key=value helpers. Positions count from 0; an invalid index never
// fails (getters answer the documented default, setters do nothing). The lists own their
// values: Clear and Delete destroy them, and nothing that could drop a value unseen is
// published (see TValueOwningStringlist). Frequency sorts do nothing on a
// sorted list, whose order belongs to its strings. Not thread-safe.
//
// Stream records (after the framework's count): TStringColumnAndColourHolder 8 bytes
// (column_number, background_colour) then s as a counted UTF-16 string;
// T2StringsAnd2IntegersHolder 8 bytes (int1, int2) then s1 and s2 as counted strings.

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "platform/export.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/types.h"
#include "runtime/collections/base_list.h"
#include "runtime/collections/comparators.h"
#include "runtime/collections/numeric_lists.h"
#include "runtime/collections/pointer_list.h"

namespace zv {

class ZV_EXPORT TIndexCheckStringlist : public platform::TStringList {
 public:
  ~TIndexCheckStringlist() override;
  bool IndexAssignedOK(int32_t index) const { return index >= 0 && index < Count(); }
  // Exchanges positions i and Count-1-i for every i below Count-1-i.
  void ReverseTheSort();
};

class ZV_EXPORT TIndexCheckList : public TPointerList {
 public:
  ~TIndexCheckList() override;
  bool IndexAssignedOK(int32_t index) const { return ValidIndex(index); }
};

// ---- one value per string ----------------------------------------------------------------

// The base of the string lists that own a value per string. The platform's list is a
// protected base: its members that could drop or replace a value behind the list's back
// (Add/AddObject without a value, Insert, PutObject, Assign, AddStrings, SetText,
// SetCommaText, SetDelimitedText, SetValue, LoadFrom...) are not published, and the ones
// re-exported below only read or reorder. Clear and Delete destroy the values of the strings
// they remove. A list cannot be copied (two lists would own one set of values).
class ZV_EXPORT TValueOwningStringlist : protected TIndexCheckStringlist {
 public:
  TValueOwningStringlist();
  ~TValueOwningStringlist() override;
  TValueOwningStringlist(const TValueOwningStringlist&) = delete;
  TValueOwningStringlist& operator=(const TValueOwningStringlist&) = delete;

  // The strings and their slots, read-only (what a const TStringList offers is safe).
  const platform::TStringList& Strings() const { return *this; }

  using platform::TStringList::CaseSensitive;
  using platform::TStringList::CommaText;
  using platform::TStringList::CompareStrings;
  using platform::TStringList::Count;
  using platform::TStringList::CustomSort;
  using platform::TStringList::DelimitedText;
  using platform::TStringList::Delimiter;
  using platform::TStringList::Duplicates;
  using platform::TStringList::Encoding;
  using platform::TStringList::Exchange;
  using platform::TStringList::Find;
  using platform::TStringList::Get;
  using platform::TStringList::IndexOf;
  using platform::TStringList::IndexOfName;
  using platform::TStringList::IndexOfObject;
  using platform::TStringList::Move;
  using platform::TStringList::Names;
  using platform::TStringList::NameValueSeparator;
  using platform::TStringList::Objects;
  using platform::TStringList::operator[];
  using platform::TStringList::Put;
  using platform::TStringList::QuoteChar;
  using platform::TStringList::SaveToFile;
  using platform::TStringList::SaveToStream;
  using platform::TStringList::SetCaseSensitive;
  using platform::TStringList::SetDelimiter;
  using platform::TStringList::SetDuplicates;
  using platform::TStringList::SetEncoding;
  using platform::TStringList::SetNameValueSeparator;
  using platform::TStringList::SetQuoteChar;
  using platform::TStringList::SetSorted;
  using platform::TStringList::SetStrictDelimiter;
  using platform::TStringList::Sort;
  using platform::TStringList::Sorted;
  using platform::TStringList::StrictDelimiter;
  using platform::TStringList::Text;
  using platform::TStringList::ValueFromIndex;
  using platform::TStringList::Values;
  using TIndexCheckStringlist::IndexAssignedOK;
  using TIndexCheckStringlist::ReverseTheSort;

  // Destroys every value and empties the list.
  void Clear();
  // Destroys the value of the string at index and removes it; nothing for an invalid index.
  void Delete(int32_t index);

 protected:
  // Destroys one value this list made (0 is no value).
  virtual void DestroyValue(intptr_t object) = 0;
};

class ZV_EXPORT TStringListWithALongint : public TValueOwningStringlist {
 public:
  ~TStringListWithALongint() override;
  // The platform's add-with-object (sorting and duplicates policy obeyed). A string the
  // list ignores as a duplicate keeps its old value; the new one is not kept.
  int32_t AddOne(const UnicodeString& S, int32_t m);
  int32_t GetOne(int32_t index) const;  // 0 for an invalid index
  bool SetOne(int32_t index, int32_t value);
  int32_t HighestFrequency() const;  // at least 0
  void SortOnFreq();                 // value descending
  // Replaces the contents with one string per line: "text TAB number" gives text with the
  // number (the TAB must follow the first character), any other line the whole line with
  // -1. Lines end at NUL, LF, CR or CR LF while LineBreak is CR LF, else at LineBreak.
  void SetTextStr(std::u16string_view text);

  UnicodeString LineBreak = u"\r\n";

 protected:
  void DestroyValue(intptr_t object) override;
};

class ZV_EXPORT TStringListWithASingle : public TValueOwningStringlist {
 public:
  ~TStringListWithASingle() override;
  int32_t AddOne(const UnicodeString& S, float m);
  float GetOne(int32_t index) const;  // 0.0 for an invalid index
  bool SetOne(int32_t index, float value);
  void SortOnFreq();  // descending; NaN last

 protected:
  void DestroyValue(intptr_t object) override;
};

class ZV_EXPORT TStringListWithIntAndSingle : public TValueOwningStringlist {
 public:
  ~TStringListWithIntAndSingle() override;
  int32_t AddOne(const UnicodeString& S, const TIntegerAndSingleRec& m);
  TIntegerAndSingleRec GetOne(int32_t index) const;  // zeroed for an invalid index
  bool SetOne(int32_t index, const TIntegerAndSingleRec& m);
  // ascending: int ascending, ties by float descending; else int descending, float ascending.
  void SortOnInt(bool ascending);
  // ascending: float ascending, ties by int descending; else the reverse. NaN always last.
  void SortOnSingle(bool ascending);
  // descending: strings in descending ordinal order, ties by float descending; else
  // ascending ordinal order, ties by float ascending.
  void SortOnStrings(bool descending);

 protected:
  void DestroyValue(intptr_t object) override;
};

// Filled either with AddOne (a T2LongIntHolder per string) or with AddOrIncOne (a
// T2LongintList per string). The pair operations check the kind of value a string holds:
// a string without a pair answers as an invalid index.
class ZV_EXPORT TStringListWith2LongintList : public TValueOwningStringlist {
 public:
  ~TStringListWith2LongintList() override;
  int32_t AddOne(const UnicodeString& S, const T2_longint_rec& m);
  // Finds S with the list's own search, adding it with an empty T2LongintList when absent;
  // appends m to that list and answers the string's position.
  int32_t AddOrIncOne(const UnicodeString& S, const T2_longint_rec& m);
  T2_longint_rec GetOne(int32_t index) const;  // zeroed for an invalid index
  bool SetOne(int32_t index, const T2_longint_rec& m);
  // Adds freq to long0 (t2_long0) or long1 (any other selector).
  void AddToOneFreq(int32_t index, int32_t freq, T2LongintSort which);
  void IncOne(int32_t index, T2LongintSort which);
  // Strings whose chosen field is above 1.
  int32_t Repeateds(T2LongintSort which) const;
  // long0 descending, ties by long1 ascending; strings without a pair go last.
  void SortOnFreq();
  // The T2LongintList of a string added by AddOrIncOne; null otherwise. Owned by the list.
  T2LongintList* GetPairList(int32_t index) const;
  // A string with a number of the caller's own in its slot (such as a frequency): the list
  // never reads it as a pair nor destroys it.
  using platform::TStringList::AddObject;

 protected:
  void DestroyValue(intptr_t object) override;

 private:
  enum class ValueKind : uint8_t { kPair, kPairList };
  T2LongIntHolder* PairAt(int32_t index) const;
  // The values this list made, by address: nothing else in a slot is ever dereferenced.
  std::unordered_map<intptr_t, ValueKind> values_;
};

// The object slot itself holds the frequency; nothing is owned.
class ZV_EXPORT TStringListWithFreqPointers : public TIndexCheckStringlist {
 public:
  ~TStringListWithFreqPointers() override;
  // Frequency descending, ties by the strings in ascending ordinal order.
  void SortOnFreq();
};

// ---- record lists with string fields ------------------------------------------------------

struct TStringColumnAndColourRec {
  int32_t column_number = 0;
  int32_t background_colour = 0;
  UnicodeString s;
};

class ZV_EXPORT TStringColumnAndColourHolder : public TUsefulBaseListObject {
 public:
  ~TStringColumnAndColourHolder() override;
  // False when any part is missing or the string is refused.
  bool ReadFromStream(platform::TStream& Stream) override;
  bool SaveToStream(platform::TStream& Stream) override;
  TStringColumnAndColourRec data;
};

class ZV_EXPORT TStringColumnAndColourList : public TUsefulBaseList {
 public:
  TStringColumnAndColourList();
  ~TStringColumnAndColourList() override;
  int32_t AddOne(const TStringColumnAndColourRec& e);
  int32_t GetAColumn(int32_t index) const;           // -1 for an invalid index
  int32_t GetABackgroundColour(int32_t index) const;  // -1 for an invalid index
  UnicodeString GetAString(int32_t index) const;
  TStringColumnAndColourRec GetAStringColumnAndColour(int32_t index) const;
  void SetAColumn(int32_t index, int32_t column);
  void SetABackgroundColour(int32_t index, int32_t colour);
  void SetAString(int32_t index, const UnicodeString& s);
  void SetAStringColumnAndColour(int32_t index, const TStringColumnAndColourRec& e);

 private:
  TStringColumnAndColourHolder* At(int32_t index) const;
};

struct T2StringsAnd2IntegersRec {
  int32_t int1 = 0;
  int32_t int2 = 0;
  UnicodeString s1;
  UnicodeString s2;
};

class ZV_EXPORT T2StringsAnd2IntegersHolder : public TUsefulBaseListObject {
 public:
  ~T2StringsAnd2IntegersHolder() override;
  bool ReadFromStream(platform::TStream& Stream) override;
  bool SaveToStream(platform::TStream& Stream) override;
  T2StringsAnd2IntegersRec data;
};

class ZV_EXPORT T2StringsAnd2IntegersList : public TUsefulBaseList {
 public:
  T2StringsAnd2IntegersList();
  ~T2StringsAnd2IntegersList() override;
  int32_t AddOne(const T2StringsAnd2IntegersRec& m);
  T2StringsAnd2IntegersRec GetTwoStringsAndInt(int32_t index) const;  // zeroed when invalid
};

// ---- key=value -----------------------------------------------------------------------------

// The text before the first "=", trimmed; empty without "=".
ZV_EXPORT UnicodeString KeyOfKeyPlusValue(std::u16string_view text);
// The text after the first "=", trimmed, as a 32-bit integer; 0 without "=" or a number.
ZV_EXPORT int32_t ValueOfKeyPlusValue(std::u16string_view text);

}  // namespace zv

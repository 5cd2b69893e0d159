#pragma once
// TStringList: an ordered list of UTF-16 strings, each with an attached intptr_t object.
// Sorted lists keep locale order (CompareLocale with the user's default locale, ignoring
// case unless CaseSensitive) and apply the duplicates policy on Add. Text uses CR LF line
// breaks; loading accepts CR LF, LF and CR and detects byte-order marks (ANSI otherwise).
// Indexes count from 0. Objects are not owned. Not thread-safe.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/callback.h"
#include "platform/export.h"
#include "platform/text_file.h"
#include "platform/types.h"

namespace zv::platform {

class TStream;

enum TDuplicates : uint8_t { dupIgnore, dupAccept, dupError };

class TStringList;
// Answers <0, 0 or >0 for the strings at index1 and index2 of the list.
using TStringListSortCompare = zv::Callback<int(TStringList* list, int index1, int index2)>;

class ZV_EXPORT TStringList {
 public:
  TStringList();
  virtual ~TStringList();
  TStringList(const TStringList&) = default;
  TStringList& operator=(const TStringList&) = default;

  int Count() const { return static_cast<int>(items_.size()); }
  // Index errors raise "List index out of bounds (%d)".
  const UnicodeString& Get(int index) const;
  const UnicodeString& operator[](int index) const { return Get(index); }
  // Raises "Operation not allowed on sorted list" on a sorted list.
  void Put(int index, const UnicodeString& s);
  intptr_t Objects(int index) const;
  void PutObject(int index, intptr_t object);

  // On a sorted list: dupIgnore answers the existing index, dupError raises "String list
  // does not allow duplicates", dupAccept inserts before the equal strings.
  int Add(const UnicodeString& s);
  int AddObject(const UnicodeString& s, intptr_t object);
  void AddStrings(const TStringList& other);
  void Assign(const TStringList& other);
  // Raise "Operation not allowed on sorted list" on a sorted list.
  void Insert(int index, const UnicodeString& s);
  void InsertObject(int index, const UnicodeString& s, intptr_t object);
  void Delete(int index);
  void Clear();
  void Exchange(int index1, int index2);
  void Move(int cur_index, int new_index);

  // -1 when absent. Sorted lists search by bisection.
  int IndexOf(std::u16string_view s) const;
  int IndexOfObject(intptr_t object) const;
  // Bisection on a sorted list (and on an unsorted list, whose order it then assumes):
  // true when found; index is the first equal string, or where s would be inserted.
  bool Find(std::u16string_view s, int& index) const;
  // -1, 0 or 1 in the list's order.
  int CompareStrings(std::u16string_view a, std::u16string_view b) const;

  // Sorts by locale order, computing each string's sort key once. Stable.
  void Sort();
  // Stable sort by compare, which sees the list as it was before sorting.
  void CustomSort(TStringListSortCompare compare);
  void CustomSort(int (*compare)(TStringList* list, int index1, int index2));

  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates d) { duplicates_ = d; }
  bool CaseSensitive() const { return case_sensitive_; }
  void SetCaseSensitive(bool cs);

  // Every string followed by CR LF.
  UnicodeString Text() const;
  // Replaces the content; lines end at CR LF, LF or CR. A trailing break adds no line.
  void SetText(std::u16string_view text);
  UnicodeString CommaText() const;
  void SetCommaText(std::u16string_view text);
  // Strings joined by Delimiter; a string holding the quote, the delimiter or (unless
  // StrictDelimiter) a character up to space is quoted with QuoteChar, quotes doubled.
  UnicodeString DelimitedText() const;
  void SetDelimitedText(std::u16string_view text);
  char16_t Delimiter() const { return delimiter_; }
  void SetDelimiter(char16_t c) { delimiter_ = c; }
  char16_t QuoteChar() const { return quote_char_; }
  void SetQuoteChar(char16_t c) { quote_char_ = c; }
  bool StrictDelimiter() const { return strict_delimiter_; }
  void SetStrictDelimiter(bool b) { strict_delimiter_ = b; }

  // "name=value" lines. Names(i) is empty for a line without the separator.
  char16_t NameValueSeparator() const { return name_value_separator_; }
  void SetNameValueSeparator(char16_t c) { name_value_separator_ = c; }
  UnicodeString Names(int index) const;
  UnicodeString ValueFromIndex(int index) const;
  int IndexOfName(std::u16string_view name) const;
  UnicodeString Values(std::u16string_view name) const;
  // An empty value deletes the line; otherwise the line is replaced or added.
  void SetValue(std::u16string_view name, std::u16string_view value);

  // Reads from the stream's position to its end.
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const UnicodeString& path);
  void LoadFromText(std::string_view bytes);
  // Writes Text() in the encoding the list was loaded in (ANSI for a new list).
  void SaveToStream(TStream& stream) const;
  void SaveToStream(TStream& stream, TextEncoding encoding, bool bom = true) const;
  // Through a temporary file renamed into place: a failure leaves the old file.
  void SaveToFile(const UnicodeString& path) const;
  void SaveToFile(const UnicodeString& path, TextEncoding encoding, bool bom = true) const;
  TextEncoding Encoding() const { return encoding_; }
  void SetEncoding(TextEncoding e) { encoding_ = e; }

 private:
  struct Item {
    UnicodeString s;
    intptr_t object;
  };
  void CheckIndex(int index) const;
  void InsertItem(int index, const UnicodeString& s, intptr_t object);
  // Appends many strings; a sorted list is sorted once and the duplicates policy applied.
  void AddBulk(std::vector<UnicodeString>&& strings);
  void SortItems();

  std::vector<Item> items_;
  bool sorted_ = false;
  bool case_sensitive_ = false;
  TDuplicates duplicates_ = dupIgnore;
  char16_t delimiter_ = u',';
  char16_t quote_char_ = u'"';
  bool strict_delimiter_ = false;
  char16_t name_value_separator_ = u'=';
  TextEncoding encoding_ = TextEncoding::kAnsi;
};

}  // namespace zv::platform

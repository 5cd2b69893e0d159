#pragma once
// The simple search list: search words read from a plain-text word file, each with its
// flags and a wanted count, turned back into typed form on request. The list owns its
// holders. Positions count from 0; an invalid index never fails. Not thread-safe.
//
// Word file: one or more words per line; empty lines and lines starting with ";" or "//"
// are comments; a line is cut at every " -> " and every ","; each trimmed, non-empty piece
// is one entry, optionally "word = count".

#include <cstdint>

#include "platform/export.h"
#include "platform/types.h"
#include "runtime/collections/string_value_lists.h"
#include "runtime/core/search_words.h"

namespace zv {

struct TSimpleSearch_rec {
  UnicodeString seek;  // the search text, flag characters removed
  int32_t n_wanted = 0;
  TMySearchFlags flags;
};

struct TSimpleSearchSettings {
  int32_t spare_wordcount_multiplier = 0;
  int32_t markup_search_span = 0;
};

// 1000 and 200.
ZV_EXPORT void DefaultSimpleSearchSettings(TSimpleSearchSettings& s);

class ZV_EXPORT TSimpleSearchHolder {
 public:
  TSimpleSearch_rec data;
};

class ZV_EXPORT TSimpleSearchlist : public TIndexCheckList {
 public:
  explicit TSimpleSearchlist(const TSimpleSearchSettings& aSettings);
  ~TSimpleSearchlist() override;

  // Destroys every holder and empties the list.
  void Clear() override;
  int32_t AddOne(const TSimpleSearch_rec& r);
  // Takes the other list's settings and appends copies of its entries; answers the sum of
  // the positions they were appended at (wrapping).
  int32_t AddAll(const TSimpleSearchlist& other);
  // False, and a zeroed r, for an invalid index.
  bool GetAValue(int32_t index, TSimpleSearch_rec& r) const;
  // The entry's text with its flag characters put back; empty for an invalid index.
  UnicodeString GetATypedInSW(int32_t index) const;
  // Every seek text, joined by separator.
  UnicodeString AsText(const UnicodeString& separator) const;
  // Replaces the entries with those of the word file f; false when f does not exist. With
  // require_equals_sign only pieces "word = count" give entries (the word upper-cased).
  // Without myCaseIsSensitive a text is upper-cased (locale-independent mapping). A piece
  // whose text is empty gives no entry. A file that cannot be read raises the platform's
  // error. Calls the yield hook once per line.
  bool LoadFromFile(const UnicodeString& f, bool require_equals_sign);

  TSimpleSearchSettings Settings;

 private:
  TSimpleSearchHolder* At(int32_t index) const {
    return static_cast<TSimpleSearchHolder*>(Get(index));
  }
};

}  // namespace zv

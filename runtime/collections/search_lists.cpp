/*
 * Builds and serves the simple search list. LoadFromFile reads a word file line by line, cuts each
 * line into pieces, takes flags from each piece and upper-cases its text unless it is
 * case-sensitive. It stores each entry through AddOne in a heap holder the list owns. Clear
 * deletes those holders before the base clear, and the destructor calls Clear, so entries live
 * exactly as long as their list or until the next Clear or load.
 */
#include "runtime/collections/search_lists.h"

#include <memory>

#include "platform/case_mapping.h"
#include "platform/files.h"
#include "platform/string_list.h"
#include "runtime/collections/string_lists_internal.h"
#include "runtime/core/yield_hook.h"

namespace zv {

void DefaultSimpleSearchSettings(TSimpleSearchSettings& s) {
  s.spare_wordcount_multiplier = 1000;
  s.markup_search_span = 200;
}

TSimpleSearchlist::TSimpleSearchlist(const TSimpleSearchSettings& aSettings)
    : Settings(aSettings) {}

TSimpleSearchlist::~TSimpleSearchlist() { Clear(); }

void TSimpleSearchlist::Clear() {
  for (void* p : items_) delete static_cast<TSimpleSearchHolder*>(p);
  TIndexCheckList::Clear();
}

int32_t TSimpleSearchlist::AddOne(const TSimpleSearch_rec& r) {
  // The unique_ptr frees the holder if Add throws. Ownership passes to the list only after the
  // pointer is stored.
  auto h = std::make_unique<TSimpleSearchHolder>();
  h->data = r;
  const int32_t pos = Add(h.get());
  h.release();
  return pos;
}

int32_t TSimpleSearchlist::AddAll(const TSimpleSearchlist& other) {
  Settings = other.Settings;
  uint32_t sum = 0;
  const int32_t n = other.Count();  // fixed first: other may be this list
  for (int32_t i = 0; i < n; ++i) {
    TSimpleSearch_rec r;
    other.GetAValue(i, r);
    // Example: appending three entries to an empty list gives positions 0, 1 and 2, so the answer
    // is 3.
    sum += static_cast<uint32_t>(AddOne(r));
  }
  return static_cast<int32_t>(sum);
}

bool TSimpleSearchlist::GetAValue(int32_t index, TSimpleSearch_rec& r) const {
  if (TSimpleSearchHolder* h = At(index)) {
    r = h->data;
    return true;
  }
  r = TSimpleSearch_rec{};
  return false;
}

UnicodeString TSimpleSearchlist::GetATypedInSW(int32_t index) const {
  TSimpleSearchHolder* h = At(index);
  return h ? SWStringPlusFlags(h->data.seek, h->data.flags) : UnicodeString();
}

UnicodeString TSimpleSearchlist::AsText(const UnicodeString& separator) const {
  UnicodeString result;
  for (void* p : items_) {
    if (!result.empty()) result += separator;
    result += static_cast<TSimpleSearchHolder*>(p)->data.seek;
  }
  return result;
}

namespace {

// Appends the pieces of a line, cut at " -> " and ",", each trimmed.
void CutLine(std::u16string_view line, std::vector<std::u16string_view>& pieces) {
  size_t start = 0;
  // The loop runs up to i == size so the text after the last separator becomes the final piece.
  // For example, "a, b -> c" gives "a", "b" and "c", while a trailing "," yields an empty last
  // piece, which the loader skips.
  for (size_t i = 0; i <= line.size();) {
    if (i == line.size()) {
      pieces.push_back(detail::TrimView(line.substr(start)));
      break;
    }
    if (line[i] == u',') {
      pieces.push_back(detail::TrimView(line.substr(start, i - start)));
      start = ++i;
    } else if (line.substr(i, 4) == u" -> ") {
      pieces.push_back(detail::TrimView(line.substr(start, i - start)));
      i += 4;
      start = i;
    } else {
      ++i;
    }
  }
}

}  // namespace

bool TSimpleSearchlist::LoadFromFile(const UnicodeString& f, bool require_equals_sign) {
  Clear();
  if (!platform::FileExists(f)) return false;
  platform::TStringList lines;
  lines.LoadFromFile(f);
  std::vector<std::u16string_view> pieces;
  for (int i = 0; i < lines.Count(); ++i) {
    MyYieldProcess();
    std::u16string_view line = lines[i];
    if (line.empty() || line[0] == u';' || line.substr(0, 2) == u"//") continue;
    pieces.clear();
    CutLine(line, pieces);
    for (std::u16string_view piece : pieces) {
      // An empty search text would match everywhere: such a piece gives no entry.
      if (piece.empty()) continue;
      UnicodeString text = require_equals_sign ? platform::UpperCase(KeyOfKeyPlusValue(piece))
                                               : UnicodeString(piece);
      TSimpleSearch_rec r;
      r.flags = FlagsFromSW(text);
      if (!r.flags.Contains(myCaseIsSensitive)) text = platform::UpperCase(text);
      // The piece was non-empty, but the text derived from it (key only, flags taken out) may not
      // be. Such a text is dropped for the same reason as an empty piece.
      if (text.empty()) continue;
      r.seek = std::move(text);
      // Any count below 1 becomes 1, so n_wanted is never below 1.
      r.n_wanted = std::max(1, ValueOfKeyPlusValue(piece));
      AddOne(r);
    }
  }
  return true;
}

}  // namespace zv

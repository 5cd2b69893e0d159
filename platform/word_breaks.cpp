/*
 * Gives ICU word-break results for text. Each routine borrows the calling thread's iterator from
 * WordIterator, sets its text and walks the boundaries. It then resets the text to an empty
 * string, so the iterator holds no pointer into the caller's data. The iterator is opened once per
 * thread for the root locale. A failed open is kept as null, so every later call on that thread
 * answers its empty or -1 result.
 */
#include "platform/word_breaks.h"

#include <unicode/ubrk.h>

#include <memory>

namespace zv::platform {
namespace {

struct BreakIteratorCloser {
  void operator()(UBreakIterator* b) const { ubrk_close(b); }
};
using BreakIteratorPtr = std::unique_ptr<UBreakIterator, BreakIteratorCloser>;

// The calling thread's word iterator; null when ICU refuses one.
UBreakIterator* WordIterator() {
  thread_local BreakIteratorPtr iterator = [] {
    UErrorCode err = U_ZERO_ERROR;
    UBreakIterator* b = ubrk_open(UBRK_WORD, "", nullptr, 0, &err);
    if (U_FAILURE(err)) {
      if (b != nullptr) ubrk_close(b);
      b = nullptr;
    }
    return BreakIteratorPtr(b);
  }();
  return iterator.get();
}

}  // namespace

void DictionaryWordStarts(std::u16string_view run, std::vector<int32_t>& starts) {
  UBreakIterator* b = WordIterator();
  // A run of fewer than 2 units has no offset strictly inside it, and ICU takes lengths as
  // int32_t.
  if (b == nullptr || run.size() < 2 || run.size() > INT32_MAX) return;
  UErrorCode err = U_ZERO_ERROR;
  ubrk_setText(b, run.data(), static_cast<int32_t>(run.size()), &err);
  if (U_FAILURE(err)) return;
  const auto end = static_cast<int32_t>(run.size());
  // Starting after 0 and stopping before end keeps 0 and run.size() out, so only inner starts are
  // added.
  for (int32_t at = ubrk_following(b, 0); at != UBRK_DONE && at < end; at = ubrk_next(b))
    starts.push_back(at);
  // The iterator keeps no pointer into run beyond this call.
  err = U_ZERO_ERROR;
  ubrk_setText(b, u"", 0, &err);
}

int64_t ReferenceWordCount(std::u16string_view text) {
  UBreakIterator* b = WordIterator();
  if (b == nullptr) return -1;
  if (text.empty()) return 0;
  int64_t words = 0;
  // In pieces of at most 2^30 units, cut at a line break where there is one.
  size_t from = 0;
  while (from < text.size()) {
    size_t to = text.size();
    if (to - from > (size_t{1} << 30)) {
      to = from + (size_t{1} << 30);
      const size_t nl = text.rfind(u'\n', to);
      // rfind looks at or before to, so a piece ends just after its last newline; without a
      // newline inside the piece, the cut falls at exactly 2^30 units.
      if (nl != std::u16string_view::npos && nl > from) to = nl + 1;
    }
    UErrorCode err = U_ZERO_ERROR;
    ubrk_setText(b, text.data() + from, static_cast<int32_t>(to - from), &err);
    if (U_FAILURE(err)) return -1;
    for (int32_t at = ubrk_next(b); at != UBRK_DONE; at = ubrk_next(b))
      if (ubrk_getRuleStatus(b) >= UBRK_WORD_NONE_LIMIT) ++words;
    from = to;
  }
  UErrorCode err = U_ZERO_ERROR;
  ubrk_setText(b, u"", 0, &err);
  return words;
}

std::vector<int32_t> ReferenceWordBoundaries(std::u16string_view text) {
  std::vector<int32_t> bounds;
  UBreakIterator* b = WordIterator();
  if (b == nullptr || text.size() > INT32_MAX) return bounds;
  UErrorCode err = U_ZERO_ERROR;
  ubrk_setText(b, text.data(), static_cast<int32_t>(text.size()), &err);
  if (U_FAILURE(err)) return bounds;
  // ubrk_first answers 0, so the list starts with 0 and ends with the text's size.
  for (int32_t at = ubrk_first(b); at != UBRK_DONE; at = ubrk_next(b)) bounds.push_back(at);
  err = U_ZERO_ERROR;
  ubrk_setText(b, u"", 0, &err);
  return bounds;
}

}  // namespace zv::platform

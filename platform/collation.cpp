/*
 * Compares UTF-16 text by locale through ICU collators, and by code unit with or without case.
 * CompareLocale and SortKey both get their collator from CollatorFor, which resolves the LCID and
 * looks it up, with the strength, in one process-wide map. When no collator can be had,
 * CompareLocale falls back to the ordinal comparisons and SortKey answers an empty key.
 * CompareOrdinalIgnoreCase upper-cases unit by unit through UpperChar with no locale.
 */
#include "platform/collation.h"

#include <unicode/ucol.h>

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/case_mapping.h"
#include "platform/locale.h"

namespace zv::platform {
namespace {

// Collators are opened once per (LCID, strength) and never closed: comparisons through a
// const collator are safe from any thread, and a thread keeps the last one it used so
// that repeated comparisons take no lock.
const UCollator* CollatorFor(uint32_t lcid, bool ignore_case) {
  lcid = ResolveLcid(lcid);
  // The LCID goes in the upper bits and the case flag in the lowest bit; for example lcid 0x409
  // with ignore_case gives key 0x813.
  const uint64_t key = uint64_t{lcid} << 1 | (ignore_case ? 1 : 0);
  // A key is at most 33 bits wide, so this all-ones start value never matches a real key and the
  // first call on each thread always takes the lock.
  thread_local uint64_t last_key = ~uint64_t{0};
  thread_local const UCollator* last = nullptr;
  if (key == last_key) return last;

  static std::mutex mutex;
  // The map is allocated and never deleted, so it is never destroyed at process exit while a
  // thread may still hold a pointer it handed out.
  static auto* collators = new std::unordered_map<uint64_t, UCollator*>();
  UCollator* collator = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = collators->find(key);
    if (it != collators->end()) {
      collator = it->second;
    } else {
      const std::string locale = LcidToLocaleName(lcid);
      UErrorCode err = U_ZERO_ERROR;
      collator = ucol_open(locale.c_str(), &err);
      // A locale ICU cannot open falls back to the root order, not to ordinal comparison.
      if (U_FAILURE(err)) {
        if (collator) ucol_close(collator);
        err = U_ZERO_ERROR;
        collator = ucol_open("", &err);  // the root order
      }
      if (collator != nullptr) {
        err = U_ZERO_ERROR;
        // Tertiary strength separates 'a' from 'A'; secondary treats them as equal but keeps 'a'
        // apart from 'á'.
        ucol_setStrength(collator, ignore_case ? UCOL_SECONDARY : UCOL_TERTIARY);
        // Canonically equivalent texts (precomposed or not) compare equal.
        ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &err);
      }
      // A null collator is stored as well, so a failed open is not retried; every later call for
      // that key returns null and the callers fall back.
      collators->emplace(key, collator);
    }
  }
  last_key = key;
  last = collator;
  return collator;
}

// Maps any int to -1, 0 or 1, because u16string_view::compare may return any negative or positive
// value.
int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

int CompareLocale(std::u16string_view a, std::u16string_view b, uint32_t lcid, bool ignore_case) {
  const UCollator* collator = CollatorFor(lcid, ignore_case);
  if (collator == nullptr) return ignore_case ? CompareOrdinalIgnoreCase(a, b) : CompareOrdinal(a, b);
  const UCollationResult r = ucol_strcoll(collator, a.data(), static_cast<int32_t>(a.size()),
                                          b.data(), static_cast<int32_t>(b.size()));
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

std::string SortKey(std::u16string_view s, uint32_t lcid, bool ignore_case) {
  const UCollator* collator = CollatorFor(lcid, ignore_case);
  if (collator == nullptr) return {};
  // The first buffer is 4 bytes per unit plus 16; for example 10 units give 56 bytes. When ICU
  // reports a longer key, the buffer is resized to exactly that length and the key is built again.
  std::string key(s.size() * 4 + 16, '\0');
  const int32_t units = static_cast<int32_t>(s.size());
  int32_t len = ucol_getSortKey(collator, s.data(), units, reinterpret_cast<uint8_t*>(key.data()),
                                static_cast<int32_t>(key.size()));
  if (len > static_cast<int32_t>(key.size())) {
    key.assign(static_cast<size_t>(len), '\0');
    len = ucol_getSortKey(collator, s.data(), units, reinterpret_cast<uint8_t*>(key.data()), len);
  }
  // The key ends in a NUL that adds nothing to the order.
  key.resize(len > 0 ? static_cast<size_t>(len - 1) : 0);
  return key;
}

int CompareOrdinal(std::u16string_view a, std::u16string_view b) { return Sign(a.compare(b)); }

int CompareOrdinalIgnoreCase(std::u16string_view a, std::u16string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    // Equal units skip the upper-casing; for example 'a' against 'B' compares 'A' with 'B' and
    // answers -1.
    const char16_t x = UpperChar(a[i], kNoLcid), y = UpperChar(b[i], kNoLcid);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace zv::platform

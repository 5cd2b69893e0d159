#pragma once
// The list-types module both libraries carry: the entry records and callback types of lemma,
// match, stop and relation lists, the list kinds and their display names. Texts returned
// here are static and never freed.

#include <cstdint>

#include "common/list_entry_records.h"
#include "platform/callback.h"
#include "platform/export.h"
#include "platform/types.h"

namespace zv {

using PLemmaEntryRec = TLemmaEntryRec*;
using PMatchEntryRec = TMatchEntryRec*;
using PStopEntryRec = TMatchEntryRec*;

// A NUL-terminated text of at most 100 UTF-16 units.
inline constexpr int kHundredWideChars = 101;
using hundredwidechar = char16_t[kHundredWideChars];

// Walk handlers: the entry, whether its text is UTF-16 (0 or 1), the 1-based position of
// the node in the walk and the number of nodes (seed entries count in both).
using THandleLemmaProc = Callback<void(TLemmaEntryRec, uint8_t, int32_t, int32_t)>;
using THandleMatchProc = Callback<void(TMatchEntryRec, uint8_t, int32_t, int32_t)>;
using THandleStopProc = THandleMatchProc;
using TShowSomeProgressProc = Callback<void(int32_t)>;
// The text is a hundredwidechar of the caller's that the callee may read.
using TAnnounceNumberAndMessageProc = Callback<void(int32_t, char16_t*)>;

enum TLemmaMatchStopOptions : uint8_t {
  as_lemma = 0,
  as_match = 1,
  as_stop = 2,
  as_relation = 3,
};
inline constexpr int kListKinds = 4;

// "lemmas", "match list", "stop list", "relation list"; "" for a kind outside 0 to 3.
ZV_EXPORT const char16_t* LemmaMatchStopnames_of_processes(uint8_t kind);
// "lemmas file %s", "match list file %s", ...; "" for a kind outside 0 to 3.
ZV_EXPORT const char16_t* LemmaMatchStopFiles(uint8_t kind);
// LemmaMatchStopFiles(kind) with s in place of its %s.
ZV_EXPORT UnicodeString LemmaMatchStopFileTypeStr(uint8_t kind, const UnicodeString& s);

// Kept for the tool programs; nothing in the libraries reads or writes it.
ZV_EXPORT extern bool file_reload;

}  // namespace zv

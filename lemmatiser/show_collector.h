#pragma once
// TShowClass: turns a walk of any list into display texts ("WENT (GO)" for a lemma entry,
// the entry itself otherwise), keeping at most max_To_Show + 1 of them. One collector serves
// every slot; each collection replaces the last.

#include <vector>

#include "common/lemma_stop_match_types.h"
#include "platform/types.h"

namespace zv {

class TShowClass {
 public:
  void Clear() { StringList.clear(); }

  void ShowALemma(TLemmaEntryRec t, uint8_t in_unicode, int32_t this_pos, int32_t out_of);
  void ShowAMatch(TMatchEntryRec t, uint8_t in_unicode, int32_t this_pos, int32_t out_of);
  void ShowARelation(TMatchEntryRec t, uint8_t in_unicode, int32_t this_pos, int32_t out_of);
  void ShowAStop(TMatchEntryRec t, uint8_t in_unicode, int32_t this_pos, int32_t out_of);

  std::vector<UnicodeString> StringList;
  int32_t max_To_Show = 0;
  bool collecting = false;  // a collection is running
};

}  // namespace zv

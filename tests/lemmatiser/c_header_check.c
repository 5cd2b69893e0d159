/* Compiled as C: the header must stand alone in C, and records and callbacks must cross
 * by value between C code and the library. */
#include "lemmatiser/include/zentrova_lemmatiser.h"

struct Tally {
  int32_t entries;
  int32_t last_position;
  int32_t out_of;
  int32_t heads_seen;
};

static void CountMatch(void* ctx, TMatchEntryRec t, uint8_t in_unicode, int32_t this_pos, int32_t out_of) {
  struct Tally* tally = (struct Tally*)ctx;
  (void)in_unicode;
  if (t.searchp != 0) tally->entries++;
  tally->last_position = this_pos;
  tally->out_of = out_of;
}

static void CountLemma(void* ctx, TLemmaEntryRec t, uint8_t in_unicode, int32_t this_pos, int32_t out_of) {
  struct Tally* tally = (struct Tally*)ctx;
  (void)in_unicode;
  tally->entries++;
  if (t.headwordp != 0 && t.headwordp[0] != 0) tally->heads_seen++;
  tally->last_position = this_pos;
  tally->out_of = out_of;
}

/* Walks a match-kind list from C; answers entries, writes the last position and total. */
int32_t zv_c_walk_matches(void (*walk)(uint8_t, THandleMatchProc), uint8_t slot, int32_t* last_position,
                          int32_t* out_of) {
  struct Tally tally = {0, 0, 0, 0};
  THandleMatchProc handler = {CountMatch, &tally};
  walk(slot, handler);
  *last_position = tally.last_position;
  *out_of = tally.out_of;
  return tally.entries;
}

/* Walks a lemma list from C; answers the entries that carried a non-empty head word. */
int32_t zv_c_walk_lemmas(void (*walk)(uint8_t, THandleLemmaProc), uint8_t slot) {
  struct Tally tally = {0, 0, 0, 0};
  THandleLemmaProc handler = {CountLemma, &tally};
  walk(slot, handler);
  return tally.entries == tally.heads_seen ? tally.entries : -1;
}

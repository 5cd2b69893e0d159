/* libZV7ZentrovaLemmatiser.so: lemma, match, stop and relation lists for each of 22 tool
 * slots (0 to 21), loaded from list files and queried through this flat interface.
 *
 * Conventions:
 *  - Truth values are int16_t: -1 true, 0 false. Flags passed in are 0 or 1.
 *  - A `const void*` text is char16_t UTF-16 when the list (or the wide flag) says so, else
 *    8-bit text in the system ANSI code page. All texts are NUL-terminated.
 *  - Returned texts belong to the library: pointers into a list's storage stay valid until
 *    that list is cleared or reloaded; pointers into the return buffers (composed texts, at
 *    most 255 units) until the next call that composes a text. Never free them.
 *  - Callbacks are {code, ctx} pairs passed by value; code is called with ctx first; a null
 *    code means absent.
 *  - A slot above 21 answers as an empty slot. No call raises; each has a fallback answer.
 *  - Long calls (loads, walks) run the host's message pump between steps (SetMessagePump).
 *    From inside the pump, LoadedOne and ClearOne on a list that is loading or being walked
 *    are refused (0); look-ups, counts, CancelOne and walks are allowed.
 *  - One calling thread.
 */
#ifndef ZENTROVA_LEMMATISER_H
#define ZENTROVA_LEMMATISER_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

/* The same records as the list-types module of the libraries (same guard). */
#ifndef ZV_LIST_ENTRY_RECORDS_DEFINED
#define ZV_LIST_ENTRY_RECORDS_DEFINED
typedef struct TLemmaEntryRec { const void* variantp; const char16_t* headwordp; } TLemmaEntryRec;
typedef struct TMatchEntryRec { const void* searchp; } TMatchEntryRec;
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct { void (*code)(void* ctx); void* ctx; } TYieldProcessProc;
/* n and the list's process name ("lemmas", "match list", ...), at most 100 units. */
typedef struct { void (*code)(void* ctx, int32_t n, char16_t* mess); void* ctx; } TAnnounceNumberAndMessageProc;
typedef struct { void (*code)(void* ctx, int32_t n); void* ctx; } TShowSomeProgressProc;
typedef struct { void (*code)(void* ctx, TLemmaEntryRec t, uint8_t in_unicode, int32_t this_pos, int32_t out_of); void* ctx; } THandleLemmaProc;
typedef struct { void (*code)(void* ctx, TMatchEntryRec t, uint8_t in_unicode, int32_t this_pos, int32_t out_of); void* ctx; } THandleMatchProc;
typedef THandleMatchProc THandleStopProc;

/* List kinds. */
enum { ZV_AS_LEMMA = 0, ZV_AS_MATCH = 1, ZV_AS_STOP = 2, ZV_AS_RELATION = 3 };

/* Loads a list file (8-bit, or UTF-16 with FF FE / FE FF) into the slot's list of `kind`.
 * case_sensitive 1 keeps case, any other value folds to upper case in the locale `lcid`.
 * commas_in_entries 1 lets match-list entries hold commas. True when the file was read and
 * the list holds entries (a cancelled load answers true with what it read). A missing file
 * leaves match, stop and relation lists as they were; a lemma list is cleared first. */
int16_t LoadedOne(uint8_t slot, const char16_t* file_name, uint8_t kind, TAnnounceNumberAndMessageProc announce,
                  TShowSomeProgressProc progress, uint32_t lcid, uint8_t case_sensitive, uint8_t commas_in_entries);
/* Empties the list. True unless refused (the list is loading or being walked). */
int16_t ClearOne(uint8_t slot, uint8_t kind);
/* Asks a running load of the list to stop after the current entry. */
void CancelOne(uint8_t slot, uint8_t kind);
/* The stored entry text (match, stop, relation) or the UTF-16 head word (lemma) of `word`,
 * else null. The word is not folded: pass it in upper case to a folded list. */
const void* FoundInTheList(uint8_t slot, const void* word, uint8_t word_is_utf16, uint8_t kind);
/* Entries accepted by the last load, repeats included. */
int32_t MatchListWordsCount(uint8_t slot);
int32_t StopListWordsCount(uint8_t slot);
/* The head word of `word` (in the lemma list's own encoding) in a return buffer, UTF-16 when
 * wide_result is non-zero; an empty text when it is no variant; null for a null word.
 * code_page is not used. Linesight and Salienta are slots 1 and 2. */
const void* TallyoChangeWord(uint8_t slot, const void* word, int32_t code_page, int16_t wide_result);
const void* LinesightChangeWord(const void* word, int32_t code_page, int16_t wide_result);
const void* SalientaChangeWord(const void* word, int32_t code_page, int16_t wide_result);
/* The head word's variants in file order joined by separated_with (a return buffer, never
 * null; empty when the head word is unknown). Head words match ignoring case. */
const char16_t* LemmaVariantsOf(uint8_t slot, const char16_t* headword, const char16_t* separated_with);
/* The n-th head word in the user locale's order, ignoring case; null outside 0..count-1. */
const char16_t* LemmaHeadWords(uint8_t slot, int32_t n);
int32_t LemmaHeadWordsCount(uint8_t slot);
/* Variants stored (repeats and seed entries not counted). */
int32_t LemmaPairEntriesAltogether(uint8_t slot);
/* Calls the handler for every entry in ascending code-unit order. */
void TraverseLemmasDoing(uint8_t slot, THandleLemmaProc handler);
void TraverseMatchesDoing(uint8_t slot, THandleMatchProc handler);
void TraverseRelationsDoing(uint8_t slot, THandleMatchProc handler);
void TraverseStopsDoing(uint8_t slot, THandleStopProc handler);
/* Collects display texts of the list ("WENT (GO)" for lemmas) until more than `maximum` are
 * held; answers how many. A call from inside another TraversedOne answers 0. */
int32_t TraversedOne(uint8_t slot, int32_t maximum, uint8_t kind);
/* The n-th collected text in a return buffer (UTF-16 when wide_result is non-zero), or null
 * when n is negative or not below the count. code_page is not used. */
const void* GetAString(int32_t n, uint8_t wide_result, int32_t code_page);
/* The host's message pump, run at every step of long calls; a null code removes it. */
void SetMessagePump(TYieldProcessProc pump);

#ifdef __cplusplus
}
#endif

#endif

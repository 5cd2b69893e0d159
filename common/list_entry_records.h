/* The entry records that list walks hand to their callers. Plain C, shared by the C header of
 * the lemmatiser and the C++ list-types module; the guard lets both be included together. */
#ifndef ZV_LIST_ENTRY_RECORDS_DEFINED
#define ZV_LIST_ENTRY_RECORDS_DEFINED

#ifndef __cplusplus
#include <uchar.h>
#endif

/* One variant of a lemma list: variantp is 8-bit or UTF-16 text as the list holds it,
 * headwordp always UTF-16. Both point into the list's storage. */
typedef struct TLemmaEntryRec {
  const void* variantp;
  const char16_t* headwordp;
} TLemmaEntryRec;

/* One entry of a match, stop or relation list, 8-bit or UTF-16 as the list holds it. */
typedef struct TMatchEntryRec {
  const void* searchp;
} TMatchEntryRec;

#endif

// The exported C functions: each checks its arguments, calls the lists and maps every
// failure to its documented fallback. Nothing raised inside leaves the library.

#pragma GCC visibility push(default)
#include "lemmatiser/include/zentrova_lemmatiser.h"
#pragma GCC visibility pop

#include "lemmatiser/lemmatiser.h"
#include "lemmatiser/return_buffers.h"
#include "platform/message_pump.h"
#include "platform/utf16.h"

namespace {

using zv::kFalse16;
using zv::kTrue16;

// Runs body; any exception gives fallback.
template <typename R, typename Body>
R Guarded(R fallback, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return fallback;
  }
}

// Every caller in this file tests the result for null before using it.
zv::Lemmatiser* Lib() { return zv::TheLemmatiser(); }

// Null when there is no library or no list for this slot and kind; callers treat null as no list.
zv::TReadFileTree* ListOf(uint8_t slot, uint8_t kind) {
  return Lib() != nullptr ? Lib()->List(slot, kind) : nullptr;
}

zv::TLemmaList* LemmasOf(uint8_t slot) { return Lib() != nullptr ? Lib()->LemmaList(slot) : nullptr; }

// An empty text for a non-null word that is no variant; the lemma list's head word else.
const void* ChangeWord(uint8_t slot, const void* word, int16_t wide_result) {
  if (word == nullptr) return nullptr;
  zv::TLemmaList* lemmas = LemmasOf(slot);
  // A missing lemma list is handled like a word that is no variant: head stays null.
  const char16_t* head = lemmas != nullptr ? lemmas->FoundVariant(word).headwordp : nullptr;
  const std::u16string_view text = zv::U16View(head);
  // Any nonzero wide_result gives a UTF-16 result, zero an 8-bit one, both built from the same
  // head-word text.
  if (wide_result != 0) return zv::ReturnWide(text);
  return zv::ReturnAnsi(text);
}

template <typename List, typename Handler>
void WalkList(List* list, Handler handler) {
  // A null list walks nothing, so the handler is never called.
  if (list != nullptr) list->WalkWith(handler);
}

}  // namespace

extern "C" {

// Answers kTrue16 only when both the load and LoadedOK succeed; a missing list, a null file name
// or a busy list gives kFalse16 without touching the list.
int16_t LoadedOne(uint8_t slot, const char16_t* file_name, uint8_t kind, TAnnounceNumberAndMessageProc announce,
                  TShowSomeProgressProc progress, uint32_t lcid, uint8_t case_sensitive,
                  uint8_t commas_in_entries) {
  return Guarded(kFalse16, [&]() -> int16_t {
    zv::TReadFileTree* list = ListOf(slot, kind);
    // Refused from inside the pump while this list loads, clears or is walked.
    if (list == nullptr || file_name == nullptr || list->Busy()) return kFalse16;
    // The value is kept in a local until the lambda returns, so the loading mark covers the whole
    // load below.
    const auto busy = list->MarkLoading();
    // Only exactly 1 turns folding off: 0 gives 0^1 = 1 and 2 gives 2^1 = 3, so both fold.
    const bool fold = (case_sensitive ^ 1) != 0;
    // The C callbacks are rewrapped, code and context, into the library's own callback types.
    const zv::TAnnounceNumberAndMessageProc on_count{announce.code, announce.ctx};
    const zv::TShowSomeProgressProc on_progress{progress.code, progress.ctx};
    const zv::UnicodeString name(zv::U16View(file_name));
    if (kind == zv::as_lemma) {
      auto* lemmas = static_cast<zv::TLemmaList*>(list);
      // Only the lemma list is cleared here before its load.
      lemmas->Clear();
      const bool ok = lemmas->LoadFromFile(on_count, on_progress, lcid, fold, name) && lemmas->LoadedOK();
      // The pair count is reported only after a successful load.
      if (ok) lemmas->TellTotalLines(lemmas->lemma_pair_entries);
      return ok ? kTrue16 : kFalse16;
    }
    // The commas flag is set only for match lists; stop and relation lists keep whatever value
    // they already hold.
    if (kind == zv::as_match) list->allow_strings_with_commas = commas_in_entries != 0;
    return list->LoadFromFile(on_count, on_progress, lcid, fold, name) && list->LoadedOK() ? kTrue16 : kFalse16;
  });
}

// A missing list counts as already clear and gives kTrue16; a busy list is refused with kFalse16.
int16_t ClearOne(uint8_t slot, uint8_t kind) {
  return Guarded(kFalse16, [&]() -> int16_t {
    zv::TReadFileTree* list = ListOf(slot, kind);
    if (list == nullptr) return kTrue16;
    if (list->Busy()) return kFalse16;
    const auto busy = list->MarkLoading();
    list->Clear();
    // Success means the tree holds no nodes once Clear has run.
    return list->counter() == 0 ? kTrue16 : kFalse16;
  });
}

void CancelOne(uint8_t slot, uint8_t kind) {
  // Only raises the flag: there is no Busy check and no Guarded, so it can be called while that
  // list is loading.
  if (zv::TReadFileTree* list = ListOf(slot, kind)) list->cancelled = true;
}

const void* FoundInTheList(uint8_t slot, const void* word, uint8_t word_is_utf16, uint8_t kind) {
  return Guarded<const void*>(nullptr, [&]() -> const void* {
    zv::TReadFileTree* list = ListOf(slot, kind);
    if (list == nullptr || word == nullptr) return nullptr;
    if (kind == zv::as_lemma) {
      std::string ansi;
      std::u16string wide;
      // ansi and wide stay alive through the look-up on the next line, so a key built in either of
      // them remains valid for it.
      const void* key = list->SearchKeyFor(word, word_is_utf16 != 0, ansi, wide);
      return static_cast<zv::TLemmaList*>(list)->FoundVariant(key).headwordp;
    }
    // Every other kind, stop and relation lists included, is looked up through the TMatchList
    // interface.
    return static_cast<zv::TMatchList*>(list)->Find(word, word_is_utf16 != 0);
  });
}

int32_t MatchListWordsCount(uint8_t slot) {
  zv::TReadFileTree* list = ListOf(slot, zv::as_match);
  // Reads the line count directly; zero when there is no list.
  return list != nullptr ? list->lines : 0;
}

int32_t StopListWordsCount(uint8_t slot) {
  zv::TReadFileTree* list = ListOf(slot, zv::as_stop);
  return list != nullptr ? list->lines : 0;
}

// The int32_t argument is ignored; this one takes the slot from its caller, while the next two fix
// it at 1 and 2.
const void* TallyoChangeWord(uint8_t slot, const void* word, int32_t, int16_t wide_result) {
  return Guarded<const void*>(nullptr, [&] { return ChangeWord(slot, word, wide_result); });
}

const void* LinesightChangeWord(const void* word, int32_t, int16_t wide_result) {
  return Guarded<const void*>(nullptr, [&] { return ChangeWord(1, word, wide_result); });
}

const void* SalientaChangeWord(const void* word, int32_t, int16_t wide_result) {
  return Guarded<const void*>(nullptr, [&] { return ChangeWord(2, word, wide_result); });
}

const char16_t* LemmaVariantsOf(uint8_t slot, const char16_t* headword, const char16_t* separated_with) {
  // The fallback empty text is built before the body runs, so even a throwing body gives a
  // readable text rather than null.
  return Guarded<const char16_t*>(zv::ReturnWide(u""), [&]() -> const char16_t* {
    zv::TLemmaList* lemmas = LemmasOf(slot);
    if (lemmas == nullptr) return zv::ReturnWide(u"");
    return lemmas->LemmaVariantsOf(headword, separated_with);
  });
}

// Null rather than an empty text when there is no lemma list or the body throws; the range of n is
// left to HeadWord.
const char16_t* LemmaHeadWords(uint8_t slot, int32_t n) {
  return Guarded<const char16_t*>(nullptr, [&]() -> const char16_t* {
    zv::TLemmaList* lemmas = LemmasOf(slot);
    return lemmas != nullptr ? lemmas->HeadWord(n) : nullptr;
  });
}

int32_t LemmaHeadWordsCount(uint8_t slot) {
  zv::TLemmaList* lemmas = LemmasOf(slot);
  return lemmas != nullptr ? lemmas->HeadWordCount() : 0;
}

int32_t LemmaPairEntriesAltogether(uint8_t slot) {
  zv::TLemmaList* lemmas = LemmasOf(slot);
  return lemmas != nullptr ? lemmas->lemma_pair_entries : 0;
}

void TraverseLemmasDoing(uint8_t slot, THandleLemmaProc handler) {
  // Guarded needs a result type, so the body returns a dummy 0 that is discarded.
  Guarded(0, [&] {
    WalkList(LemmasOf(slot), zv::THandleLemmaProc{handler.code, handler.ctx});
    return 0;
  });
}

void TraverseMatchesDoing(uint8_t slot, THandleMatchProc handler) {
  Guarded(0, [&] {
    // Match, relation and stop lists are reached through their own accessors rather than
    // List(slot, kind).
    WalkList(Lib() != nullptr ? Lib()->MatchList(slot) : nullptr, zv::THandleMatchProc{handler.code, handler.ctx});
    return 0;
  });
}

void TraverseRelationsDoing(uint8_t slot, THandleMatchProc handler) {
  Guarded(0, [&] {
    WalkList(Lib() != nullptr ? Lib()->RelationList(slot) : nullptr,
             zv::THandleMatchProc{handler.code, handler.ctx});
    return 0;
  });
}

void TraverseStopsDoing(uint8_t slot, THandleStopProc handler) {
  Guarded(0, [&] {
    WalkList(Lib() != nullptr ? Lib()->StopList(slot) : nullptr, zv::THandleStopProc{handler.code, handler.ctx});
    return 0;
  });
}

// Collects up to maximum rendered entries of one list into the shared show collector and answers
// how many it holds; GetAString then reads them by index.
int32_t TraversedOne(uint8_t slot, int32_t maximum, uint8_t kind) {
  zv::Lemmatiser* lib = Lib();
  if (lib == nullptr) return 0;
  zv::TShowClass& show = lib->ShowCollector();
  // A collection started from inside another one would pull the list from under it.
  if (show.collecting) return 0;
  // The flag is set before Guarded and cleared after it, so a walk that throws still clears it.
  show.collecting = true;
  const int32_t count = Guarded(0, [&] {
    show.Clear();
    show.max_To_Show = maximum;
    switch (kind) {
      case zv::as_lemma:
        WalkList(lib->LemmaList(slot), zv::BindMember<&zv::TShowClass::ShowALemma>(&show));
        break;
      case zv::as_match:
        WalkList(lib->MatchList(slot), zv::BindMember<&zv::TShowClass::ShowAMatch>(&show));
        break;
      case zv::as_stop:
        // Stop entries use the match renderer; an unknown kind walks nothing and answers whatever
        // size is left after show.Clear().
        WalkList(lib->StopList(slot), zv::BindMember<&zv::TShowClass::ShowAMatch>(&show));
        break;
      case zv::as_relation:
        WalkList(lib->RelationList(slot), zv::BindMember<&zv::TShowClass::ShowARelation>(&show));
        break;
      default:
        break;
    }
    return static_cast<int32_t>(show.StringList.size());
  });
  show.collecting = false;
  return count;
}

const void* GetAString(int32_t n, uint8_t wide_result, int32_t) {
  return Guarded<const void*>(nullptr, [&]() -> const void* {
    zv::Lemmatiser* lib = Lib();
    if (lib == nullptr || n < 0) return nullptr;
    const auto& strings = lib->ShowCollector().StringList;
    // An index outside the collection gives null: after three strings are collected, n = 3 gives
    // null.
    if (static_cast<size_t>(n) >= strings.size()) return nullptr;
    const std::u16string_view text = strings[static_cast<size_t>(n)];
    if (wide_result != 0) return zv::ReturnWide(text);
    return zv::ReturnAnsi(text);
  });
}

void SetMessagePump(TYieldProcessProc pump) {
  // The C pump callback is rewrapped, code and context, and handed to the platform layer.
  zv::platform::SetMessagePump(zv::platform::TMessagePump{pump.code, pump.ctx});
}

}  // extern "C"

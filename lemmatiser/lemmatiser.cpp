/*
 * Keeps the one library-wide Lemmatiser, created by a load-time constructor and deleted at unload.
 * For each of the 22 slots it builds four lists and points their ShowProc at the shared display
 * collector. Stop and match lists both report through ShowAMatch, and relation lists through
 * ShowARelation.
 */
#include "lemmatiser/lemmatiser.h"

#include "lemmatiser/yield_hook.h"

namespace zv {

namespace {
Lemmatiser* g_lemmatiser = nullptr;
}  // namespace

Lemmatiser* TheLemmatiser() { return g_lemmatiser; }

Lemmatiser::Lemmatiser() : collector_(std::make_unique<TShowClass>()) {
  TShowClass* show = collector_.get();
  for (Slot& slot : slots_) {
    // Lists start case-sensitive; LoadFromFile sets force_upper_case for each load from its own
    // argument.
    slot.lemma = std::make_unique<TLemmaList>(true);
    slot.lemma->ShowProc = BindMember<&TShowClass::ShowALemma>(show);
    slot.relation = std::make_unique<TMatchList>(true);
    slot.relation->ShowProc = BindMember<&TShowClass::ShowARelation>(show);
    slot.stop = std::make_unique<TStopList>(true);
    slot.stop->ShowProc = BindMember<&TShowClass::ShowAMatch>(show);
    slot.match = std::make_unique<TMatchList>(true);
    slot.match->ShowProc = BindMember<&TShowClass::ShowAMatch>(show);
  }
}

Lemmatiser::~Lemmatiser() {
  // The collector is destroyed first, then each slot's lists.
  collector_.reset();
  for (Slot& slot : slots_) {
    slot.lemma.reset();
    slot.relation.reset();
    slot.match.reset();
    slot.stop.reset();
  }
}

TReadFileTree* Lemmatiser::List(uint8_t slot, uint8_t kind) {
  switch (kind) {
    case as_lemma: return LemmaList(slot);
    case as_match: return MatchList(slot);
    case as_stop: return StopList(slot);
    case as_relation: return RelationList(slot);
    default: return nullptr;
  }
}

namespace {

// Runs at dlopen and dlclose. A start that runs out of memory leaves no state, and every
// export then answers as for an empty slot.
__attribute__((constructor)) void StartLemmatiser() {
  // The yield hook is bound before the state exists and unbound only after it is deleted, so the
  // lists never run without it.
  BindYieldToMessagePump();
  try {
    g_lemmatiser = new Lemmatiser();
  } catch (...) {
    g_lemmatiser = nullptr;
  }
}

__attribute__((destructor)) void EndLemmatiser() {
  delete g_lemmatiser;
  g_lemmatiser = nullptr;
  UnbindYield();
}

}  // namespace

}  // namespace zv

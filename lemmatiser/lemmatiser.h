#pragma once
// The library's state: the display collector and, for each of the 22 tool slots, its
// lemma, relation, stop and match lists. Created when the library is loaded and destroyed
// when it is unloaded, in a fixed order; the yield hook is bound to the host's message pump
// for the library's lifetime.

#include <array>
#include <cstdint>
#include <memory>

#include "lemmatiser/lemma_list.h"
#include "lemmatiser/match_list.h"
#include "lemmatiser/show_collector.h"

namespace zv {

inline constexpr int kSlotCount = 22;

class Lemmatiser {
 public:
  Lemmatiser();
  ~Lemmatiser();
  Lemmatiser(const Lemmatiser&) = delete;
  Lemmatiser& operator=(const Lemmatiser&) = delete;

  TShowClass& ShowCollector() { return *collector_; }

  // Null for a slot above 21 (or a kind above 3).
  TReadFileTree* List(uint8_t slot, uint8_t kind);
  TLemmaList* LemmaList(uint8_t slot) { return slot < kSlotCount ? slots_[slot].lemma.get() : nullptr; }
  TMatchList* MatchList(uint8_t slot) { return slot < kSlotCount ? slots_[slot].match.get() : nullptr; }
  TStopList* StopList(uint8_t slot) { return slot < kSlotCount ? slots_[slot].stop.get() : nullptr; }
  TMatchList* RelationList(uint8_t slot) { return slot < kSlotCount ? slots_[slot].relation.get() : nullptr; }

 private:
  struct Slot {
    std::unique_ptr<TLemmaList> lemma;
    std::unique_ptr<TMatchList> relation;
    std::unique_ptr<TStopList> stop;
    std::unique_ptr<TMatchList> match;
  };

  std::unique_ptr<TShowClass> collector_;
  std::array<Slot, kSlotCount> slots_;
};

// The running library's state; null before start, after the end, or when start failed.
Lemmatiser* TheLemmatiser();

}  // namespace zv

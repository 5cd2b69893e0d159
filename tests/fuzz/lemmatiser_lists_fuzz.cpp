// A list file of any kind loaded through the lemmatiser's C interface, then looked up,
// walked, collected and cleared as a tool would.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "lemmatiser/include/zentrova_lemmatiser.h"

namespace {

int32_t walked = 0;

void OnLemma(void*, TLemmaEntryRec t, uint8_t, int32_t, int32_t) {
  if (t.variantp != nullptr) ++walked;
}
void OnMatch(void*, TMatchEntryRec t, uint8_t, int32_t, int32_t) {
  if (t.searchp != nullptr) ++walked;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zv::fuzz::ScratchFile file;
  zv::fuzz::Input in(data, size);
  const uint8_t kind = in.Byte() % 4;
  const uint8_t case_sensitive = in.Byte() & 1;
  const uint8_t commas = in.Byte() & 1;
  // The probe word: a few bytes, looked up as 8-bit text and as UTF-16.
  std::string probe(in.Bytes(16));
  const std::u16string probe_wide = zv::fuzz::Input::ToUtf16(probe);
  probe.push_back('\0');

  const std::u16string name = file.Write(in.Rest());
  const uint8_t slot = 3;
  LoadedOne(slot, name.c_str(), kind, {}, {}, 0x0409, case_sensitive, commas);

  FoundInTheList(slot, probe.c_str(), 0, kind);
  FoundInTheList(slot, probe_wide.c_str(), 1, kind);
  TraverseLemmasDoing(slot, {OnLemma, nullptr});
  TraverseMatchesDoing(slot, {OnMatch, nullptr});
  TraverseStopsDoing(slot, {OnMatch, nullptr});
  TraverseRelationsDoing(slot, {OnMatch, nullptr});
  if (kind == ZV_AS_LEMMA) {
    TallyoChangeWord(slot, probe.c_str(), 0, 1);
    TallyoChangeWord(slot, probe_wide.c_str(), 0, 0);
    const int32_t heads = LemmaHeadWordsCount(slot);
    for (int32_t i = 0; i < heads && i < 8; ++i) {
      if (const char16_t* head = LemmaHeadWords(slot, i)) LemmaVariantsOf(slot, head, u", ");
    }
    LemmaPairEntriesAltogether(slot);
  }
  const int32_t collected = TraversedOne(slot, 50, kind);
  for (int32_t i = 0; i < collected; ++i) GetAString(i, static_cast<uint8_t>(i & 1), 0);
  MatchListWordsCount(slot);
  StopListWordsCount(slot);
  ClearOne(slot, kind);
  return 0;
}

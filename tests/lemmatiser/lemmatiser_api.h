/*
 * Loads the lemmatiser shared library by file name and binds each export to a pointer typed from
 * the public header, so tests call it as an outside program would. Api() keeps one copy for the
 * whole run, and PrivateCopy lets a test load a second, independent instance. Before each test
 * LemmatiserTest resets the shared copy: it removes the message pump and clears all four list
 * kinds in all 22 slots. It then writes list files to its scratch folder and loads them. The
 * Record callbacks fill a Walked with what the traversal functions hand back: UTF-8 texts,
 * positions, totals and encoding flags.
 */
#pragma once
// The lemmatiser as a tool program sees it: the library loaded by file name and every
// export bound by name. One loaded copy serves a whole test run; LemmatiserTest empties
// every list and removes the message pump before each test.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "lemmatiser/include/zentrova_lemmatiser.h"
#include "platform/dynamic_library.h"
#include "platform/utf16.h"
#include "tests/support/scratch_dir.h"

namespace zv::testing {

struct LemmatiserApi {
  // Every name is bound even if some lookups fail. A failed lookup leaves a null pointer and adds
  // the name to missing, which SetUp checks before any test runs.
  explicit LemmatiserApi(const std::string& path) : lib(path) {
    Bind(LoadedOne, "LoadedOne");
    Bind(ClearOne, "ClearOne");
    Bind(CancelOne, "CancelOne");
    Bind(FoundInTheList, "FoundInTheList");
    Bind(MatchListWordsCount, "MatchListWordsCount");
    Bind(StopListWordsCount, "StopListWordsCount");
    Bind(TallyoChangeWord, "TallyoChangeWord");
    Bind(LinesightChangeWord, "LinesightChangeWord");
    Bind(SalientaChangeWord, "SalientaChangeWord");
    Bind(LemmaVariantsOf, "LemmaVariantsOf");
    Bind(LemmaHeadWords, "LemmaHeadWords");
    Bind(LemmaHeadWordsCount, "LemmaHeadWordsCount");
    Bind(LemmaPairEntriesAltogether, "LemmaPairEntriesAltogether");
    Bind(TraverseLemmasDoing, "TraverseLemmasDoing");
    Bind(TraverseMatchesDoing, "TraverseMatchesDoing");
    Bind(TraverseRelationsDoing, "TraverseRelationsDoing");
    Bind(TraverseStopsDoing, "TraverseStopsDoing");
    Bind(TraversedOne, "TraversedOne");
    Bind(GetAString, "GetAString");
    Bind(SetMessagePump, "SetMessagePump");
  }

  template <typename F>
  void Bind(F& f, const char* name) {
    // F is deduced from the member's declared type, so lib.Function returns a pointer already
    // typed like the header's declaration.
    f = lib.Function<F>(name);
    if (f == nullptr) missing.push_back(name);
  }

  zv::platform::DynamicLibrary lib;
  std::vector<std::string> missing;
  // Each member takes its type from the header's own declaration, so a signature change in the
  // header changes these pointer types too.
  decltype(&::LoadedOne) LoadedOne;
  decltype(&::ClearOne) ClearOne;
  decltype(&::CancelOne) CancelOne;
  decltype(&::FoundInTheList) FoundInTheList;
  decltype(&::MatchListWordsCount) MatchListWordsCount;
  decltype(&::StopListWordsCount) StopListWordsCount;
  decltype(&::TallyoChangeWord) TallyoChangeWord;
  decltype(&::LinesightChangeWord) LinesightChangeWord;
  decltype(&::SalientaChangeWord) SalientaChangeWord;
  decltype(&::LemmaVariantsOf) LemmaVariantsOf;
  decltype(&::LemmaHeadWords) LemmaHeadWords;
  decltype(&::LemmaHeadWordsCount) LemmaHeadWordsCount;
  decltype(&::LemmaPairEntriesAltogether) LemmaPairEntriesAltogether;
  decltype(&::TraverseLemmasDoing) TraverseLemmasDoing;
  decltype(&::TraverseMatchesDoing) TraverseMatchesDoing;
  decltype(&::TraverseRelationsDoing) TraverseRelationsDoing;
  decltype(&::TraverseStopsDoing) TraverseStopsDoing;
  decltype(&::TraversedOne) TraversedOne;
  decltype(&::GetAString) GetAString;
  decltype(&::SetMessagePump) SetMessagePump;
};

// A copy of the library file in dir: loaded from there it is a second, independent instance.
inline std::string PrivateCopy(const ScratchDir& dir) {
  // Both streams are binary, so the library's bytes are copied unchanged.
  std::ifstream in(ZV_LEMMATISER_FILE, std::ios::binary);
  std::ofstream out(dir.Path("copy.so"), std::ios::binary);
  out << in.rdbuf();
  return dir.Path("copy.so");
}

inline LemmatiserApi& Api() {
  // The object is created once and never deleted, so the shared library is never unloaded during
  // the run.
  static LemmatiserApi* api = new LemmatiserApi(ZV_LEMMATISER_FILE);
  return *api;
}

// Bytes of a UTF-16 file: the mark, then the text in the given byte order.
inline std::string Utf16File(std::u16string_view text, bool big_endian = false) {
  // FF FE marks little-endian and FE FF marks big-endian.
  std::string bytes = big_endian ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
  for (char16_t c : text) {
    // Each UTF-16 unit is split into its low and high byte: U+00EA gives EA 00 little-endian or 00
    // EA big-endian. Surrogate pairs pass through as two separate units.
    const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
    bytes += big_endian ? hi : lo;
    bytes += big_endian ? lo : hi;
  }
  return bytes;
}

// Both helpers turn a null result into the text <null>, so a null shows up in an equality failure
// instead of being dereferenced.
inline std::string Narrow(const void* p) { return p ? std::string(static_cast<const char*>(p)) : "<null>"; }
inline std::string Wide(const void* p) {
  return p ? Utf16ToUtf8(U16View(static_cast<const char16_t*>(p))) : "<null>";
}

// Windows locale ids: 0x0409 for English and 0x041F for Turkish.
inline constexpr uint32_t kEnglish = 0x0409;
inline constexpr uint32_t kTurkish = 0x041F;

// A list walk recorded: texts (as UTF-8) with position and total.
struct Walked {
  std::vector<std::string> texts;
  std::vector<int32_t> positions;
  std::vector<int32_t> totals;
  std::vector<uint8_t> unicode;
};

inline void RecordMatch(void* ctx, TMatchEntryRec t, uint8_t in_unicode, int32_t pos, int32_t out_of) {
  auto* w = static_cast<Walked*>(ctx);
  // in_unicode tells whether searchp points at UTF-16 or 8-bit text. The flag is also kept so
  // tests can check it.
  w->texts.push_back(in_unicode ? Wide(t.searchp) : Narrow(t.searchp));
  w->positions.push_back(pos);
  w->totals.push_back(out_of);
  w->unicode.push_back(in_unicode);
}

inline void RecordLemma(void* ctx, TLemmaEntryRec t, uint8_t in_unicode, int32_t pos, int32_t out_of) {
  auto* w = static_cast<Walked*>(ctx);
  // Recorded as variant>head. The head word is always read as UTF-16, whatever in_unicode says
  // about the variant.
  w->texts.push_back((in_unicode ? Wide(t.variantp) : Narrow(t.variantp)) + ">" + Wide(t.headwordp));
  w->positions.push_back(pos);
  w->totals.push_back(out_of);
  w->unicode.push_back(in_unicode);
}

class LemmatiserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(api().lib.IsLoaded()) << api().lib.Error();
    ASSERT_TRUE(api().missing.empty()) << api().missing.front();
    // A null pump removes any callback an earlier test installed on the shared instance.
    api().SetMessagePump(TYieldProcessProc{nullptr, nullptr});
    // Slots 0 to 21 and kinds 0 to 3 are all cleared. -1 is the expected answer, so any other
    // value stops the test before it starts.
    for (uint8_t slot = 0; slot < 22; ++slot)
      for (uint8_t kind = 0; kind < 4; ++kind) ASSERT_EQ(api().ClearOne(slot, kind), -1);
  }
  // The pump is also removed after the test, so a callback pointing at one test's local state is
  // not left in the shared library.
  void TearDown() override { api().SetMessagePump(TYieldProcessProc{nullptr, nullptr}); }

  static LemmatiserApi& api() { return Api(); }

  // Writes bytes to a file and loads it into slot/kind; answers LoadedOne's result.
  int16_t Load(uint8_t slot, uint8_t kind, const std::string& bytes, uint8_t case_sensitive = 1,
               uint32_t lcid = kEnglish, uint8_t commas = 0, TAnnounceNumberAndMessageProc announce = {},
               TShowSomeProgressProc progress = {}) {
    // Each call writes a new file (list1, list2, and so on), so earlier files stay on disk when a
    // test loads several lists.
    const std::string name = "list" + std::to_string(++files_);
    dir_.Write(name, bytes);
    return LoadPath(slot, kind, dir_.UPath(name), case_sensitive, lcid, commas, announce, progress);
  }
  int16_t LoadPath(uint8_t slot, uint8_t kind, const std::u16string& path, uint8_t case_sensitive = 1,
                   uint32_t lcid = kEnglish, uint8_t commas = 0, TAnnounceNumberAndMessageProc announce = {},
                   TShowSomeProgressProc progress = {}) {
    // LoadedOne takes its arguments in a different order from this helper: the callbacks come
    // before lcid, and case_sensitive comes before commas.
    return api().LoadedOne(slot, path.c_str(), kind, announce, progress, lcid, case_sensitive, commas);
  }

  Walked WalkMatches(uint8_t slot, uint8_t kind) {
    Walked w;
    THandleMatchProc h{&RecordMatch, &w};
    // Lemma lists use WalkLemmas. Any other kind calls nothing and returns an empty record.
    if (kind == ZV_AS_MATCH) api().TraverseMatchesDoing(slot, h);
    if (kind == ZV_AS_STOP) api().TraverseStopsDoing(slot, h);
    if (kind == ZV_AS_RELATION) api().TraverseRelationsDoing(slot, h);
    return w;
  }
  Walked WalkLemmas(uint8_t slot) {
    Walked w;
    api().TraverseLemmasDoing(slot, THandleLemmaProc{&RecordLemma, &w});
    return w;
  }

  // The collector's texts after TraversedOne, as UTF-8.
  std::vector<std::string> Collected(uint8_t slot, int32_t maximum, uint8_t kind) {
    std::vector<std::string> out;
    // TraversedOne fills the library's collector with up to maximum entries and answers how many
    // it took. Each entry is then fetched with GetAString(i, 1, 0) and read as UTF-16.
    const int32_t n = api().TraversedOne(slot, maximum, kind);
    for (int32_t i = 0; i < n; ++i) out.push_back(Wide(api().GetAString(i, 1, 0)));
    return out;
  }

  // gtest builds a new fixture object for each test, so each test gets a fresh scratch folder.
  ScratchDir dir_;
  // Numbers the list files that Load writes, so their names never repeat within a test.
  int files_ = 0;
};

}  // namespace zv::testing

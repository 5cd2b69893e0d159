// Walks, the display collector, cancelling from the message pump and the calls that the
// pump may and may not make while a list is loading or being walked.

#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "tests/lemmatiser/lemmatiser_api.h"

namespace zv::testing {
namespace {

std::string Word(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "w%05d", i);
  return buf;
}

std::string Lines(int n) {
  std::string bytes;
  for (int i = 0; i < n; ++i) bytes += Word(i) + "\r\n";
  return bytes;
}

// Installs a message pump that runs `body` on every call until it answers false. Like a
// real pump it does not dispatch again from inside its own handler.
class Pump {
 public:
  explicit Pump(std::function<bool()> body) : body_(std::move(body)) {
    Api().SetMessagePump(TYieldProcessProc{&Pump::Run, this});
  }
  ~Pump() { Api().SetMessagePump(TYieldProcessProc{nullptr, nullptr}); }
  int calls() const { return calls_; }

 private:
  static void Run(void* ctx) {
    auto* self = static_cast<Pump*>(ctx);
    ++self->calls_;
    if (!self->active_ || self->running_) return;
    self->running_ = true;
    self->active_ = self->body_();
    self->running_ = false;
  }
  std::function<bool()> body_;
  bool active_ = true;
  bool running_ = false;
  int calls_ = 0;
};

TEST_F(LemmatiserTest, CollectorKeepsOneMoreThanItsMaximum) {
  ASSERT_EQ(Load(0, ZV_AS_MATCH, Lines(100)), -1);
  struct Case {
    int32_t maximum;
    int32_t collected;
  } cases[] = {{10, 11}, {0, 1}, {1000, 100}, {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maximum);
    EXPECT_EQ(api().TraversedOne(0, c.maximum, ZV_AS_MATCH), c.collected);
    EXPECT_EQ(api().GetAString(c.collected, 1, 0), nullptr);
    if (c.collected > 0) {
      EXPECT_EQ(Wide(api().GetAString(c.collected - 1, 1, 0)), Word(c.collected - 1));
    }
  }
  EXPECT_EQ(api().GetAString(0, 1, 0), nullptr);
}

TEST_F(LemmatiserTest, CollectorShowsEveryKind) {
  ASSERT_EQ(Load(0, ZV_AS_LEMMA, "GO -> WENT\r\nBE -> WAS"), -1);
  ASSERT_EQ(Load(0, ZV_AS_STOP, "\xE9t\xE9\r\nTHE"), -1);
  ASSERT_EQ(Load(0, ZV_AS_MATCH, Utf16File(u"\u03b1\u03b2")), -1);
  ASSERT_EQ(Load(0, ZV_AS_RELATION, "kin"), -1);
  EXPECT_EQ(Collected(0, 10, ZV_AS_LEMMA), (std::vector<std::string>{"WAS (BE)", "WENT (GO)"}));
  EXPECT_EQ(Collected(0, 10, ZV_AS_STOP), (std::vector<std::string>{"THE", "\u00e9t\u00e9"}));
  EXPECT_EQ(Narrow(api().GetAString(1, 0, 0)), "\xE9t\xE9");
  EXPECT_EQ(Collected(0, 10, ZV_AS_MATCH), (std::vector<std::string>{"\u03b1\u03b2"}));
  EXPECT_EQ(Narrow(api().GetAString(0, 0, 0)), "??");  // no place in the ANSI code page
  EXPECT_EQ(Collected(0, 10, ZV_AS_RELATION), (std::vector<std::string>{"kin"}));
  EXPECT_EQ(api().TraversedOne(0, 10, 7), 0);
  EXPECT_EQ(api().GetAString(0, 1, 0), nullptr);
}

TEST_F(LemmatiserTest, WalksGivePositionsAmongTheSeeds) {
  ASSERT_EQ(Load(0, ZV_AS_MATCH, "apple\r\nZebra\r\nA"), -1);
  const Walked w = WalkMatches(0, ZV_AS_MATCH);
  EXPECT_EQ(w.texts, (std::vector<std::string>{"A", "Zebra", "apple"}));
  // A precedes every seed; Zebra follows the 8 upper-case ones; apple precedes "c_8z".
  EXPECT_EQ(w.positions, (std::vector<int32_t>{1, 10, 11}));
  EXPECT_EQ(w.totals, (std::vector<int32_t>{22, 22, 22}));
}

TEST_F(LemmatiserTest, CancelFromThePumpStopsTheLoad) {
  ASSERT_EQ(Load(0, ZV_AS_STOP, "seen"), -1);
  Pump pump([&] {
    if (api().StopListWordsCount(0) < 100) return true;
    api().CancelOne(0, ZV_AS_STOP);
    return false;
  });
  EXPECT_EQ(Load(0, ZV_AS_STOP, Lines(5000)), -1);  // a cancelled load answers what it read
  EXPECT_GE(api().StopListWordsCount(0), 100);
  EXPECT_LT(api().StopListWordsCount(0), 200);
  EXPECT_EQ(Narrow(api().FoundInTheList(0, "w00000", 0, ZV_AS_STOP)), "w00000");
  EXPECT_EQ(api().FoundInTheList(0, "w04999", 0, ZV_AS_STOP), nullptr);
  EXPECT_EQ(api().FoundInTheList(0, "seen", 0, ZV_AS_STOP), nullptr);
}

TEST_F(LemmatiserTest, CancelBeforeALoadHasNoEffect) {
  api().CancelOne(0, ZV_AS_LEMMA);
  ASSERT_EQ(Load(0, ZV_AS_LEMMA, "GO -> WENT, GONE"), -1);
  EXPECT_EQ(api().LemmaPairEntriesAltogether(0), 2);
}

// From inside the pump a load or clear of the loading list is refused; look-ups, counts,
// walks and other lists go ahead and see the part loaded so far.
TEST_F(LemmatiserTest, PumpDuringALoadMayOnlyRead) {
  dir_.Write("other", "other\r\n");
  const std::u16string other = dir_.UPath("other");
  struct Seen {
    int16_t reload = 1, clear = 1, clear_lemma = 1, other_slot = 1;
    const void* found = nullptr;
    int32_t collected = -1, count = -1;
  } seen;
  {
    Pump pump([&] {
      if (api().StopListWordsCount(9) < 50) return true;
      seen.reload = LoadPath(9, ZV_AS_STOP, other);
      seen.clear = api().ClearOne(9, ZV_AS_STOP);
      seen.clear_lemma = api().ClearOne(9, ZV_AS_LEMMA);
      seen.other_slot = LoadPath(10, ZV_AS_STOP, other);
      seen.found = api().FoundInTheList(9, "w00010", 0, ZV_AS_STOP);
      seen.collected = api().TraversedOne(9, 1000, ZV_AS_STOP);
      seen.count = api().StopListWordsCount(9);
      return false;
    });
    ASSERT_EQ(Load(9, ZV_AS_STOP, Lines(2000)), -1);
  }
  EXPECT_EQ(seen.reload, 0);
  EXPECT_EQ(seen.clear, 0);
  EXPECT_EQ(seen.clear_lemma, -1);
  EXPECT_EQ(seen.other_slot, -1);
  EXPECT_EQ(Narrow(seen.found), "w00010");
  EXPECT_GE(seen.collected, 50);
  EXPECT_LT(seen.collected, 2000);
  EXPECT_GE(seen.count, 50);
  // The refused calls changed nothing: the whole file is in, the other file is not.
  EXPECT_EQ(api().StopListWordsCount(9), 2000);
  EXPECT_EQ(api().FoundInTheList(9, "other", 0, ZV_AS_STOP), nullptr);
  EXPECT_EQ(Narrow(api().FoundInTheList(10, "other", 0, ZV_AS_STOP)), "other");
}

// Walks and variant lists asked for from the pump during a load see an ordered part of it
// that only grows; the list left behind holds each distinct text once, in order, and every
// head word's variants in file order, whatever the pump did meanwhile.
TEST_F(LemmatiserTest, WalksDuringALoadLeaveItOrdered) {
  for (const uint8_t kind : {ZV_AS_STOP, ZV_AS_LEMMA}) {
    SCOPED_TRACE(kind);
    const bool lemma = kind == ZV_AS_LEMMA;
    std::mt19937 rng(5);
    std::map<std::string, std::string> head_of;  // each variant's first head word
    std::map<std::string, std::string> variants_of;  // joined in file order
    std::string bytes;
    for (int i = 0; i < 3000; ++i) {
      std::string w;
      for (int k = 1 + static_cast<int>(rng() % 3); k > 0; --k) w += static_cast<char>('a' + rng() % 8);
      const std::string head = "H" + std::to_string(i % 50);
      if (head_of.emplace(w, head).second) {
        std::string& joined = variants_of[head];
        joined += (joined.empty() ? "" : ",") + w;
      }
      bytes += (lemma ? head + " -> " : "") + w + "\n";
    }
    std::vector<std::string> expected;
    for (const auto& [w, head] : head_of) expected.push_back(lemma ? w + ">" + head : w);

    const auto walk = [&] { return lemma ? WalkLemmas(4) : WalkMatches(4, kind); };
    std::vector<Walked> parts;
    std::vector<std::string> h1_variants;
    {
      int calls = 0;
      Pump pump([&] {
        if (++calls % 400 == 0) {
          parts.push_back(walk());
          h1_variants.push_back(Wide(api().LemmaVariantsOf(4, u"H1", u",")));
        }
        return true;
      });
      ASSERT_EQ(Load(4, kind, bytes), -1);
    }
    ASSERT_GE(parts.size(), 3u);
    size_t before = 0;
    for (const Walked& part : parts) {
      EXPECT_TRUE(std::adjacent_find(part.texts.begin(), part.texts.end(), std::greater_equal<>()) ==
                  part.texts.end());
      EXPECT_GE(part.texts.size(), before);
      before = part.texts.size();
      if (!part.totals.empty()) {
        EXPECT_EQ(part.totals.front(), static_cast<int32_t>(part.texts.size()) + 19);
      }
    }
    EXPECT_GT(parts.back().texts.size(), parts.front().texts.size());
    EXPECT_LT(parts.back().texts.size(), expected.size());
    const Walked whole = walk();
    EXPECT_EQ(whole.texts, expected);
    ASSERT_FALSE(whole.totals.empty());
    EXPECT_EQ(whole.totals.front(), static_cast<int32_t>(expected.size()) + 19);
    if (lemma) {
      EXPECT_EQ(api().LemmaHeadWordsCount(4), 50);
      const std::string h1 = variants_of["H1"].substr(0, 255);
      EXPECT_FALSE(h1_variants.back().empty());
      for (const std::string& part : h1_variants) EXPECT_EQ(h1.compare(0, part.size(), part), 0) << part;
      for (const auto& [head, joined] : variants_of) {
        EXPECT_EQ(Wide(api().LemmaVariantsOf(4, Utf8ToUtf16(head).c_str(), u",")), joined.substr(0, 255)) << head;
      }
    }
  }
}

TEST_F(LemmatiserTest, PumpDuringALemmaLoadMayNotReloadIt) {
  dir_.Write("other", "A -> B");
  int16_t reload = 1, clear = 1;
  const void* head = nullptr;
  {
    Pump pump([&] {
      if (api().LemmaPairEntriesAltogether(0) < 20) return true;
      reload = LoadPath(0, ZV_AS_LEMMA, dir_.UPath("other"));
      clear = api().ClearOne(0, ZV_AS_LEMMA);
      head = api().TallyoChangeWord(0, "w00005", 0, -1);
      return false;
    });
    ASSERT_EQ(Load(0, ZV_AS_LEMMA, "HEAD -> " + Lines(500)), -1);
  }
  EXPECT_EQ(reload, 0);
  EXPECT_EQ(clear, 0);
  EXPECT_EQ(Wide(head), "HEAD");
  EXPECT_EQ(api().LemmaPairEntriesAltogether(0), 500);
}

struct WalkProbe {
  LemmatiserApi* api;
  int16_t clear = 1, reload = 1;
  std::u16string path;
  int entries = 0;
};

void ProbeDuringWalk(void* ctx, TMatchEntryRec, uint8_t, int32_t, int32_t) {
  auto* p = static_cast<WalkProbe*>(ctx);
  if (p->entries++ == 0) {
    p->clear = p->api->ClearOne(0, ZV_AS_MATCH);
    p->reload = p->api->LoadedOne(0, p->path.c_str(), ZV_AS_MATCH, {}, {}, kEnglish, 1, 0);
  }
}

TEST_F(LemmatiserTest, AListBeingWalkedIsNotClearedOrReloaded) {
  ASSERT_EQ(Load(0, ZV_AS_MATCH, Lines(30)), -1);
  dir_.Write("other", "other");
  WalkProbe probe{&api(), 1, 1, dir_.UPath("other"), 0};
  api().TraverseMatchesDoing(0, THandleMatchProc{&ProbeDuringWalk, &probe});
  EXPECT_EQ(probe.clear, 0);
  EXPECT_EQ(probe.reload, 0);
  EXPECT_EQ(probe.entries, 30);
  EXPECT_EQ(api().ClearOne(0, ZV_AS_MATCH), -1);  // allowed again once the walk is over
}

// A collection started from the pump during another answers 0 and leaves the first alone;
// a plain walk started from the pump does not change the handler of the running walk.
TEST_F(LemmatiserTest, NestedWalksKeepTheirOwnHandlers) {
  ASSERT_EQ(Load(0, ZV_AS_MATCH, Lines(40)), -1);
  ASSERT_EQ(Load(1, ZV_AS_STOP, "x\r\ny"), -1);
  int32_t nested = -1;
  {
    Pump pump([&] {
      nested = api().TraversedOne(1, 10, ZV_AS_STOP);
      return false;
    });
    EXPECT_EQ(api().TraversedOne(0, 100, ZV_AS_MATCH), 40);
  }
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(Wide(api().GetAString(39, 1, 0)), "w00039");

  Walked outer, inner;
  {
    Pump pump([&] {
      if (outer.texts.size() < 5) return true;
      api().TraverseMatchesDoing(0, THandleMatchProc{&RecordMatch, &inner});
      return false;
    });
    api().TraverseMatchesDoing(0, THandleMatchProc{&RecordMatch, &outer});
  }
  EXPECT_EQ(outer.texts.size(), 40u);
  EXPECT_EQ(inner.texts.size(), 40u);
  EXPECT_EQ(outer.positions.back(), inner.positions.back());
}

TEST_F(LemmatiserTest, PumpRunsDuringLoadsAndWalks) {
  Pump pump([] { return true; });
  ASSERT_EQ(Load(0, ZV_AS_STOP, Lines(10)), -1);
  const int after_load = pump.calls();
  EXPECT_GE(after_load, 10);
  WalkMatches(0, ZV_AS_STOP);
  EXPECT_GE(pump.calls(), after_load + 29);  // each of the 29 nodes
}

}  // namespace
}  // namespace zv::testing

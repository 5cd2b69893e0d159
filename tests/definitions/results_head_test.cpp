/*
 * Pins the byte layout of a concordance results head, and checks that reading it restores the
 * fields and refuses damaged input. SampleHead builds the head and Written serialises it into
 * memory through WriteResultsFileHead. One test compares those bytes with a stored sample file.
 * The other feeds them, and truncated or altered copies of them, to ReadResultsFileHead.
 */
#include "runtime/definitions/results_head.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/streams.h"

namespace zv {
namespace {

using platform::TMemoryStream;

const char kFixture[] = ZV_SOURCE_DIR "/samples/results/concordance-settings.lnx";

// The settings of the sample concordance: British English, angle-bracket markup, automatic
// sentence ends, "ship*" with five words either side.
TResultsFileHead SampleHead() {
  TResultsFileHead head;
  fixed_lang_details_rec32& lang = head.text_settings.language_info;
  lang.is_32_version = 1;
  lang.lcid = 0x0809;
  lang.win_codepage = 1252;
  lang.dos_codepage = 850;
  lang.preference = lang_a_preferida;
  StringToFixedWide(u"'-", &lang.allowable_middle_letters, 11);
  StringToFixedWide(u"English (United Kingdom)", &lang.nome, 51);
  SetARecFontname(lang.new_win_font, u"DejaVu Sans");
  lang.new_win_font.fontsize = 11;
  lang.cores = BogStandardColours();
  head.text_settings.using_SGML = 1;
  head.text_settings.tag_treatment = wltt_none;
  StringToIgnoreTag_Type(u"<*>,[*]", head.text_settings.ignore_tags);
  // The reader derives auto_process from the marker text, so marker 1 reads "auto" and its flag is
  // set to 1, keeping the two in agreement.
  StringToFixedWide(u"auto", &head.text_settings.standard_markers[1].marker, 100);
  head.text_settings.standard_markers[1].auto_process = 1;
  StringToFixedWide(u"<p>", &head.text_settings.standard_markers[2].marker, 100);
  StringToFixedWide(u"</p>", &head.text_settings.standard_markers[3].marker, 100);
  StringToFixedWide(u"ship*", &head.conc.concordance_word, 81);
  head.conc.entries = 42;
  head.conc.colloc_horizons = {5, 5};
  head.conc.context_horizons = {5, 5};
  head.conc.characters_to_save_on_disk = 1000;
  head.conc.characters_for_textonly_display = 60;
  SetConcSortToDefault(head.conc.Treblesort);
  head.conc.saved_concrec_version_number = 3;
  return head;
}

std::string Written(TResultsFileHead head) {
  TMemoryStream out;
  EXPECT_TRUE(WriteResultsFileHead(out, lt_concordance_list, head));
  return std::string(static_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size()));
}

TEST(ResultsHead, SampleFixtureIsWhatTheWritersProduce) {
  const std::string bytes = Written(SampleHead());
  // 57 header bytes, a 4-byte field that the damage cases treat as the version, the 3028-byte text
  // settings record and the 2580-byte concordance record.
  ASSERT_EQ(bytes.size(), 57u + 4 + 3028 + 2580);
  // With the variable set, the sample is rewritten from what the writers produce now, before the
  // comparison reads it back.
  if (std::getenv("ZV_REGENERATE_SAMPLES")) {
    std::ofstream(kFixture, std::ios::binary) << bytes;
  }
  std::ifstream in(kFixture, std::ios::binary);
  const std::string fixture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(fixture, bytes) << "regenerate with ZV_REGENERATE_SAMPLES=1";
}

TEST(ResultsHead, ReadsBackWhatWasWrittenAndRefusesDamage) {
  const std::string bytes = Written(SampleHead());
  TMemoryStream in;
  in.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  in.SetPosition(0);
  TResultsFileHead head;
  ASSERT_TRUE(ReadResultsFileHead(in, head));
  // infosize counts everything after the 57-byte header: 4 + 3028 + 2580 = 5612.
  EXPECT_EQ(head.signature.infosize, 4 + 3028 + 2580);
  EXPECT_EQ(head.run_kind, TRunSettingsKind::kConcordance);
  EXPECT_EQ(head.text_settings.language_info.lcid, 0x0809u);
  EXPECT_EQ(FixedWideToString(&head.conc.concordance_word, 81), u"ship*");
  EXPECT_EQ(head.conc.Treblesort[main_sort], cs_left1);

  // Every case must be refused: one byte short, a cut 100 bytes into the text settings (161 bytes
  // in all), the header alone, the four version bytes replaced, and the same length filled with
  // 'x'.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut inside the run settings", bytes.substr(0, bytes.size() - 1)},
      {"cut inside the text settings", bytes.substr(0, 57 + 4 + 100)},
      {"header only", bytes.substr(0, 57)},
      {"unknown version", bytes.substr(0, 57) + std::string("\x63\0\0\0", 4) + bytes.substr(61)},
      {"not a results file", std::string(bytes.size(), 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream damaged;
    damaged.WriteBuffer(c.bytes.data(), static_cast<int64_t>(c.bytes.size()));
    damaged.SetPosition(0);
    // The same head is reused for every case; only the answer is checked, not what a failed read
    // leaves in it.
    EXPECT_FALSE(ReadResultsFileHead(damaged, head));
  }
}

}  // namespace
}  // namespace zv

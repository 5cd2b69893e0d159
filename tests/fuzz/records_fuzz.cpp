// The settings and per-file record readers of results files, each over any bytes with any
// format version (the first bytes pick the reader and the version), and the results-file
// head. Readers answer false on short input; stream errors are raised as zv::Exception.

#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "platform/exception.h"
#include "runtime/definitions/extra_font_list.h"
#include "runtime/definitions/file_records.h"
#include "runtime/definitions/results_head.h"
#include "runtime/definitions/small_streams.h"
#include "runtime/definitions/text_settings_records.h"
#include "runtime/definitions/tool_settings_records.h"

namespace {

// Versions the readers know, and a few they do not.
constexpr int32_t kVersions[] = {0, 4, 5, 6, 7, 8, 17, 18, 19, 20, 21, -1};

// Picks one reader with which mod 11 and runs it on the stream from its current position. Each
// case starts from a fresh, zero-initialised record, so no state is carried between inputs.
void Read(uint8_t which, int32_t version, zv::platform::TMemoryStream& in) {
  switch (which % 11) {
    case 0: {
      zv::textsett_rec32 rec{};
      zv::ReadInTextSettings(in, rec, version);
      break;
    }
    case 1: {
      zv::fixed_lang_details_rec32 rec{};
      zv::Readfixed_lang_details_rec(in, rec, version);
      break;
    }
    case 2: {
      zv::TConcSettingsRec32 rec{};
      zv::ReadInConcSettRec(in, rec, version);
      break;
    }
    case 3: {
      zv::TMutual_info_settings32 rec{};
      zv::TMutual_info_settings32FromStream(in, rec);
      break;
    }
    case 4: {
      zv::TChosenFile_BaseRec rec;
      zv::TChosenFileRecFromStream(in, rec);
      break;
    }
    case 5: {
      zv::TFileInfoExtraStatsRec rec{};
      zv::ExtraStatsRecFromStream(in, rec);
      break;
    }
    case 6: {
      bool ok = false;
      // The low bit of version serves as the flag, and ok is not checked: only crashes matter.
      zv::ReadOldGridHeadings(in, version & 1, ok);
      zv::grid_head_type32 heading;
      // Headings are read until the reader answers false, so the loop ends at the stream's end or
      // at the first bad heading.
      while (zv::ReadGridHeading(in, heading)) {
      }
      break;
    }
    case 7: {
      zv::TSectionStartsList sections;
      sections.ReadFromStream(in);
      // The lookup at byte position 0 runs on the sorted list, the way a tool would query it.
      sections.Sort();
      sections.SectionFromBytePosition(0, version);
      break;
    }
    case 8: {
      zv::TExtraFontList fonts;
      fonts.XReadFromStream(in, version);
      fonts.SortOnStartpoints();
      fonts.IndexOfStartAndEnd(0, version);
      break;
    }
    case 9: {
      zv::TResultsFileHead head;
      zv::ReadResultsFileHead(in, head);
      break;
    }
    default: {
      zv::TCheckSignature sig{};
      // Any version maps to a tool type mod 22, and the high nibble of which picks the list type.
      // For example, which=43 lands here (43 mod 11 = 10) with list 2, and version -1, read as
      // 4294967295, gives tool 3.
      const auto tool = static_cast<zv::tool_type>(static_cast<uint32_t>(version) % 22);
      zv::DiskSignatureISOKForToolAndList(sig, tool, static_cast<zv::list_type>(which >> 4), in,
                                          zv::reading);
      zv::DiskFileType(sig);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::fuzz::Input input(data, size);
  const uint8_t which = input.Byte();
  const uint8_t v = input.Byte();
  // Values of v below 128 index the 12-entry table; for example, v=13 picks index 1, version 4.
  // Values of 128 or more take the next four bytes, little-endian, as any version at all.
  const int32_t version = v < 128 ? kVersions[v % std::size(kVersions)] : static_cast<int32_t>(input.U32());
  zv::platform::TMemoryStream in;
  // The rest of the input becomes the stream, positioned at its start.
  zv::fuzz::Fill(in, input.Rest());
  try {
    // Only zv::Exception is caught, so any other exception escapes and counts as a finding.
    Read(which, version, in);
  } catch (const zv::Exception&) {
  }
  return 0;
}

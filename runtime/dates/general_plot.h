#pragma once
// Records of the general plot: the points a tool plots for a text (positions with optional
// context strings) and the plot's stored settings. Filled and drawn by the tools.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace zv {

// The older form of a plot point.
struct TPreV2GeneralPlotDataRec {
  uint32_t position = 0;
};

struct TV2GeneralPlotDataRec {
  uint32_t position = 0;
  UnicodeString context_string;
};

using TGeneralPlotDataRecArray = std::vector<TV2GeneralPlotDataRec>;

struct TGeneralPlotArray {
  TGeneralPlotDataRecArray positions;
  int32_t words_in_file = 0;
  int32_t words_in_biggest_file = 0;
};

// Stored raw, 60 bytes:
//   0 hover_show_context_strings  1 include_context_strings_in_compute  2 uniform_plot
//   3 show_plot_info_using_buttons  4..11 spareBs  12 context_len  16 max_source_entries
//   20..59 spare
#pragma pack(push, 1)
struct TGeneralPlotSettings {
  bool hover_show_context_strings = false;
  bool include_context_strings_in_compute = false;
  bool uniform_plot = false;
  bool show_plot_info_using_buttons = false;
  uint8_t spareBs[8] = {};
  int32_t context_len = 0;
  int32_t max_source_entries = 0;
  uint8_t spare[40] = {};
};
#pragma pack(pop)
static_assert(sizeof(TGeneralPlotSettings) == 60);
static_assert(offsetof(TGeneralPlotSettings, context_len) == 12);
static_assert(offsetof(TGeneralPlotSettings, max_source_entries) == 16);
static_assert(offsetof(TGeneralPlotSettings, spare) == 20);

}  // namespace zv

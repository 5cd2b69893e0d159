#pragma once
// The suite's tools, which every per-tool table is indexed by, and the one that is running.
// The tables themselves and the mappings between tools, list types and file extensions are in
// runtime/definitions/tools_and_lists.h.

#include <cstdint>

#include "platform/export.h"

namespace zv {

enum tool_type : uint8_t {
  tt_Tallyo = 0,            // word-list tool
  tt_Linesight = 1,         // concordancer
  tt_Salienta = 2,          // key-words tool
  tt_Sylvanes = 3,          // character n-gram tool
  tt_Zentrova = 4,          // the controller that starts the tools
  tt_any_main_tool = 5,     // wildcard, no program
  tt_TextConverter = 6,     // text conversion tool
  tt_ZVbrevant = 7,         // word co-occurrence patterns
  tt_reserved8 = 8,         // reserved, no program
  tt_LanguageChooser = 9,   // language chooser
  tt_spare10 = 10,
  tt_Viewer = 11,           // text viewer and aligner
  tt_spare12 = 12,
  tt_CharProfiler = 13,     // character profiler
  tt_MinimalPairs = 14,     // minimal-pairs tool
  tt_FileUtilities = 15,    // file utilities tool
  tt_GeneralAPI = 16,       // the general API library
  tt_FileViewer = 17,       // file viewer
  tt_CorpusChecker = 18,    // corpus checker
  tt_VersionChecker = 19,   // version checker
  tt_WordBuffer = 20,       // word buffer, internal, no program
  tt_none = 21,             // no tool at all
};
inline constexpr int kToolTypeCount = 22;

// The running tool; 4 (the controller) until SetCurrentTool runs.
ZV_EXPORT extern tool_type current_tool_var;

}  // namespace zv

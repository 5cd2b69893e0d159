#pragma once
// The head of a current results file as this suite writes it: the 57-byte signature header,
// then the format version (int32), the text settings record and, for the list types that
// have them, the tool's run settings (concordance lists: the concordance settings; key-word
// lists: the key-words settings). The header's infosize holds the number of bytes of this
// head after the header, so a reader can skip to the data.

#include <cstdint>

#include "platform/export.h"
#include "runtime/definitions/results_files.h"
#include "runtime/definitions/text_settings_records.h"
#include "runtime/definitions/tool_settings_records.h"
#include "runtime/definitions/tools_and_lists.h"

namespace zv {

inline constexpr int32_t kCurrentResultsFormatVersion = 18;

enum class TRunSettingsKind : uint8_t { kNone, kConcordance, kKeywords };

// Which run settings follow the text settings for a list type.
ZV_EXPORT TRunSettingsKind RunSettingsKindOfListType(list_type lt);

struct ZV_EXPORT TResultsFileHead {
  TCheckSignature signature;
  int32_t version = kCurrentResultsFormatVersion;
  textsett_rec32 text_settings;
  TRunSettingsKind run_kind = TRunSettingsKind::kNone;
  TConcSettingsRec32 conc;
  ZV_keywords_settings_type32 keywords;
  TResultsFileHead();
};

// Writes the head for `lt`, owned by its tool (signature, infosize and version filled in);
// answers whether the stream took every byte.
ZV_EXPORT bool WriteResultsFileHead(platform::TStream& stream, list_type lt,
                                    TResultsFileHead& head);
// Reads a head written by WriteResultsFileHead or an earlier generation of it: false when
// the header is not a current one, the stored version is unknown, or a record is short.
// The record readers convert the older layouts their version names.
ZV_EXPORT bool ReadResultsFileHead(platform::TStream& stream, TResultsFileHead& head);

}  // namespace zv

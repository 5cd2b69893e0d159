/*
 * Writes and reads the head of a current results file: the signature header, the format version,
 * the text settings and the run settings that the list type selects. The writer derives run_kind
 * and infosize from the list type before it hands the header to DiskSignatureISOKForToolAndList,
 * so both are fixed before any byte goes out. The reader checks the header against the owning
 * tool's CurrentSignature before it trusts the stored version, then passes that version on to the
 * record readers.
 */
#include "runtime/definitions/results_head.h"

#include <cstring>

#include "platform/streams.h"

namespace zv {

// The raw records are zeroed so that padding and unset fields hold known bytes when they are
// written whole.
TResultsFileHead::TResultsFileHead() {
  std::memset(&signature, 0, sizeof signature);
  std::memset(&text_settings, 0, sizeof text_settings);
  std::memset(&conc, 0, sizeof conc);
  std::memset(&keywords, 0, sizeof keywords);
}

TRunSettingsKind RunSettingsKindOfListType(list_type lt) {
  switch (lt) {
    case lt_concordance_list: return TRunSettingsKind::kConcordance;
    case lt_keyword_list: return TRunSettingsKind::kKeywords;
    default: return TRunSettingsKind::kNone;
  }
}

namespace {

// Byte count of the run settings record that follows the text settings; 0 for kNone, so infosize
// then counts only the version and the text settings.
int32_t RunSettingsSize(TRunSettingsKind kind) {
  switch (kind) {
    case TRunSettingsKind::kConcordance: return sizeof(TConcSettingsRec32);
    case TRunSettingsKind::kKeywords: return sizeof(ZV_keywords_settings_type32);
    case TRunSettingsKind::kNone: break;
  }
  return 0;
}

}  // namespace

bool WriteResultsFileHead(platform::TStream& stream, list_type lt, TResultsFileHead& head) {
  head.run_kind = RunSettingsKindOfListType(lt);
  head.version = kCurrentResultsFormatVersion;
  // For example, a concordance list gives 4 + sizeof(textsett_rec32) + sizeof(TConcSettingsRec32),
  // a keyword list adds the keywords record instead, and any other list type adds nothing.
  head.signature.infosize =
      static_cast<int32_t>(4 + sizeof(textsett_rec32)) + RunSettingsSize(head.run_kind);
  if (!DiskSignatureISOKForToolAndList(head.signature, ToolTypeFromListType(lt), lt, stream,
                                       writing))
    return false;
  stream.WriteBuffer(&head.version, 4);
  WriteTextSettings(stream, head.text_settings);
  if (head.run_kind == TRunSettingsKind::kConcordance) stream.WriteBuffer(&head.conc, sizeof head.conc);
  if (head.run_kind == TRunSettingsKind::kKeywords)
    stream.WriteBuffer(&head.keywords, sizeof head.keywords);
  return true;
}

bool ReadResultsFileHead(platform::TStream& stream, TResultsFileHead& head) {
  // Starting from the zeroed default means a field that a failed read never reached is zero, not
  // left over from an earlier call.
  head = TResultsFileHead();
  if (stream.Read(&head.signature, sizeof head.signature) != sizeof head.signature) return false;
  const list_type lt = DiskFileType(head.signature);
  const tool_type owner = ToolTypeFromListType(lt);
  // The owner range check must come before the CurrentSignature lookup; the short-circuit order
  // keeps an out-of-range tool from being used as an index.
  if (lt == lt_none_in_use || owner >= kToolTypeCount ||
      head.signature.signature != CurrentSignature[owner])
    return false;
  if (stream.Read(&head.version, 4) != 4) return false;
  // Earlier versions hold older record layouts, which the record readers convert.
  if (head.version < 1 || head.version > kCurrentResultsFormatVersion) return false;
  if (!ReadInTextSettings(stream, head.text_settings, head.version)) return false;
  head.run_kind = RunSettingsKindOfListType(lt);
  // Concordance settings go through a version-aware reader, while keywords settings are read raw
  // in the current layout whatever the version.
  if (head.run_kind == TRunSettingsKind::kConcordance)
    return ReadInConcSettRec(stream, head.conc, head.version);
  if (head.run_kind == TRunSettingsKind::kKeywords)
    return stream.Read(&head.keywords, sizeof head.keywords) == sizeof head.keywords;
  return true;
}

}  // namespace zv

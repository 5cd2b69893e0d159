/*
 * Maps a list kind (0 to 3) to its display name and to its file-name template, and fills that
 * template's %s with a given text. A kind out of range gets an empty text, so its filled template
 * is empty too.
 */
#include "common/lemma_stop_match_types.h"

namespace zv {

bool file_reload = false;

namespace {
constexpr const char16_t* kProcessNames[kListKinds] = {u"lemmas", u"match list", u"stop list",
                                                       u"relation list"};
constexpr const char16_t* kFileNames[kListKinds] = {u"lemmas file %s", u"match list file %s",
                                                    u"stop list file %s",
                                                    u"relation list file %s"};
}  // namespace

const char16_t* LemmaMatchStopnames_of_processes(uint8_t kind) {
  return kind < kListKinds ? kProcessNames[kind] : u"";
}

const char16_t* LemmaMatchStopFiles(uint8_t kind) {
  return kind < kListKinds ? kFileNames[kind] : u"";
}

UnicodeString LemmaMatchStopFileTypeStr(uint8_t kind, const UnicodeString& s) {
  UnicodeString text = LemmaMatchStopFiles(kind);
  const auto at = text.find(u"%s");
  // Only the first %s is replaced; a template without one is returned unchanged.
  if (at != UnicodeString::npos) text.replace(at, 2, s);
  return text;
}

}  // namespace zv

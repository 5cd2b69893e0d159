/*
 * Turns entries handed over by a list walk into display texts, decoding each through TextOf:
 * UTF-16 text as it is, 8-bit text through the system ANSI code page.
 */
#include "lemmatiser/show_collector.h"

#include "platform/code_pages.h"
#include "platform/utf16.h"

namespace zv {

namespace {
UnicodeString TextOf(const void* p, uint8_t in_unicode) {
  if (p == nullptr) return UnicodeString();
  if (in_unicode != 0) return UnicodeString(U16View(static_cast<const char16_t*>(p)));
  return platform::AnsiToUnicode(static_cast<const char*>(p), platform::SystemAnsiCodePage());
}
}  // namespace

void TShowClass::ShowALemma(TLemmaEntryRec t, uint8_t in_unicode, int32_t, int32_t) {
  // The check comes before the push, so with max_To_Show 10 the list stops at 11 texts.
  if (static_cast<int64_t>(StringList.size()) > max_To_Show) return;
  UnicodeString s = TextOf(t.variantp, in_unicode);
  s += u" (";
  // The headword is read as UTF-16 whatever in_unicode says.
  s += U16View(t.headwordp);
  s += u")";
  StringList.push_back(std::move(s));
}

void TShowClass::ShowAMatch(TMatchEntryRec t, uint8_t in_unicode, int32_t, int32_t) {
  if (static_cast<int64_t>(StringList.size()) > max_To_Show) return;
  StringList.push_back(TextOf(t.searchp, in_unicode));
}

void TShowClass::ShowARelation(TMatchEntryRec t, uint8_t in_unicode, int32_t this_pos, int32_t out_of) {
  // Relations and stops are shown like plain matches, by their search text.
  ShowAMatch(t, in_unicode, this_pos, out_of);
}

void TShowClass::ShowAStop(TMatchEntryRec t, uint8_t in_unicode, int32_t this_pos, int32_t out_of) {
  ShowAMatch(t, in_unicode, this_pos, out_of);
}

}  // namespace zv

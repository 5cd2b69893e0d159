/*
 * Stores language records: a list that owns holders of fixed-size language records, setters of a
 * user-defined language that cut texts to their field's room without splitting a surrogate pair,
 * the named record of a locale, and a string list that keeps owned holders behind its objects.
 * That string list's holders are freed by ClearLangs, which its destructor calls.
 */
#include "runtime/definitions/language_records.h"

#include <cstring>

#include "platform/locale.h"

namespace zv {

// Indexed by Wincodepage_types: index 1 (_1250_CEurope) gives 1250 and index 14
// (_950TradChineseBig5) gives 950.
const uint16_t win_codepages[15] = {0,   1250, 1251, 1252, 1253, 1254, 1255, 1256,
                                    1257, 1258, 874,  932,  936,  949,  950};

namespace {

// At most `room` code units of s, one fewer when the last kept unit would be the high
// half of a surrogate pair.
std::u16string_view CutOnCodePoint(std::u16string_view s, size_t room) {
  if (s.size() <= room) return s;
  size_t n = room;
  // Example: 12 units with room 10 and a high surrogate at index 9 keeps 9 units, so the pair is
  // dropped whole.
  if (n > 0 && s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF) --n;
  return s.substr(0, n);
}

}  // namespace

int32_t TFixedLangDetailsList::Add(const fixed_lang_details_rec32& rec) {
  items_.push_back(std::make_unique<TFixedLangDetailsHolder>(rec));
  return Count() - 1;
}

fixed_lang_details_rec32 TFixedLangDetailsList::GetALang(int32_t index) const {
  fixed_lang_details_rec32 rec;
  // An out-of-range index falls through to a record zeroed with memset, so every one of its bytes
  // is 0.
  if (index >= 0 && index < Count()) return items_[static_cast<size_t>(index)]->data;
  std::memset(&rec, 0, sizeof rec);
  return rec;
}

void TFixedLangDetailsList::SetALang(int32_t index, const fixed_lang_details_rec32& rec) {
  if (index >= 0 && index < Count()) items_[static_cast<size_t>(index)]->data = rec;
}

bool TZVDefinedLanguageHolder::SetAllowables(std::u16string_view s) {
  // At most 10 units are passed into a field of 11.
  StringToFixedWide(CutOnCodePoint(s, 10), data.allowable_middle_letters, 11);
  return true;
}

bool TZVDefinedLanguageHolder::SetWinFontName(std::u16string_view s) {
  SetARecFontname(data.new_win_font, CutOnCodePoint(s, 100));
  return true;
}

bool TZVDefinedLanguageHolder::SetWinFontSize(uint8_t n) {
  data.new_win_font.fontsize = n;
  return true;
}

bool TZVDefinedLanguageHolder::SetCustomLanguage(bool b) {
  data.custom_language = b ? 1 : 0;
  return true;
}

bool TZVDefinedLanguageHolder::SetPreference(Tlang_preference_type p) {
  data.preference = p;
  return true;
}

bool TZVDefinedLanguageHolder::SetHyphenBreaks(bool b) {
  data.hyphen_breaks_word = b ? 1 : 0;
  return true;
}

TMyLangRec LangRecFromLCID(uint32_t lcid) {
  TMyLangRec rec;
  rec.LangName = platform::LocalDisplayName(lcid);
  rec.FLCID = lcid;
  rec.IsInstalled = platform::LocaleIsInstalled(lcid);
  return rec;
}

TListOfAllNamesStringlist::~TListOfAllNamesStringlist() { ClearLangs(); }

int TListOfAllNamesStringlist::AddLang(const TMyLangRec& rec) {
  auto holder = std::make_unique<TMyLangRecHolder>(rec);
  // The unique_ptr keeps the holder until AddObject returns, so a throwing AddObject frees it;
  // after release the list owns it.
  const int at = AddObject(rec.LangName, reinterpret_cast<intptr_t>(holder.get()));
  holder.release();
  return at;
}

TMyLangRecHolder* TListOfAllNamesStringlist::HolderAt(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return reinterpret_cast<TMyLangRecHolder*>(Objects(index));
}

void TListOfAllNamesStringlist::ClearLangs() {
  // HolderAt answers each stored pointer; the holders must be deleted before Clear drops the
  // objects.
  for (int i = 0; i < Count(); ++i) delete HolderAt(i);
  Clear();
}

}  // namespace zv

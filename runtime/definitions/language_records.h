#pragma once
// Holders and lists of language records (fixed_lang_details_rec32), the named language
// record of a locale, the language-and-file record of a right-to-left aware tool, and the
// Windows code-page table. Holders own copies of their records; lists own their holders.
// Indexes count from 0.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/export.h"
#include "platform/string_list.h"
#include "platform/types.h"
#include "runtime/definitions/text_settings_records.h"

namespace zv {

enum Wincodepage_types : uint8_t {
  nao_precisa = 0,
  _1250_CEurope,
  _1251_Cyrillic,
  _1252_Latin1,
  _1253_Greek,
  _1254_Turkish,
  _1255_Hebrew,
  _1256_Arabic,
  _1257_Baltic,
  _1258_Vietnam,
  _874_Thai,
  _932ShiftJis,
  _936SimpChineseGB2312,
  _949Korean,
  _950TradChineseBig5,
};
// The code page of each value; 0 for nao_precisa (none needed).
ZV_EXPORT extern const uint16_t win_codepages[15];

class ZV_EXPORT TFixedLangDetailsHolder {
 public:
  explicit TFixedLangDetailsHolder(const fixed_lang_details_rec32& rec) : data(rec) {}
  fixed_lang_details_rec32 data;
};

class ZV_EXPORT TFixedLangDetailsList {
 public:
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // Appends a holder with a copy of rec; answers its index.
  int32_t Add(const fixed_lang_details_rec32& rec);
  // A copy of the record; all zero for an index below 0 or at or beyond the count.
  fixed_lang_details_rec32 GetALang(int32_t index) const;
  // Overwrites an existing holder's record; any other index is ignored.
  void SetALang(int32_t index, const fixed_lang_details_rec32& rec);
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<TFixedLangDetailsHolder>> items_;
};

// A language the user defined. The setters change one field of data and answer true;
// texts are cut to the field's room on a code-point boundary (a surrogate pair is never
// split).
class ZV_EXPORT TZVDefinedLanguageHolder {
 public:
  TZVDefinedLanguageHolder(const fixed_lang_details_rec32& d, int32_t aVersionNumber)
      : versionNumber(aVersionNumber), data(d) {}
  bool SetAllowables(std::u16string_view s);  // at most 10 characters
  bool SetWinFontName(std::u16string_view s);  // at most 100 characters
  bool SetWinFontSize(uint8_t n);
  bool SetCustomLanguage(bool b);
  bool SetPreference(Tlang_preference_type p);
  bool SetHyphenBreaks(bool b);

  int32_t versionNumber;
  fixed_lang_details_rec32 data;
};

struct TMyLangRec {
  UnicodeString LangName;
  uint32_t FLCID = 0;
  bool IsInstalled = false;  // ICU has data for the locale
};

class ZV_EXPORT TMyLangRecHolder {
 public:
  explicit TMyLangRecHolder(const TMyLangRec& rec) : data(rec) {}
  TMyLangRec data;
};

// The named record of a locale: its display name in the user's language, and whether ICU
// has the locale.
ZV_EXPORT TMyLangRec LangRecFromLCID(uint32_t lcid);

// A string list whose objects are TMyLangRecHolder pointers that it owns.
class ZV_EXPORT TListOfAllNamesStringlist : public platform::TStringList {
 public:
  ~TListOfAllNamesStringlist() override;
  // Adds the name with a new holder of a copy of rec; answers the index.
  int AddLang(const TMyLangRec& rec);
  // The holder of an entry; null out of range.
  TMyLangRecHolder* HolderAt(int index) const;
  // Frees every holder, then empties the list.
  void ClearLangs();
};

// Stored part at 0: IsRTL, at 4 the language record, at 1044 spare colours; the file name
// is kept in memory only.
struct TLangFilenameAndRTL {
#pragma pack(push, 1)
  struct Stored {
    uint8_t IsRTL;
    uint8_t padding[3];
    fixed_lang_details_rec32 language;
    TMyCanvasColourRec spare_cores;
  } stored;
#pragma pack(pop)
  UnicodeString filename;
};
static_assert(sizeof(TLangFilenameAndRTL::Stored) == 1060);
static_assert(offsetof(TLangFilenameAndRTL::Stored, language) == 4);
static_assert(offsetof(TLangFilenameAndRTL::Stored, spare_cores) == 1044);

using TarrayOfFixed_lang_details_rec32 = std::vector<fixed_lang_details_rec32>;

}  // namespace zv

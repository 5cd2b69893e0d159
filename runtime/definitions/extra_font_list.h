#pragma once
// TExtraFontList: the highlight ranges of a concordance line (which characters are painted
// in which colours and typefaces), an owning list of TExtraFontRec records sortable on their
// start position, with its stream format. A range's positions are character positions of
// the line counting from 1: it covers switch_on_at_char up to, not including,
// switch_off_at_char (a negative end leaves it open). List indexes count from 0.

#include <cstdint>

#include "platform/export.h"
#include "runtime/collections/three_level_sort.h"
#include "runtime/definitions/file_records.h"

namespace zv {

namespace platform {
class TStream;
}

class ZV_EXPORT TExtraFontList : public T3SortNonYieldingList {
 public:
  TExtraFontList();
  ~TExtraFontList() override;

  void Clear() override;
  // Appends a copy; a range with a default or highlight typeface sets
  // insert_space_between_words. Answers its position.
  int32_t AddOne(const TExtraFontRec& rec);
  void Delete(int32_t index);
  // An all-zero record for an index out of range.
  TExtraFontRec GetAFontFrec(int32_t index) const;
  // Ignores an index out of range.
  void SetAFontFrec(int32_t index, const TExtraFontRec& rec);
  // The first range starting at startpoint; a sorted list stops at the first range that
  // starts after it. -1 when none.
  int32_t IndexOfStart(int32_t startpoint) const;
  // The first range starting within startpoint..endpoint whose end is negative or also
  // within them; -1 when none.
  int32_t IndexOfStartAndEnd(int32_t startpoint, int32_t endpoint) const;
  // Ascending by switch_on_at_char.
  void SortOnStartpoints();

  // Count and layout version (both int32), then each 72-byte record. The version is raised
  // to at least 3 first. Answers true; stream errors propagate.
  bool XSaveToStream(platform::TStream& stream, int32_t aWorkBaseVersionNumber);
  // Appends the stored ranges. Files of version 20 on store the layout version after the
  // count; earlier ones hold 28-byte records. A short read raises "Stream read error".
  bool XReadFromStream(platform::TStream& stream, int32_t aWorkBaseVersionNumber);

  // The sortable list's comparison hooks: the main level compares switch_on_at_char, the
  // others the 32-bit value of the four bytes from applies_to.
  void SetBase(void* P, int32_t sortvar) override;
  int32_t Compare(void* a);

  int32_t GetEFVersion() const { return fEFVersion; }
  void SetEFVersion(int32_t v) { fEFVersion = v; }

  int32_t base_int = 0;
  bool insert_space_between_words = false;

 private:
  int32_t KeyOf(const TExtraFontRec& rec) const;
  static bool HasTypeface(const TExtraFontRec& rec);
  TExtraFontRec* At(int32_t index) const { return static_cast<TExtraFontRec*>(Get(index)); }

  int32_t fEFVersion = 0;
};

}  // namespace zv

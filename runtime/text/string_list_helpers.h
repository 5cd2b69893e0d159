#pragma once
// Helpers for string lists: splitting texts into lists and joining them back, reversing,
// reducing, trimming, removing or converting lines, sorting lines by a user-defined order of
// letters or letter groups, a list that reports its line count while its text is set, and a
// list of lines that name files. Indexes count from 0. New lists belong to the caller.
// Routines that delete many lines rebuild the list once. Not thread-safe.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/callback.h"
#include "platform/export.h"
#include "platform/string_list.h"
#include "platform/types.h"
#include "runtime/text/word_lists.h"

namespace zv {

// ---- Splitting and joining ----------------------------------------------------------------

// The pieces between separators; an LF right after a separator is skipped; the last piece is
// always added, also when empty. Without a separator, CR splits (lines ended by CR LF or CR).
ZV_EXPORT std::unique_ptr<platform::TStringList> StringListFromString(char16_t separator, std::u16string_view text);
ZV_EXPORT std::unique_ptr<platform::TStringList> StringListFromString(std::u16string_view text);
// The comma-separated pieces, each trimmed of characters up to U+0020; the rest after the last
// comma is added only when it is not empty: "a, b,c" gives a, b and c.
ZV_EXPORT std::unique_ptr<platform::TStringList> CommaSeparatedStrings(std::u16string_view text);
// Clears list and fills it with the fields of text. A double quote opens or closes a quoted
// part, and closing one adds the field; a separator adds the field (except right after a
// closing quote, and it splits inside quotes too). Answers the number of fields, negated when a
// quote is left open; 0 for an empty text.
ZV_EXPORT int32_t StringToStringList(char16_t separator, std::u16string_view text, platform::TStringList& list);
// The non-empty items from index first on joined by separator; once the text reaches longest
// characters it stops, adding " etc." when items remain.
ZV_EXPORT UnicodeString StringListToString(std::u16string_view separator, const platform::TStringList& list,
                                           int32_t first, int32_t longest);
ZV_EXPORT UnicodeString StringListToString(std::u16string_view separator, const platform::TStringList& list);
// One new list of fields (StringToStringList) per non-empty line of list.
ZV_EXPORT void ArrayOfStringlists(const platform::TStringList& list, char16_t separator,
                                  std::vector<std::unique_ptr<platform::TStringList>>& out);
// The last folder name of each path of items 0 to last_index (a trailing "/" ignored), joined
// by "+".
ZV_EXPORT UnicodeString FolderNamesAsText(const platform::TStringList& folders, int32_t last_index);
// The text without the lines that hold only characters up to U+0020, line breaks included.
ZV_EXPORT UnicodeString RemovedEmptyLinesOf(std::u16string_view text);

// ---- Changing lists -----------------------------------------------------------------------

// Reverses the items with their objects; a sorted list is left alone.
ZV_EXPORT void ReverseAStringList(platform::TStringList& list);
// Deletes randomly chosen items until at most n (at least 0) remain; answers the count.
ZV_EXPORT int32_t RandomReduceStringlist(platform::TStringList& list, int32_t n);
// For a list of numbers in ascending order: when n is not an item, inserts it before the first
// item greater than n that follows an item smaller than n, or adds it at the end.
ZV_EXPORT void ForceItemsToInclude(platform::TStringList& list, int32_t n);

using TBooleanLineCondition = Callback<bool(const UnicodeString& line)>;
// Deletes every line for which condition is true.
ZV_EXPORT void StringListRemoveLinesMeetingCondition(platform::TStringList& list, TBooleanLineCondition condition);

struct TConvertedStringAnd2BooleansRec {
  UnicodeString converted;
  bool convert_it = false;
  bool chuck = false;
};
using TRemoveOrConvertALineFunct = Callback<void(const UnicodeString& line, TConvertedStringAnd2BooleansRec& out)>;
// A new list: each line the converter does not chuck, converted when it says so.
ZV_EXPORT std::unique_ptr<platform::TStringList> StringListRemovingAnyLines(const platform::TStringList& list,
                                                                            TRemoveOrConvertALineFunct converter);

// Sets going true, then while it stays true (progress may clear it) trims every line of white
// space and controls: a line that keeps text but became shorter becomes the trimmed text and
// one space; an empty line is deleted, or, with keep_single_empty_lines, only when the next
// line is empty too. progress receives index * 100 div count for lines that change.
ZV_EXPORT void TrimAStringlist(platform::TStringList& list, bool keep_single_empty_lines, TTellCountEvent progress,
                               bool& going);
ZV_EXPORT void TrimAStringlist(platform::TStringList& list, TTellCountEvent progress, bool& going);

// The units of a comma-separated sort order ("c,ch,d"), each with its rank (the order
// of the non-empty units from 0) as object, longest first, equal lengths in code-unit order.
ZV_EXPORT std::unique_ptr<platform::TStringList> CustomSortPreparedStringlist(std::u16string_view order);
// A new list of the lines in the prepared order: every unit met in a line (longest units
// first, a character replaced only once) stands for the character 64 + rank, and the lines
// are sorted by code units. Each item's object is its index in lines. With "c,ch", "cz"
// sorts before "ch".
ZV_EXPORT std::unique_ptr<platform::TStringList> CustomLinesSorted(const platform::TStringList& lines,
                                                                   const platform::TStringList& prepared);

// ---- Lists with a purpose -----------------------------------------------------------------

// A string list that reports its line count while SetTextStr fills it: each time the count
// reaches 255, 511, ... (low eight bits all ones) and once more at the end.
class ZV_EXPORT TNotifyStringlist : public platform::TStringList {
 public:
  explicit TNotifyStringlist(TTellCountEvent on_tell_contagem = {});
  // Lines end at CR LF, CR, LF or the end of the text, or at LineBreak when that is not CR LF.
  void SetTextStr(std::u16string_view text);
  TTellCountEvent OnTellContagem;
  UnicodeString LineBreak = u"\r\n";
};

// Lines of TAB-separated fields that name files.
class ZV_EXPORT TFilenamesStringlist : public platform::TStringList {
 public:
  // The first field of line that names an existing file, or empty.
  static UnicodeString FilenameInLine(std::u16string_view line);
  static bool IsAnExistingFilename(const UnicodeString& name);
  // Each line becomes its file name; lines without one are deleted.
  void ReduceToExistingFilenames();
};

}  // namespace zv

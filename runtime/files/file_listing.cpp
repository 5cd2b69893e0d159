/*
 * Lists the regular files of a folder, or those matching a name with another extension, as full
 * names in newly allocated string lists, and sorts such lists by name or by last-access time. Both
 * listers go through FoundFiles, which collects and sorts the bare names before the folder is
 * prefixed, and call MyYieldProcess once for each name added. SortListOfFiles reads each file's
 * times once into a vector built in list order and hands it, with the order flags, to CompareFiles
 * through CustomSort's context pointer.
 */
#include "runtime/files/file_listing.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/file_operations.h"
#include "platform/files.h"
#include "runtime/core/yield_hook.h"
#include "runtime/files/path_parts_internal.h"

namespace zv {

namespace {

// The names of the regular, visible files the search finds, in code-unit order.
std::vector<UnicodeString> FoundFiles(const UnicodeString& pattern) {
  std::vector<UnicodeString> names;
  platform::TSearchRec rec;
  // Attribute 0: folders, hidden entries and anything not a regular file stay out.
  for (int r = platform::FindFirst(pattern, 0, rec); r == 0; r = platform::FindNext(rec)) {
    // Empty names and names with a leading '.' are skipped, which also drops "." and ".." if the
    // search reports them.
    if (rec.Name.empty() || rec.Name[0] == u'.') continue;
    names.push_back(rec.Name);
  }
  // FindClose runs whichever way the loop ended, also when FindFirst found nothing.
  platform::FindClose(rec);
  // std::sort on the strings compares code units, so "B" sorts before "a".
  std::sort(names.begin(), names.end());
  return names;
}

char16_t FoldAZ(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

int CompareAZ(std::u16string_view a, std::u16string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char16_t x = FoldAZ(a[i]), y = FoldAZ(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // When the shorter string matches the start of the longer one, the shorter sorts first, so "ab"
  // precedes "abc".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

struct SortKeys {
  bool by_date;
  bool ascending;
  std::vector<int64_t> times;  // by the list's indexes before sorting
};

int CompareFiles(void* ctx, platform::TStringList* list, int i, int j) {
  const auto& keys = *static_cast<const SortKeys*>(ctx);
  int c;
  if (keys.by_date) {
    const int64_t a = keys.times[static_cast<size_t>(i)], b = keys.times[static_cast<size_t>(j)];
    c = a == b ? 0 : (a < b ? -1 : 1);
  } else {
    const UnicodeString& a = list->Get(i);
    const UnicodeString& b = list->Get(j);
    // Name parts come first, so "/x/b.txt" sorts before "/a/c.txt"; equal name parts fall back to
    // the full names, which keeps distinct paths apart.
    c = CompareAZ(std::u16string_view(a).substr(detail::NamePartStart(a)),
                  std::u16string_view(b).substr(detail::NamePartStart(b)));
    if (c == 0) c = CompareAZ(a, b);
  }
  // c is only -1, 0 or 1, so negating it for a descending order cannot overflow.
  return keys.ascending ? c : -c;
}

}  // namespace

platform::TStringList* ListOfAllFilesIn(const UnicodeString& folder) {
  auto list = std::make_unique<platform::TStringList>();
  // Stripping and then adding the delimiter leaves exactly one delimiter after the folder, whether
  // or not it had one.
  const UnicodeString prefix = detail::WithTrailingDelimiter(detail::WithoutTrailingDelimiter(folder));
  for (const UnicodeString& name : FoundFiles(prefix + u"*.*")) {
    list->Add(prefix + name);
    MyYieldProcess();
  }
  // release hands ownership to the caller; until then the unique_ptr frees the list if Add or the
  // yield hook throws.
  return list.release();
}

platform::TStringList* ListOfAllFilesMatchingExt(const UnicodeString& name,
                                                 const UnicodeString& ext, bool all) {
  auto list = std::make_unique<platform::TStringList>();
  const UnicodeString folder = detail::FolderPart(name);
  for (const UnicodeString& found : FoundFiles(detail::WithExtension(name, ext))) {
    UnicodeString full = folder + found;
    // The comparison is exact, so a spelling of `name` in a different case stays in the list.
    if (!all && full == name) continue;
    list->Add(full);
    MyYieldProcess();
  }
  return list.release();
}

void SortListOfFiles(platform::TStringList& list, bool by_date, bool ascending) {
  SortKeys keys{by_date, ascending, {}};
  if (by_date) {
    keys.times.reserve(static_cast<size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) {
      platform::FileTimes t;
      keys.times.push_back(platform::GetFileTimes(list[i], t) ? t.access_ns : INT64_MIN);
    }
  }
  list.CustomSort(platform::TStringListSortCompare{&CompareFiles, &keys});
}

}  // namespace zv

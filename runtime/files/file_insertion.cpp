#include "runtime/files/file_insertion.h"

#include "platform/exception.h"
#include "platform/file_operations.h"
#include "platform/files.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "runtime/files/path_parts_internal.h"

namespace zv {

namespace {

bool InsertIntoFile(const UnicodeString& name, const UnicodeString& text, bool backup,
                    int32_t index, bool as_utf16) {
  platform::TStringList lines;
  {
    // Only a regular file is read: a FIFO or device would give no text or never end.
    platform::TFileStream file(name, platform::fmOpenRead);
    file.RequireRegular();
    lines.LoadFromStream(file);
  }
  if (backup) {
    const UnicodeString backup_name = detail::WithExtension(name, u".bak");
    // The insertion goes ahead only with the backup the caller asked for in place.
    if (!platform::SameFile(name, backup_name) && !platform::CopyFile(name, backup_name, false)) {
      return false;
    }
  }
  try {
    UnicodeString all = lines.Text();
    const size_t at = index <= 1 ? 0
                      : static_cast<size_t>(index - 1) > all.size()
                          ? all.size()
                          : static_cast<size_t>(index - 1);
    all.insert(at, text);
    lines.SetText(all);
    if (as_utf16) {
      lines.SaveToFile(name, platform::TextEncoding::kUtf16LE, true);
    } else {
      lines.SaveToFile(name);
    }
    return true;
  } catch (const zv::Exception&) {
    return false;
  }
}

}  // namespace

bool InsertIntoFileA(const UnicodeString& name, const UnicodeString& text, bool backup,
                     int32_t index) {
  return InsertIntoFile(name, text, backup, index, false);
}

bool InsertIntoFileW(const UnicodeString& name, const UnicodeString& text, bool backup,
                     int32_t index) {
  return InsertIntoFile(name, text, backup, index, true);
}

}  // namespace zv

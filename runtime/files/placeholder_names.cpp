/*
 * Converts file names between real paths and forms that begin with user_dir_const (names under a
 * given folder) or user_drive_const (other absolute names), and back again. The drive of an
 * absolute name is the empty text, so the drive form is the placeholder followed by the absolute
 * path. CheckUserDirConstFolder applies the program-folder conversion to every item of a string
 * list.
 */
#include "runtime/files/placeholder_names.h"

#include <string_view>

#include "runtime/core/running_program.h"
#include "runtime/files/path_parts_internal.h"

namespace zv {

namespace {

constexpr size_t kUserDirLength = std::char_traits<char16_t>::length(user_dir_const);
constexpr size_t kUserDriveLength = std::char_traits<char16_t>::length(user_drive_const);

UnicodeString OnUserDrive(std::u16string_view rest) {
  UnicodeString out(user_drive_const);
  if (rest.empty() || rest[0] != u'/') out += u'/';
  out += rest;
  return out;
}

}  // namespace

UnicodeString ConvertedUserFolderInFilename(const UnicodeString& folder,
                                            const UnicodeString& file_name, bool to_placeholder) {
  if (!to_placeholder) return ConvertedFilenameFromUserDirFName(folder, file_name);
  // A relative folder or a relative name leaves the name unchanged.
  if (!detail::HasDrive(folder) || !detail::HasDrive(file_name)) return file_name;
  const UnicodeString base = detail::WithTrailingDelimiter(folder);
  // For folder "/home/u/app" and "/home/u/app/data/x.txt", base is "/home/u/app/" and the result
  // is user_dir_const + "/data/x.txt". The folder itself does not lie under itself, so it takes
  // the drive form.
  if (file_name != base && std::u16string_view(file_name).starts_with(base)) {
    // The rest keeps the folder's trailing "/".
    return UnicodeString(user_dir_const) + file_name.substr(base.size() - 1);
  }
  return OnUserDrive(file_name);  // the drive itself is the empty text
}

UnicodeString ConvertedFilenameFromUserDirFName(const UnicodeString& user_folder,
                                                const UnicodeString& file_name) {
  const std::u16string_view name(file_name);
  // The folder placeholder is sought first, anywhere in the name, and whatever comes before it is
  // dropped. user_dir_const + "/data/x.txt" with "/home/u/app" gives "/home/u/app/data/x.txt".
  size_t at = name.find(user_dir_const);
  if (at != std::u16string_view::npos) {
    const size_t from = at + kUserDirLength + 1;  // the "/" after the placeholder goes too
    return detail::WithTrailingDelimiter(user_folder) +
           UnicodeString(from < name.size() ? name.substr(from) : std::u16string_view());
  }
  at = name.find(user_drive_const);
  if (at != std::u16string_view::npos) {
    const std::u16string_view rest = name.substr(at + kUserDriveLength);
    UnicodeString out;
    if (rest.empty() || rest[0] != u'/') out += u'/';
    out += rest;
    return out;
  }
  return file_name;
}

UnicodeString ConvertedFilenameIfUserDrive(const UnicodeString& file_name, bool to_placeholder) {
  if (to_placeholder) {
    if (detail::HasDrive(file_name) && detail::HasDrive(detail::RunningProgramFolder())) {
      return OnUserDrive(file_name);
    }
    return file_name;
  }
  if (std::u16string_view(file_name).starts_with(user_drive_const)) {
    return file_name.substr(kUserDriveLength);  // the program's drive is the empty text
  }
  return file_name;
}

UnicodeString ConvertedAppFolderInFilename(const UnicodeString& file_name, bool to_placeholder) {
  return ConvertedUserFolderInFilename(detail::RunningProgramFolder(), file_name, to_placeholder);
}

void CheckUserDirConstFolder(platform::TStringList& list, bool to_placeholder) {
  const bool sorted = list.Sorted();
  // Sorting is turned off while items are replaced in place, so each index still names the item
  // being converted; it is turned back on afterwards.
  if (sorted) list.SetSorted(false);
  for (int i = 0; i < list.Count(); ++i) {
    UnicodeString converted = ConvertedAppFolderInFilename(list[i], to_placeholder);
    if (converted != list[i]) list.Put(i, converted);
  }
  if (sorted) list.SetSorted(true);
}

}  // namespace zv

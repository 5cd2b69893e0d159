/*
 * Tests converting real file names to stored forms and back. "$userdir" stands for a given folder
 * and "$user_drive" for the root, and a bool picks the direction. It also covers the program's own
 * folder as "$userdir", and a string list whose entries are converted in place while their
 * attached objects stay with them.
 */
#include "runtime/files/placeholder_names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/utf16.h"

namespace zv {
namespace {

// The folder of the running test program, with its trailing "/".
UnicodeString ProgramFolder() {
  // Linux-only: the running program's path is read from the /proc/self/exe link.
  return Utf8ToUtf16(std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/");
}

TEST(PlaceholderNames, StoredFormsAndBack) {
  struct Case {
    const char16_t* folder;
    const char16_t* real;
    const char16_t* stored;
  };
  // Each case is checked both ways, so the stored form must turn back into exactly the real name.
  const Case cases[] = {
      {u"/home/me/", u"/home/me/texts/a.txt", u"$userdir/texts/a.txt"},
      {u"/home/me/", u"/home/me/a.txt", u"$userdir/a.txt"},
      // Elsewhere on the drive, and the folder itself.
      {u"/home/me/", u"/data/b.txt", u"$user_drive/data/b.txt"},
      {u"/home/me/", u"/home/me/", u"$user_drive/home/me/"},
      // A sibling folder that merely starts with the same letters is not under it.
      {u"/home/me", u"/home/me2/x.txt", u"$user_drive/home/me2/x.txt"},
      {u"/home/me", u"/home/me/x.txt", u"$userdir/x.txt"},
      // Case tells folders apart on this file system.
      {u"/home/me/", u"/home/Me/x.txt", u"$user_drive/home/Me/x.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.folder) + " " + Utf16ToUtf8(c.real));
    // true converts a real name to its stored form; false reverses it.
    EXPECT_EQ(ConvertedUserFolderInFilename(c.folder, c.real, true), c.stored);
    EXPECT_EQ(ConvertedUserFolderInFilename(c.folder, c.stored, false), c.real);
  }
}

TEST(PlaceholderNames, NamesOnNoCommonDriveStayAsTheyAre) {
  // A relative name, a relative folder or an empty folder leaves the name untouched.
  EXPECT_EQ(ConvertedUserFolderInFilename(u"/home/me/", u"texts/a.txt", true), u"texts/a.txt");
  EXPECT_EQ(ConvertedUserFolderInFilename(u"texts/", u"texts/a.txt", true), u"texts/a.txt");
  EXPECT_EQ(ConvertedUserFolderInFilename(u"", u"/a.txt", true), u"/a.txt");
}

TEST(PlaceholderNames, StoredNamesMadeReal) {
  struct Case {
    const char16_t* user_folder;
    const char16_t* stored;
    const char16_t* real;
  };
  // The user folder may be given with or without its trailing slash.
  const Case cases[] = {
      {u"/srv/home/", u"$userdir/a.txt", u"/srv/home/a.txt"},
      {u"/srv/home", u"$userdir/a.txt", u"/srv/home/a.txt"},
      // Text before the placeholder is dropped; only the first occurrence counts.
      {u"/srv/home/", u"junk$userdir/a/$userdir", u"/srv/home/a/$userdir"},
      {u"/srv/home/", u"$userdir", u"/srv/home/"},
      {u"/srv/home/", u"$user_drive/x.txt", u"/x.txt"},
      {u"/srv/home/", u"$user_drivex.txt", u"/x.txt"},
      // Placeholders are found case-sensitively.
      {u"/srv/home/", u"$USERDIR/a.txt", u"$USERDIR/a.txt"},
      {u"/srv/home/", u"/plain/name", u"/plain/name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.stored));
    EXPECT_EQ(ConvertedFilenameFromUserDirFName(c.user_folder, c.stored), c.real);
  }
}

TEST(PlaceholderNames, ProgramDriveAndFolder) {
  EXPECT_EQ(ConvertedFilenameIfUserDrive(u"/texts/a.txt", true), u"$user_drive/texts/a.txt");
  EXPECT_EQ(ConvertedFilenameIfUserDrive(u"$user_drive/texts/a.txt", false), u"/texts/a.txt");
  EXPECT_EQ(ConvertedFilenameIfUserDrive(u"texts/a.txt", true), u"texts/a.txt");
  // When converting back, "$user_drive" is replaced only at the start; later in the name it stays
  // as text.
  EXPECT_EQ(ConvertedFilenameIfUserDrive(u"/x/$user_drive", false), u"/x/$user_drive");

  const UnicodeString app = ProgramFolder();
  ASSERT_FALSE(app.empty());
  // The program's folder plays the part of the user folder here.
  EXPECT_EQ(ConvertedAppFolderInFilename(app + u"lists/stop.txt", true), u"$userdir/lists/stop.txt");
  EXPECT_EQ(ConvertedAppFolderInFilename(u"$userdir/lists/stop.txt", false), app + u"lists/stop.txt");
}

TEST(PlaceholderNames, ListEntriesConvertedWithTheirObjects) {
  const UnicodeString app = ProgramFolder();
  // Both orders are tried. A sorted list may reorder entries when they change, so each entry is
  // identified by its object rather than by its position.
  for (const bool sorted : {false, true}) {
    SCOPED_TRACE(sorted);
    platform::TStringList list;
    list.AddObject(app + u"b.txt", 1);
    list.AddObject(u"relative.txt", 2);
    list.AddObject(app + u"a.txt", 3);
    list.SetSorted(sorted);
    CheckUserDirConstFolder(list, true);
    ASSERT_EQ(list.Count(), 3);
    for (int i = 0; i < list.Count(); ++i) {
      const intptr_t object = list.Objects(i);
      const UnicodeString expected = object == 1   ? u"$userdir/b.txt"
                                     : object == 2 ? u"relative.txt"
                                                   : u"$userdir/a.txt";
      EXPECT_EQ(list[i], expected);
    }
    CheckUserDirConstFolder(list, false);
    // Converting back must restore the real name exactly, so it can be found again.
    EXPECT_NE(list.IndexOf(app + u"a.txt"), -1);
  }
}

}  // namespace
}  // namespace zv

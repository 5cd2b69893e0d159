/*
 * Tests TPeruseDir, the folder walker, on the tree that WalkTree builds. The tests cover masks,
 * the attribute, macOS-name and extension filters, archive entries, subfolder recursion with
 * exclusions and links, stopping and refusing events, error reports and DOS-time dates. Each test
 * builds a TPeruseDir from its ten constructor arguments and binds event members with BindMember
 * to small recorder structs. It then calls HandleAllFilesIn, AddAZip or ProcessAllSubDirectories
 * and compares what was gathered in a TMySearchRecList. Names shortens the gathered names so the
 * expectations stay short, and Problems keeps the walk-problem events as text.
 */
#include "runtime/files/folder_walk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/exception.h"

#include "platform/files.h"
#include "platform/formatting.h"
#include "platform/utf16.h"
#include "runtime/files/folder_walk_lists.h"
#include "tests/files/walk_fixture.h"

namespace zv {
namespace {

using testing::WalkTree;

// Short names of a list, archive entries without the tree's own path.
std::vector<std::string> Names(const TMySearchRecList& list, const WalkTree& tree) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < list.Count(); ++i) {
    std::string n = Utf16ToUtf8(list.GetAMySearchRec(i).ShortName);
    // rfind(prefix, 0) == 0 is a starts-with test, so only names that begin with the tree path and
    // a slash are cut. For example, "<tree>/corpus.zip/d.txt" becomes "corpus.zip/d.txt", while a
    // plain short name such as "a.txt" passes through unchanged.
    if (n.rfind(tree.Path() + "/", 0) == 0) n.erase(0, tree.Path().size() + 1);
    out.push_back(n);
  }
  return out;
}

// Records each walk problem as "name: reason", so a test can compare the whole list or just check
// a prefix.
struct Problems {
  std::vector<std::string> seen;
  void OnProblem(const UnicodeString& name, const UnicodeString& reason) {
    seen.push_back(Utf16ToUtf8(name) + ": " + Utf16ToUtf8(reason));
  }
};

TEST(FolderWalk, MasksListInTheirOrderAndEachMatchOnce) {
  WalkTree tree;
  struct Case {
    const char* masks;
    std::vector<std::string> want;
  } cases[] = {
      // Masks in order, case ignored; a hidden file has the archive bit as well, so it is
      // listed even when hidden files are not accepted.
      {"*.txt;*.htm", {".hidden.txt", "a.txt", "b.TXT", "c.htm"}},
      {"*.htm;*.txt", {"c.htm", ".hidden.txt", "a.txt", "b.TXT"}},
      {"*.txt;*.t*t", {".hidden.txt", "a.txt", "b.TXT", ".hidden.txt", "a.txt", "b.TXT"}},  // listed twice
      {"b*", {"b.TXT"}},
      {"*.doc", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.masks);
    // No archives, no system files (the FIFO), macOS files checked.
    TPeruseDir walk(Utf8ToUtf16(c.masks), u"*", u"*", u"", u"", true, false, false, false, false);
    TMySearchRecList list;
    // HandleAllFilesIn is expected to return whether anything was listed. Only the *.doc row
    // expects false, and it also expects an empty list.
    EXPECT_EQ(walk.HandleAllFilesIn(tree.Name(), &list), !c.want.empty());
    EXPECT_EQ(Names(list, tree), c.want);
  }
}

// In each row, macos and system go to the sixth and ninth constructor arguments and excluded_exts
// to the fifth. The rows show that macos true drops "._mac.txt" and that system true adds the
// FIFO.
TEST(FolderWalk, AttributeMacosAndExtensionFilters) {
  WalkTree tree;
  struct Case {
    bool macos, system;
    const char* excluded_exts;
    std::vector<std::string> want;
  } cases[] = {
      // The FIFO has only the system attribute; hidden names still carry the archive bit.
      {true, false, "", {".hidden.txt", "a.txt", "b.TXT"}},
      {false, false, "", {"._mac.txt", ".hidden.txt", "a.txt", "b.TXT"}},
      {true, true, "", {".hidden.txt", "a.txt", "b.TXT", "fifo.txt"}},
      {true, false, ".txt", {}},
      {true, false, "*.TXT;.bak", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.excluded_exts) + (c.macos ? " macos" : "") + (c.system ? " system" : ""));
    // With macos false, "._mac.txt" comes first in the listing. With ".txt" or "*.TXT;.bak"
    // excluded, every *.txt file goes, which shows that an exclusion may carry a leading star and
    // that case is ignored.
    TPeruseDir walk(u"*.txt", u"*", u"*", u"", Utf8ToUtf16(c.excluded_exts), c.macos, false, false,
                    c.system, false);
    TMySearchRecList list;
    walk.HandleAllFilesIn(tree.Name(), &list);
    EXPECT_EQ(Names(list, tree), c.want);
  }
  // Every file is accepted here, so the only thing that can keep notes.bak out of the list is the
  // "*.bak" exclusion.
  TPeruseDir bak(u"*", u"*", u"*", u"", u"*.bak", true, false, false, false, false);
  TMySearchRecList list;
  bak.HandleAllFilesIn(tree.Name(), &list);
  for (const std::string& n : Names(list, tree)) EXPECT_NE(n, "notes.bak");
  // Archives are skipped unless treated like other files.
  const std::vector<std::string> all = Names(list, tree);
  // With the seventh and eighth arguments false, archives are neither read nor listed as files.
  // c.htm appears exactly once.
  EXPECT_EQ(std::count(all.begin(), all.end(), "corpus.zip"), 0);
  EXPECT_EQ(std::count(all.begin(), all.end(), "c.htm"), 1);
  // The eighth argument true lists archives like ordinary files. That is why damaged.zip shows up
  // beside corpus.zip even though it cannot be opened.
  TPeruseDir plain(u"*.zip", u"*", u"*", u"", u"", true, false, true, false, false);
  // The list is reused, so it must be cleared or the earlier names would remain in it.
  list.Clear();
  plain.HandleAllFilesIn(tree.Name(), &list);
  EXPECT_EQ(Names(list, tree), (std::vector<std::string>{"corpus.zip", "damaged.zip"}));
}

TEST(FolderWalk, ArchiveEntriesComeFirstAsCombinedNamesAndADamagedArchiveHidesNothing) {
  WalkTree tree;
  // The seventh argument true makes the walk read archives. The third argument, "*.txt", selects
  // which entries inside them are listed.
  TPeruseDir walk(u"*.txt", u"*", u"*.txt", u"", u"", true, true, false, false, false);
  struct Seen {
    std::vector<std::string> events;
    void Start(const UnicodeString& name) { events.push_back("start " + Utf16ToUtf8(name)); }
    void Reading(int32_t num, int32_t out_of) {
      events.push_back("entry " + std::to_string(num) + "/" + std::to_string(out_of));
    }
    void Done(int32_t zips) { events.push_back("done " + std::to_string(zips)); }
    void Problem(TPeruseDir* sender) { events.push_back("problem " + Utf16ToUtf8(sender->fLastZipProblem)); }
  } seen;
  Problems problems;
  walk.fOnZipStartReading = BindMember<&Seen::Start>(&seen);
  walk.fOnZipReading = BindMember<&Seen::Reading>(&seen);
  walk.fOnDoneZipReading = BindMember<&Seen::Done>(&seen);
  walk.fOnZipProblem = BindMember<&Seen::Problem>(&seen);
  walk.fOnWalkProblem = BindMember<&Problems::OnProblem>(&problems);
  TMySearchRecList list;
  // The trailing slash on the folder name is accepted.
  EXPECT_TRUE(walk.HandleAllFilesIn(tree.Name() + u"/", &list));
  // All entries from the archive come before the folder's own files. Each entry is named as the
  // archive path plus the entry path.
  EXPECT_EQ(Names(list, tree),
            (std::vector<std::string>{"corpus.zip/a/b.txt", "corpus.zip/d.txt", ".hidden.txt", "a.txt", "b.TXT"}));
  const TMySearchRec first = list.GetAMySearchRec(0);
  // Number_Within_Zip is the entry's 1-based position in the archive: entries 1 and 3 of
  // corpus.zip match, and a plain file carries 0.
  EXPECT_EQ(first.Number_Within_Zip, 1);
  EXPECT_EQ(first.Size, 7);
  EXPECT_EQ(list.GetAMySearchRec(1).Number_Within_Zip, 3);
  EXPECT_EQ(list.GetAMySearchRec(2).Number_Within_Zip, 0);
  // Only corpus.zip counts as examined, because damaged.zip failed to open. ftotal_files_in_zips
  // counts the 2 listed entries, not the 5 entries that were read.
  EXPECT_EQ(walk.fzips_examined, 1);
  EXPECT_EQ(walk.ftotal_files_in_zips, 2);
  // The expected event order is: one start event, one reading event per entry numbered 0 to 4 out
  // of 5, "done" with 1 archive read, and then the problem for damaged.zip. Opening damaged.zip
  // fails, so it gets no start event.
  ASSERT_EQ(seen.events.size(), 8u);
  EXPECT_EQ(seen.events[0], "start " + tree.Path("corpus.zip"));
  EXPECT_EQ(seen.events[1], "entry 0/5");
  EXPECT_EQ(seen.events[5], "entry 4/5");
  EXPECT_EQ(seen.events[6], "done 1");
  // This is only a prefix test, because the problem text goes on with a reason after the archive
  // name.
  EXPECT_EQ(seen.events[7].rfind("problem Cannot open archive " + tree.Path("damaged.zip"), 0), 0u)
      << seen.events[7];
  ASSERT_EQ(problems.seen.size(), 1u);
  // The same failure also reaches fOnWalkProblem, exactly once, keyed by the archive's full path.
  EXPECT_EQ(problems.seen[0].rfind(tree.Path("damaged.zip") + ": ", 0), 0u) << problems.seen[0];

  // An archive refused before opening is neither read nor reported.
  struct Refuse {
    // Refuses damaged.zip by its short name before it is opened. The bool argument is ignored.
    bool Check(const TMySearchRec& sr, bool) { return sr.ShortName != u"damaged.zip"; }
  } refuse;
  TPeruseDir quiet(u"*.txt", u"*", u"*.txt", u"", u"", true, true, false, false, false);
  quiet.fOnCheckZipAcceptable = BindMember<&Refuse::Check>(&refuse);
  quiet.fOnWalkProblem = BindMember<&Problems::OnProblem>(&problems);
  problems.seen.clear();
  list.Clear();
  EXPECT_TRUE(quiet.HandleAllFilesIn(tree.Name(), &list));
  EXPECT_TRUE(problems.seen.empty());
  // corpus.zip is still read, so one archive is examined. The list then holds 2 entries plus 3
  // files, which makes 5.
  EXPECT_EQ(quiet.fzips_examined, 1);
  EXPECT_EQ(list.Count(), 5);
}

TEST(FolderWalk, ZipMasksMatchTheEntryNameOrItsLastPartAndSkipFolderEntries) {
  WalkTree tree;
  // The zip masks are "b*;*.zip;d.*;*.htm" and ".htm" is an excluded extension, so that mask and
  // that exclusion meet in this test.
  TPeruseDir walk(u"*.txt", u"*", u"b*;*.zip;d.*;*.htm", u"", u".htm", true, true, false, false, false);
  TMySearchRecList list;
  // AddAZip reads one archive given by folder and short name, without any folder listing first.
  walk.AddAZip(&list, tree.Name(), u"corpus.zip");
  // "b*" reaches a/b.txt only through its last part, b.txt. "d.*" matches d.txt, and "*.zip" lists
  // the nested archive as a single entry whose contents are not listed.
  EXPECT_EQ(Names(list, tree),
            (std::vector<std::string>{"corpus.zip/a/b.txt", "corpus.zip/d.txt", "corpus.zip/inner.zip"}));
  // Called directly, an unreadable archive raises.
  EXPECT_THROW(walk.AddAZip(&list, tree.Name(), u"damaged.zip"), Exception);
}

TEST(FolderWalk, SubFoldersDepthFirstWithExclusionsLinksAndNoLoop) {
  WalkTree tree;
  struct Found {
    std::vector<std::string> dirs;
    std::string root;
    // Cuts the root and its slash, so a reported "<root>/sub/deeper" is stored as "sub/deeper".
    void OnDir(const UnicodeString& d) { dirs.push_back(Utf16ToUtf8(d).substr(root.size() + 1)); }
  } found;
  found.root = tree.Path();
  struct Case {
    const char* excluded;
    std::vector<std::string> want;
  } cases[] = {
      // "link" leads to older, which is not above it: walked. "sub/loop" leads back to sub.
      {"", {"link", "locked", "old", "older", "sub", "sub/deeper"}},
      {"old", {"link", "locked", "older", "sub", "sub/deeper"}},
      {"sub;lo*", {"link", "old", "older"}},
      {"*/deeper", {"link", "locked", "old", "older", "sub"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.excluded);
    found.dirs.clear();
    TPeruseDir walk(u"*", u"*", u"*", Utf8ToUtf16(c.excluded), u"", true, false, false, false, false);
    walk.fOnFoundDir = BindMember<&Found::OnDir>(&found);
    // The expected output lists only the folders below the start, not the start itself, in name
    // order and depth first.
    walk.ProcessAllSubDirectories(tree.Name());
    EXPECT_EQ(found.dirs, c.want);
    // fsubdir_counter is expected to equal the number of folders reported.
    EXPECT_EQ(walk.fsubdir_counter, static_cast<int32_t>(c.want.size()));
  }
  TPeruseDir walk(u"*", u"*", u"*", u"old", u"", true, false, false, false, false);
  EXPECT_TRUE(walk.IsExcludedFolder(Utf8ToUtf16("/data/old")));
  // Case is ignored and a trailing slash is dropped before the last part is compared.
  EXPECT_TRUE(walk.IsExcludedFolder(Utf8ToUtf16("/data/x/OLD/")));
  EXPECT_FALSE(walk.IsExcludedFolder(Utf8ToUtf16("/data/older")));
}

TEST(FolderWalk, ALoopThroughALinkAboveTheStartIsWalkedOnce) {
  testing::ScratchDir dir;
  std::filesystem::create_directories(dir.Path("a/b"));
  // a/b/up -> a: entering up from a/b would start the walk of a again, without end.
  std::filesystem::create_directory_symlink(dir.Path("a"), dir.Path("a/b/up"));
  std::vector<std::string> dirs;
  struct Found {
    std::vector<std::string>* dirs;
    void OnDir(const UnicodeString& d) { dirs->push_back(Utf16ToUtf8(d)); }
  } found{&dirs};
  TPeruseDir walk(u"*", u"*", u"*", u"", u"", true, false, false, false, false);
  walk.fOnFoundDir = BindMember<&Found::OnDir>(&found);
  // "up" leads back to the start folder itself, so the walk must not enter it; only a/b is
  // reported.
  walk.ProcessAllSubDirectories(Utf8ToUtf16(dir.Path("a")));
  EXPECT_EQ(dirs, std::vector<std::string>{dir.Path("a/b")});
}

TEST(FolderWalk, AnUnreadableFolderIsReportedWithTheSystemsReason) {
  // Root can read a folder whatever its mode bits are, so "locked" would not fail under root.
  if (::geteuid() == 0) GTEST_SKIP() << "running as root: permissions do not stop reading";
  WalkTree tree;
  Problems problems;
  TPeruseDir walk(u"*", u"*", u"*", u"", u"", true, true, false, false, false);
  walk.fOnWalkProblem = BindMember<&Problems::OnProblem>(&problems);
  TMySearchRecList list;
  // An unreadable folder gives false and an empty list. The report pairs the full path with the
  // system's text for the error.
  EXPECT_FALSE(walk.HandleAllFilesIn(tree.Name("locked"), &list));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(problems.seen, std::vector<std::string>{tree.Path("locked") + ": Permission denied"});
  problems.seen.clear();
  // A folder that does not exist is reported in the same way, with its own system reason.
  EXPECT_FALSE(walk.HandleAllFilesIn(tree.Name("missing"), &list));
  EXPECT_EQ(problems.seen, std::vector<std::string>{tree.Path("missing") + ": No such file or directory"});
}

TEST(FolderWalk, StoppingFromAnEventEndsTheWalkAtTheNextItem) {
  WalkTree tree;
  TPeruseDir walk(u"*.txt", u"*", u"*", u"", u"", true, true, false, false, false);
  struct Stopper {
    TPeruseDir* walk;
    int asked = 0;
    bool Check(const TMySearchRec&, bool) {
      ++asked;
      // Clearing fProcessing_files inside the check event does not undo the current answer. This
      // file is still accepted, and the walk ends when it reaches the next item.
      walk->fProcessing_files = false;
      return true;
    }
  } stopper{&walk};
  walk.fOnCheckFileAcceptableEvent = BindMember<&Stopper::Check>(&stopper);
  TMySearchRecList list;
  walk.HandleAllFilesIn(tree.Name(), &list);
  EXPECT_EQ(stopper.asked, 1);
  EXPECT_EQ(list.Count(), 1);
  // Stopped, further calls do nothing.
  EXPECT_FALSE(walk.HandleAllFilesIn(tree.Name(), &list));
  int dirs = 0;
  struct Counter {
    int* n;
    void OnDir(const UnicodeString&) { ++*n; }
  } counter{&dirs};
  walk.fOnFoundDir = BindMember<&Counter::OnDir>(&counter);
  // ProcessAllSubDirectories respects the same flag and reports no folder.
  walk.ProcessAllSubDirectories(tree.Name());
  EXPECT_EQ(dirs, 0);
}

TEST(FolderWalk, RejectingEventAndARaisingEventEndTheListingWithFalse) {
  WalkTree tree;
  TPeruseDir walk(u"*.txt", u"*", u"*", u"", u"", true, false, false, false, false);
  struct Judge {
    // The files are checked in listing order. .hidden.txt is accepted, a.txt is refused, and b.TXT
    // throws. The exception must stay inside HandleAllFilesIn, which then returns false instead of
    // passing the exception on.
    bool Check(const TMySearchRec& sr, bool) {
      if (sr.ShortName == u"b.TXT") throw Exception("refused loudly");
      return sr.ShortName != u"a.txt";
    }
  } judge;
  walk.fOnCheckFileAcceptableEvent = BindMember<&Judge::Check>(&judge);
  TMySearchRecList list;
  EXPECT_FALSE(walk.HandleAllFilesIn(tree.Name(), &list));
  // .hidden.txt was accepted before b.TXT raised; it stays.
  EXPECT_EQ(Names(list, tree), std::vector<std::string>{".hidden.txt"});
}

TEST(FolderWalk, FileDatesAreHeldAsDosTimes) {
  testing::ScratchDir dir;
  dir.Write("old.txt", "x");
  dir.Write("odd.txt", "x");
  // tm_mon 5 is June because months count from zero. tm_isdst -1 lets mktime decide on daylight
  // saving. Both the access time and the modification time are set to the same local time.
  const auto set_time = [&](const std::string& name, int year, int sec) {
    struct tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = 5;
    tm.tm_mday = 15;
    tm.tm_hour = 12;
    tm.tm_min = 30;
    tm.tm_sec = sec;
    tm.tm_isdst = -1;
    const struct timespec times[2] = {{mktime(&tm), 0}, {mktime(&tm), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.Path(name).c_str(), times, 0), 0);
  };
  set_time("old.txt", 1975, 0);  // before the first DOS year
  set_time("odd.txt", 2021, 43);
  TPeruseDir walk(u"*.txt", u"*", u"*", u"", u"", true, false, false, false, false);
  TMySearchRecList list;
  walk.HandleAllFilesIn(Utf8ToUtf16(dir.dir()), &list);
  ASSERT_EQ(list.Count(), 2);
  // The listing is in name order, and "odd.txt" sorts before "old.txt".
  EXPECT_EQ(list.GetAMySearchRec(0).ShortName, u"odd.txt");
  // DOS times keep seconds in two-second steps, so a time set at 43 seconds reads back as 42.
  EXPECT_NEAR(list.GetAMySearchRec(0).DateTime,
              platform::EncodeDate(2021, 6, 15) + platform::EncodeTime(12, 30, 42, 0), 1e-7);
  // A 1975 date falls outside the DOS range, and the test expects it to be stored exactly as the
  // date value for 1970-01-01.
  EXPECT_EQ(list.GetAMySearchRec(1).DateTime, platform::EncodeDate(1970, 1, 1));
}

TEST(FolderWalk, NameTests) {
  // Only the "._" prefix counts; "_." does not.
  EXPECT_TRUE(TPeruseDir::IsDot_UnderscoreFile(u"._notes.txt"));
  EXPECT_FALSE(TPeruseDir::IsDot_UnderscoreFile(u"_.notes.txt"));
  for (const char16_t* yes : {u"a.zip", u"A.ZIP", u"x/b.Zip"}) EXPECT_TRUE(TPeruseDir::fIsAZipfile(yes));
  // fIsAZipfile needs a non-empty stem before ".zip" and needs ".zip" to be the last extension;
  // case is ignored.
  for (const char16_t* no : {u".zip", u"a.zi", u"a.zip.txt", u""}) EXPECT_FALSE(TPeruseDir::fIsAZipfile(no));
  // Excluded extensions may be given as ".bak" or as "*.old".
  TPeruseDir walk(u"*", u"*", u"*", u"", u".bak;*.old", true, false, false, false, false);
  EXPECT_TRUE(walk.HasExcludedExtension(u"a.BAK"));
  EXPECT_TRUE(walk.HasExcludedExtension(u"dir.x/a.old"));
  // Only the final extension is compared. A name with no dot, such as "bak", never matches.
  EXPECT_FALSE(walk.HasExcludedExtension(u"a.bak.txt"));
  EXPECT_FALSE(walk.HasExcludedExtension(u"bak"));
}

}  // namespace
}  // namespace zv

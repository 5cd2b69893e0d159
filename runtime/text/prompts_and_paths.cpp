/*
 * Asks the host yes/no or OK/Cancel questions before a file is written, filling message-table
 * texts with a name or a size. It also builds unique batch output names from one process-wide
 * counter, and answers small questions about paths, folder trees and drives. Folder walks follow
 * the platform's find-first/find-next protocol and yield to the host at each entry. Real locations
 * are recorded so that a link back up the tree ends the descent.
 */
#include "runtime/text/prompts_and_paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/files.h"
#include "platform/utf16.h"
#include "runtime/core/message_table.h"
#include "runtime/core/yield_hook.h"

ZV_REGISTER_MESSAGES(prompt_messages,
                     {"_ZVOverwriteXQ", u"Overwrite %s?"},
                     {"_ZVOverwriteXWithBackupQ", u"Overwrite %s (with backup)?"},
                     {"_ZVOnlyMbSpaceOnDriveDProceed", u"Only %dMb space left on %s -- Proceed?"},
                     {"_ZVConfirmation", u"Confirmation"});

namespace zv {

namespace {

int32_t g_batch_file_number = 0;

// The message text of `id` with its first "%s" replaced by `s`.
UnicodeString WithText(std::string_view id, const UnicodeString& s) {
  // When the message has no "%s", it is shown unchanged.
  UnicodeString text = ZVMessage(id);
  const size_t at = text.find(u"%s");
  if (at != UnicodeString::npos) text.replace(at, 2, s);
  return text;
}

bool AskYesNo(const UnicodeString& text) {
  // Only the Yes button gives true; any other answer, including a closed box, counts as No.
  return platform::ShowMessageBox(text, ZVMessage("_ZVConfirmation"),
                                  platform::MB_YESNO | platform::MB_ICONQUESTION) ==
         platform::IDYES;
}

size_t FileNameStart(const UnicodeString& name) {
  // An index just past the last "/", or 0 when there is none: "dir/out.txt" gives 4.
  const size_t slash = name.rfind(u'/');
  return slash == UnicodeString::npos ? 0 : slash + 1;
}

// The last "." of the file-name part, or npos. A "." inside a folder name is no extension.
size_t LastDot(const UnicodeString& name) {
  const size_t dot = name.rfind(u'.');
  // For "dir/out.txt" the dot at 7 counts; for "a.d/file" the dot at 1 lies before the file-name
  // part at 4, so npos.
  return dot != UnicodeString::npos && dot >= FileNameStart(name) ? dot : UnicodeString::npos;
}

UnicodeString WithBackupExtension(const UnicodeString& name) {
  const size_t dot = LastDot(name);
  // "a/b.txt" gives "a/b.bak"; "a.d/file" gives "a.d/file.bak".
  return (dot == UnicodeString::npos ? name : name.substr(0, dot)) + u".bak";
}

UnicodeString ThreeDigits(int32_t n) {
  UnicodeString digits = Utf8ToUtf16(std::to_string(n));
  // Pads with zeros to three digits: 7 gives "007"; 1234 stays "1234".
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), u'0');
  return digits;
}

// Free bytes for the file system holding `path`, asking the nearest existing folder above a
// path that does not exist yet; -1 when unknown.
int64_t FreeBytesFor(const UnicodeString& path) {
  UnicodeString p = path;
  for (;;) {
    const int64_t free_bytes = platform::DiskFree(p);
    if (free_bytes >= 0) return free_bytes;
    while (p.size() > 1 && p.back() == u'/') p.pop_back();
    const size_t slash = p.rfind(u'/');
    // A relative name with no slash is asked about the current folder. Once "." itself fails, the
    // answer is unknown.
    if (slash == UnicodeString::npos) return p == u"." ? -1 : platform::DiskFree(u".");
    // "/data" falls back to the root. Once the root itself fails, the loop ends with -1 instead of
    // climbing forever.
    if (slash == 0) return p == u"/" ? -1 : platform::DiskFree(u"/");
    p.resize(slash);
  }
}

// The folder's real location, so that a folder reached again through a link is noticed.
std::string RealFolder(const UnicodeString& folder) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::canonical(Utf16ToUtf8(folder), ec);
  // If canonical fails, for example on a broken link, the given text is the key, so such a folder
  // is still recorded once.
  return ec ? Utf16ToUtf8(folder) : p.string();
}

void AddSubFolders(const UnicodeString& folder, platform::TStringList& list,
                   std::set<std::string>& seen) {
  platform::TSearchRec rec;
  // The prefix always ends with exactly one added "/", so a root of "/" does not become "//".
  const UnicodeString prefix = !folder.empty() && folder.back() == u'/' ? folder : folder + u"/";
  int found = platform::FindFirst(prefix + u"*", platform::faDirectory, rec);
  while (found == 0) {
    MyYieldProcess();
    // Only entries that are folders, have a name not beginning with ".", and are not marked hidden
    // are taken. This also skips "." and "..".
    if ((rec.Attr & platform::faDirectory) != 0 && !rec.Name.empty() && rec.Name[0] != u'.' &&
        (rec.Attr & platform::faHidden) == 0) {
      const UnicodeString path = prefix + rec.Name;
      // A link back to a folder already listed would otherwise be walked again and again.
      if (seen.insert(RealFolder(path)).second) {
        // Each folder is listed before the folders below it, which gives depth-first order.
        list.Add(path);
        AddSubFolders(path, list, seen);
      }
    }
    found = platform::FindNext(rec);
  }
  // Closed after the loop, both after a search that found entries and after one that found none.
  platform::FindClose(rec);
}

}  // namespace

// ---- Questions before writing -------------------------------------------------------------

bool OKToOverwrite(const UnicodeString& name) {
  if (!platform::FileExists(name)) return true;
  return AskYesNo(WithText("_ZVOverwriteXQ", name));
}

bool OKToOverwriteWithBackup(const UnicodeString& name) {
  if (!platform::FileExists(name)) return true;
  if (!AskYesNo(WithText("_ZVOverwriteXWithBackupQ", name))) return false;
  // The false argument lets the copy replace an existing .bak file. A failed copy answers false,
  // so the original is kept.
  return platform::CopyFile(name, WithBackupExtension(name), false);
}

bool ProceedIfLittleDiskSpace(const UnicodeString& path, int64_t bytes_needed) {
  if (path.empty()) return false;
  const int64_t free_bytes = FreeBytesFor(path);
  // An unknown free space (-1) lets the write go ahead without asking.
  if (free_bytes < 0 || free_bytes >= bytes_needed) return true;
  UnicodeString text = ZVMessage("_ZVOnlyMbSpaceOnDriveDProceed");
  const size_t d = text.find(u"%d");
  // "%d" is filled before "%s", so a "%d" inside the path is never mistaken for the number. The
  // size is whole megabytes rounded down: 5,767,168 bytes shows as 5.
  if (d != UnicodeString::npos) {
    text.replace(d, 2, Utf8ToUtf16(std::to_string(free_bytes / 1048576)));
  }
  const size_t s = text.find(u"%s");
  if (s != UnicodeString::npos) text.replace(s, 2, path);
  return platform::ShowMessageBox(text, ZVMessage("_ZVConfirmation"),
                                  platform::MB_OKCANCEL | platform::MB_ICONQUESTION) ==
         platform::IDOK;
}

// ---- Batch output names -------------------------------------------------------------------

void SetBatchFileStartNumberTo(int32_t n) { g_batch_file_number = std::max(n, 0); }

int32_t GetBatchFileStartNumber() { return g_batch_file_number; }

bool ForcedToBeNewFile(UnicodeString& name) {
  // A name with no extension gets a bare ".", which then serves as the extension: "out" becomes
  // "out.", then "out_001.".
  if (LastDot(name) == UnicodeString::npos) name += u'.';
  const UnicodeString extension = name.substr(LastDot(name));
  while (platform::FileExists(name)) {
    MyYieldProcess();
    // Only the text before the last dot is kept, and any earlier "_NNN" stays, so suffixes pile
    // up.
    name.resize(LastDot(name));
    // Counting on past the largest number starts again at 1 rather than overflowing.
    g_batch_file_number = g_batch_file_number < INT32_MAX ? g_batch_file_number + 1 : 1;
    name += u'_';
    name += ThreeDigits(g_batch_file_number);
    name += extension;
  }
  return true;
}

// ---- Paths, folders and drives ------------------------------------------------------------

UnicodeString NormalisedPath(const UnicodeString& s) {
  // Names of at most three units, such as "/" or "C:/", come back exactly as given.
  if (s.size() <= 3) return s;
  std::error_code ec;
  const std::filesystem::path p(Utf16ToUtf8(s));
  std::filesystem::path full = std::filesystem::absolute(p, ec);
  // If the absolute form cannot be built, the path is normalised as given, which may be relative.
  if (ec) full = p;
  // lexically_normal resolves "." and ".." as text, without touching the disk: "/a/b/../c/"
  // becomes "/a/c/", and the loop below makes it "/a/c".
  UnicodeString out = Utf8ToUtf16(full.lexically_normal().string());
  while (out.size() > 1 && out.back() == u'/') out.pop_back();
  return out;
}

void NormalisedPathW(const UnicodeString& s, char16_t* out) {
  if (out == nullptr) return;
  constexpr size_t kUnits = 261;
  // The whole buffer is cleared first, and at most 260 units are copied, so the last unit is
  // always NUL. Longer paths are cut short.
  std::fill_n(out, kUnits, u'\0');
  const UnicodeString path = NormalisedPath(s);
  std::copy_n(path.data(), std::min(path.size(), kUnits - 1), out);
}

bool sIsADirectory(const UnicodeString& name) { return platform::DirectoryExists(name); }

platform::TStringList* ListOfSubFolders(const UnicodeString& root, bool recurse) {
  // The list is held by unique_ptr until it is returned, so an exception during the walk frees it.
  auto list = std::make_unique<platform::TStringList>();
  list->Add(root);
  if (recurse) {
    // The root's real location is seeded so that a link back to the root is not listed as a
    // subfolder.
    std::set<std::string> seen{RealFolder(root)};
    AddSubFolders(root, *list, seen);
  }
  return list.release();
}

UnicodeString GetLastErrorString() {
  // errno is read first, before any other call can change it.
  const int code = errno;
  UnicodeString text = Utf8ToUtf16(std::strerror(code));
  if (text.size() > 255) text.resize(255);
  return text;
}

uint32_t DriveBits = 0;

// Passing the char through unsigned char keeps bytes above 127 from becoming negative code units.
bool ValidDrive(char letter) { return ValidDriveW(static_cast<unsigned char>(letter)); }

bool ValidDriveW(char16_t letter) {
  // There are no drive letters to find: every letter answers as an unreadable drive.
  (void)letter;
  // Cleared on every check, so it stays empty.
  DriveBits = 0;
  return false;
}

bool Fixed_Drive(const UnicodeString& root) {
  (void)root;
  return false;
}

}  // namespace zv

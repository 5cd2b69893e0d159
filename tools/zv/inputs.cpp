/*
 * Turns the names given on a command line into one ordered list of Input records. ExpandInputs
 * builds a single Expander, which owns a TPeruseDir walker whose callbacks (Accept, ZipStarts,
 * FoundDir, Problem, AcceptArchive) are bound back to it. Each name then goes through Name, which
 * stats it and hands it to Folder, Archive, Combined, or makes it a plain Input. While the walker
 * lists, `folder` holds the current folder and `zip` the current archive, and Accept reads both to
 * build paths and entry names. Every failure goes through Report, which sets the caller's failed
 * flag while the remaining names are still read.
 */
#include "tools/zv/inputs.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <unordered_set>

#include "platform/archive.h"
#include "platform/exception.h"
#include "platform/files.h"
#include "platform/folder_listing.h"
#include "platform/utf16.h"
#include "runtime/files/folder_walk.h"
#include "runtime/files/folder_walk_zips.h"
#include "runtime/search/file_masks.h"
#include "tools/zv/report.h"

namespace zv::tool {

namespace {

namespace zp = zv::platform;

// Shown below the options' help by AddInputOptions.
constexpr char kFooter[] =
    "Inputs: a file is read as it is and - reads standard input. A folder is walked with its\n"
    "sub-folders (not with --no-recursive) for the files whose names match --mask; names\n"
    "starting with \".\" are left out. A zip archive, named or met in a folder, gives its\n"
    "entries that match --mask, read in place; archive.zip/entry names one entry and\n"
    "archive.zip/folder the entries below it. Masks use * and ?, ignore case and may be\n"
    "given several times or as \"*.txt;*.htm\". A name that cannot be read is reported as\n"
    "\"zv COMMAND: NAME: reason\" and the other inputs are still read.";

// Joins the parts with ';', the separator the mask lists accept: {"*.txt", "*.htm"} gives
// "*.txt;*.htm", and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& parts) {
  std::string s;
  for (const std::string& p : parts) s += (s.empty() ? "" : ";") + p;
  return s;
}

// Returns the text after the last '/', or the whole name when it holds none: "a/b/c.txt" gives
// "c.txt". Exclusions are tested against this part only.
UnicodeString LastComponent(const UnicodeString& name) {
  const size_t slash = name.rfind(u'/');
  return slash == UnicodeString::npos ? name : name.substr(slash + 1);
}

// "Cannot open archive PATH: reason" -> "reason": the error line already names the archive.
std::string ArchiveReason(const std::string& message, const UnicodeString& archive) {
  // Only the first matching prefix is cut. A message about another archive, or in any other shape,
  // is returned whole.
  for (const char* head : {"Cannot open archive ", "Damaged archive "}) {
    const std::string prefix = head + Utf16ToUtf8(archive) + ": ";
    if (message.rfind(prefix, 0) == 0) return message.substr(prefix.size());
  }
  return message;
}

// Holds references to the caller's command name, options, failed flag and result vector, so it
// must not outlive the locals of ExpandInputs.
struct Expander {
  const std::string& command;
  const InputOptions& options;
  bool& failed;
  std::vector<Input>& out;
  TPeruseDir walk;
  std::vector<UnicodeString> excludes;
  std::unordered_set<std::string> seen;  // within one named folder or archive
  UnicodeString folder;                  // the folder being listed, with its "/"
  UnicodeString zip;                     // the archive being listed
  size_t folders = 0;
  bool progress = false;

  // The walker gets the joined masks for both files and zip entries, together with the joined
  // excludes. The excludes are also parsed into `excludes` so that Excluded can test names itself.
  Expander(const std::string& cmd, const InputOptions& opts, bool& f, std::vector<Input>& o,
           const UnicodeString& masks)
      : command(cmd),
        options(opts),
        failed(f),
        out(o),
        walk(masks, u"*", masks, Utf8ToUtf16(Joined(opts.excludes)), u"", true, true, false, false,
             false) {
    BuildAMask(excludes, Utf8ToUtf16(Joined(opts.excludes)));
    // The running count is drawn only when it is asked for and stderr is a terminal, so redirected
    // error output never holds carriage returns.
    progress = opts.progress && zp::StandardErrorIsTerminal();
    walk.fOnCheckFileAcceptableEvent = BindMember<&Expander::Accept>(this);
    walk.fOnZipStartReading = BindMember<&Expander::ZipStarts>(this);
    walk.fOnFoundDir = BindMember<&Expander::FoundDir>(this);
    walk.fOnWalkProblem = BindMember<&Expander::Problem>(this);
    walk.fOnCheckZipAcceptable = BindMember<&Expander::AcceptArchive>(this);
  }

  // Filters archives met while walking: an archive is skipped when its name is empty, starts with
  // '.', or matches an exclude.
  bool AcceptArchive(const TMySearchRec& sr, bool) {
    return !sr.ShortName.empty() && sr.ShortName[0] != u'.' && !Excluded(sr.ShortName);
  }

  // Erases any progress line first so that the error starts on a clean line. Every report sets the
  // caller's failed flag.
  void Report(const std::string& name, const std::string& reason) {
    if (progress) std::fprintf(stderr, "\r\033[K");
    ReportError(name, reason);
    failed = true;
  }

  // Reports problems from the walker the same way, with the "Cannot open archive PATH: " head cut
  // off.
  void Problem(const UnicodeString& name, const UnicodeString& reason) {
    Report(Utf16ToUtf8(name), ArchiveReason(Utf16ToUtf8(reason), name));
  }

  // Accept relies on this being the archive whose entries it is offered, since it cuts that name
  // off each entry.
  void ZipStarts(const UnicodeString& name) { zip = name; }

  // Drops a second input with the same shown name. Name clears `seen` for each command-line name,
  // so the same file named twice is listed twice. Every 500th input redraws the count.
  void Add(Input in) {
    if (!seen.insert(in.name).second) return;
    out.push_back(std::move(in));
    if (progress && out.size() % 500 == 0)
      std::fprintf(stderr, "\rzv %s: %zu folders, %zu inputs", command.c_str(), folders, out.size());
  }

  // WhereInAMask gives a negative index when no mask matches, so any index of 0 or more means
  // excluded.
  bool Excluded(const UnicodeString& name) const { return WhereInAMask(LastComponent(name), excludes) >= 0; }

  // `entry_number` is 1-based from the 0-based index (index 4 gives 5). `path` is the archive's
  // own path, while `name` uses shown_archive.
  void AddEntry(const zp::ZipArchive& archive, const UnicodeString& shown_archive, int index) {
    const zp::ArchiveEntry& e = archive.Entry(index);
    Input in;
    in.name = Utf16ToUtf8(shown_archive + u'/' + e.name);
    in.path = archive.Path();
    in.entry = e.name;
    in.size = e.size;
    in.date = e.date;
    in.attr = e.attr;
    in.entry_number = index + 1;
    Add(std::move(in));
  }

  // For an entry, ShortName is the archive, then '/', then the stored name, so the entry starts
  // after zip.size()+1 characters. With zip "d/a.zip" and ShortName "d/a.zip/x/y.txt", the entry
  // is "x/y.txt".
  bool Accept(const TMySearchRec& sr, bool in_zip) {
    if (in_zip) {
      const UnicodeString entry = sr.ShortName.substr(zip.size() + 1);
      if (Excluded(entry)) return false;
      if (TPeruseDir::fIsAZipfile(entry)) {
        // Archives inside archives are not opened: noted, not an error.
        ReportNote(Utf16ToUtf8(sr.ShortName), "archive inside an archive, not read");
        return false;
      }
      Input in;
      in.name = Utf16ToUtf8(sr.ShortName);
      in.path = zip;
      in.entry = entry;
      in.size = static_cast<uint32_t>(sr.Size);
      in.date = sr.DateTime;
      in.attr = sr.Attr;
      in.entry_number = sr.Number_Within_Zip;
      Add(std::move(in));
      return true;
    }
    // Empty, hidden or excluded names are skipped before the stat, so they cost no system call.
    if (sr.ShortName.empty() || sr.ShortName[0] == u'.' || Excluded(sr.ShortName)) return false;
    // ListOne has already made `folder` end in '/', so a plain concatenation gives the path.
    const UnicodeString path = folder + sr.ShortName;
    zp::PathFacts facts;
    // Only regular files are read from a walked folder (FIFOs and devices would block).
    if (zp::StatPath(path, facts) != 0 || !facts.regular) return false;
    Input in;
    in.name = Utf16ToUtf8(path);
    in.path = path;
    in.size = facts.size;
    in.date = facts.time;
    in.attr = facts.attr;
    Add(std::move(in));
    return true;
  }

  // Makes the folder end in '/' so that Accept can join names by concatenation: "docs" becomes
  // "docs/". An empty folder stays empty.
  void ListOne(const UnicodeString& dir) {
    ++folders;
    folder = dir.empty() || dir.back() == u'/' ? dir : dir + u'/';
    walk.HandleAllFilesIn(folder, nullptr);
  }

  // Called by the walker for each sub-folder. ListOne overwrites `folder`, so the value is saved
  // and put back for the listing that called this.
  void FoundDir(const UnicodeString& dir) {
    const UnicodeString kept = folder;
    ListOne(dir);
    folder = kept;
  }

  // Lists the named folder first. Then, unless --no-recursive is given, the walker descends, and
  // the sub-folders arrive through FoundDir.
  void Folder(const UnicodeString& dir) {
    ListOne(dir);
    if (options.recursive) walk.ProcessAllSubDirectories(dir);
  }

  // Splits the path into the folder with its '/' and the file name: "d/a.zip" gives "d/" and
  // "a.zip", while "a.zip" gives "" and "a.zip". An archive that fails to open is reported under
  // its full path, and the other names go on.
  void Archive(const UnicodeString& path) {
    const size_t slash = path.rfind(u'/');
    const UnicodeString dir = slash == UnicodeString::npos ? UnicodeString() : path.substr(0, slash + 1);
    try {
      walk.AddAZip(nullptr, dir, path.substr(dir.size()));
    } catch (const std::exception& e) {
      Report(Utf16ToUtf8(path), ArchiveReason(e.what(), path));
    }
  }

  // "archive.zip/entry" or "archive.zip/folder": false when the name holds no archive.
  bool Combined(const std::string& name8, const UnicodeString& name) {
    // If no archive part is found, or it is not a regular file, this returns false and Name
    // reports the stat error instead.
    const UnicodeString archive_name = ZipFileFullFileName(name);
    if (archive_name.empty() || !zp::IsRegularFile(archive_name)) return false;
    UnicodeString entry = ZipFileWantedFileNameWithin(name);
    while (!entry.empty() && entry.back() == u'/') entry.pop_back();
    try {
      zp::ZipArchive archive(archive_name);
      // An exact entry wins. Trailing slashes were dropped, so "a.zip/x/" still finds the entry
      // "x".
      const int index = archive.FindEntry(entry);
      if (index >= 0) {
        AddEntry(archive, archive_name, index);
        return true;
      }
      // Otherwise the inner part is taken as a folder. Entries strictly below it are taken, and
      // folder entries ending in '/' are skipped. `any` is set before the masks are applied, so a
      // folder whose entries all fail the masks gives no error.
      const UnicodeString below = entry + u'/';
      bool any = false;
      for (int i = 0; i < archive.Count(); ++i) {
        const UnicodeString& e = archive.Entry(i).name;
        if (e.size() <= below.size() || e.compare(0, below.size(), below) != 0 || e.back() == u'/') continue;
        any = true;
        // An entry passes when a mask matches either its whole stored path or its last component.
        if (WhereInAMask(e, walk.fZipMasks) < 0 && WhereInAMask(LastComponent(e), walk.fZipMasks) < 0) continue;
        if (Excluded(e) || TPeruseDir::fIsAZipfile(e)) continue;
        AddEntry(archive, archive_name, i);
      }
      if (!any) Report(name8, "no such entry in the archive");
    } catch (const std::exception& e) {
      Report(name8, ArchiveReason(e.what(), archive_name));
    }
    // Returns true once an archive was found, even after reporting an error, so Name does not also
    // report the stat error.
    return true;
  }

  // Each command-line name starts with an empty duplicate set. The name "-" is taken as it is,
  // without a stat.
  void Name(const std::string& name8) {
    seen.clear();
    if (name8 == "-") {
      Input in;
      in.name = "-";
      in.path = u"-";
      out.push_back(std::move(in));
      return;
    }
    const UnicodeString name = Utf8ToUtf16(name8);
    zp::PathFacts facts;
    // A name that does not exist may still be archive.zip/entry, so that form is tried before the
    // system error is reported.
    if (const int code = zp::StatPath(name, facts); code != 0) {
      if (!Combined(name8, name)) Report(name8, zp::SystemErrorText(code));
      return;
    }
    if (facts.folder) {
      Folder(name);
    } else if (!facts.regular) {
      Report(name8, "not a regular file");
    } else if (IsAZipFile(name) && options.expand_named_archives) {
      Archive(name);
    } else {
      Input in;
      in.name = name8;
      in.path = name;
      in.size = facts.size;
      in.date = facts.time;
      in.attr = facts.attr;
      out.push_back(std::move(in));
    }
  }
};

}  // namespace

void AddInputOptions(CLI::App& sub, InputOptions& options, const std::string& what, bool required) {
  auto* names = sub.add_option("inputs", options.names,
                               what + ": files, folders, zip archives, archive.zip/entry or - (see below)");
  if (required) names->required();
  // Each use takes one value and every use is kept. ExpandInputs joins the values with ';' later.
  sub.add_option("--mask", options.masks,
                 "in folders and archives take only names matching M (default: every file)")
      ->type_name("M")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  sub.add_option("--exclude", options.excludes,
                 "leave out files, archives, archive entries and folders whose name matches M")
      ->type_name("M")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  // The '!' makes --no-recursive set `recursive` to false.
  sub.add_flag("--recursive,!--no-recursive", options.recursive,
               "walk the sub-folders of a named folder (the default), or only the folder itself");
  sub.footer(kFooter);
}

std::vector<Input> ExpandInputs(const std::string& command, const InputOptions& options, bool& failed) {
  std::vector<Input> out;
  // With no --mask, the walker mask is "*".
  const std::string masks = options.masks.empty() ? std::string("*") : Joined(options.masks);
  Expander expander(command, options, failed, out, Utf8ToUtf16(masks));
  for (const std::string& name : options.names) expander.Name(name);
  // Add draws the count only at every 500th input, so with fewer inputs there is no line to clear.
  if (expander.progress && out.size() >= 500) std::fprintf(stderr, "\r\033[K");
  return out;
}

// `entry` is empty for a plain file or "-".
CorpusSource SourceOf(const Input& input) { return CorpusSource{input.path, input.entry}; }

}  // namespace zv::tool

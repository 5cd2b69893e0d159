#pragma once
// How every zv command that reads texts names its inputs: a file as it is, "-" for standard
// input, a folder walked for the files that match --mask (with its sub-folders unless
// --no-recursive), a zip archive expanded to its matching entries, and "archive.zip/entry"
// for one entry. ExpandInputs turns the command line's names into one ordered list; a name
// that cannot be used is reported as "zv COMMAND: NAME: reason" and the others go on.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"
#include "runtime/text/corpus_reader.h"

namespace CLI {
class App;
}

namespace zv::tool {

struct InputOptions {
  std::vector<std::string> names;     // as given on the command line
  std::vector<std::string> masks;     // --mask, each may hold "a;b"; none: every file
  std::vector<std::string> excludes;  // --exclude
  bool recursive = true;
  bool progress = false;              // a running count on stderr (when it is a terminal)
  // false: an archive named on the command line is an input itself (archives met in
  // folders are still expanded)
  bool expand_named_archives = true;
};

struct Input {
  std::string name;        // as shown to the user: the path, or "archive.zip/entry"
  UnicodeString path;      // the file, "-", or the archive holding the entry
  UnicodeString entry;     // the entry's stored name; empty for a file
  int64_t size = -1;       // bytes (an entry's declared size); -1 for standard input
  double date = 0;         // last change as TDateTime, local time; 0 when unknown
  int32_t attr = 0;        // Windows-style attributes
  int32_t entry_number = 0;  // 1-based within the archive; 0 for a file
  bool InArchive() const { return !entry.empty(); }
};

// Adds the inputs (positional, described by `what`) and --mask, --exclude,
// --recursive/--no-recursive to sub, with the one wording all commands share.
void AddInputOptions(CLI::App& sub, InputOptions& options, const std::string& what,
                     bool required = true);

// The inputs the names stand for, in command-line order; within a folder its archives'
// entries, then its files, then its sub-folders depth first, each folder in name order.
// Names starting with "." inside walked folders are left out. Sets failed when a name was
// reported.
std::vector<Input> ExpandInputs(const std::string& command, const InputOptions& options, bool& failed);

// The corpus reader's source for an input (an archive entry is read in place).
CorpusSource SourceOf(const Input& input);

}  // namespace zv::tool

#pragma once
// How a zv command ends and how it says what went wrong. Exit statuses follow grep: 0 when
// something was found or the work was done, 1 when a search found nothing, 2 on any error. One
// place prints "zv COMMAND: NAME: reason" on stderr and remembers that the run has failed, so
// that a command reading many inputs goes on with the rest and still ends with status 2.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/text/corpus_reader.h"

namespace zv::tool {

using zv::CorpusBlock;
using zv::CorpusEncoding;

enum ExitStatus : int {
  kExitDone = 0,          // found something, or did the work
  kExitNothingFound = 1,  // a search ran and found nothing
  kExitError = 2,         // an error, including a usage error
};

// The subcommand that runs ("stats"); main sets it once the command line is parsed.
void SetCommandName(std::string name);
const std::string& CommandName();

// "zv COMMAND: NAME: reason" on stderr, standard output flushed first and the progress line
// erased; the run then ends with status 2. NAME is shown through DisplayName.
void ReportError(std::string_view name, std::string_view reason);
// "zv COMMAND: message", for an error that concerns no input.
void ReportError(std::string_view message);
// "zv COMMAND: NAME: note", which leaves the status alone (a skipped binary file).
void ReportNote(std::string_view name, std::string_view note);
bool ErrorReported();

// The status the process ends with: 2 once an error was reported, else the command's own.
int FinalStatus(int command_status);

// A wrong option value, a missing or surplus argument: main prints "zv COMMAND: message", the
// command's usage line and the way to its help, and ends with status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file name as it can stand in one line of text output: bytes that are not UTF-8 become
// \xHH, control characters \n, \r, \t or \xHH; everything else is left as it is.
std::string DisplayName(std::string_view name);

// The reason an exception carries, without the "cannot read: " some readers put before it.
std::string ReasonOf(const std::exception& e);

// Empty when path names a regular file that can be opened for reading (or is "-", standard
// input), else why not: the system's reason ("No such file or directory", "Is a directory",
// "Permission denied") or "not a regular file"; with max_bytes, also a file larger than that.
// The name is used as bytes, as given.
std::string InputProblem(const std::string& path, int64_t max_bytes = -1);
// Raises std::runtime_error with the InputProblem of path, if there is one.
void CheckInput(const std::string& path);

// Whether a text read as 8-bit or UTF-8 is a binary file: its first block holds a NUL. Such a
// file is skipped with a note (kBinaryNote), which leaves the exit status alone.
bool IsBinary(CorpusEncoding encoding, const CorpusBlock& first_block);
inline constexpr const char* kBinaryNote = "binary file (a NUL byte in its first block), skipped";

}  // namespace zv::tool

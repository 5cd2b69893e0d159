#pragma once
// Files that are not regular files, for the tests of whole-file readers and writers: a FIFO
// nobody reads or writes, symbolic links, permissions, and a watchdog that runs a call in a
// child process, so that a call blocking on a FIFO fails the test instead of hanging it.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace zv::testing {

inline bool MakeFifo(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

inline bool IsSymlink(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

inline bool IsFifo(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// The permission bits of path (following links), or -1.
inline int ModeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

enum class Outcome { kReturned, kThrew, kHung };

// Runs call in a child process given `seconds` to finish. Only the outcome crosses back.
inline Outcome RunWithin(unsigned seconds, const std::function<void()>& call) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(seconds);
    int code = 0;
    try {
      call();
    } catch (...) {
      code = 1;
    }
    ::_exit(code);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return Outcome::kHung;
  if (WIFSIGNALED(status)) return Outcome::kHung;
  return WEXITSTATUS(status) == 0 ? Outcome::kReturned : Outcome::kThrew;
}

}  // namespace zv::testing

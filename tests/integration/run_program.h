#pragma once
// Runs the zv program as a user would and captures what it prints.

#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace zv::testing {

struct ProgramResult {
  int exit_code = -1;
  std::string out;  // standard output and standard error together
};

// Runs a shell command line and collects what it writes to standard output.
inline ProgramResult RunShell(const std::string& command) {
  ProgramResult r;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int status = pclose(p);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// env, when given, is put before the program as shell assignments ("LC_ALL=tr_TR.UTF-8").
inline ProgramResult RunZv(const std::string& args, const std::string& env = "") {
  return RunShell(env + (env.empty() ? "'" : " '") + ZV_PROGRAM + "' " + args + " 2>&1");
}

// Standard output and standard error apart.
struct SplitResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs zv in `folder` (when given), its standard error kept apart in a file beside the output.
inline SplitResult RunZvSplit(const std::string& args, const std::string& folder = "") {
  char err_name[] = "/tmp/zv-stderr.XXXXXX";
  const int fd = mkstemp(err_name);
  if (fd < 0) return {};
  close(fd);
  std::string command = std::string("'") + ZV_PROGRAM + "' " + args + " 2>'" + err_name + "'";
  if (!folder.empty()) command = "cd '" + folder + "' && " + command;
  const ProgramResult r = RunShell(command);
  SplitResult s{r.exit_code, r.out, {}};
  if (FILE* f = fopen(err_name, "rb")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.err.append(buf, n);
    fclose(f);
  }
  unlink(err_name);
  return s;
}

inline std::string Sample(const std::string& relative) {
  return std::string(ZV_SOURCE_DIR) + "/samples/" + relative;
}

}  // namespace zv::testing

#pragma once
// Runs the zv program as a user would and captures what it prints.

#include <stdio.h>
#include <sys/wait.h>

#include <string>

namespace zv::testing {

struct ProgramResult {
  int exit_code = -1;
  std::string out;  // standard output and standard error together
};

// Runs a shell command (sh -c) and captures its standard output.
inline ProgramResult RunCommand(const std::string& command) {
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

inline ProgramResult RunZv(const std::string& args) {
  return RunCommand(std::string("'") + ZV_PROGRAM + "' " + args + " 2>&1");
}

inline std::string Sample(const std::string& relative) {
  return std::string(ZV_SOURCE_DIR) + "/samples/" + relative;
}

}  // namespace zv::testing

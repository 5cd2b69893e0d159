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

// env, when given, is put before the program as shell assignments ("LC_ALL=tr_TR.UTF-8").
inline ProgramResult RunZv(const std::string& args, const std::string& env = "") {
  ProgramResult r;
  const std::string command = env + (env.empty() ? "'" : " '") + ZV_PROGRAM + "' " + args + " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int status = pclose(p);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline std::string Sample(const std::string& relative) {
  return std::string(ZV_SOURCE_DIR) + "/samples/" + relative;
}

}  // namespace zv::testing

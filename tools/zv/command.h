#pragma once
// Subcommand registry of the zv program. Each subcommand lives in its own cmd_*.cpp and
// registers itself with a static ZvCommand object, so adding one touches no shared file.

#include <functional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace zv::tool {

struct CommandSpec {
  std::string name;
  std::string summary;  // the one line shown by zv --help
  // Adds options to the subcommand and returns the action run when it is chosen; the
  // action answers the process exit code.
  std::function<std::function<int()>(CLI::App& sub)> setup;
};

std::vector<CommandSpec>& Commands();

struct ZvCommand {
  explicit ZvCommand(CommandSpec entry) { Commands().push_back(std::move(entry)); }
};

}  // namespace zv::tool

// zv: the Zentrova core libraries at work from the command line.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>

#include "tools/zv/command.h"

namespace zv::tool {
std::vector<CommandSpec>& Commands() {
  static std::vector<CommandSpec> commands;
  return commands;
}
}  // namespace zv::tool

int main(int argc, char** argv) {
  using zv::tool::Commands;
  CLI::App app{"zv: corpus tools over the Zentrova core libraries"};
  app.require_subcommand(1);
  auto& commands = Commands();
  std::sort(commands.begin(), commands.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  std::function<int()> action;
  for (auto& entry : commands) {
    CLI::App* sub = app.add_subcommand(entry.name, entry.summary);
    auto run = entry.setup(*sub);
    sub->callback([&action, run]() { action = run; });
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  try {
    return action ? action() : 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zv: %s\n", e.what());
    return 1;
  }
}

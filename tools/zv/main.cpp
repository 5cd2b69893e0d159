// zv: the Zentrova core libraries at work from the command line.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <string>

#include "runtime/core/version.h"
#include "tools/zv/command.h"
#include "tools/zv/report.h"

namespace zv::tool {
std::vector<CommandSpec>& Commands() {
  static std::vector<CommandSpec> commands;
  return commands;
}

namespace {

// "Usage: zv stats [OPTIONS] files..." and where the rest is told.
void PrintUsage(const CLI::App& app, const CLI::App* sub) {
  const CLI::Formatter formatter;
  std::string usage;
  if (sub != nullptr) {
    usage = formatter.make_usage(sub, "zv " + sub->get_name());
    usage += "Run 'zv " + sub->get_name() + " --help' for more.\n";
  } else {
    usage = formatter.make_usage(&app, "zv");
    usage += "Run 'zv --help' for the commands.\n";
  }
  std::fputs(usage.c_str(), stderr);
}

const CommandSpec* FindCommand(const std::string& name) {
  for (const CommandSpec& c : Commands())
    if (c.name == name) return &c;
  return nullptr;
}

// `zv help [COMMAND]`: the same text as --help, on standard output.
int Help(const CLI::App& app, int argc, char** argv) {
  if (argc <= 2) {
    std::fputs(app.help().c_str(), stdout);
    return kExitDone;
  }
  const std::string name = argv[2];
  for (const CLI::App* sub : app.get_subcommands({}))
    if (sub->get_name() == name) {
      std::fputs(sub->help("zv").c_str(), stdout);
      return kExitDone;
    }
  ReportError("'" + DisplayName(name) + "' is not a zv command");
  PrintUsage(app, nullptr);
  return kExitError;
}

// `zv completion bash`: a bash completion script made from the commands and their options,
// so that it never falls behind them: `source <(zv completion bash)`.
int Completion(const CLI::App& app, int argc, char** argv) {
  if (argc != 3 || std::string(argv[2]) != "bash") {
    ReportError("completion: only 'zv completion bash' is known");
    return kExitError;
  }
  std::string names = "help completion --help --version";
  std::string cases;
  for (const CLI::App* sub : app.get_subcommands({})) {
    names += " " + sub->get_name();
    std::string options = "--help";
    for (const CLI::Option* opt : sub->get_options())
      for (const std::string& l : opt->get_lnames())
        if (l != "help") options += " --" + l;
    cases += "    " + sub->get_name() + ") opts='" + options + "' ;;\n";
  }
  std::printf(
      "# bash completion for zv, made by 'zv completion bash'\n"
      "_zv() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} opts=''\n"
      "  if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
      "    COMPREPLY=($(compgen -W '%s' -- \"$cur\"))\n"
      "    return\n"
      "  fi\n"
      "  case ${COMP_WORDS[1]} in\n"
      "%s"
      "    help) COMPREPLY=($(compgen -W '%s' -- \"$cur\")); return ;;\n"
      "  esac\n"
      "  if [[ $cur == -* ]]; then\n"
      "    COMPREPLY=($(compgen -W \"$opts\" -- \"$cur\"))\n"
      "  else\n"
      "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
      "  fi\n"
      "}\n"
      "complete -o filenames -F _zv zv\n",
      names.c_str(), cases.c_str(), names.c_str());
  return kExitDone;
}

}  // namespace
}  // namespace zv::tool

int main(int argc, char** argv) {
  using namespace zv::tool;
  CLI::App app{"zv: corpus tools over the Zentrova core libraries", "zv"};
  app.set_version_flag("--version", std::string("zv ") + zv::RuntimeBuildVersion(),
                       "print the version and exit");
  app.require_subcommand(1);
  app.footer("'zv help COMMAND' tells what a command's options mean; 'source <(zv completion bash)' "
             "completes commands and options in bash.");
  auto& commands = Commands();
  std::sort(commands.begin(), commands.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  std::function<int()> action;
  for (auto& entry : commands) {
    CLI::App* sub = app.add_subcommand(entry.name, entry.summary);
    auto run = entry.setup(*sub);
    const std::string name = entry.name;
    sub->callback([&action, run, name]() {
      SetCommandName(name);
      action = run;
    });
  }

  if (argc > 1 && std::string(argv[1]) == "help") return Help(app, argc, argv);
  if (argc > 1 && std::string(argv[1]) == "completion") return Completion(app, argc, argv);
  // The first word that is not an option names the command; an unknown one is said plainly
  // rather than left to the parser's "arguments were not expected".
  if (argc > 1 && argv[1][0] != '-' && FindCommand(argv[1]) == nullptr) {
    ReportError(std::string("'") + DisplayName(argv[1]) + "' is not a zv command");
    PrintUsage(app, nullptr);
    return kExitError;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help, --version
  } catch (const CLI::ParseError& e) {
    const auto chosen = app.get_subcommands();
    const CLI::App* sub = chosen.empty() ? nullptr : chosen.front();
    if (sub != nullptr) SetCommandName(sub->get_name());
    if (sub == nullptr && argc == 1) {
      // Plain `zv`: the list of commands, as a reminder.
      std::fputs(app.help().c_str(), stderr);
      return kExitError;
    }
    ReportError(e.what());
    PrintUsage(app, sub);
    return kExitError;
  }
  int status = kExitDone;
  try {
    status = action ? action() : kExitDone;
  } catch (const UsageError& e) {
    ReportError(e.what());
    const auto chosen = app.get_subcommands();
    PrintUsage(app, chosen.empty() ? nullptr : chosen.front());
    return kExitError;
  } catch (const std::exception& e) {
    ReportError(e.what());
  }
  // Output that could not be written (a full disk) is an error, not a success.
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    ReportError(std::string("cannot write the output: ") +
                (errno != 0 ? std::strerror(errno) : "write error"));
  return FinalStatus(status);
}

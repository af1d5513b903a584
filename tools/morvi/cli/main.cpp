// morvi: makes quiz executables from quiz sources, and inspects them.
#include <iostream>
#include <string>

#include "base/console.h"
#include "cli/commands.h"

namespace {

constexpr const char kUsage[] = "usage: morvi COMMAND ARGUMENTS...   (morvi help COMMAND for one command)";

int Help() {
  std::cout << kUsage << "\n\nmorvi makes quiz programs for Windows from a quiz source (quiz.toml).\n\n";
  for (const Command& command : kCommands) {
    std::cout << "  " << command.usage << "\n      " << command.summary
              << "\n      example: " << command.example << "\n";
  }
  return 0;
}

int HelpOn(const Command& command) {
  std::cout << "usage: " << command.usage << "\n\n"
            << command.summary << ".\n"
            << command.details << "\n\nexample:\n  " << command.example << "\n";
  return 0;
}

int Usage() {
  std::cerr << kUsage << "\ncommands:";
  for (const Command& command : kCommands) std::cerr << ' ' << command.name;
  std::cerr << '\n';
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  UseUtf8Console();
  Arguments args = CommandArguments(argc, argv);
  if (args.empty()) return Usage();
  const std::string name = args[0];
  args.erase(args.begin());
  if (name == "--help" || name == "-h" || (name == "help" && args.empty())) return Help();
  if (name == "help") {
    const Command* command = args.size() == 1 ? FindCommand(args[0]) : nullptr;
    return command != nullptr ? HelpOn(*command) : Usage();
  }
  const Command* command = FindCommand(name);
  if (command == nullptr) return Usage();
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) return HelpOn(*command);
  return command->run(args);
}

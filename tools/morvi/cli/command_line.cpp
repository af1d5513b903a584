#include "cli/command_line.h"

#include <iostream>
#include <string>

#include "messages/messages.h"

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

int RunCommandLine(Arguments line) {
  if (!ChooseMessageLanguage(&line)) return Usage();
  if (line.empty()) return Usage();
  const std::string& name = line[0];
  if (name == "--help" || name == "-h" || (name == "help" && line.size() == 1)) return Help();
  if (name == "help") {
    const Command* command = line.size() == 2 ? FindCommand(line[1]) : nullptr;
    return command != nullptr ? HelpOn(*command) : Usage();
  }
  const Command* command = FindCommand(name);
  if (command == nullptr) return Usage();
  const Arguments args(line.begin() + 1, line.end());
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) return HelpOn(*command);
  return command->run(args);
}

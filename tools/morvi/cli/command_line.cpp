#include "cli/command_line.h"

#include <iostream>
#include <string>

#include "messages/messages.h"

namespace {

int Help() {
  std::cout << Say(Msg::kUsageLine, {{"value", Say(Msg::kUsageMain)}}) << "\n\n" << Say(Msg::kHelpIntro) << "\n\n";
  for (const Command& command : kCommands) {
    std::cout << "  " << Say(command.usage) << "\n      " << Say(command.summary) << "\n      "
              << Say(Msg::kHelpExample, {{"value", command.example}}) << "\n";
  }
  return 0;
}

int HelpOn(const Command& command) {
  std::cout << Say(Msg::kUsageLine, {{"value", Say(command.usage)}}) << "\n\n"
            << Say(command.summary) << ".\n"
            << Say(command.details) << "\n\n"
            << Say(Msg::kHelpExampleBlock, {{"value", command.example}}) << "\n";
  return 0;
}

int Usage() {
  std::string names;
  for (const Command& command : kCommands) names += std::string(" ") + command.name;
  std::cerr << Say(Msg::kUsageLine, {{"value", Say(Msg::kUsageMain)}}) << "\n"
            << Say(Msg::kCommandsList, {{"value", names}}) << '\n';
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

/*
 * Shared helpers for the commands. They find a command's entry and pull options and flags out of
 * the argument list before the rest is read. They also report failures with status 1 or usage
 * errors with status 2, and read a given input file whole.
 */
#include "cli/arguments.h"

#include <iostream>

#include "base/files.h"
#include "messages/messages.h"

// A linear search of kCommands by exact name; null when nothing matches.
const Command* FindCommand(std::string_view name) {
  for (const Command& command : kCommands) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

int Fail(const std::string& reason) {
  std::cerr << Say(Msg::kFailLine, {{"message", reason}}) << '\n';
  return 1;
}

int UsageError(std::string_view command) {
  std::cerr << Say(Msg::kUsageLine, {{"value", Say(FindCommand(command)->usage)}}) << "\n"
            << Say(Msg::kHelpForEvery) << "\n";
  return 2;
}

bool HasStrayOption(const Arguments& args) {
  for (const std::string& arg : args) {
    // A lone "-" is not taken for an option, since the size must exceed 1.
    if (arg.size() > 1 && arg[0] == '-') return true;
  }
  return false;
}

bool TakeOption(Arguments* args, const std::string& name, std::string* value) {
  for (size_t i = 0; i < args->size(); ++i) {
    // A name in last place, with no value after it, is not taken and stays in args: ["--out"]
    // returns false. Only the first occurrence is taken.
    if ((*args)[i] == name && i + 1 < args->size()) {
      *value = (*args)[i + 1];
      args->erase(args->begin() + static_cast<long>(i), args->begin() + static_cast<long>(i) + 2);
      return true;
    }
  }
  return false;
}

bool ReadGivenFile(const std::string& path, std::vector<uint8_t>* bytes) {
  std::string error;
  if (!ReadWholeFile(path, bytes, &error)) {
    Fail(error);
    return false;
  }
  if (bytes->empty()) {
    Fail(Say(Msg::kFileSays, {{"file", path}, {"message", Say(Msg::kFileEmptyPlain)}}));
    return false;
  }
  return true;
}

// Removes only the first occurrence of the flag.
bool TakeFlag(Arguments* args, const std::string& name) {
  for (size_t i = 0; i < args->size(); ++i) {
    if ((*args)[i] == name) {
      args->erase(args->begin() + static_cast<long>(i));
      return true;
    }
  }
  return false;
}

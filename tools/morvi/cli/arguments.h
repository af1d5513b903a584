// What every command does with its arguments and its failures.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"

// "morvi: reason" on stderr; status 1.
int Fail(const std::string& reason);
// The command given wrongly: its usage line on stderr; status 2.
int UsageError(std::string_view command);

// Whether an argument left after the known options looks like an option.
bool HasStrayOption(const Arguments& args);
// The value of --name VALUE in args, both removed from them; false when
// absent.
bool TakeOption(Arguments* args, const std::string& name, std::string* value);
// Whether --name is in args, removed from them.
bool TakeFlag(Arguments* args, const std::string& name);

// The whole file a command is given to read; false, the reason printed,
// when it is a folder, missing, unreadable or empty.
bool ReadGivenFile(const std::string& path, std::vector<uint8_t>* bytes);

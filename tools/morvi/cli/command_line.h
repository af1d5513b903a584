// The morvi command line: a command's name and its arguments, or help.
#pragma once
#include "cli/commands.h"

// Runs the command line (the arguments after the program's name): the
// command it names, help, or the usage on stderr. Returns the process exit
// status. "--lang fr|en", anywhere on the line, chooses the language of
// what morvi says; without it, the system's (messages/messages.h).
int RunCommandLine(Arguments line);

// morvi: makes quiz executables from quiz sources, and inspects them.
#include "base/console.h"
#include "cli/command_line.h"

int main(int argc, char** argv) {
  UseUtf8Console();
  return RunCommandLine(CommandArguments(argc, argv));
}

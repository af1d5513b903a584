// morvi: makes quiz executables from quiz sources, and inspects them.
#include "cli/command_line.h"

int main(int argc, char** argv) { return RunCommandLine(Arguments(argv + 1, argv + argc)); }

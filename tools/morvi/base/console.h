// The command line and the console, in UTF-8 like every text and file name
// inside morvi.
#pragma once
#include <string>
#include <vector>

// The arguments after the program's name. On Windows they are read from
// the wide command line (GetCommandLineW), so names in any script arrive
// whole whatever the system's code page.
std::vector<std::string> CommandArguments(int argc, char** argv);

// Has std::cout and std::cerr show the UTF-8 they are given: on a Windows
// console as UTF-16 (WriteConsoleW), so accents and other scripts show as
// they are; files, pipes and other systems' terminals get the bytes as
// they are.
void UseUtf8Console();

// morvi.exe: the commands of morvi in a console, and the author window for
// those who start it from Explorer.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "base/console.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "gui/author_window_win.h"

namespace {

// Whether morvi.exe was started from Explorer: double-clicked (no
// argument), or given the one file or folder dropped on its icon. Explorer
// gives a console program a console of its own, and a program started
// detached has none; a command prompt shares its console with the programs
// it starts. So a console shared with another process means a person, or a
// script, typing commands: morvi.exe then stays a console program whatever
// the arguments, and one argument alone is taken for a file only when it
// names one that is there and no command. The path given, if any, goes to
// *given.
bool StartedFromExplorer(std::wstring* given) {
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) > 1) return false;
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args == nullptr) return false;
  bool explorer = count == 1;
  if (count == 2) {
    const std::wstring arg = args[1];
    std::string ascii;  // command names are ASCII
    for (wchar_t c : arg) ascii += c < 0x80 ? static_cast<char>(c) : '?';
    explorer = FindCommand(ascii) == nullptr && GetFileAttributesW(arg.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (explorer) *given = arg;
  }
  LocalFree(args);
  return explorer;
}

}  // namespace

int main(int argc, char** argv) {
  std::wstring given;
  if (StartedFromExplorer(&given)) {
    FreeConsole();  // the console Explorer made would stand empty behind the window
    return RunAuthorWindow(given);
  }
  UseUtf8Console();
  return RunCommandLine(CommandArguments(argc, argv));
}

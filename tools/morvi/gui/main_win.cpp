// morvi.exe: the commands of morvi in a console, and the author window for
// those who start it from Explorer.
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "base/console.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "gui/author_window_win.h"
#include "messages/messages.h"

namespace {

std::string Utf8Of(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size), '\0');
  if (size > 0)
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &utf8[0], size, nullptr,
                        nullptr);
  return utf8;
}

std::wstring WideOf(const std::string& utf8) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], size);
  return wide;
}

// Whether morvi.exe was started from Explorer: double-clicked (no
// argument), or given the one file or folder dropped on its icon. Explorer
// gives a console program a console of its own, and a program started
// detached has none; a command prompt shares its console with the programs
// it starts. So a console shared with another process means a person, or a
// script, typing commands: morvi.exe then stays a console program whatever
// the arguments, and one argument alone is taken for a file only when it
// names one that is there and no command. --lang, which a shortcut may
// add, counts as no argument and sets the window's language. The path
// given, if any, goes to *given.
bool StartedFromExplorer(std::wstring* given) {
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) > 1) return false;
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args == nullptr) return false;
  std::vector<std::string> line;
  for (int i = 1; i < count; ++i) line.push_back(Utf8Of(args[i]));
  LocalFree(args);
  if (!ChooseWindowLanguage(&line) || line.size() > 1) return false;
  if (line.empty()) return true;
  const std::wstring arg = WideOf(line[0]);
  const bool explorer =
      FindCommand(line[0]) == nullptr && GetFileAttributesW(arg.c_str()) != INVALID_FILE_ATTRIBUTES;
  if (explorer) *given = arg;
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

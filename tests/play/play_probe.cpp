// Waits for the player's main window of the quiz "morvi play" started,
// opened by another process, prints its title and program, and closes it
// as its close button does.
//   play_probe SECONDS PROGRAM.exe
// Only a window whose program is PROGRAM.exe in a folder morvi play makes
// (morvi-play-...) is taken: any other player open on the desktop is left
// alone. Exits 0 once the window is gone; 1 when none opened within
// SECONDS.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/main_window_win.h"

namespace {

constexpr DWORD kPollMilliseconds = 50;
constexpr char kPlayFolderPrefix[] = "morvi-play-";

// The full name of the program that made the window; empty when unknown.
std::string ProgramOf(HWND window) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (process == nullptr) return "";
  char name[MAX_PATH] = "";
  DWORD size = sizeof name;
  const bool known = QueryFullProcessImageNameA(process, 0, name, &size) != 0;
  CloseHandle(process);
  return known ? std::string(name, size) : "";
}

// True when path is ...\morvi-play-...\program (case as Windows ignores it).
bool IsPlayedProgram(const std::string& path, const std::string& program) {
  const size_t slash = path.find_last_of('\\');
  if (slash == std::string::npos || lstrcmpiA(path.c_str() + slash + 1, program.c_str()) != 0) return false;
  const size_t folder = path.find_last_of('\\', slash - 1);
  const std::string folderName = path.substr(folder + 1, slash - folder - 1);
  return folderName.compare(0, sizeof kPlayFolderPrefix - 1, kPlayFolderPrefix) == 0;
}

struct Search {
  std::string program;
  HWND found = nullptr;
  std::string others;  // the programs of the players passed over
};

BOOL CALLBACK Consider(HWND window, LPARAM param) {
  Search* search = reinterpret_cast<Search*>(param);
  char className[64] = "";
  GetClassNameA(window, className, sizeof className);
  if (lstrcmpA(className, kMainWindowClass) != 0 || !IsWindowVisible(window)) return TRUE;
  const std::string program = ProgramOf(window);
  if (!IsPlayedProgram(program, search->program)) {
    search->others += " [" + program + "]";
    return TRUE;
  }
  search->found = window;
  return FALSE;
}

HWND FindPlayedWindow(const std::string& program, std::string* others) {
  Search search;
  search.program = program;
  EnumWindows(Consider, reinterpret_cast<LPARAM>(&search));
  *others = search.others;
  return search.found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::printf("usage: play_probe SECONDS PROGRAM.exe\n");
    return 2;
  }
  const DWORD limit = static_cast<DWORD>(std::atoi(argv[1])) * 1000;
  const std::string program = argv[2];
  HWND window = nullptr;
  std::string others;
  for (DWORD waited = 0; window == nullptr && waited < limit; waited += kPollMilliseconds) {
    window = FindPlayedWindow(program, &others);
    if (window == nullptr) Sleep(kPollMilliseconds);
  }
  if (window == nullptr) {
    std::printf("no player window of %s within %lu s; other players:%s\n", program.c_str(),
                static_cast<unsigned long>(limit / 1000), others.empty() ? " none" : others.c_str());
    return 1;
  }
  char title[256] = "";
  GetWindowTextA(window, title, sizeof title);
  std::printf("window: %s\nprogram: %s\n", title, ProgramOf(window).c_str());
  std::fflush(stdout);
  PostMessageA(window, WM_CLOSE, 0, 0);
  for (DWORD waited = 0; IsWindow(window) && waited < limit; waited += kPollMilliseconds)
    Sleep(kPollMilliseconds);
  return IsWindow(window) ? 1 : 0;
}

// Watches the author window of morvi.exe from another process, as a person
// would: waits for it to be done with what it was started with, plays the
// quiz it made (its button, then the player's window closed), drops each
// PATH on it in turn (WM_DROPFILES, as Explorer does), and prints after
// each what it shows, then closes it.
//   author_window_probe SECONDS [PATH...]
// Prints, in UTF-8:
//   status: <the status line>                  (after each step)
//   row: <file>|<line>|<column>|<message>      (one per listed message)
//   played: <the title of the player's window>
// Exits 0 once the window is gone; 1 when it or the player did not open,
// finish or close within SECONDS.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/main_window_win.h"
#include "gui/author_window_win.h"

namespace {

constexpr DWORD kPollMilliseconds = 50;
constexpr int kTextMax = 2048;  // characters of a cell read back

DWORD limit = 60000;

std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &utf8[0], size, nullptr, nullptr);
  utf8.resize(utf8.size() - 1);
  return utf8;
}

std::wstring Status(HWND window) {
  wchar_t text[kTextMax] = L"";
  GetWindowTextW(GetDlgItem(window, kStatusId), text, kTextMax);
  return text;
}

// Whether the window is done: it says what it made, or that it made nothing.
bool Done(const std::wstring& status) {
  return status.rfind(L"Quiz fabriqu\u00e9", 0) == 0 ||
         status.rfind(L"Le quiz n'est pas fabriqu\u00e9", 0) == 0;
}

// Memory in the window's process, where its list view writes what it is
// asked for and where a dropped file list must lie.
struct Remote {
  HANDLE process = nullptr;
  char* at = nullptr;
  static constexpr size_t kSize = 64 * 1024;

  explicit Remote(HWND window) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
    if (process != nullptr) {
      at = static_cast<char*>(
          VirtualAllocEx(process, nullptr, kSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    }
  }
  ~Remote() {
    if (at != nullptr) VirtualFreeEx(process, at, 0, MEM_RELEASE);
    if (process != nullptr) CloseHandle(process);
  }
};

std::wstring Cell(HWND list, Remote& remote, int row, int column) {
  LVITEMW item = {};
  item.iSubItem = column;
  item.pszText = reinterpret_cast<LPWSTR>(remote.at + sizeof item);
  item.cchTextMax = kTextMax;
  WriteProcessMemory(remote.process, remote.at, &item, sizeof item, nullptr);
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote.at));
  wchar_t text[kTextMax] = L"";
  ReadProcessMemory(remote.process, remote.at + sizeof item, text, sizeof text - sizeof text[0], nullptr);
  return text;
}

void Print(HWND window) {
  std::printf("status: %s\n", Utf8(Status(window)).c_str());
  HWND list = GetDlgItem(window, kMessageListId);
  Remote remote(window);
  const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    std::wstring line;
    for (int column = 0; column < 4; ++column)
      line += (column > 0 ? L"|" : L"") + Cell(list, remote, row, column);
    std::printf("row: %s\n", Utf8(line).c_str());
  }
  std::fflush(stdout);
}

// Waits until the window is done with something other than what it showed
// before.
bool WaitDone(HWND window, const std::wstring& before) {
  for (DWORD waited = 0; waited < limit; waited += kPollMilliseconds) {
    const std::wstring status = Status(window);
    if (Done(status) && status != before) return true;
    Sleep(kPollMilliseconds);
  }
  std::printf("still not done after %lu s: %s\n", static_cast<unsigned long>(limit / 1000),
              Utf8(Status(window)).c_str());
  return false;
}

// Drops path on the window as Explorer does: a DROPFILES block, its
// handle in WPARAM, which the window's process must be able to read.
void Drop(HWND window, const std::wstring& path) {
  Remote remote(window);
  std::string block(sizeof(DROPFILES), '\0');
  DROPFILES* header = reinterpret_cast<DROPFILES*>(&block[0]);
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  block.append(reinterpret_cast<const char*>(path.c_str()), (path.size() + 1) * sizeof(wchar_t));
  block.append(sizeof(wchar_t), '\0');  // the list's end
  WriteProcessMemory(remote.process, remote.at, block.data(), block.size(), nullptr);
  PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(remote.at), 0);
  remote.at = nullptr;  // the window's now: DragFinish lets it go
}

// Plays the quiz made last, and closes it once its window shows.
bool Play(HWND window) {
  PostMessageW(window, WM_COMMAND, kPlayButtonId, 0);
  HWND player = nullptr;
  for (DWORD waited = 0; player == nullptr && waited < limit; waited += kPollMilliseconds) {
    player = FindWindowA(kMainWindowClass, nullptr);
    if (player == nullptr || !IsWindowVisible(player)) player = nullptr, Sleep(kPollMilliseconds);
  }
  if (player == nullptr) {
    std::printf("no player window within %lu s\n", static_cast<unsigned long>(limit / 1000));
    return false;
  }
  wchar_t title[kTextMax] = L"";
  GetWindowTextW(player, title, kTextMax);
  std::printf("played: %s\n", Utf8(title).c_str());
  PostMessageW(player, WM_CLOSE, 0, 0);
  for (DWORD waited = 0; IsWindow(player) && waited < limit; waited += kPollMilliseconds)
    Sleep(kPollMilliseconds);
  return !IsWindow(player);
}

}  // namespace

int main(int argc, char** argv) {
  limit = static_cast<DWORD>(argc > 1 ? std::atoi(argv[1]) : 60) * 1000;
  HWND window = nullptr;
  for (DWORD waited = 0; window == nullptr && waited < limit; waited += kPollMilliseconds) {
    window = FindWindowW(kAuthorWindowClass, nullptr);
    if (window == nullptr) Sleep(kPollMilliseconds);
  }
  if (window == nullptr) {
    std::printf("no author window within %lu s\n", static_cast<unsigned long>(limit / 1000));
    return 1;
  }
  if (!WaitDone(window, L"")) return 1;
  Print(window);
  if (!Play(window)) return 1;
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 2; i < count; ++i) {
    const std::wstring before = Status(window);
    Drop(window, args[i]);
    if (!WaitDone(window, before)) return 1;
    Print(window);
  }
  LocalFree(args);
  PostMessageW(window, WM_CLOSE, 0, 0);
  for (DWORD waited = 0; IsWindow(window) && waited < limit; waited += kPollMilliseconds)
    Sleep(kPollMilliseconds);
  return IsWindow(window) ? 1 : 0;
}

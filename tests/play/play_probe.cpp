// Waits for the player's main window, opened by another process (here the
// quiz "morvi play" started), prints its title, and closes it as its close
// button does.
//   play_probe SECONDS
// Exits 0 once the window is gone; 1 when none opened within SECONDS.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "app/main_window_win.h"

namespace {

constexpr DWORD kPollMilliseconds = 50;

HWND FindPlayerWindow() {
  HWND window = FindWindowA(kMainWindowClass, nullptr);
  return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const DWORD limit = static_cast<DWORD>(argc > 1 ? std::atoi(argv[1]) : 60) * 1000;
  HWND window = nullptr;
  for (DWORD waited = 0; window == nullptr && waited < limit; waited += kPollMilliseconds) {
    window = FindPlayerWindow();
    if (window == nullptr) Sleep(kPollMilliseconds);
  }
  if (window == nullptr) {
    std::printf("no player window within %lu s\n", static_cast<unsigned long>(limit / 1000));
    return 1;
  }
  char title[256] = "";
  GetWindowTextA(window, title, sizeof title);
  std::printf("window: %s\n", title);
  std::fflush(stdout);
  PostMessageA(window, WM_CLOSE, 0, 0);
  for (DWORD waited = 0; IsWindow(window) && waited < limit; waited += kPollMilliseconds)
    Sleep(kPollMilliseconds);
  return IsWindow(window) ? 1 : 0;
}

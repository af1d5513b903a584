// Watches the author window of morvi.exe from another process, as a person
// would: waits for it to be done with what it was started with, plays the
// quiz it made (its button, then the player's window closed), drops each
// PATH on it in turn (WM_DROPFILES, as Explorer does), and prints after
// each what it shows, then closes it with Esc. Between the drops, steps:
//   --copy SRC DST   copies a file (a photo added, a source changed)
//   --run EXE        starts a quiz from its folder and waits for its window;
//                    it is closed at the end
//   --key LETTER     presses Alt+LETTER in the window (a button's access
//                    key) and waits for it to be done again
//   --copy-messages  chooses every message and copies them (WM_COPY)
//   --language       presses the button that switches the window's language
//                    and waits for its status to be said again
//   --layout         sizes the window to its least size, then wide, and
//                    prints where its controls lie
//   author_window_probe SECONDS [PATH | STEP...]
// Prints, in UTF-8:
//   status: <the status line>                  (after each step)
//   row: <file>|<line>|<column>|<message>      (one per listed message)
//   played: <the title of the player's window>
//   running: <the title of the window of a quiz started with --run>
//   copied: <a line of the clipboard>          (after --copy-messages)
//   detail: <a line of the pane of chosen messages>
//   title: <the window's title>                (after --language)
//   labels: <the buttons' texts, | between>    (after --language)
//   column: <the list's column headers, | between> (after --language)
//   layout: <client width> intro <height>      (after --layout, per size)
//   overlap: <id> <id> | outside: <id> | cut: <id>
//                                              (controls that collide, leave
//                                               the window, or cut their text)
// Exits 0 once the window is gone; 1 when it or the player did not open,
// finish or close within SECONDS.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

// Whether the window is done: it says what it made, or that it made
// nothing, in French or in English.
bool Done(const std::wstring& status) {
  for (const wchar_t* done :
       {L"Quiz fabriqu\u00e9", L"Le quiz n'est pas fabriqu\u00e9", L"Quiz made", L"The quiz is not made"}) {
    if (status.rfind(done, 0) == 0) return true;
  }
  return false;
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

// The text of a control of the window, which may be another process's.
std::wstring TextOf(HWND control) {
  wchar_t text[kTextMax * 4] = L"";
  SendMessageW(control, WM_GETTEXT, sizeof text / sizeof text[0], reinterpret_cast<LPARAM>(text));
  return text;
}

void PrintLines(const char* label, const std::wstring& text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    std::printf("%s: %s\n", label, Utf8(text.substr(start, end - start)).c_str());
    start = end + 2;
  }
}

// Chooses every message, has the window copy them, and prints the clipboard
// and the pane that shows the chosen messages whole.
void CopyMessages(HWND window) {
  HWND list = GetDlgItem(window, kMessageListId);
  Remote remote(window);
  LVITEMW state = {};
  state.stateMask = LVIS_SELECTED;
  state.state = LVIS_SELECTED;
  WriteProcessMemory(remote.process, remote.at, &state, sizeof state, nullptr);
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(remote.at));
  SendMessageW(window, WM_COPY, 0, 0);
  std::wstring copied;
  if (OpenClipboard(nullptr)) {
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      copied = static_cast<const wchar_t*>(GlobalLock(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
  }
  PrintLines("copied", copied);
  PrintLines("detail", TextOf(GetDlgItem(window, kMessageDetailId)));
  std::fflush(stdout);
}

// The window's title, its buttons' labels and its list's column headers.
void PrintTexts(HWND window) {
  std::printf("title: %s\n", Utf8(TextOf(window)).c_str());
  std::wstring labels;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t type[32] = L"";
    GetClassNameW(child, type, 32);
    if (lstrcmpiW(type, L"Button") == 0) labels += (labels.empty() ? L"" : L"|") + TextOf(child);
  }
  std::printf("labels: %s\n", Utf8(labels).c_str());
  HWND list = GetDlgItem(window, kMessageListId);
  Remote remote(window);
  std::wstring columns;
  for (int c = 0; c < 4; ++c) {
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT;
    column.pszText = reinterpret_cast<LPWSTR>(remote.at + sizeof column);
    column.cchTextMax = kTextMax;
    WriteProcessMemory(remote.process, remote.at, &column, sizeof column, nullptr);
    SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(remote.at));
    wchar_t text[kTextMax] = L"";
    ReadProcessMemory(remote.process, remote.at + sizeof column, text, sizeof text - sizeof text[0], nullptr);
    columns += (c > 0 ? L"|" : L"") + std::wstring(text);
  }
  std::printf("column: %s\n", Utf8(columns).c_str());
  std::fflush(stdout);
}

// Whether the text of a static or button control needs more room than its
// box gives, in the system's font for messages (the window's), wrapped
// for a static, on one line for a button.
bool Cut(HWND control, const RECT& box) {
  wchar_t type[32] = L"";
  GetClassNameW(control, type, 32);
  const bool button = lstrcmpiW(type, L"Button") == 0;
  if (!button && lstrcmpiW(type, L"Static") != 0) return false;
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  const std::wstring text = TextOf(control);
  RECT need = {0, 0, button ? 0 : box.right - box.left, 0};
  DrawTextW(dc, text.c_str(), -1, &need, DT_CALCRECT | (button ? DT_SINGLELINE : DT_WORDBREAK));
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
  return need.right > box.right - box.left || need.bottom > box.bottom - box.top;
}

// Sizes the window to width x height (held to its least size), and prints
// the intro's height and any control that overlaps another or leaves the
// window.
void Layout(HWND window, int width, int height) {
  SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
  RECT client;
  GetClientRect(window, &client);
  struct Placed {
    int id;
    RECT box;
    HWND hwnd;
  };
  std::vector<Placed> controls;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    Placed placed = {GetDlgCtrlID(child), {}, child};
    GetWindowRect(child, &placed.box);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&placed.box), 2);
    controls.push_back(placed);
  }
  for (size_t i = 0; i < controls.size(); ++i) {
    const RECT& a = controls[i].box;
    if (Cut(controls[i].hwnd, a)) std::printf("cut: %d\n", controls[i].id);
    if (controls[i].id == kIntroTextId)
      std::printf("layout: %ld intro %ld\n", client.right, a.bottom - a.top);
    if (a.left < 0 || a.top < 0 || a.right > client.right || a.bottom > client.bottom)
      std::printf("outside: %d\n", controls[i].id);
    for (size_t j = i + 1; j < controls.size(); ++j) {
      RECT both;
      if (IntersectRect(&both, &a, &controls[j].box))
        std::printf("overlap: %d %d\n", controls[i].id, controls[j].id);
    }
  }
  std::fflush(stdout);
}

// Starts a quiz from its folder and waits for its window.
HWND Run(const std::wstring& exe) {
  std::wstring folder = exe.substr(0, exe.find_last_of(L'\\'));
  std::wstring command = L"\"" + exe + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started = {};
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                      &started)) {
    std::printf("cannot start %s\n", Utf8(exe).c_str());
    return nullptr;
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  HWND player = nullptr;
  for (DWORD waited = 0; player == nullptr && waited < limit; waited += kPollMilliseconds) {
    player = FindWindowA(kMainWindowClass, nullptr);
    if (player == nullptr || !IsWindowVisible(player)) player = nullptr, Sleep(kPollMilliseconds);
  }
  if (player == nullptr) {
    std::printf("no window of %s within %lu s\n", Utf8(exe).c_str(),
                static_cast<unsigned long>(limit / 1000));
    return nullptr;
  }
  wchar_t title[kTextMax] = L"";
  GetWindowTextW(player, title, kTextMax);
  std::printf("running: %s\n", Utf8(title).c_str());
  return player;
}

}  // namespace

int main(int argc, char** argv) {
  SetProcessDPIAware();  // measures in the pixels the window is laid out in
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
  HWND running = nullptr;
  for (int i = 2; i < count; ++i) {
    const std::wstring arg = args[i];
    if (arg == L"--copy" && i + 2 < count) {
      if (!CopyFileW(args[i + 1], args[i + 2], FALSE))
        std::printf("cannot copy %s\n", Utf8(args[i + 1]).c_str());
      i += 2;
    } else if (arg == L"--run" && i + 1 < count) {
      running = Run(args[++i]);
      if (running == nullptr) return 1;
    } else if (arg == L"--key" && i + 1 < count) {
      // The status emptied first: the same status again is then seen as new.
      SetWindowTextW(GetDlgItem(window, kStatusId), L"");
      const wchar_t letter = args[++i][0];
      PostMessageW(GetDlgItem(window, kMessageListId), WM_SYSCHAR, letter, 1 << 29);  // bit 29: Alt held
      if (!WaitDone(window, L"")) return 1;
      Print(window);
    } else if (arg == L"--layout") {
      Layout(window, 1, 1);
      Layout(window, 1200, 700);
    } else if (arg == L"--language") {
      SetWindowTextW(GetDlgItem(window, kStatusId), L"");
      PostMessageW(window, WM_COMMAND, kLanguageButtonId, 0);
      if (!WaitDone(window, L"")) return 1;
      PrintTexts(window);
      Print(window);
    } else if (arg == L"--copy-messages") {
      CopyMessages(window);
    } else {
      const std::wstring before = Status(window);
      Drop(window, arg);
      if (!WaitDone(window, before)) return 1;
      Print(window);
    }
  }
  LocalFree(args);
  if (running != nullptr) PostMessageW(running, WM_CLOSE, 0, 0);
  // Esc closes the window, wherever the focus is.
  PostMessageW(GetDlgItem(window, kPlayButtonId), WM_KEYDOWN, VK_ESCAPE, 1);
  for (DWORD waited = 0; IsWindow(window) && waited < limit; waited += kPollMilliseconds)
    Sleep(kPollMilliseconds);
  if (IsWindow(window)) std::printf("the window is still open after Esc\n");
  return IsWindow(window) ? 1 : 0;
}

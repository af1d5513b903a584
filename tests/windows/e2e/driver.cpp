// Starts a player the way a person does and watches it from outside.
//
//   driver launch EXE WORKDIR READY CLOSE MARK
//     starts EXE in WORKDIR, waits until its "Morvi" window is idle and laid out, writes
//     the file READY ("x y" on the screen: the middle of the "Cacher" box,
//     or -1 -1 without one; then in a media quiz "row Q PX PY FX FY", the
//     middles of question Q's Play button and answer field, a line each;
//     last "temp FOLDER", the temporary folder). Then, until the file CLOSE
//     appears, it answers the handshakes asked by files MARK.1, MARK.2, ...
//     and MARK.film.1, MARK.film.2, ..., and holds the player still once
//     when asked by MARK.stall (below).
//     Then it writes CLOSE.verdicts
//     (the score, the code and every verdict field, a line each, as the
//     controls read), closes the window as the close button does
//     (WM_CLOSE) and prints "exit N" with the player's exit code; exits 0
//     when that code is 0.
//   driver startup RUNS EXE...
//     for each EXE, RUNS times: the time from process start to its first
//     top-level window being idle (WaitForInputIdle); prints each median.
//   driver pictures RUNS EXE...
//     the same for picture quizzes, and the time from process start to the
//     last picture field holding its picture (pictures out of view are
//     decoded after start-up, while the player is idle); prints the
//     medians of both for each EXE. Runs take the EXEs in turn, as startup
//     does, so that two builds compared meet the same machine load.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Found {
  DWORD process;
  const char* className;
  HWND window;
};

BOOL CALLBACK FindWindowOf(HWND window, LPARAM lParam) {
  Found* found = reinterpret_cast<Found*>(lParam);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char className[64] = "";
  GetClassNameA(window, className, sizeof className);
  if (process == found->process && IsWindowVisible(window) &&
      (found->className == nullptr || lstrcmpA(className, found->className) == 0)) {
    found->window = window;
    return FALSE;
  }
  return TRUE;
}

HWND WaitForWindow(DWORD process, const char* className, DWORD milliseconds) {
  for (DWORD waited = 0; waited < milliseconds; waited += 20) {
    Found found = {process, className, nullptr};
    EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&found));
    if (found.window != nullptr) return found.window;
    Sleep(20);
  }
  return nullptr;
}

bool Start(const char* exe, const char* folder, PROCESS_INFORMATION* process) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  std::string command = std::string("\"") + exe + "\"";
  return CreateProcessA(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                        process) != 0;
}

// The header bar and the page: the player's two dialogs, told apart by
// their controls (32, the score, and 5001, the first verdict).
struct Dialogs {
  HWND header = nullptr;
  HWND page = nullptr;
};

BOOL CALLBACK FindDialogs(HWND child, LPARAM lParam) {
  Dialogs* dialogs = reinterpret_cast<Dialogs*>(lParam);
  char className[16] = "";
  GetClassNameA(child, className, sizeof className);
  if (lstrcmpA(className, "#32770") != 0) return TRUE;
  if (GetDlgItem(child, 32) != nullptr) dialogs->header = child;
  if (GetWindowLongA(child, GWL_STYLE) & WS_VSCROLL) dialogs->page = child;
  return TRUE;
}

std::string ControlText(HWND parent, int id) {
  char text[300] = "";
  SendMessageA(GetDlgItem(parent, id), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

void WriteFileText(const std::string& path, const std::string& text) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

// Where a person clicks: the middle of the "Cacher" box ("-1 -1" without
// one), then in a media quiz each row's Play button (6000 + q) and answer
// field (4000 + q), on the screen.
std::string Places(const Dialogs& dialogs) {
  char text[64];
  RECT hide = {-2, -2, 0, 0};
  if (HWND box = GetDlgItem(dialogs.header, 33)) GetWindowRect(box, &hide);
  wsprintfA(text, "%ld %ld\n", (hide.left + hide.right) / 2, (hide.top + hide.bottom) / 2);
  std::string where = text;
  for (int q = 1; GetDlgItem(dialogs.page, 6000 + q) != nullptr; ++q) {
    RECT play, field = {};
    GetWindowRect(GetDlgItem(dialogs.page, 6000 + q), &play);
    if (HWND answer = GetDlgItem(dialogs.page, 4000 + q)) GetWindowRect(answer, &field);
    wsprintfA(text, "row %d %ld %ld %ld %ld\n", q, (play.left + play.right) / 2, (play.top + play.bottom) / 2,
              (field.left + field.right) / 2, (field.top + field.bottom) / 2);
    where += text;
  }
  return where;
}

bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The handshake that lets the script send a step only once the player has
// handled the step before, however loaded the machine. The driver shares
// the input state of the player's thread (AttachThreadInput). In that state
// a key reads down only once the player's thread has taken the key's press
// out of its queue, not when the key is typed: input leaves the queue in
// the order it came, and only after the messages already posted to the
// thread (the characters of the keys before, what handling them posted).
// So when the marker key reads down, every key and click sent before it has
// been handled. After each step the script holds the marker key down and
// asks MARK.N with N odd (wait until it reads down), then releases it and
// asks MARK.N+1 (wait until it reads up), so that every step starts with it
// up. The player does nothing with this key. The key goes where the
// keyboard is: after Play in a film quiz that is the film's own window
// (FilmInFront below), so no marker follows Play. Each answer is an empty file,
// MARK.N.done, or MARK.N.late when the limit ran out; the limit only bounds
// a run whose input never reaches the player.
constexpr int kMarkerKey = VK_PAUSE;
constexpr DWORD kHandshakeLimitMilliseconds = 30000;
constexpr DWORD kPollMilliseconds = 5;

// The player's thread held still for a while (asked by the file
// MARK.stall, answered by MARK.stall.done once it is suspended): input sent
// meanwhile waits in its queue, and a handshake that did not wait for the
// player would let the script run ahead. It resumes by itself after
// kStallMilliseconds, or when the window is to be closed.
constexpr DWORD kStallMilliseconds = 5000;

class Stall {
 public:
  explicit Stall(DWORD threadId) : thread_(OpenThread(THREAD_SUSPEND_RESUME, FALSE, threadId)) {}
  ~Stall() {
    End();
    if (thread_ != nullptr) CloseHandle(thread_);
  }
  bool Begin() {
    if (thread_ == nullptr || SuspendThread(thread_) == static_cast<DWORD>(-1)) return false;
    stalled_ = true;
    since_ = GetTickCount();
    return true;
  }
  void EndWhenDue() {
    if (stalled_ && GetTickCount() - since_ >= kStallMilliseconds) End();
  }
  void End() {
    if (stalled_) ResumeThread(thread_);
    stalled_ = false;
  }

 private:
  HANDLE thread_;
  bool stalled_ = false;
  DWORD since_ = 0;
};

enum class Outcome { kSeen, kLate, kPlayerEnded };

// Polls seen() until it holds, within the handshake's limit.
template <typename Seen>
Outcome WaitFor(HANDLE process, Stall& stall, Seen seen) {
  const DWORD start = GetTickCount();
  while (!seen()) {
    stall.EndWhenDue();
    if (GetTickCount() - start > kHandshakeLimitMilliseconds) return Outcome::kLate;
    if (WaitForSingleObject(process, kPollMilliseconds) == WAIT_OBJECT_0) return Outcome::kPlayerEnded;
  }
  return Outcome::kSeen;
}

// Under Wine a film plays in a window of its own, which comes to the front
// some time after Play was pressed, taking the keyboard from the page. A
// click sent before it came would be undone when it comes: so the script
// asks for it (MARK.film.N) before going on. True when the foreground
// window is the player's and not its main window.
bool FilmInFront(DWORD process, HWND main) {
  HWND front = GetForegroundWindow();
  DWORD owner = 0;
  GetWindowThreadProcessId(front, &owner);
  return owner == process && front != main;
}

// Which window of which thread has the keyboard: where the marker key went
// when the player's thread never took it.
void SayWhereKeysGo(DWORD player) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  HWND foreground = GetForegroundWindow();
  const DWORD thread = GetWindowThreadProcessId(foreground, nullptr);
  GetGUIThreadInfo(thread, &info);
  char foregroundClass[64] = "", focusClass[64] = "";
  GetClassNameA(foreground, foregroundClass, sizeof foregroundClass);
  GetClassNameA(info.hwndFocus, focusClass, sizeof focusClass);
  std::printf(
      "the player's thread %lu; the foreground window \"%s\" and the focus \"%s\" (id %d) are thread %lu's\n",
      player, foregroundClass, focusClass, GetDlgCtrlID(info.hwndFocus), thread);
}

bool SayPlayerEnded() {
  std::printf("the player ended by itself\n");
  return false;
}

// Answers the handshakes MARK.1, MARK.2, ... in turn until the file CLOSE
// appears; false when the player ended first.
bool AnswerHandshakes(const PROCESS_INFORMATION& process, HWND window, Stall& stall, const char* close,
                      const char* mark) {
  const DWORD player = GetWindowThreadProcessId(window, nullptr);
  const std::string stallAsked = std::string(mark) + ".stall";
  bool stalled = false;
  int films = 1;
  for (int n = 1; !FileExists(close);) {
    const std::string film = std::string(mark) + ".film." + std::to_string(films);
    if (FileExists(film)) {
      const Outcome outcome =
          WaitFor(process.hProcess, stall, [&] { return FilmInFront(process.dwProcessId, window); });
      if (outcome == Outcome::kPlayerEnded) return SayPlayerEnded();
      if (outcome == Outcome::kLate) std::printf("film %d: its window never came to the front\n", films);
      WriteFileText(film + (outcome == Outcome::kSeen ? ".done" : ".late"), "");
      ++films;
    }
    stall.EndWhenDue();
    if (!stalled && FileExists(stallAsked)) {
      stalled = true;
      if (!stall.Begin()) std::printf("cannot suspend the player (%lu)\n", GetLastError());
      WriteFileText(stallAsked + ".done", "");
    }
    const std::string asked = std::string(mark) + "." + std::to_string(n);
    if (!FileExists(asked)) {
      if (WaitForSingleObject(process.hProcess, kPollMilliseconds) == WAIT_OBJECT_0) return SayPlayerEnded();
      continue;
    }
    const bool down = n % 2 == 1;
    const Outcome outcome = WaitFor(process.hProcess, stall,
                                    [down] { return ((GetKeyState(kMarkerKey) & 0x8000) != 0) == down; });
    if (outcome == Outcome::kPlayerEnded) return SayPlayerEnded();
    if (outcome == Outcome::kLate) {
      std::printf("handshake %d: the player did not take the marker key's %s within %lu ms\n", n,
                  down ? "press" : "release", kHandshakeLimitMilliseconds);
      SayWhereKeysGo(player);
    }
    WriteFileText(asked + (outcome == Outcome::kSeen ? ".done" : ".late"), "");
    ++n;
  }
  return true;
}

int Launch(const char* exe, const char* folder, const char* ready, const char* close, const char* mark) {
  PROCESS_INFORMATION process;
  if (!Start(exe, folder, &process)) {
    std::printf("cannot start %s (%lu)\n", exe, GetLastError());
    return 2;
  }
  WaitForInputIdle(process.hProcess, 30000);
  HWND window = WaitForWindow(process.dwProcessId, "Morvi", 30000);
  if (window == nullptr) {
    std::printf("no Morvi window\n");
    TerminateProcess(process.hProcess, 3);
    return 3;
  }
  WaitForInputIdle(process.hProcess, 30000);
  // Under Wine, and on a loaded machine, the wait above may end before the
  // page is laid out and shown: its controls were seen still moving. So the
  // places are read once the player has answered a message of ours (it is
  // then in its message loop, or waiting within a call), and read again
  // until two readings a moment apart agree.
  Dialogs dialogs;
  std::string where, before;
  for (DWORD waited = 0; waited < 30000; waited += 100) {
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer);
    dialogs = Dialogs();
    EnumChildWindows(window, FindDialogs, reinterpret_cast<LPARAM>(&dialogs));
    where = dialogs.page != nullptr && IsWindowVisible(dialogs.page) ? Places(dialogs) : "";
    if (!where.empty() && where == before) break;
    before = where;
    Sleep(100);
  }
  if (where.empty()) {
    std::printf("no page shown\n");
    TerminateProcess(process.hProcess, 3);
    return 3;
  }
  // Shared before READY is written: the script sends no input before it has READY.
  const DWORD self = GetCurrentThreadId(), player = GetWindowThreadProcessId(window, nullptr);
  MSG none;
  PeekMessageA(&none, nullptr, 0, 0, PM_NOREMOVE);  // the driver's own queue, to be attached
  if (!AttachThreadInput(self, player, TRUE)) {
    std::printf("cannot share the player's input state (%lu)\n", GetLastError());
    TerminateProcess(process.hProcess, 3);
    return 3;
  }
  char temp[MAX_PATH] = "";
  GetTempPathA(sizeof temp, temp);
  where += std::string("temp ") + temp + "\n";
  WriteFileText(ready, where);
  Stall stall(player);
  if (!AnswerHandshakes(process, window, stall, close, mark)) return 4;
  stall.End();
  AttachThreadInput(self, player, FALSE);
  std::string verdicts = ControlText(dialogs.header, 32) + "\n" + ControlText(dialogs.header, 30) + "\n";
  for (int id = 5001; GetDlgItem(dialogs.page, id) != nullptr; ++id)
    verdicts += ControlText(dialogs.page, id) + "\n";
  WriteFileText(std::string(close) + ".verdicts", verdicts);
  PostMessageA(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
    std::printf("the player did not end\n");
    TerminateProcess(process.hProcess, 5);
    return 5;
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  std::printf("exit %lu\n", code);
  return code == 0 ? 0 : 1;
}

double Milliseconds() {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double OneStartup(const char* exe, const char* folder) {
  PROCESS_INFORMATION process;
  const double begin = Milliseconds();
  if (!Start(exe, folder, &process)) return -1;
  WaitForInputIdle(process.hProcess, 30000);
  const double end = Milliseconds();
  HWND window = WaitForWindow(process.dwProcessId, nullptr, 30000);
  if (window != nullptr) PostMessageA(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return end - begin;
}

int Startup(int runs, int count, char** exes) {
  char folder[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, folder);
  std::vector<std::vector<double>> times(count);
  for (int run = 0; run < runs; ++run) {
    for (int i = 0; i < count; ++i) times[i].push_back(OneStartup(exes[i], folder));
  }
  for (int i = 0; i < count; ++i) {
    std::sort(times[i].begin(), times[i].end());
    std::printf("%s: median %.1f ms (min %.1f, max %.1f, %d runs)\n", exes[i], times[i][runs / 2],
                times[i].front(), times[i].back(), runs);
  }
  return 0;
}

// The page's last picture field (id 9900 + q), or null. Looked for from
// the last question down: each look-up in another process's window walks
// all its children, and the player is decoding on the same CPU.
HWND LastPictureField(HWND page) {
  for (int q = 96; q >= 1; --q) {
    if (HWND field = GetDlgItem(page, 9900 + q)) return field;
  }
  return nullptr;
}

// Times from process start to idle and to the last picture shown, in ms;
// the second is negative when it never showed.
std::pair<double, double> OnePictureStartup(const char* exe, const char* folder) {
  PROCESS_INFORMATION process;
  const double begin = Milliseconds();
  if (!Start(exe, folder, &process)) return {-1, -1};
  WaitForInputIdle(process.hProcess, 30000);
  const double idle = Milliseconds() - begin;
  double shown = -1;
  HWND window = WaitForWindow(process.dwProcessId, "Morvi", 30000);
  Dialogs dialogs;
  if (window != nullptr) EnumChildWindows(window, FindDialogs, reinterpret_cast<LPARAM>(&dialogs));
  if (HWND field = LastPictureField(dialogs.page)) {
    for (int waited = 0; waited < 10000 && shown < 0; ++waited) {
      DWORD_PTR image = 0;
      SendMessageTimeoutA(field, STM_GETIMAGE, IMAGE_BITMAP, 0, SMTO_NORMAL, 1000, &image);
      if (image != 0) {
        shown = Milliseconds() - begin;
      } else {
        Sleep(1);
      }
    }
  }
  if (window != nullptr) PostMessageA(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return {idle, shown};
}

int Pictures(int runs, int count, char** exes) {
  char folder[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, folder);
  std::vector<std::vector<double>> idle(count), shown(count);
  for (int run = 0; run < runs; ++run) {
    for (int i = 0; i < count; ++i) {
      const std::pair<double, double> times = OnePictureStartup(exes[i], folder);
      idle[i].push_back(times.first);
      shown[i].push_back(times.second);
    }
  }
  for (int i = 0; i < count; ++i) {
    std::sort(idle[i].begin(), idle[i].end());
    std::sort(shown[i].begin(), shown[i].end());
    std::printf("%s: idle median %.1f ms, every picture shown median %.1f ms (%d runs)\n", exes[i],
                idle[i][runs / 2], shown[i][runs / 2], runs);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && lstrcmpA(argv[1], "launch") == 0)
    return Launch(argv[2], argv[3], argv[4], argv[5], argv[6]);
  if (argc >= 4 && lstrcmpA(argv[1], "startup") == 0) return Startup(std::atoi(argv[2]), argc - 3, argv + 3);
  if (argc >= 4 && lstrcmpA(argv[1], "pictures") == 0)
    return Pictures(std::atoi(argv[2]), argc - 3, argv + 3);
  std::printf(
      "usage: driver launch EXE WORKDIR READY CLOSE MARK | driver startup RUNS EXE... | driver pictures RUNS "
      "EXE...\n");
  return 2;
}

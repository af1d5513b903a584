// The floors for start-up times. bare_window: a program that opens one
// empty window. bare_controls (built with MORVI_BARE_CONTROLS=Q,N): the
// same window holding as many controls as a quiz of Q questions with N
// answers each shows (the header bar's 12, the credits line, and a row a
// question of number, question or picture field, and N answer fields and
// verdicts) as plain children, with the system's fonts and colours and
// nothing else: no dialogs, no scroll bars, no pictures, no quiz. What any
// program showing those controls pays. bare_controls_bars: bare_controls
// and the two scroll bars the quiz page always shows, disabled while its
// questions fit, as the sample's are (what the system's drawing of them
// adds).
#include <windows.h>

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

#ifdef MORVI_BARE_CONTROLS
struct Control {
  const char* className;
  DWORD style;
  int x, y, width, height;
};

// The header bar's controls, at their places for a 889-pixel bar, and the
// credits line.
constexpr Control kHeader[] = {
    {"Static", SS_NOTIFY, 760, 7, 115, 18}, {"Static", 0, 760, 27, 26, 18},
    {"Static", 0, 787, 27, 105, 18},        {"button", 0, 690, 27, 55, 18},
    {"Static", 0, 115, 21, 565, 28},        {"Static", 0, 115, 5, 539, 18},
    {"Static", 0, 12, 31, 36, 15},          {"Static", SS_CENTER, 15, 3, 80, 20},
    {"edit", ES_READONLY, 49, 31, 53, 16},  {"Static", WS_BORDER, 5, 28, 100, 1},
    {"Static", WS_BORDER, 105, 2, 1, 50},   {"Static", WS_BORDER, 749, 2, 1, 50},
    {"Static", 0, 760, 524, 150, 15},
};

void Add(HWND window, HINSTANCE instance, const Control& c, int id) {
  CreateWindowExA(0, c.className, "texte", WS_CHILD | WS_VISIBLE | c.style, c.x, c.y, c.width, c.height,
                  window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
}

void AddControls(HWND window, HINSTANCE instance, int questions, int answers) {
  int id = 100;
  for (const Control& c : kHeader) Add(window, instance, c, id++);
  const DWORD boxed = WS_BORDER | SS_CENTERIMAGE | SS_CENTER;
  const DWORD field = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_CENTER;
  for (int q = 0, y = 56; q < questions; ++q, y += 25) {
    Add(window, instance, {"Static", SS_RIGHT, 31, y + 2, 19, 17}, id++);
    Add(window, instance, {"Static", boxed, 55, y, 550 - 180 * (answers - 1), 20}, id++);
    for (int k = 0; k < answers; ++k) {
      Add(window, instance, {"Edit", field, 615 - 180 * k, y, 170, 20}, id++);
      Add(window, instance, {"Static", boxed, 795 - 90 * k, y, 85, 20}, id++);
    }
  }
}
#endif

#ifdef MORVI_BARE_SCROLL_BARS
constexpr DWORD kScrollBars = WS_VSCROLL | WS_HSCROLL;

// Shown disabled: the content fits.
void DisableScrollBar(HWND window, int bar) {
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
  info.nMax = 100;
  info.nPage = 200;
  SetScrollInfo(window, bar, &info, FALSE);
}
#else
constexpr DWORD kScrollBars = 0;
#endif

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = "Bare";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, "Bare", "Bare", WS_OVERLAPPEDWINDOW | kScrollBars, CW_USEDEFAULT,
                                CW_USEDEFAULT, 930, 600, nullptr, nullptr, instance, nullptr);
#ifdef MORVI_BARE_CONTROLS
  AddControls(window, instance, MORVI_BARE_CONTROLS);
#endif
#ifdef MORVI_BARE_SCROLL_BARS
  DisableScrollBar(window, SB_HORZ);
  DisableScrollBar(window, SB_VERT);
#endif
  ShowWindow(window, SW_SHOWNORMAL);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}

// The main window: lays out the header bar, the page and the credits line,
// saves the answers when closed, and hands wheel turns to the page.
#pragma once
#include <windows.h>

constexpr char kMainWindowClass[] = "Morvi";

// Registers the class "Morvi"; false when the system refuses it.
bool RegisterMainWindowClass(HINSTANCE instance);

// Its creation parameter is the player's AppState, kept with the window
// (GWLP_USERDATA).
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A visible "Static" child in DEFAULT_GUI_FONT.
HWND CreateStatic(HWND parent, const char* text, int x, int y, int width, int height, int id);

// Start-up, the message loop and shutdown of the player, in their fixed
// order. WinMain is RunPlayer; tests drive the three parts separately.
#pragma once
#include <windows.h>

#include "app/app_state_win.h"

// What start-up loads for the media players; tests name others to play a
// system without the control host.
struct PlayerOptions {
  const char* atlLibraryName = "atl.dll";
  const char* atlAttachEntryName = "AtlAxAttachControl";
  CreateInstanceFunction createInstance = delayed::CoCreateInstance;
};

// Start-up up to the message loop: the record of the running player, its
// windows made and shown. Null (after the message box) when the main
// window class cannot be registered; nothing else is made then.
AppState* StartPlayer(HINSTANCE instance, const PlayerOptions& options = PlayerOptions());

// Until WM_QUIT; returns its wParam. Only the page gets dialog keyboard
// handling (Tab and the arrow keys between its controls). While nothing
// waits, the page's waiting pictures are decoded one by one.
int RunMessageLoop(AppState& state);

// Shutdown after the loop: header bar, media support (and in the media
// modes the main window), credits brush, state record.
void StopPlayer(AppState* state);

int RunPlayer(HINSTANCE instance);

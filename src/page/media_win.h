// What the audio and video quiz modes need from start-up: atl.dll's control
// host and COM on the GUI thread. Nothing of it exists in the other modes.
#pragma once
#include <windows.h>

#include <unknwn.h>

#include "package/quiz.h"

using AtlAxAttachControlFunction = HRESULT(WINAPI*)(IUnknown* control, HWND host, IUnknown** container);

extern HMODULE atlModule;                              // null unless loaded
extern AtlAxAttachControlFunction atlAxAttachControl;  // null unless found

// What StartMedia loads and looks up: "atl.dll" and "AtlAxAttachControl".
// Tests name others to play a system without the control host.
extern const char* atlLibraryName;
extern const char* atlAttachEntryName;

// Modes 2 and 3: loads atl.dll and, if it loaded, finds AtlAxAttachControl
// and initialises COM. An atl.dll without the entry leaves
// atlAxAttachControl null: every player then fails to attach, with its
// message (see AttachPlayer).
void StartMedia(QuizMode mode);

// Modes 2 and 3: destroys the main window (and with it the page, which
// releases its players, and the players' host windows, which release the
// control host's references), releases any player still held, then
// uninitialises COM and frees atl.dll. Nothing of the control outlives it.
void StopMedia(QuizMode mode, HWND mainWindow);

// What the audio and video quiz modes need from start-up: atl.dll's control
// host and COM on the GUI thread. Nothing of it exists in the other modes.
#pragma once
#include <windows.h>

#include <objbase.h>
#include <unknwn.h>

#include "common/system_libraries_win.h"
#include "package/quiz.h"

using AtlAxAttachControlFunction = HRESULT(WINAPI*)(IUnknown* control, HWND host, IUnknown** container);
using CreateInstanceFunction = HRESULT(WINAPI*)(REFCLSID type, IUnknown* outer, DWORD context, REFIID iid,
                                                void** object);

// The control host the media players live in.
struct MediaHost {
  // What StartMedia loads and looks up. Tests name others to play a system
  // without the control host.
  const char* libraryName = "atl.dll";
  const char* attachEntryName = "AtlAxAttachControl";
  HMODULE atlModule = nullptr;                              // null unless loaded
  AtlAxAttachControlFunction atlAxAttachControl = nullptr;  // null unless found
  // How a player is made: CoCreateInstance. Tests stand in a system that
  // refuses some.
  CreateInstanceFunction createInstance = delayed::CoCreateInstance;
};

// Modes 2 and 3: loads atl.dll and, if it loaded, finds AtlAxAttachControl
// and initialises COM. An atl.dll without the entry leaves
// atlAxAttachControl null: every player then fails to attach, with its
// message (see AttachPlayer).
void StartMedia(MediaHost& media, QuizMode mode);

// Modes 2 and 3, once the players are released (the page, which releases
// its players, and the players' host windows, which release the control
// host's references, are destroyed with the main window): uninitialises
// COM and frees atl.dll. Nothing of the control outlives it.
void StopMedia(MediaHost& media, QuizMode mode);

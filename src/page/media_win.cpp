#include "page/media_win.h"

#include <objbase.h>

#include "page/media_player_win.h"

HMODULE atlModule = nullptr;
AtlAxAttachControlFunction atlAxAttachControl = nullptr;
const char* atlLibraryName = "atl.dll";
const char* atlAttachEntryName = "AtlAxAttachControl";

void StartMedia(QuizMode mode) {
  if (!IsMediaMode(mode)) return;
  atlModule = LoadLibraryA(atlLibraryName);
  if (atlModule == nullptr) return;
  // Through void (*)(): the compiler's sanctioned way between function types.
  atlAxAttachControl = reinterpret_cast<AtlAxAttachControlFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(atlModule, atlAttachEntryName)));
  CoInitialize(nullptr);
}

void StopMedia(QuizMode mode, HWND mainWindow) {
  if (!IsMediaMode(mode)) return;
  DestroyWindow(mainWindow);
  ReleaseMediaPlayers();
  if (atlModule != nullptr) {
    CoUninitialize();
    FreeLibrary(atlModule);
  }
  atlModule = nullptr;
  atlAxAttachControl = nullptr;
}

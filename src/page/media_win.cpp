#include "page/media_win.h"

#include <objbase.h>

HMODULE atlModule = nullptr;
AtlAxAttachControlFunction atlAxAttachControl = nullptr;

void StartMedia(QuizMode mode) {
  if (!IsMediaMode(mode)) return;
  atlModule = LoadLibraryA("atl.dll");
  if (atlModule == nullptr) return;
  // Through void (*)(): the compiler's sanctioned way between function types.
  atlAxAttachControl = reinterpret_cast<AtlAxAttachControlFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(atlModule, "AtlAxAttachControl")));
  CoInitialize(nullptr);
}

void StopMedia(QuizMode mode, HWND mainWindow) {
  if (!IsMediaMode(mode)) return;
  DestroyWindow(mainWindow);
  if (atlModule != nullptr) {
    CoUninitialize();
    FreeLibrary(atlModule);
  }
  atlModule = nullptr;
  atlAxAttachControl = nullptr;
}

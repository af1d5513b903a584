#include "page/media_win.h"

#include <objbase.h>

void StartMedia(MediaHost& media, QuizMode mode) {
  if (!IsMediaMode(mode)) return;
  media.atlModule = LoadLibraryA(media.libraryName);
  if (media.atlModule == nullptr) return;
  // Through void (*)(): the compiler's sanctioned way between function types.
  media.atlAxAttachControl = reinterpret_cast<AtlAxAttachControlFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(media.atlModule, media.attachEntryName)));
  CoInitialize(nullptr);
}

void StopMedia(MediaHost& media, QuizMode mode) {
  if (!IsMediaMode(mode)) return;
  if (media.atlModule != nullptr) {
    CoUninitialize();
    FreeLibrary(media.atlModule);
  }
  media.atlModule = nullptr;
  media.atlAxAttachControl = nullptr;
}

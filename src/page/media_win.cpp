#include "page/media_win.h"

#include "common/system_libraries_win.h"

void StartMedia(MediaHost& media, QuizMode mode) {
  if (!IsMediaMode(mode)) return;
  media.atlModule = LoadLibraryA(media.libraryName);
  if (media.atlModule == nullptr) return;
  // Through void (*)(): the compiler's sanctioned way between function types.
  media.atlAxAttachControl = reinterpret_cast<AtlAxAttachControlFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(media.atlModule, media.attachEntryName)));
  delayed::CoInitialize(nullptr);
}

void StopMedia(MediaHost& media, QuizMode mode) {
  if (!IsMediaMode(mode)) return;
  if (media.atlModule != nullptr) {
    delayed::CoUninitialize();
    FreeLibrary(media.atlModule);
  }
  media.atlModule = nullptr;
  media.atlAxAttachControl = nullptr;
}

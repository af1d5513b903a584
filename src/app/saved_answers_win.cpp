#include "app/saved_answers_win.h"

void SavedAnswersPath(char* path) {
  char module[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, module, MAX_PATH);
  const char* name = module;
  for (const char* p = module; *p != '\0'; ++p) {
    if (*p == '\\') name = p + 1;
  }
  lstrcpynA(path, name, MAX_PATH);
  const int length = lstrlenA(path);
  if (length >= 3) {
    lstrcpyA(path + length - 3, "txt");
  } else {
    lstrcatA(path, ".txt");
  }
}

namespace {

bool WriteAll(HANDLE file, const char* bytes, DWORD size) {
  DWORD written = 0;
  return WriteFile(file, bytes, size, &written, nullptr) && written == size;
}

}  // namespace

void SaveAnswers(const QuizSession& session) {
  char* content = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, kSavedAnswersRoom));
  if (content == nullptr) return;
  const DWORD size = static_cast<DWORD>(session.SavedAnswersText(content));
  if (size == 0) {
    HeapFree(GetProcessHeap(), 0, content);
    return;
  }
  char path[MAX_PATH];
  SavedAnswersPath(path);
  char temporary[MAX_PATH + 4];
  lstrcpyA(temporary, path);
  lstrcatA(temporary, ".tmp");
  HANDLE file =
      CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    const bool written = WriteAll(file, content, size) && FlushFileBuffers(file);
    CloseHandle(file);
    if (!written || !MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      DeleteFileA(temporary);
    }
  }
  HeapFree(GetProcessHeap(), 0, content);
}

void RestoreSavedAnswers(QuizSession& session) {
  char path[MAX_PATH];
  SavedAnswersPath(path);
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  const DWORD size = file != INVALID_HANDLE_VALUE ? GetFileSize(file, nullptr) : 0;
  // An empty file cannot be mapped, and holds nothing anyway.
  HANDLE mapping = size == INVALID_FILE_SIZE || size == 0
                       ? nullptr
                       : CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  const void* view = mapping != nullptr ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
  session.Begin(static_cast<const uint8_t*>(view), view != nullptr ? size : 0);
  if (view != nullptr) UnmapViewOfFile(view);
  if (mapping != nullptr) CloseHandle(mapping);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

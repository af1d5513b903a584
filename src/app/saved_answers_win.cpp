#include "app/saved_answers_win.h"

#include "common/control_ids.h"
#include "common/control_table_win.h"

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

// The lines of every answer field, each at most 259 bytes and CR LF, into
// content (room for fields lines); returns the byte count.
DWORD CollectLines(const AppState& state, int fields, char* content) {
  DWORD size = 0;
  for (int k = 1; k <= fields; ++k) {
    HWND field = PageControl(state.pageWindow, AnswerFieldId(k));
    if (field != nullptr) size += GetWindowTextA(field, content + size, kTextSize);
    content[size++] = '\r';
    content[size++] = '\n';
  }
  return size;
}

}  // namespace

void SaveAnswers(const AppState& state) {
  char path[MAX_PATH];
  SavedAnswersPath(path);
  const int fields = state.session.FieldCount();
  if (fields == 0 || PageControl(state.pageWindow, AnswerFieldId(1)) == nullptr) return;
  // GetWindowTextA writes its terminating zero too, hence the extra byte.
  const SIZE_T room = static_cast<SIZE_T>(fields) * (kTextSize + 1) + 1;
  char* content = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, room));
  if (content == nullptr) return;
  const DWORD size = CollectLines(state, fields, content);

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

SavedAnswersReader::SavedAnswersReader() {
  char path[MAX_PATH];
  SavedAnswersPath(path);
  file_ = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                      nullptr);
  if (file_ == INVALID_HANDLE_VALUE) return;
  const DWORD size = GetFileSize(file_, nullptr);
  if (size == INVALID_FILE_SIZE || size == 0) return;  // an empty file cannot be mapped
  mapping_ = CreateFileMappingA(file_, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping_ == nullptr) return;
  view_ = static_cast<const uint8_t*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0));
  if (view_ != nullptr) lines_ = SavedAnswerLines(view_, size);
}

void SavedAnswersReader::NextLine(char* line) { lines_.Next(line); }

void SavedAnswersReader::Close() {
  if (view_ != nullptr) UnmapViewOfFile(view_);
  if (mapping_ != nullptr) CloseHandle(mapping_);
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  view_ = nullptr;
  mapping_ = nullptr;
  file_ = INVALID_HANDLE_VALUE;
  lines_ = SavedAnswerLines(nullptr, 0);
}

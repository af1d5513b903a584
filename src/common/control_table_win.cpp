#include "common/control_table_win.h"

namespace {

HWND notedPage = nullptr;
HWND controls[kControlIdLimit];

}  // namespace

void BeginPageControls(HWND page) {
  notedPage = page;
  for (HWND& control : controls) control = nullptr;
}

void NotePageControl(int id, HWND control) {
  if (notedPage == nullptr || id < 0 || id >= kControlIdLimit || controls[id] != nullptr) return;
  controls[id] = control;
}

void EndPageControls(HWND page) {
  if (page != notedPage) return;
  notedPage = nullptr;
}

HWND PageControl(HWND page, int id) {
  if (page == nullptr || page != notedPage) return GetDlgItem(page, id);
  return id >= 0 && id < kControlIdLimit ? controls[id] : nullptr;
}

void GetPageText(HWND page, int id, char* text, int size) {
  if (size <= 0) return;
  text[0] = '\0';
  HWND control = PageControl(page, id);
  if (control != nullptr) GetWindowTextA(control, text, size);
}

void SetPageText(HWND page, int id, const char* text) {
  HWND control = PageControl(page, id);
  if (control != nullptr) SetWindowTextA(control, text);
}

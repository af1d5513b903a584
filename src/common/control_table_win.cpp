#include "common/control_table_win.h"

void ControlTable::Begin(HWND window) {
  window_ = window;
  for (HWND& control : controls_) control = nullptr;
}

void ControlTable::Note(int id, HWND control) {
  if (window_ == nullptr || id < 0 || id >= kControlIdLimit || controls_[id] != nullptr) return;
  controls_[id] = control;
}

void ControlTable::End(HWND window) {
  if (window == window_) window_ = nullptr;
}

HWND ControlTable::Find(HWND window, int id) const {
  if (window == nullptr || window != window_) return GetDlgItem(window, id);
  return id >= 0 && id < kControlIdLimit ? controls_[id] : nullptr;
}

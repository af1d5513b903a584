// A window's controls by id. The system finds a dialog's control by walking
// all of its children, so on a page of several hundred controls every
// GetDlgItem (and every Get/SetDlgItemText) costs a walk; the page notes
// each control as it makes it and looks it up here instead.
//
// A table belongs to one window, from when it starts making its controls
// until it ends; for that window it is the whole truth (an id it never
// made has no control). Any other window is looked up the system's way.
#pragma once
#include <windows.h>

// Every id the page gives a control is below this.
constexpr int kControlIdLimit = 10000;

class ControlTable {
 public:
  // Starts an empty table for the window about to make its controls.
  void Begin(HWND window);
  // Notes a control of that window. As with GetDlgItem, the first control
  // made with an id is the one its id finds.
  void Note(int id, HWND control);
  // The window is going: it is looked up the system's way from now on.
  void End(HWND window);

  HWND Find(HWND window, int id) const;

 private:
  HWND window_ = nullptr;
  HWND controls_[kControlIdLimit] = {};
};

// The question page's controls by id. The system finds a dialog's control
// by walking all of its children, so on a page of several hundred controls
// every GetDlgItem (and every Get/SetDlgItemText) costs a walk; the page
// notes each control as it makes it and looks it up here instead.
//
// The table belongs to one page at a time, from its WM_INITDIALOG to its
// WM_NCDESTROY; for that page it is the whole truth (an id the page never
// made has no control). Any other window is looked up the system's way.
#pragma once
#include <windows.h>

// Every id the page gives a control is below this.
constexpr int kControlIdLimit = 10000;

// Starts an empty table for the page being made.
void BeginPageControls(HWND page);

// Notes a control of that page. As with GetDlgItem, the first control made
// with an id is the one its id finds.
void NotePageControl(int id, HWND control);

// Drops the table if it is the page's.
void EndPageControls(HWND page);

HWND PageControl(HWND page, int id);

// GetDlgItemTextA and SetDlgItemTextA through the table: a missing control
// reads as an empty text and takes no text.
void GetPageText(HWND page, int id, char* text, int size);
void SetPageText(HWND page, int id, const char* text);

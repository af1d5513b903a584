// The author window's parts, shared by the files that make it: its
// controls' ids, its state, and what each file does for the others.
#pragma once
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "gui/author_view.h"
#include "gui/author_window_win.h"

enum ControlId {
  kIntroId = kIntroTextId,
  kChooseFileId = 104,
  kChooseFolderId,
  kAgainId,
  kPlayId,
  kOpenFolderId,
  kDetailId,
  kLanguageId,
};
static_assert(kMessageListId == 102 && kStatusId == 103 && kPlayId == kPlayButtonId &&
                  kDetailId == kMessageDetailId && kLanguageId == kLanguageButtonId,
              "the ids others read are these");

// Messages from the worker threads, whose lParam is theirs to delete.
constexpr UINT kMadeMessage = WM_APP + 1;    // a Made
constexpr UINT kPlayedMessage = WM_APP + 2;  // a Said: why the quiz did not open, or an empty text

// The window's state, reached from its handle (GWLP_USERDATA).
struct Window {
  HWND window = nullptr;
  HWND list = nullptr;
  HWND status = nullptr;
  HWND detail = nullptr;
  HFONT font = nullptr;
  int line = 16;         // the font's line height, in pixels
  int character = 7;     // its average character's width
  std::wstring given;    // the file or folder handled last
  std::wstring pending;  // dropped while another was being handled
  AuthorView view;       // what is listed and the status: said again when the language changes
  bool working = false;
  bool closing = false;  // closed while working: gone once the work is done
};

// What the worker made of a file or folder, told to the window.
struct Made {
  HWND window;
  std::wstring given;
  AuthorView view;
};

// wide_text_win.cpp: UTF-8 (or Windows-1252, when a text is not UTF-8) and
// the system's UTF-16; a message said in the window's language.
std::wstring Wide(const std::string& text);
std::string Utf8(const std::wstring& text);
std::wstring Text(const Said& said);
std::wstring Text(Msg id);

// author_jobs_win.cpp: the work done beside the window, each posting its
// message when done. False when it could not start.
bool MakeInBackground(HWND window, const std::wstring& given);
bool PlayInBackground(HWND window, const std::wstring& program);

// author_list_win.cpp: the list of messages, the pane under it, the status.
void ShowView(Window& state);
void SayViewAgain(Window& state);  // the same rows and status, in the language now
void CopySelected(Window& state);
LRESULT OnListNotify(Window& state, const NMHDR& header);

// author_layout_win.cpp: the controls placed for the window's size.
void MeasureFont(Window& state);
void OnSize(Window& state, int width, int height);
void OnMinMaxInfo(const Window& state, MINMAXINFO& info);
void SizeFirst(const Window& state);

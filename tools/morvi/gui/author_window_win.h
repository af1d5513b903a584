// The window morvi.exe opens for authors who do not use a console: a quiz
// source, a spreadsheet or a folder of pictures or clips dropped on it (or
// on morvi.exe's icon, or chosen with its buttons) is checked and made into
// its quiz beside it, as the commands do (CheckAndMakeBeside); every
// message is listed with its file, line and column, and the made quiz can
// be played or its folder opened, or packaged for learning platforms. French unless told otherwise
// (ChooseWindowLanguage), with a button for English and back. The chosen messages are shown whole under the
// list, and Ctrl+C in the list (or WM_COPY to the window) copies them as FILE:LINE:COLUMN: message lines.
#pragma once
#include <string>

// The class of the window and the ids of the controls a program looking at
// it reads.
constexpr wchar_t kAuthorWindowClass[] = L"MorviAuthorWindow";
constexpr int kIntroTextId = 101;       // what to drop, wrapped to the window's width
constexpr int kMessageListId = 102;     // a list view: file, line, column, message
constexpr int kStatusId = 103;          // what is being done, or what was made
constexpr int kPlayButtonId = 107;      // opens the quiz made last
constexpr int kMessageDetailId = 109;   // the chosen messages whole, one a line (an edit control)
constexpr int kLanguageButtonId = 110;  // switches the window between French and English
constexpr int kPackageButtonId = 111;   // offers the SCORM package once the program and page are made
// The commands of the package's menu: this one for kScormVersionNames[0]
// (SCORM 1.2), the next for [1].
constexpr int kPackageVersionId = 120;

// Runs the window until it is closed, after handling first (a file or
// folder, as if dropped on it) when it is not empty. Returns the process
// exit status.
int RunAuthorWindow(const std::wstring& first);

// The score and reward code in the header bar, and the Hide box of the
// picture layout carried out on the page.
#pragma once
#include <windows.h>

#include "page/question_page_win.h"

// Writes the session's score and its reward code into the header bar, then
// applies the Hide box.
void UpdateScore(QuestionPage& page);

// Runs the pass the session's Hide box asks for on the page's controls and
// brings the page's scroll ranges up to date.
void ApplyHiding(QuestionPage& page);

// Moves one control vertically; a missing control is skipped.
void ShiftControl(HWND control, int distance);

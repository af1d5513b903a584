// The score and reward code in the header bar, and the Hide box of the
// picture layout.
#pragma once
#include <windows.h>

#include "checking/game_win.h"

// Writes the session's score and its reward code into the header bar, then
// applies the Hide box.
void UpdateScore(Game& game);

// Runs the hide pass while the Hide box is checked, the show pass
// otherwise, and brings the page's scroll ranges up to date.
void ApplyHiding(Game& game);

// Shows or hides the picture and reveal field of question k and moves its
// text controls by distance (negative is up).
void SetRowPicture(const Game& game, int k, int showCommand, int distance);
// Moves every control of question k by distance.
void ShiftRow(const Game& game, int k, int distance);
// Moves one control vertically; a missing control is skipped.
void ShiftControl(HWND control, int distance);

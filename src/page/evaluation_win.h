// Judging an answer field and showing what the session decided: the
// verdict, and what a solved question reveals.
#pragma once
#include <windows.h>

#include "checking/game_win.h"

// Judges answer field fieldId on the page; when its verdict changes, shows
// it with its reveals and brings the score up to date.
void EvaluateAnswer(Game& game, HWND page, int fieldId);

// The same without the score, for callers that judge many fields and count
// the score once; true when the verdict changed.
bool JudgeAnswerField(Game& game, HWND page, int fieldId);

// Puts the reveal picture of question q + 1 into its picture field, fitted
// to its picture row; nothing when it has none.
void RevealPicture(Game& game, HWND page, int q);

// The game as the windows show it: the quiz, the session that judges it,
// and the two dialogs it is played in. The judging, score and hiding
// operations apply the session's decisions to these windows' controls.
#pragma once
#include <windows.h>

#include "checking/quiz_session.h"
#include "package/quiz.h"

struct Game {
  Quiz quiz;
  QuizSession session{quiz};
  HWND pageWindow = nullptr;
  HWND headerBarWindow = nullptr;

  Game() = default;
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
};

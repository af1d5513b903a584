// The record of the running player: the quiz, the game in progress, what
// its windows paint with, the control host of the media players, and the
// state of its windows; and making and unmaking it. Each window finds its
// part from its own handle.
#pragma once
#include <windows.h>

#include "checking/quiz_session.h"
#include "page/media_win.h"
#include "page/question_page_win.h"

struct AppState {
  Quiz quiz;
  QuizSession session{quiz};
  PagePaints paints;
  HFONT scoreFont = nullptr;
  HFONT titleFont = nullptr;
  HBRUSH creditsBrush = nullptr;
  HBRUSH headerBrush = nullptr;
  MediaHost media;
  HWND mainWindow = nullptr;
  HWND headerBarWindow = nullptr;
  HWND pageWindow = nullptr;
  QuestionPage page;

  AppState() = default;
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;
};

// Loads the quiz package the executable carries into the record (a
// failure is reported there), makes the page brush of its colour and
// starts the game anew on it.
void LoadQuizAndColour(AppState& state);

// A new record with every default, its fonts and brushes created and the
// temporary folder filled in. A font or brush the system cannot create is
// simply null; nothing is reported.
AppState* CreateAppState();

// Deletes the brushes and fonts (pageBrush, wrongBrush, anagramBrush,
// hintBrush, questionBrush, titleFont, answerFont, scoreFont, in this order),
// then the question list, then the record. Window handles are not touched.
void DestroyAppState(AppState* state);

// The one record of the running player: the quiz, the game in progress,
// the fonts and brushes its windows paint with, and the two dialogs; and
// making and unmaking it.
#pragma once
#include <windows.h>

#include "page/question_page_win.h"

// The quiz and the game in progress are its Game; what the page paints
// with, its PageContext.
struct AppState : PageContext {
  HFONT scoreFont = nullptr;
  HFONT titleFont = nullptr;
};

// The one record of the running program; null before start-up has made it
// and after shutdown has destroyed it.
extern AppState* appState;

// Loads the quiz package the executable carries into the record (a
// failure is reported there) and makes the page brush of its colour.
void LoadQuizAndColour(AppState& state);

// A new record with every default, its fonts and brushes created and the
// temporary folder filled in. A font or brush the system cannot create is
// simply null; nothing is reported.
AppState* CreateAppState();

// Deletes the brushes and fonts (pageBrush, wrongBrush, anagramBrush,
// hintBrush, questionBrush, titleFont, answerFont, scoreFont, in this order),
// then the question list, then the record. Window handles are not touched.
void DestroyAppState(AppState* state);

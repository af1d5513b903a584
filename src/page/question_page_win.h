// The scrolling question page: one row of controls per question, made from
// the page layout, showing what the game session holds.
#pragma once
#include <windows.h>

#include "checking/quiz_session.h"
#include "common/control_table_win.h"
#include "page/media_player_win.h"
#include "page/media_win.h"
#include "page/page_layout.h"

constexpr int kTempFolderSize = 512;

// What the page paints with. The player makes the brushes before the page;
// the page makes the answer font. The player deletes them all.
struct PagePaints {
  HFONT answerFont = nullptr;
  HBRUSH pageBrush = nullptr;
  HBRUSH wrongBrush = nullptr;
  HBRUSH anagramBrush = nullptr;
  HBRUSH hintBrush = nullptr;
  HBRUSH questionBrush = nullptr;
};

// Question pictures laid out from their headers but not decoded yet. Each
// is decoded and shown when its field is first painted, or before, when
// the player's loop has nothing else to do (ShowNextWaitingPicture): what
// comes on screen looks as if every picture had been decoded at start-up,
// and start-up does not wait for the pictures out of view.
struct WaitingPictures {
  bool waiting[kMaxQuestions + 1] = {};  // by question
  int count = 0;
};

// The page's state. The player fills in the first block before it makes the
// page, with a pointer to this record as the dialog's parameter; the page
// keeps the pointer with its window (DWLP_USER) and fills in the rest.
struct QuestionPage {
  const Quiz* quiz = nullptr;
  QuizSession* session = nullptr;
  PagePaints* paints = nullptr;
  HWND headerBar = nullptr;  // shows the score; F2 presses its "Sauver"
  const MediaHost* media = nullptr;
  char tempFolder[kTempFolderSize] = {};

  HWND window = nullptr;
  PageGeometry geometry;
  HBRUSH rightBrush = nullptr;
  HICON playIcon = nullptr;
  HICON stopIcon = nullptr;
  MediaPage players;
  WaitingPictures pictures;
  ControlTable controls;

  HWND Control(int id) const { return controls.Find(window, id); }
};

// The page's record, from its window; null for a window that has none.
QuestionPage* PageOf(HWND page);

// Decodes and shows the first picture still waiting, if any; false when
// none waits. The player's loop calls it while nothing else waits.
bool ShowNextWaitingPicture(QuestionPage& page);

// Question q's picture is not waiting any more: another takes its field
// (a reveal picture).
void ForgetWaitingPicture(QuestionPage& page, int q);

// The page's own scroll code for a wheel notch, from the high word of a
// WM_MOUSEWHEEL wParam: kScrollWheelUp for 120 (away from the user),
// kScrollWheelDown for 65416 (towards the user), 0 for any other amount
// (nothing to do).
WPARAM WheelScrollCode(WPARAM wheelWParam);

// The page's dialog procedure; its dialog parameter is its QuestionPage.
INT_PTR CALLBACK QuestionPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

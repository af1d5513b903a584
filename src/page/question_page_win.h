// The scrolling question page: one row of controls per question.
#pragma once
#include <windows.h>

#include "checking/game_win.h"
#include "page/page_layout.h"

constexpr int kTempFolderSize = 512;

// The answers restored into the fields as the page makes them, one line per
// answer field in the order they are made.
class RestoredAnswers {
 public:
  virtual ~RestoredAnswers() = default;
  // At most kTypedAnswerMax bytes into line (room for one more); empty
  // when there is none left.
  virtual void NextLine(char* line) = 0;
};

// Everything the page reads and paints with. The page is created with a
// pointer to it as its dialog parameter, and finds it again through
// ContextOfPage; restored is read only while the page is made.
struct PageContext : Game {
  HFONT answerFont = nullptr;
  HBRUSH pageBrush = nullptr;
  HBRUSH wrongBrush = nullptr;
  HBRUSH anagramBrush = nullptr;
  HBRUSH hintBrush = nullptr;
  HBRUSH questionBrush = nullptr;
  char tempFolder[kTempFolderSize] = {};
  RestoredAnswers* restored = nullptr;
};

PageContext& ContextOfPage(HWND page);

// The page's own scroll code for a wheel notch, from the high word of a
// WM_MOUSEWHEEL wParam: kScrollWheelUp for 120 (away from the user),
// kScrollWheelDown for 65416 (towards the user), 0 for any other amount
// (nothing to do).
WPARAM WheelScrollCode(WPARAM wheelWParam);

// The page's dialog procedure; its dialog parameter is the PageContext.
INT_PTR CALLBACK QuestionPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

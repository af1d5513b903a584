#include "checking/score_win.h"

#include "checking/hiding.h"
#include "common/control_ids.h"
#include "common/control_table_win.h"
#include "common/scrolled_content_win.h"

namespace {

class PageRowMoves : public RowMoves {
 public:
  explicit PageRowMoves(const Game& game) : game_(game) {}
  void SetRowPicture(int k, bool show, int distance) override {
    ::SetRowPicture(game_, k, show ? SW_SHOWNORMAL : SW_HIDE, distance);
  }
  void ShiftRow(int k, int distance) override { ::ShiftRow(game_, k, distance); }

 private:
  const Game& game_;
};

// Number, answer and verdict fields of question k, in the order they move.
void ShiftTextControls(const Game& game, int k, int distance) {
  HWND page = game.pageWindow;
  const int n = game.quiz.answersPerQuestion;
  const int e = n == 2 ? 2 * k - 1 : k;
  ShiftControl(PageControl(page, AnswerFieldId(e)), distance);
  ShiftControl(PageControl(page, VerdictFieldId(e)), distance);
  ShiftControl(PageControl(page, kNumberIdBase + k), distance);
  if (n == 2) {
    ShiftControl(PageControl(page, AnswerFieldId(e + 1)), distance);
    ShiftControl(PageControl(page, VerdictFieldId(e + 1)), distance);
  }
}

}  // namespace

void UpdateScore(Game& game) {
  const int score = game.session.Score();
  char text[64];
  wsprintfA(text, " %d / %d", score, game.quiz.questionCount);
  SetDlgItemTextA(game.headerBarWindow, kScoreFieldId, text);
  SetDlgItemTextA(game.headerBarWindow, kCodeFieldId, game.session.RewardCode(score));
  ApplyHiding(game);
}

void ApplyHiding(Game& game) {
  PageRowMoves moves(game);
  if (SendDlgItemMessageA(game.headerBarWindow, kHideBoxId, BM_GETCHECK, 0, 0) == BST_CHECKED) {
    RunHidePass(game.session, moves);
  } else {
    RunShowPass(game.session, moves);
  }
  FollowContentExtent(game.pageWindow, game.session.pageWidth, game.session.pageHeight);
}

void SetRowPicture(const Game& game, int k, int showCommand, int distance) {
  ShowWindow(PageControl(game.pageWindow, kPictureIdBase + k), showCommand);
  ShowWindow(PageControl(game.pageWindow, kRevealIdBase + k), showCommand);
  ShiftTextControls(game, k, distance);
}

void ShiftRow(const Game& game, int k, int distance) {
  ShiftControl(PageControl(game.pageWindow, kPictureIdBase + k), distance);
  ShiftControl(PageControl(game.pageWindow, kRevealIdBase + k), distance);
  ShiftTextControls(game, k, distance);
}

void ShiftControl(HWND control, int distance) {
  if (control == nullptr) return;
  RECT rect;
  GetWindowRect(control, &rect);
  POINT topLeft = {rect.left, rect.top + distance};
  HWND parent = GetParent(control);
  if (parent != nullptr && parent != GetDesktopWindow()) ScreenToClient(parent, &topLeft);
  SetWindowPos(control, nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

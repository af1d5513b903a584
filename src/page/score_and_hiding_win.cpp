#include "page/score_and_hiding_win.h"

#include "checking/hiding.h"
#include "common/control_ids.h"
#include "common/scrolled_content_win.h"

namespace {

class PageRowMoves : public RowMoves {
 public:
  explicit PageRowMoves(const QuestionPage& page) : page_(page) {}

  void SetRowPicture(int k, bool show, int distance) override {
    const int command = show ? SW_SHOWNORMAL : SW_HIDE;
    ShowWindow(page_.Control(kPictureIdBase + k), command);
    ShowWindow(page_.Control(kRevealIdBase + k), command);
    ShiftTextControls(k, distance);
  }

  void ShiftRow(int k, int distance) override {
    ShiftControl(page_.Control(kPictureIdBase + k), distance);
    ShiftControl(page_.Control(kRevealIdBase + k), distance);
    ShiftTextControls(k, distance);
  }

 private:
  // Number, answer and verdict fields of question k, in the order they move.
  void ShiftTextControls(int k, int distance) const {
    const int n = page_.quiz->answersPerQuestion;
    const int e = FieldOfAnswer(k - 1, 1, n);
    ShiftControl(page_.Control(AnswerFieldId(e)), distance);
    ShiftControl(page_.Control(VerdictFieldId(e)), distance);
    ShiftControl(page_.Control(kNumberIdBase + k), distance);
    if (n == 2) {
      ShiftControl(page_.Control(AnswerFieldId(e + 1)), distance);
      ShiftControl(page_.Control(VerdictFieldId(e + 1)), distance);
    }
  }

  const QuestionPage& page_;
};

}  // namespace

void UpdateScore(QuestionPage& page) {
  char text[32];
  page.session->ScoreText(text);
  SetDlgItemTextA(page.headerBar, kScoreFieldId, text);
  SetDlgItemTextA(page.headerBar, kCodeFieldId, page.session->RewardCode(page.session->Score()));
  ApplyHiding(page);
}

void ApplyHiding(QuestionPage& page) {
  PageRowMoves moves(page);
  RowMovesOnPage changes(*page.quiz, page.geometry, moves);
  ApplyHideBox(*page.session, changes);
  FollowContentExtent(page.window, page.geometry.pageWidth, page.geometry.pageHeight);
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

#include "checking/evaluation_win.h"

#include "checking/score_win.h"
#include "common/control_ids.h"
#include "common/control_table_win.h"
#include "common/resource_ids.h"
#include "images/image_loader_win.h"
#include "images/picture_bytes.h"

namespace {

void ShowReveal(HWND page, int k) { ShowWindow(PageControl(page, kRevealIdBase + k), SW_SHOWNORMAL); }

void ShowJudgement(Game& game, HWND page, int field, const Judgement& judgement) {
  SetPageText(page, VerdictFieldId(field), judgement.verdict);
  const int q = judgement.question, k = q + 1;
  if (judgement.hideReveal) ShowWindow(PageControl(page, kRevealIdBase + k), SW_HIDE);
  switch (judgement.reveal) {
    case Reveal::kPicture: RevealPicture(game, page, q); break;
    case Reveal::kField: ShowReveal(page, k); break;
    case Reveal::kFieldAndPicture:
      ShowReveal(page, k);
      RevealPicture(game, page, q);
      break;
    case Reveal::kExtraText:
      SetPageText(page, kRevealIdBase + k, AnswerAt(game.quiz.answers, q)->extraText);
      break;
    case Reveal::kNone: break;
  }
  if (judgement.revealAll) {
    for (int other = 1; other <= game.quiz.questionCount; ++other) {
      ShowReveal(page, other);
      RevealPicture(game, page, other - 1);
    }
  }
}

}  // namespace

bool JudgeAnswerField(Game& game, HWND page, int fieldId) {
  const int field = FieldOfAnswerId(fieldId);
  char typed[kTextSize], other[kTextSize];
  GetPageText(page, fieldId, typed, kTextSize);
  const char* otherTyped = nullptr;
  if (game.quiz.answersPerQuestion == 2) {
    // The question's other answer field: 2q - 1 and 2q go together.
    GetPageText(page, AnswerFieldId(field % 2 == 1 ? field + 1 : field - 1), other, kTextSize);
    otherTyped = other;
  }
  const Judgement judgement = game.session.Judge(field, typed, otherTyped);
  if (!judgement.changed) return false;
  ShowJudgement(game, page, field, judgement);
  return true;
}

void EvaluateAnswer(Game& game, HWND page, int fieldId) {
  if (JudgeAnswerField(game, page, fieldId)) UpdateScore(game);
}

void RevealPicture(Game& game, HWND page, int q) {
  const int k = q + 1;
  const int rowHeight = game.session.pictureRowHeights[q / kPictureRowSize];
  HBITMAP bitmap = LoadFittedPicture(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(RevealPictureResourceId(k)),
                                     kScrambledType, kPictureBox, rowHeight);
  if (bitmap == nullptr) return;
  HWND field = PageControl(page, kPictureIdBase + k);
  if (field == nullptr) {  // a layout without picture fields has nowhere to show it
    DeleteObject(bitmap);
    return;
  }
  BITMAP size = {};
  GetObjectA(bitmap, sizeof size, &size);
  RECT old;
  GetWindowRect(field, &old);
  POINT topLeft = {old.left, old.top};
  ScreenToClient(page, &topLeft);
  const int x = topLeft.x + ((old.right - old.left) - size.bmWidth) / 2;
  const int y = topLeft.y + ((old.bottom - old.top) - size.bmHeight) / 2;
  MoveWindow(field, x, y, size.bmWidth, size.bmHeight, TRUE);
  HGDIOBJ previous = reinterpret_cast<HGDIOBJ>(SendMessageA(field, STM_GETIMAGE, IMAGE_BITMAP, 0));
  if (previous != nullptr) DeleteObject(previous);
  SendMessageA(field, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
}

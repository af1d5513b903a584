#include "page/judgements_shown_win.h"

#include "common/control_ids.h"
#include "common/resource_ids.h"
#include "images/image_loader_win.h"
#include "images/picture_bytes.h"
#include "page/score_and_hiding_win.h"

void ShowRevealField(const QuestionPage& page, int q) {
  HWND reveal = page.Control(kRevealIdBase + q + 1);
  if (reveal == nullptr) return;
  SetWindowTextA(reveal, page.session->RevealText(q));
  ShowWindow(reveal, page.session->RevealShown(q) ? SW_SHOWNORMAL : SW_HIDE);
}

void ShowJudgement(QuestionPage& page, int field, const Judgement& judgement) {
  SetWindowTextA(page.Control(VerdictFieldId(field)), VerdictText(judgement.verdict));
  const int q = judgement.question;
  if (judgement.hideReveal || judgement.reveal != Reveal::kNone) ShowRevealField(page, q);
  if (judgement.reveal == Reveal::kPicture || judgement.reveal == Reveal::kFieldAndPicture) {
    RevealPicture(page, q);
  }
  if (judgement.revealAll) {
    for (int other = 0; other < page.quiz->questionCount; ++other) {
      ShowRevealField(page, other);
      RevealPicture(page, other);
    }
  }
}

bool JudgeAnswerField(QuestionPage& page, int fieldId) {
  const int field = FieldOfAnswerId(fieldId);
  const Judgement judgement = page.session->Judge(field);
  if (!judgement.changed) return false;
  ShowJudgement(page, field, judgement);
  return true;
}

void EvaluateAnswer(QuestionPage& page, int fieldId) {
  if (JudgeAnswerField(page, fieldId)) UpdateScore(page);
}

void RevealPicture(QuestionPage& page, int q) {
  const int k = q + 1;
  if (q < 0 || q >= kMaxQuestions) return;
  const int rowHeight = page.geometry.pictureRowHeights[q / kPictureRowSize];
  HWND field = page.Control(kPictureIdBase + k);
  if (field == nullptr) return;  // a layout without picture fields has nowhere to show it
  HBITMAP bitmap = LoadFittedPicture(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(RevealPictureResourceId(k)),
                                     kScrambledType, kPictureBox, rowHeight);
  if (bitmap == nullptr) return;
  BITMAP size = {};
  GetObjectA(bitmap, sizeof size, &size);
  RECT old;
  GetWindowRect(field, &old);
  POINT topLeft = {old.left, old.top};
  ScreenToClient(page.window, &topLeft);
  const Box place = CentredOn({topLeft.x, topLeft.y, old.right - old.left, old.bottom - old.top},
                              size.bmWidth, size.bmHeight);
  MoveWindow(field, place.x, place.y, place.width, place.height, TRUE);
  ForgetWaitingPicture(page, k);
  HGDIOBJ previous = reinterpret_cast<HGDIOBJ>(SendMessageA(field, STM_GETIMAGE, IMAGE_BITMAP, 0));
  if (previous != nullptr) DeleteObject(previous);
  SendMessageA(field, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
}

#include "checking/hiding.h"

namespace {

int CollapseDistance(const QuizSession& session, int row) {
  return session.pictureRowHeights[row] + (HasRevealField(session.quiz->questionType) ? kRevealBand : 0);
}

}  // namespace

void RunHidePass(QuizSession& session, RowMoves& moves) {
  const int count = session.quiz->questionCount;
  int row = 0, hidden = 0;
  for (int k = 1; k <= count; ++k) {
    int32_t& rowState = session.rowHideState[k - 1];
    if (rowState == kRowHidden) ++hidden;
    if (session.solved[k - 1] && rowState == kRowShown) {
      moves.SetRowPicture(k, false, -session.pictureRowHeights[row]);
      rowState = kRowHidden;
      ++hidden;
    }
    if (k % kPictureRowSize == 0) {
      // A row already collapsed counts only two hidden questions, so it
      // never collapses twice.
      if (hidden == kPictureRowSize) {
        const int d = CollapseDistance(session, row);
        for (int j = k + 1; j <= count; ++j) moves.ShiftRow(j, -d);
        session.pageHeight -= d;
        rowState = kRowCollapsed;
      }
      ++row;
      hidden = 0;
    }
  }
}

void RunShowPass(QuizSession& session, RowMoves& moves) {
  const int count = session.quiz->questionCount;
  int row = 0;
  for (int k = 1; k <= count; ++k) {
    int32_t& rowState = session.rowHideState[k - 1];
    if (rowState == kRowHidden || rowState == kRowCollapsed) {
      moves.SetRowPicture(k, true, session.pictureRowHeights[row]);
    }
    if (rowState == kRowCollapsed) {
      const int d = CollapseDistance(session, row);
      session.pageHeight += d;
      for (int j = k + 1; j <= count; ++j) moves.ShiftRow(j, d);
    }
    rowState = kRowShown;
    if (k % kPictureRowSize == 0) ++row;
  }
}

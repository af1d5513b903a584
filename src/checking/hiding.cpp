#include "checking/hiding.h"

void QuizSession::RunHidePass(RowChanges& changes) {
  const int count = quiz->questionCount;
  int hidden = 0;
  for (int k = 1; k <= count; ++k) {
    int32_t& rowState = rowHideState[k - 1];
    if (rowState == kRowHidden) ++hidden;
    if (solved[k - 1] && rowState == kRowShown) {
      revealShown[k - 1] = 0;
      rowState = kRowHidden;
      changes.RowHidden(k, true);
      ++hidden;
    }
    if (k % kPictureRowSize == 0) {
      // A row already collapsed counts only two hidden questions, so it
      // never collapses twice.
      if (hidden == kPictureRowSize) {
        rowState = kRowCollapsed;
        changes.RowCollapsed(k, true);
      }
      hidden = 0;
    }
  }
}

void QuizSession::RunShowPass(RowChanges& changes) {
  const int count = quiz->questionCount;
  for (int k = 1; k <= count; ++k) {
    int32_t& rowState = rowHideState[k - 1];
    const int32_t was = rowState;
    rowState = kRowShown;
    if (was == kRowHidden || was == kRowCollapsed) {
      revealShown[k - 1] = 1;
      changes.RowHidden(k, false);
    }
    if (was == kRowCollapsed) changes.RowCollapsed(k, false);
  }
}

void QuizSession::ApplyHideBox(RowChanges& changes) {
  if (HideBox()) {
    RunHidePass(changes);
  } else {
    RunShowPass(changes);
  }
}

void QuizSession::ApplyHideBox() {
  class Unheard : public RowChanges {
   public:
    void RowHidden(int, bool) override {}
    void RowCollapsed(int, bool) override {}
  } unheard;
  ApplyHideBox(unheard);
}

void ApplyHideBox(QuizSession& session, RowChanges& changes) { session.ApplyHideBox(changes); }
void ApplyHideBox(QuizSession& session) { session.ApplyHideBox(); }

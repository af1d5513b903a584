#include "checking/hiding.h"

void RunHidePass(QuizSession& session, RowChanges& changes) {
  const int count = session.quiz->questionCount;
  int hidden = 0;
  for (int k = 1; k <= count; ++k) {
    int32_t& rowState = session.rowHideState[k - 1];
    if (rowState == kRowHidden) ++hidden;
    if (session.solved[k - 1] && rowState == kRowShown) {
      session.revealShown[k - 1] = 0;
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

void RunShowPass(QuizSession& session, RowChanges& changes) {
  const int count = session.quiz->questionCount;
  for (int k = 1; k <= count; ++k) {
    int32_t& rowState = session.rowHideState[k - 1];
    const int32_t was = rowState;
    rowState = kRowShown;
    if (was == kRowHidden || was == kRowCollapsed) {
      session.revealShown[k - 1] = 1;
      changes.RowHidden(k, false);
    }
    if (was == kRowCollapsed) changes.RowCollapsed(k, false);
  }
}

void ApplyHideBox(QuizSession& session, RowChanges& changes) {
  if (session.HideBox()) {
    RunHidePass(session, changes);
  } else {
    RunShowPass(session, changes);
  }
}

void ApplyHideBox(QuizSession& session) {
  class Unheard : public RowChanges {
   public:
    void RowHidden(int, bool) override {}
    void RowCollapsed(int, bool) override {}
  } unheard;
  ApplyHideBox(session, unheard);
}

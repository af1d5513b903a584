// The Hide box of the picture layout: solved questions lose their picture
// and reveal field and their text moves up into the picture's place; a
// picture row whose three questions are all hidden gives its room back to
// every later row.
//
// The passes decide, in the session's row states; RowChanges hears each
// step, in order, for a screen to carry it out.
#pragma once
#include "checking/quiz_session.h"

class RowChanges {
 public:
  virtual ~RowChanges() = default;
  // Question k (from 1) lost, or got back, its picture and reveal field.
  virtual void RowHidden(int k, bool hidden) = 0;
  // Question k ends a picture row whose three questions are all hidden:
  // the row's room goes to (collapsed) or comes back from (not) every
  // later question.
  virtual void RowCollapsed(int k, bool collapsed) = 0;
};

// The passes (QuizSession::ApplyHideBox). The hide pass hides every
// solved question still shown, and collapses each complete picture row
// whose three questions are hidden; the last row, when the count is not a
// multiple of three, never collapses. A hidden row's reveal field is hidden
// with it. The show pass puts every hidden or collapsed row back as the
// page built it; its reveal field shows again, whatever it showed before
// the row was hidden.
void ApplyHideBox(QuizSession& session, RowChanges& changes);
void ApplyHideBox(QuizSession& session);

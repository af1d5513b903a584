// Judging an answer field and showing what the session decided: the
// verdict, and what a solved question reveals, its reveal picture loaded
// from the executable's resources and fitted to its row.
#pragma once
#include <windows.h>

#include "page/question_page_win.h"

// Judges answer field fieldId on what the session holds for it; when its
// verdict changes, shows it with its reveals and brings the score up to
// date.
void EvaluateAnswer(QuestionPage& page, int fieldId);

// The same without the score, for callers that judge many fields and count
// the score once; true when the verdict changed.
bool JudgeAnswerField(QuestionPage& page, int fieldId);

// Shows what a judgement of field decided.
void ShowJudgement(QuestionPage& page, int field, const Judgement& judgement);

// Question q's (0-based) reveal field as the session has it: shown or
// hidden, and its text.
void ShowRevealField(const QuestionPage& page, int q);

// Puts the reveal picture of question q (0-based) into its picture field,
// fitted to its picture row; nothing when it has none.
void RevealPicture(QuestionPage& page, int q);

// The game in progress: what every answer field's verdict is, which
// questions are solved, what the Hide box has moved, and where the page's
// content ends. It decides; the Win32 page shows what it decided, so the
// verdict a field shows is always the one held here.
//
// Answer fields are numbered f = 1 .. answers per question x question
// count: f = q with one answer per question, 2q - 1 and 2q with two.
#pragma once
#include <cstdint>

#include "package/quiz.h"

// The question (0-based) and the answer (1 or 2) of answer field f;
// question -1 when the field belongs to no question.
struct FieldOwner {
  int question;
  int answer;
};
FieldOwner OwnerOfField(int field, int answersPerQuestion, int questionCount);

// Per question (rowHideState): as built, hidden, or hidden and holding its
// picture row's collapse (the last question of a fully hidden row).
constexpr int32_t kRowShown = 0;
constexpr int32_t kRowHidden = 1;
constexpr int32_t kRowCollapsed = 2;

constexpr int kRevealBand = 65;  // a reveal field's band under the answers

// What a question reveals when all of its answers are right.
enum class Reveal { kNone, kPicture, kField, kFieldAndPicture, kExtraText };
Reveal RevealOnSolving(QuestionType type);

// What judging one field decided. When the verdict did not change nothing
// else applies: no write, no reveal, no new score.
struct Judgement {
  bool changed = false;
  const char* verdict = nullptr;  // one of the verdict texts of grading.h
  int question = -1;              // 0-based
  bool hideReveal = false;        // hide the question's reveal field
  Reveal reveal = Reveal::kNone;  // the question is solved now: this is revealed
  bool revealAll = false;         // every reveal field shown, every reveal picture revealed
};

// The fields F1 fills with its field's text, in the order the focus would
// walk through them. The walk leaves the F1 field first (judging it) and
// comes back to it last, unless no other field needs filling: then the
// focus never moves and nothing changes.
struct FillPlan {
  int fields[kMaxAnswerFields];  // every field filled with the text
  int count = 0;
  int walk[kMaxAnswerFields];  // the fields the focus visits before coming back
  int walkLength = 0;
  bool focusMoves = false;
};

struct QuizSession {
  const Quiz* quiz;
  const char* verdicts[kMaxAnswerFields + 1];  // by field number; [0] unused
  int32_t solved[kMaxQuestions];               // set once, never cleared
  int32_t allSolved;                           // the final reveal of types 4 and 8 was made
  int32_t rowHideState[kMaxQuestions];
  int32_t pictureRowHeights[kMaxPictureRows];  // tallest picture of each picture row
  int32_t pageWidth;                           // the page's content size
  int32_t pageHeight;

  // Every verdict "?", nothing solved, hidden or measured.
  explicit QuizSession(const Quiz& quiz);
  void Reset();

  int FieldCount() const;

  // Judges field f holding typed (as typed: blanks and case do not
  // matter). otherTyped is what the question's other answer field holds
  // (two answers per question; null otherwise): the question is solved only
  // when both hold their accepted answers.
  Judgement Judge(int field, const char* typed, const char* otherTyped);

  // Questions whose every verdict is "BRAVO", and the reward code shown
  // with that score (six blanks for none).
  int Score() const;
  const char* RewardCode(int score) const;

  // F1 in field f holding text.
  FillPlan PlanFill(int field, const char* text) const;

  bool IsRight(int field) const;
};

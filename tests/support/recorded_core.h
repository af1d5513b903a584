// The core's calls as the tests make them, each also written down in the
// case transcript (case_transcript.h) with what it answered. A test that
// calls the core through these has every one of its cases run again by the
// WebAssembly build (src/web/web_core.h) and compared.
#pragma once
#include <cstddef>
#include <cstdint>

#include "checking/grading.h"
#include "checking/hiding.h"
#include "checking/quiz_session.h"
#include "checking/saved_answer_lines.h"

namespace recorded {

// Grading (grading.h). Grade judges typed against accepted both as written,
// like "morvi grade".
const char* Grade(const char* accepted, const char* typed);
const char* JudgeAnswer(const char* accepted, const char* typed);
void NormaliseAnswer(const char* text, char* hidden, size_t size);
int EditDistance(const char* a, const char* b);
int FindInside(const char* accepted, const char* typed);
void WordCountHint(const char* hiddenAnswer, char* hint);

FieldOwner OwnerOfField(int field, int answersPerQuestion, int questionCount);

// A QuizSession whose every call is written down. Reset starts a game on
// the quiz as it then stands: its package is made and written down (and
// read back here, which must give the same quiz; a test fails when it does
// not), so the quiz must be one a package can carry, its answers in hidden
// form. Direct changes to the session's fields are not replayed: a test
// changes it through its functions.
struct Session : QuizSession {
  explicit Session(const Quiz& quiz) : QuizSession(quiz) {}
  void Reset();
  int FieldCount() const;
  bool FieldShown(int field) const;
  const char* Typed(int field) const;
  void SetTyped(int field, const char* text);
  Judgement MakeField(int field);
  Judgement Judge(int field);
  Verdict VerdictOf(int field) const;
  bool IsRight(int field) const;
  int Score() const;
  void ScoreText(char* text) const;
  const char* RewardCode(int score) const;
  bool RevealShown(int question) const;
  const char* RevealText(int question) const;
  bool ShowsRevealPicture(int question) const;
  FillPlan PlanFill(int field, const char* text) const;
  void SetHideBox(bool checked);
  bool RowHidden(int question) const;
  void RestoreSavedAnswers(const uint8_t* bytes, size_t size);
  size_t SavedAnswersText(char* text) const;
};

// The Hide box's pass (hiding.h), with each step it took.
void ApplyHideBox(Session& session, RowChanges& changes);
void ApplyHideBox(Session& session);

// Saved answer lines read back.
SavedAnswerLines StartLines(const uint8_t* data, size_t size);
size_t NextLine(SavedAnswerLines& lines, char* line);

}  // namespace recorded

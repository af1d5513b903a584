// The core's calls as the tests make them, each also written down in the
// case transcript (case_transcript.h) with what it answered. A test that
// calls the core through these has every one of its cases run again by the
// WebAssembly build and compared.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/saved_answer_lines.h"
#include "checking/hiding.h"
#include "checking/quiz_session.h"

namespace recorded {

// Grading (grading.h). Grade judges typed against accepted both as written,
// like "morvi grade".
const char* Grade(const char* accepted, const char* typed);
const char* JudgeAnswer(const char* accepted, const char* typed);
void NormaliseAnswer(const char* text, char* hidden, size_t size);
int EditDistance(const char* a, const char* b);
int FindInside(const char* accepted, const char* typed);

FieldOwner OwnerOfField(int field, int answersPerQuestion, int questionCount);

// A game on quiz: its package is made from it and written down (and read
// back here, which must give the same quiz), then the session is reset.
// False with a reason when the quiz cannot be carried so.
bool StartGame(QuizSession& session, std::string* error);
Judgement Judge(QuizSession& session, int field, const char* typed, const char* otherTyped);
int Score(const QuizSession& session);
const char* RewardCode(const QuizSession& session, int score);
FillPlan PlanFill(const QuizSession& session, int field, const char* text);
// The measures of the page that the hide pass moves by.
void Measure(QuizSession& session, const int32_t* rowHeights, int rows, int32_t pageHeight);
// The hide pass (hide) or the show pass.
void ApplyHiding(QuizSession& session, RowMoves& moves, bool hide);

// Saved answer lines read back.
SavedAnswerLines StartLines(const uint8_t* data, size_t size);
size_t NextLine(SavedAnswerLines& lines, char* line);

}  // namespace recorded

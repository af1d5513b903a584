// The game behind the page core's C functions, shared by the files that
// define them (web_core.cpp, web_platform.cpp); the page's script sees it
// only as the opaque MorviGame of web_core.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "checking/hiding.h"
#include "checking/platform_attempt.h"
#include "checking/quiz_session.h"
#include "checking/saved_answer_lines.h"
#include "package/quiz_package.h"

constexpr int kFingerprintDigits = 8;
// The steps of a Hide box pass: [count, then question, kind, on per step].
constexpr int kMaxHideSteps = 2 * kMaxQuestions;
// What Fill returns: [focus moves, judgement count, changed], then per
// judgement its field and the six numbers of a judgement.
constexpr int kJudgementInts = 6;
constexpr int kFillHead = 3;
constexpr int kFillInts = kFillHead + kMaxAnswerFields * (1 + kJudgementInts);

// One quiz and its game, with every buffer a call returns.
struct MorviGame {
  Quiz* quiz = nullptr;
  QuizSession* session = nullptr;
  ClipTurns clips;
  bool outOfMemory = false;
  char packageKey[17] = "";
  char fingerprints[kMaxQuestions * kFingerprintDigits + 1] = "";

  char saved[kSavedAnswersRoom];
  size_t savedSize = 0;

  uint8_t* linesData = nullptr;
  SavedAnswerLines lines{nullptr, 0};
  char line[kSavedLineMax + 1];
  size_t lineSize = 0;

  uint8_t* scratch = nullptr;
  size_t scratchSize = 0;

  int32_t hideSteps[1 + 3 * kMaxHideSteps];
  int32_t judgement[kJudgementInts];
  int32_t fill[kFillInts];
  int32_t plan[3 + 2 * kMaxAnswerFields];
  int32_t pair[2];
  int32_t state[5];
  int32_t clip[3];
  char scoreText[32];
  char normalised[kTextSize];
  char hint[kWordCountHintSize];

  RecentFields recent;
  // The order of the kept text last read, which the next morvi_begin takes.
  bool keptOrderPending = false;
  KeptAnswers* kept = nullptr;
  char* keptText = nullptr;
  int32_t keptLeftOut = 0;
  char recordId[kAnswerRecordIdSize];
  int32_t outcome[2];

  MorviGame() : quiz(new Quiz()), session(new QuizSession(*quiz)) {}
  MorviGame(const MorviGame&) = delete;
  MorviGame& operator=(const MorviGame&) = delete;
  ~MorviGame() {
    delete session;
    delete quiz;
    std::free(linesData);
    std::free(scratch);
    delete kept;
    delete[] keptText;
  }
};

inline bool IsQuestion(const MorviGame* game, int32_t q) { return q >= 0 && q < game->quiz->questionCount; }
inline bool IsField(const MorviGame* game, int32_t f) { return f >= 1 && f <= game->session->FieldCount(); }

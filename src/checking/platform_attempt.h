// What a learning platform is told of an attempt, decided from the game:
// the score as a percentage, the attempt's completion and success, each
// judged answer's record, and the answers the platform keeps for a later
// launch in one short text of its own alphabet.
//
// The kept text is printable ASCII without quotes, backslash, "<", ">"
// and "&" (platforms store it as they please): "M1", a flag for an
// attempt the pupil declared finished, then one bit per answer field (six
// to a character, lowest field first) for every field that is right, then
// "|FIELD:TEXT" for each typed text kept, then, when some text did not
// fit, "!" and one bit per field whose text was left out. A right field
// always comes back: the core knows its answer. Other texts come newest
// first until one does not fit, then the right fields' own spelling; a
// byte outside the alphabet, "~", "|" and "!" are "~" and two hexadecimal
// digits.
#pragma once
#include <cstddef>
#include <cstdint>

#include "checking/quiz_session.h"

// The percentage of questions fully right (every answer of the question,
// as the header's score counts), rounded down: 100 only when all are.
int ScorePercent(int score, int questionCount);

// The attempt as the platform records it. Without a mastery score
// (mastery < 0) it is completed once every question is right or the
// pupil declares it finished; with one (a percentage), passed as soon as
// the score reaches it, failed when the pupil declares it finished below
// it, undecided otherwise.
enum class Success { kUnknown, kPassed, kFailed };
struct AttemptOutcome {
  bool completed = false;
  Success success = Success::kUnknown;
};
AttemptOutcome OutcomeOf(int score, int questionCount, bool allSolved, double mastery, bool declaredFinished);

// A judged answer's record: nothing for an empty field, right, or wrong
// (every hint is wrong).
enum class AnswerResult { kNone, kCorrect, kWrong };
AnswerResult ResultOf(Verdict verdict);

// The record's identifier of field f: "q" and its question's number from
// 1, with "b" for a question's second answer. Room for
// kAnswerRecordIdSize bytes.
constexpr size_t kAnswerRecordIdSize = 16;
void AnswerRecordId(int field, int answersPerQuestion, int questionCount, char* id);

// The answer fields most recently judged first: what the kept text keeps
// first when room runs out.
class RecentFields {
 public:
  void Touch(int field);
  void Clear() { count_ = 0; }
  int Count() const { return count_; }
  int At(int i) const { return fields_[i]; }

 private:
  int fields_[kMaxAnswerFields];
  int count_ = 0;
};

// The kept text of the session's answers, at most limit characters (limit
// at least kKeptTextMin); its length. leftOut, when given, counts the
// texts left out for room.
constexpr size_t kKeptTextMin = 80;
constexpr size_t kKeptTextRoom =
    2 + 1 + kMaxAnswerFields * (kTextSize * 3 + 6) + 1 + kMaxAnswerFields / 6 + 2;
size_t EncodeKeptAnswers(const QuizSession& session, const RecentFields& recent, bool declaredFinished,
                         size_t limit, char* text, int* leftOut);

// A kept text read back for the session's quiz: the saved answers file's
// content (SavedAnswersText's form, one line per field, right fields
// holding their accepted answer), the fields in the order they were
// kept, whether the pupil had declared the attempt finished, and the
// fields whose text was left out. valid is false for a text not of this
// form: nothing comes back.
struct KeptAnswers {
  bool valid = false;
  bool declaredFinished = false;
  char saved[kSavedAnswersRoom];
  size_t savedSize = 0;
  RecentFields recent;
  bool leftOut[kMaxAnswerFields + 1] = {};
};
void DecodeKeptAnswers(const Quiz& quiz, const char* text, KeptAnswers& kept);

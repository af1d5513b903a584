#include "checking/quiz_session.h"

#include <cstring>

#include "checking/grading.h"

FieldOwner OwnerOfField(int field, int answersPerQuestion, int questionCount) {
  FieldOwner owner{-1, 1};
  if (answersPerQuestion == 1) {
    owner.question = field - 1;
  } else if (answersPerQuestion == 2) {
    owner.question = (field + 1) / 2 - 1;
    owner.answer = field % 2 == 1 ? 1 : 2;
  }
  if (field < 1 || owner.question < 0 || owner.question >= questionCount) owner.question = -1;
  return owner;
}

Reveal RevealOnSolving(QuestionType type) {
  switch (type) {
    case QuestionType::kRevealPicture: return Reveal::kPicture;
    case QuestionType::kRevealText: return Reveal::kField;
    case QuestionType::kRevealTextAndPicture: return Reveal::kFieldAndPicture;
    case QuestionType::kWordCountThenText: return Reveal::kExtraText;
    default: return Reveal::kNone;
  }
}

namespace {

const char* AcceptedAnswer(const AnswerNode& node, int answer) {
  return answer == 1 ? node.answer : node.secondAnswer;
}

bool Holds(const char* typed, const char* accepted) {
  char hidden[kTextSize];
  NormaliseAnswer(typed != nullptr ? typed : "", hidden, sizeof hidden);
  return std::strcmp(hidden, accepted) == 0;
}

}  // namespace

QuizSession::QuizSession(const Quiz& quiz) : quiz(&quiz) { Reset(); }

void QuizSession::Reset() {
  for (const char*& verdict : verdicts) verdict = kVerdictEmpty;
  for (int32_t& mark : solved) mark = 0;
  allSolved = 0;
  for (int32_t& state : rowHideState) state = kRowShown;
  for (int32_t& height : pictureRowHeights) height = 0;
  pageWidth = 0;
  pageHeight = 0;
}

int QuizSession::FieldCount() const {
  const int fields = quiz->questionCount * quiz->answersPerQuestion;
  return fields < 0 ? 0 : fields > kMaxAnswerFields ? kMaxAnswerFields : fields;
}

bool QuizSession::IsRight(int field) const {
  return field >= 1 && field <= kMaxAnswerFields && verdicts[field] == kVerdictRight;
}

Judgement QuizSession::Judge(int field, const char* typed, const char* otherTyped) {
  Judgement result;
  const int n = quiz->answersPerQuestion;
  const FieldOwner owner = OwnerOfField(field, n, quiz->questionCount);
  if (owner.question < 0 || field > kMaxAnswerFields) return result;
  const AnswerNode* node = AnswerAt(quiz->answers, owner.question);
  if (node == nullptr) return result;
  char hidden[kTextSize];
  NormaliseAnswer(typed, hidden, sizeof hidden);
  const char* verdict = JudgeAnswer(AcceptedAnswer(*node, owner.answer), hidden);
  result.question = owner.question;
  if (verdict == verdicts[field]) return result;

  result.changed = true;
  result.verdict = verdict;
  verdicts[field] = verdict;
  if (verdict != kVerdictRight) {
    // The solved mark stays, and so does a reveal picture already shown.
    result.hideReveal = !ShowsWordCount(quiz->questionType);
    allSolved = 0;
  } else {
    bool complete = true;
    if (n == 2) {
      const int other = owner.answer == 1 ? 2 : 1;
      complete = Holds(otherTyped, AcceptedAnswer(*node, other));
    }
    if (complete) {
      solved[owner.question] = 1;
      result.reveal = RevealOnSolving(quiz->questionType);
    }
  }
  if (RevealsAllAtEnd(quiz->questionType) && !allSolved) {
    bool allRight = FieldCount() > 0;
    for (int f = 1; f <= FieldCount() && allRight; ++f) allRight = IsRight(f);
    if (allRight) {
      allSolved = 1;
      result.revealAll = true;
    }
  }
  return result;
}

int QuizSession::Score() const {
  const int n = quiz->answersPerQuestion;
  if (n < 1) return 0;
  int score = 0;
  for (int q = 0; q < quiz->questionCount; ++q) {
    bool right = true;
    for (int j = 1; j <= n && right; ++j) right = IsRight(q * n + j);
    if (right) ++score;
  }
  return score;
}

const char* QuizSession::RewardCode(int score) const {
  if (score <= 0 || score > kMaxQuestions) return "      ";
  return quiz->rewardCodes[score - 1];
}

FillPlan QuizSession::PlanFill(int field, const char* text) const {
  FillPlan plan;
  // Judging a field only ever changes its own verdict, so every verdict
  // the walk reads is the one held now, but for the F1 field itself: once
  // the focus has left it, it was judged with its own text.
  char hidden[kTextSize];
  NormaliseAnswer(text, hidden, sizeof hidden);
  const FieldOwner owner = OwnerOfField(field, quiz->answersPerQuestion, quiz->questionCount);
  const char* ownVerdict = field >= 1 && field <= kMaxAnswerFields ? verdicts[field] : kVerdictEmpty;
  const AnswerNode* node = owner.question >= 0 ? AnswerAt(quiz->answers, owner.question) : nullptr;
  if (node != nullptr) ownVerdict = JudgeAnswer(AcceptedAnswer(*node, owner.answer), hidden);
  for (int f = 1; f <= FieldCount(); ++f) {
    const bool right = f == field && plan.focusMoves ? ownVerdict == kVerdictRight : IsRight(f);
    if (right) continue;
    plan.fields[plan.count++] = f;
    // Focusing the field that has the focus moves nothing.
    if (f == field && !plan.focusMoves) continue;
    plan.focusMoves = true;
    plan.walk[plan.walkLength++] = f;
  }
  return plan;
}

#include "checking/quiz_session.h"

#include <cstring>

#include "checking/saved_answer_lines.h"
#include "common/text.h"
#include "package/hidden_form.h"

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

int FieldOfAnswer(int question, int answer, int answersPerQuestion) {
  return question * answersPerQuestion + answer;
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

// "-" in hidden form: the second answer of a question that has only one.
constexpr char kNoSecondAnswer[] = {static_cast<char>(HideByte('-')), '\0'};

const char* AcceptedAnswer(const AnswerNode& node, int answer) {
  return answer == 1 ? node.answer : node.secondAnswer;
}

bool Holds(const char* typed, const char* accepted) {
  char hidden[kTextSize];
  NormaliseAnswer(typed, hidden, sizeof hidden);
  return std::strcmp(hidden, accepted) == 0;
}

bool IsQuestion(const Quiz& quiz, int question) {
  return question >= 0 && question < quiz.questionCount && question < kMaxQuestions;
}

}  // namespace

QuizSession::QuizSession(const Quiz& quiz) : quiz(&quiz) { Reset(); }

void QuizSession::Reset() {
  for (char* text : typed) text[0] = '\0';
  for (Verdict& verdict : verdicts) verdict = Verdict::kEmpty;
  fieldsMade = 0;
  allSolved = 0;
  hideBox = 0;
  const QuestionType type = quiz->questionType;
  // The word-count types show their hint from the start, type 8 its extra
  // text; the other reveal fields wait for their question to be solved.
  const bool shownAtStart = ShowsWordCount(type) || type == QuestionType::kShownThenAllAtEnd;
  const AnswerNode* node = quiz->answers.first;
  for (int q = 0; q < kMaxQuestions; ++q) {
    solved[q] = 0;
    rowHideState[q] = kRowShown;
    revealShown[q] = shownAtStart ? 1 : 0;
    revealHoldsExtra[q] = ShowsWordCount(type) ? 0 : 1;
    revealPicture[q] = 0;
    wordCountHints[q][0] = '\0';
    if (node != nullptr && q < quiz->questionCount) {
      WordCountHint(node->answer, wordCountHints[q]);
      node = node->next;
    }
  }
  for (int f = 1; f <= FieldCount(); ++f) {
    if (!FieldShown(f)) CopyText(typed[f], kTextSize, "-");
  }
}

int QuizSession::FieldCount() const {
  const int fields = quiz->questionCount * quiz->answersPerQuestion;
  return fields < 0 ? 0 : fields > kMaxAnswerFields ? kMaxAnswerFields : fields;
}

bool QuizSession::FieldShown(int field) const {
  const FieldOwner owner = OwnerOfField(field, quiz->answersPerQuestion, quiz->questionCount);
  if (owner.question < 0 || owner.answer != 2) return true;
  const AnswerNode* node = AnswerAt(quiz->answers, owner.question);
  return node == nullptr || std::strcmp(node->secondAnswer, kNoSecondAnswer) != 0;
}

const char* QuizSession::Typed(int field) const {
  return field >= 1 && field <= kMaxAnswerFields ? typed[field] : "";
}

void QuizSession::SetTyped(int field, const char* text) {
  if (field < 1 || field > FieldCount() || !FieldShown(field)) return;
  CopyText(typed[field], kTextSize, text != nullptr ? text : "");
}

Verdict QuizSession::VerdictOf(int field) const {
  return field >= 1 && field <= kMaxAnswerFields ? verdicts[field] : Verdict::kEmpty;
}

bool QuizSession::IsRight(int field) const { return VerdictOf(field) == Verdict::kRight; }

Judgement QuizSession::MakeField(int field) {
  if (field > fieldsMade) fieldsMade = field;
  return Judge(field);
}

Judgement QuizSession::Judge(int field) {
  Judgement result;
  const int n = quiz->answersPerQuestion;
  const FieldOwner owner = OwnerOfField(field, n, quiz->questionCount);
  if (owner.question < 0 || field > kMaxAnswerFields) return result;
  const AnswerNode* node = AnswerAt(quiz->answers, owner.question);
  if (node == nullptr) return result;
  char hidden[kTextSize];
  NormaliseAnswer(typed[field], hidden, sizeof hidden);
  const Verdict verdict = JudgeTyped(AcceptedAnswer(*node, owner.answer), hidden);
  const int q = owner.question;
  result.question = q;
  if (verdict == verdicts[field]) return result;

  result.changed = true;
  result.verdict = verdict;
  verdicts[field] = verdict;
  if (verdict != Verdict::kRight) {
    // The solved mark stays, and so does a reveal picture already shown.
    result.hideReveal = !ShowsWordCount(quiz->questionType);
    if (result.hideReveal) revealShown[q] = 0;
    allSolved = 0;
  } else {
    bool complete = true;
    if (n == 2) {
      // A field the screen has not made yet holds nothing: while the page
      // is being built the first field is judged before the second exists,
      // and an empty second accepted answer then completes the question.
      const int other = FieldOfAnswer(q, owner.answer == 1 ? 2 : 1, n);
      const char* otherHolds = other <= fieldsMade ? typed[other] : "";
      complete = Holds(otherHolds, AcceptedAnswer(*node, owner.answer == 1 ? 2 : 1));
    }
    if (complete) {
      solved[q] = 1;
      result.reveal = RevealOnSolving(quiz->questionType);
      switch (result.reveal) {
        case Reveal::kPicture: revealPicture[q] = 1; break;
        case Reveal::kField: revealShown[q] = 1; break;
        case Reveal::kFieldAndPicture:
          revealShown[q] = 1;
          revealPicture[q] = 1;
          break;
        case Reveal::kExtraText: revealHoldsExtra[q] = 1; break;
        case Reveal::kNone: break;
      }
    }
  }
  if (RevealsAllAtEnd(quiz->questionType) && !allSolved) {
    bool allRight = FieldCount() > 0;
    for (int f = 1; f <= FieldCount() && allRight; ++f) allRight = IsRight(f);
    if (allRight) {
      allSolved = 1;
      result.revealAll = true;
      for (int other = 0; other < quiz->questionCount && other < kMaxQuestions; ++other) {
        revealShown[other] = 1;
        revealPicture[other] = 1;
      }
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
    for (int j = 1; j <= n && right; ++j) right = IsRight(FieldOfAnswer(q, j, n));
    if (right) ++score;
  }
  return score;
}

void QuizSession::ScoreText(char* text) const {
  // Two numbers below 100 000 000 fit the 32 bytes.
  char digits[2][12];
  const int values[2] = {Score(), quiz->questionCount};
  char* out = text;
  for (int i = 0; i < 2; ++i) {
    int count = 0;
    int value = values[i] < 0 ? 0 : values[i];
    do {
      digits[i][count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0 && count < 11);
    for (const char* p = i == 0 ? " " : " / "; *p != '\0'; ++p) *out++ = *p;
    while (count > 0) *out++ = digits[i][--count];
  }
  *out = '\0';
}

const char* QuizSession::RewardCode(int score) const {
  if (score <= 0 || score > kMaxQuestions) return "      ";
  return quiz->rewardCodes[score - 1];
}

bool QuizSession::RevealShown(int question) const {
  return IsQuestion(*quiz, question) && HasRevealField(quiz->questionType) && revealShown[question] != 0;
}

const char* QuizSession::RevealText(int question) const {
  if (!IsQuestion(*quiz, question)) return "";
  if (!revealHoldsExtra[question]) return wordCountHints[question];
  const AnswerNode* node = AnswerAt(quiz->answers, question);
  return node != nullptr ? node->extraText : "";
}

bool QuizSession::ShowsRevealPicture(int question) const {
  return IsQuestion(*quiz, question) && revealPicture[question] != 0;
}

QuestionState QuizSession::StateOf(int question) const {
  QuestionState state;
  if (question < 0 || question >= kMaxQuestions) return state;
  state.solved = solved[question];
  state.revealShown = revealShown[question];
  state.revealHoldsExtra = revealHoldsExtra[question];
  state.revealPicture = revealPicture[question];
  state.rowHideState = rowHideState[question];
  return state;
}

bool QuizSession::RowHidden(int question) const {
  return IsQuestion(*quiz, question) && rowHideState[question] != kRowShown;
}

FillPlan QuizSession::PlanFill(int field, const char* text) const {
  FillPlan plan;
  // Judging a field only ever changes its own verdict, so every verdict
  // the walk reads is the one held now, but for the F1 field itself: once
  // the focus has left it, it was judged with its own text.
  char hidden[kTextSize];
  NormaliseAnswer(text, hidden, sizeof hidden);
  const FieldOwner owner = OwnerOfField(field, quiz->answersPerQuestion, quiz->questionCount);
  Verdict ownVerdict = VerdictOf(field);
  const AnswerNode* node = owner.question >= 0 ? AnswerAt(quiz->answers, owner.question) : nullptr;
  if (node != nullptr) ownVerdict = JudgeTyped(AcceptedAnswer(*node, owner.answer), hidden);
  for (int f = 1; f <= FieldCount() && f <= fieldsMade; ++f) {
    const bool right = f == field && plan.focusMoves ? ownVerdict == Verdict::kRight : IsRight(f);
    if (right) continue;
    plan.fields[plan.count++] = f;
    // Focusing the field that has the focus moves nothing.
    if (f == field && !plan.focusMoves) continue;
    plan.focusMoves = true;
    plan.walk[plan.walkLength++] = f;
  }
  return plan;
}

void QuizSession::RestoreSavedAnswers(const uint8_t* bytes, size_t size) {
  SavedAnswerLines lines(bytes, size);
  char line[kSavedLineMax + 1];
  for (int f = 1; f <= FieldCount(); ++f) {
    lines.Next(line);
    SetTyped(f, line);
  }
}

size_t QuizSession::SavedAnswersText(char* text) const {
  if (fieldsMade == 0) return 0;
  size_t size = 0;
  for (int f = 1; f <= FieldCount(); ++f) {
    for (const char* p = typed[f]; *p != '\0'; ++p) text[size++] = *p;
    text[size++] = '\r';
    text[size++] = '\n';
  }
  return size;
}

FillTurn QuizSession::Fill(int field) {
  FillTurn turn;
  char text[kTextSize];
  CopyText(text, kTextSize, Typed(field));
  turn.plan = PlanFill(field, text);
  if (!turn.plan.focusMoves) return turn;
  for (int i = 0; i < turn.plan.count; ++i) {
    if (turn.plan.fields[i] != field) SetTyped(turn.plan.fields[i], text);
  }
  const auto judge = [&](int f) {
    const Judgement judgement = Judge(f);
    turn.judgedFields[turn.judgedCount] = f;
    turn.judgements[turn.judgedCount++] = judgement;
    turn.changed |= judgement.changed;
  };
  judge(field);
  // Judging the F1 field again would change nothing.
  for (int i = 0; i < turn.plan.count; ++i) {
    if (turn.plan.fields[i] != field) judge(turn.plan.fields[i]);
  }
  return turn;
}

void QuizSession::Begin(const uint8_t* saved, size_t size) {
  Reset();
  if (size > 0) RestoreSavedAnswers(saved, size);
}

void QuizSession::TypedBeforeReady(int field, const char* text) {
  if (text != nullptr && text[0] != '\0') SetTyped(field, text);
}

bool QuizSession::AnyJudged() const {
  for (int f = 1; f <= FieldCount(); ++f) {
    if (VerdictOf(f) != Verdict::kEmpty) return true;
  }
  return false;
}

bool SavesAt(Screen screen, SaveMoment moment) {
  return screen == Screen::kPage || moment != SaveMoment::kJudged;
}

bool ShowsRevealField(const Quiz& quiz) {
  return IsPictureRowMode(quiz.quizMode) && HasRevealField(quiz.questionType);
}

bool ShowsHideBox(const Quiz& quiz) { return quiz.quizMode == QuizMode::kPicture; }

ClipPress ClipTurns::Play(int question) {
  ClipPress press;
  press.stopAll = true;
  press.play = question;
  last_ = question;
  return press;
}

ClipPress ClipTurns::Stop() const {
  ClipPress press;
  press.stop = last_;
  return press;
}

#include "support/recorded_core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack/packer.h"
#include "package/hidden_form.h"
#include "package/quiz_package.h"
#include "support/case_transcript.h"

namespace recorded {

namespace {

JsonList Texts(const char* a, const char* b) { return JsonList().Text(a).Text(b); }

// The plain text whose hidden form is hidden (upper-cased).
std::string PlainOf(const char* hidden) {
  std::string plain;
  for (const char* p = hidden; *p != '\0'; ++p)
    plain.push_back(static_cast<char>(UnswapNibbles(static_cast<uint8_t>(*p))));
  return plain;
}

bool SameQuiz(const Quiz& a, const Quiz& b) {
  if (a.quizMode != b.quizMode || a.questionCount != b.questionCount ||
      a.answersPerQuestion != b.answersPerQuestion || a.questionType != b.questionType) {
    return false;
  }
  for (int q = 0; q < a.questionCount; ++q) {
    const AnswerNode* x = AnswerAt(a.answers, q);
    const AnswerNode* y = AnswerAt(b.answers, q);
    if (std::string(x->answer) != y->answer || std::string(x->secondAnswer) != y->secondAnswer ||
        std::string(x->questionText) != y->questionText ||
        (ExtraTextsPerQuestion(a.questionType) > 0 && std::string(x->extraText) != y->extraText) ||
        std::string(a.rewardCodes[q]) != b.rewardCodes[q]) {
      return false;
    }
  }
  return true;
}

int Questions(const QuizSession& session) {
  const int count = session.QuizPlayed().questionCount;
  return count < 0 ? 0 : count < kMaxQuestions ? count : kMaxQuestions;
}

// What the screen shows of every question, and of the whole game: per
// question [solved, reveal field shown, holding the extra text, reveal
// picture, row hide state, reveal text], then the final reveal and the
// Hide box.
JsonList State(const QuizSession& session) {
  JsonList questions;
  for (int q = 0; q < Questions(session); ++q) {
    const QuestionState state = session.StateOf(q);
    questions.List(JsonList()
                       .Int(state.solved)
                       .Int(state.revealShown)
                       .Int(state.revealHoldsExtra)
                       .Int(state.revealPicture)
                       .Int(state.rowHideState)
                       .Text(session.QuizSession::RevealText(q)));
  }
  return JsonList().List(questions).Int(session.AllSolved() ? 1 : 0).Bool(session.QuizSession::HideBox());
}

JsonList Outcome(const Judgement& j, const QuizSession& session) {
  return JsonList()
      .Bool(j.changed)
      .Text(VerdictText(j.verdict))
      .Int(j.question)
      .Bool(j.hideReveal)
      .Int(static_cast<int>(j.reveal))
      .Bool(j.revealAll)
      .List(State(session));
}

}  // namespace

const char* Grade(const char* accepted, const char* typed) {
  std::string hiddenAccepted;
  for (const char* p = accepted; *p != '\0'; ++p) {
    hiddenAccepted.push_back(static_cast<char>(HideByte(static_cast<uint8_t>(*p))));
  }
  char hiddenTyped[kTextSize];
  ::NormaliseAnswer(typed, hiddenTyped, sizeof hiddenTyped);
  const char* verdict = ::JudgeAnswer(hiddenAccepted.c_str(), hiddenTyped);
  RecordCase("grade", Texts(accepted, typed), JsonList().Text(verdict));
  return verdict;
}

const char* JudgeAnswer(const char* accepted, const char* typed) {
  const char* verdict = ::JudgeAnswer(accepted, typed);
  RecordCase("judge_answer", Texts(accepted, typed), JsonList().Text(verdict));
  return verdict;
}

void NormaliseAnswer(const char* text, char* hidden, size_t size) {
  ::NormaliseAnswer(text, hidden, size);
  RecordCase("normalise", JsonList().Text(text).Int(static_cast<long long>(size)), JsonList().Text(hidden));
}

int EditDistance(const char* a, const char* b) {
  const int d = ::EditDistance(a, b);
  RecordCase("edit_distance", Texts(a, b), JsonList().Int(d));
  return d;
}

int FindInside(const char* accepted, const char* typed) {
  const int found = ::FindInside(accepted, typed);
  RecordCase("find_inside", Texts(accepted, typed), JsonList().Int(found));
  return found;
}

void WordCountHint(const char* hiddenAnswer, char* hint) {
  ::WordCountHint(hiddenAnswer, hint);
  RecordCase("word_count_hint", JsonList().Text(hiddenAnswer), JsonList().Text(hint));
}

FieldOwner OwnerOfField(int field, int answersPerQuestion, int questionCount) {
  const FieldOwner owner = ::OwnerOfField(field, answersPerQuestion, questionCount);
  RecordCase("owner", JsonList().Int(field).Int(answersPerQuestion).Int(questionCount),
             JsonList().Int(owner.question).Int(owner.answer));
  return owner;
}

void Session::Reset() {
  QuizSession::Reset();
  if (!RecordingCases()) return;
  const Quiz& game = QuizPlayed();
  QuizSource source;
  source.mode = game.quizMode;
  source.answersPerQuestion = game.answersPerQuestion;
  source.questionType = game.questionType;
  for (int q = 0; q < game.questionCount; ++q) {
    const AnswerNode* node = AnswerAt(game.answers, q);
    QuizQuestion question;
    question.answer = PlainOf(node->answer);
    question.secondAnswer = PlainOf(node->secondAnswer);
    question.text = node->questionText;
    question.extra = node->extraText;
    source.questions.push_back(question);
    source.rewards.push_back(game.rewardCodes[q]);
  }
  PackedQuiz packed;
  std::string error;
  ASSERT_TRUE(PackQuiz(source, false, &packed, &error)) << "the test's quiz cannot be packed: " << error;
  Quiz loaded;
  PackedQuizBlocks blocks(packed);
  const QuizLoadResult result = LoadQuizBlocks(loaded, blocks);
  ASSERT_TRUE(result.ok && SameQuiz(game, loaded)) << "the packed quiz does not load as the test's quiz";
  JsonList in;
  for (const auto& block : packed.blocks) in.Text(Base64(block));
  RecordCase("quiz", in,
             JsonList()
                 .Int(static_cast<int>(loaded.quizMode))
                 .Int(loaded.questionCount)
                 .Int(loaded.answersPerQuestion)
                 .Int(static_cast<int>(loaded.questionType))
                 .Int(QuizSession::FieldCount())
                 .List(State(*this)));
}

int Session::FieldCount() const {
  const int count = QuizSession::FieldCount();
  RecordCase("field_count", JsonList(), JsonList().Int(count));
  return count;
}

bool Session::FieldShown(int field) const {
  const bool shown = QuizSession::FieldShown(field);
  RecordCase("field_shown", JsonList().Int(field), JsonList().Bool(shown));
  return shown;
}

const char* Session::Typed(int field) const {
  const char* text = QuizSession::Typed(field);
  RecordCase("typed", JsonList().Int(field), JsonList().Text(text));
  return text;
}

void Session::SetTyped(int field, const char* text) {
  QuizSession::SetTyped(field, text);
  RecordCase("set_typed", JsonList().Int(field).Text(text), JsonList().Text(QuizSession::Typed(field)));
}

Judgement Session::MakeField(int field) {
  const Judgement j = QuizSession::MakeField(field);
  RecordCase("make_field", JsonList().Int(field), Outcome(j, *this));
  return j;
}

Judgement Session::Judge(int field) {
  const Judgement j = QuizSession::Judge(field);
  RecordCase("judge", JsonList().Int(field), Outcome(j, *this));
  return j;
}

Verdict Session::VerdictOf(int field) const {
  const Verdict verdict = QuizSession::VerdictOf(field);
  RecordCase("verdict", JsonList().Int(field), JsonList().Text(VerdictText(verdict)));
  return verdict;
}

bool Session::IsRight(int field) const {
  const bool right = QuizSession::IsRight(field);
  RecordCase("is_right", JsonList().Int(field), JsonList().Bool(right));
  return right;
}

int Session::Score() const {
  const int score = QuizSession::Score();
  RecordCase("score", JsonList(), JsonList().Int(score));
  return score;
}

void Session::ScoreText(char* text) const {
  QuizSession::ScoreText(text);
  RecordCase("score_text", JsonList(), JsonList().Text(text));
}

const char* Session::RewardCode(int score) const {
  const char* code = QuizSession::RewardCode(score);
  RecordCase("reward", JsonList().Int(score), JsonList().Text(code));
  return code;
}

bool Session::RevealShown(int question) const {
  const bool shown = QuizSession::RevealShown(question);
  RecordCase("reveal_shown", JsonList().Int(question), JsonList().Bool(shown));
  return shown;
}

const char* Session::RevealText(int question) const {
  const char* text = QuizSession::RevealText(question);
  RecordCase("reveal_text", JsonList().Int(question), JsonList().Text(text));
  return text;
}

bool Session::ShowsRevealPicture(int question) const {
  const bool shows = QuizSession::ShowsRevealPicture(question);
  RecordCase("shows_reveal_picture", JsonList().Int(question), JsonList().Bool(shows));
  return shows;
}

FillPlan Session::PlanFill(int field, const char* text) const {
  const FillPlan plan = QuizSession::PlanFill(field, text);
  RecordCase("fill", JsonList().Int(field).Text(text),
             JsonList().Bool(plan.focusMoves).Ints(plan.fields, plan.count).Ints(plan.walk, plan.walkLength));
  return plan;
}

void Session::SetHideBox(bool checked) {
  QuizSession::SetHideBox(checked);
  RecordCase("hide_box", JsonList().Bool(checked), JsonList().Bool(QuizSession::HideBox()));
}

bool Session::RowHidden(int question) const {
  const bool hidden = QuizSession::RowHidden(question);
  RecordCase("row_hidden", JsonList().Int(question), JsonList().Bool(hidden));
  return hidden;
}

void Session::RestoreSavedAnswers(const uint8_t* bytes, size_t size) {
  QuizSession::RestoreSavedAnswers(bytes, size);
  JsonList typed;
  for (int f = 1; f <= QuizSession::FieldCount(); ++f) typed.Text(QuizSession::Typed(f));
  RecordCase("restore", JsonList().Text(std::string(reinterpret_cast<const char*>(bytes), size)),
             JsonList().List(typed));
}

size_t Session::SavedAnswersText(char* text) const {
  const size_t size = QuizSession::SavedAnswersText(text);
  RecordCase("saved", JsonList(), JsonList().Text(std::string(text, size)));
  return size;
}

namespace {

// Passes each step on, and keeps it as [question, kind, on]: kind 0 a row
// hidden or shown, 1 a row collapsed or back.
class StepTee : public RowChanges {
 public:
  explicit StepTee(RowChanges* changes) : changes_(changes) {}
  JsonList steps;
  void RowHidden(int k, bool hidden) override {
    steps.List(JsonList().Int(k).Int(0).Bool(hidden));
    if (changes_ != nullptr) changes_->RowHidden(k, hidden);
  }
  void RowCollapsed(int k, bool collapsed) override {
    steps.List(JsonList().Int(k).Int(1).Bool(collapsed));
    if (changes_ != nullptr) changes_->RowCollapsed(k, collapsed);
  }

 private:
  RowChanges* changes_;
};

void RecordedPass(Session& session, RowChanges* changes) {
  StepTee tee(changes);
  ::ApplyHideBox(session, tee);
  RecordCase("apply_hide_box", JsonList(), JsonList().List(tee.steps).List(State(session)));
}

}  // namespace

void ApplyHideBox(Session& session, RowChanges& changes) { RecordedPass(session, &changes); }
void ApplyHideBox(Session& session) { RecordedPass(session, nullptr); }

SavedAnswerLines StartLines(const uint8_t* data, size_t size) {
  RecordCase("lines_begin", JsonList().Text(std::string(reinterpret_cast<const char*>(data), size)),
             JsonList());
  return SavedAnswerLines(data, size);
}

size_t NextLine(SavedAnswerLines& lines, char* line) {
  const size_t copied = lines.Next(line);
  RecordCase("lines_next", JsonList(), JsonList().Text(std::string(line, copied)));
  return copied;
}

}  // namespace recorded

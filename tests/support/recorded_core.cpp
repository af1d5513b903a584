#include "support/recorded_core.h"

#include <string>
#include <vector>

#include "checking/grading.h"
#include "package/hidden_form.h"
#include "package/quiz_package.h"
#include "packer.h"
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
  if (a.questionCount != b.questionCount || a.answersPerQuestion != b.answersPerQuestion ||
      a.questionType != b.questionType) {
    return false;
  }
  for (int q = 0; q < a.questionCount; ++q) {
    const AnswerNode* x = AnswerAt(a.answers, q);
    const AnswerNode* y = AnswerAt(b.answers, q);
    if (std::string(x->answer) != y->answer || std::string(x->secondAnswer) != y->secondAnswer ||
        std::string(a.rewardCodes[q]) != b.rewardCodes[q]) {
      return false;
    }
  }
  return true;
}

// Names as the page's script knows them.
const char* RevealName(Reveal reveal) {
  switch (reveal) {
    case Reveal::kNone: return "none";
    case Reveal::kPicture: return "picture";
    case Reveal::kField: return "field";
    case Reveal::kFieldAndPicture: return "fieldAndPicture";
    case Reveal::kExtraText: return "extraText";
  }
  return "?";
}

const char* ModeName(QuizMode mode) {
  switch (mode) {
    case QuizMode::kText: return "text";
    case QuizMode::kPicture: return "picture";
    case QuizMode::kAudio: return "audio";
    case QuizMode::kVideo: return "video";
  }
  return "none";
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

FieldOwner OwnerOfField(int field, int answersPerQuestion, int questionCount) {
  const FieldOwner owner = ::OwnerOfField(field, answersPerQuestion, questionCount);
  RecordCase("owner", JsonList().Int(field).Int(answersPerQuestion).Int(questionCount),
             JsonList().Int(owner.question).Int(owner.answer));
  return owner;
}

bool StartGame(QuizSession& session, std::string* error) {
  session.Reset();
  if (!RecordingCases()) return true;
  const Quiz& quiz = *session.quiz;
  QuizSource source;
  source.mode = quiz.quizMode;
  source.answersPerQuestion = quiz.answersPerQuestion;
  source.questionType = quiz.questionType;
  for (int q = 0; q < quiz.questionCount; ++q) {
    const AnswerNode* node = AnswerAt(quiz.answers, q);
    QuizQuestion question;
    question.answer = PlainOf(node->answer);
    question.secondAnswer = PlainOf(node->secondAnswer);
    question.text = node->questionText;
    question.extra = node->extraText;
    source.questions.push_back(question);
    source.rewards.push_back(quiz.rewardCodes[q]);
  }
  PackedQuiz packed;
  if (!PackQuiz(source, false, &packed, error)) return false;
  Quiz loaded;
  PackedQuizBlocks blocks(packed);
  const QuizLoadResult result = LoadQuizBlocks(loaded, blocks);
  if (!result.ok || !SameQuiz(quiz, loaded)) {
    *error = "the packed quiz does not load as the test's quiz";
    return false;
  }
  JsonList in;
  for (const auto& block : packed.blocks) in.Text(Base64(block));
  RecordCase("quiz", in,
             JsonList()
                 .Int(result.ok ? -1 : result.failedBlock)
                 .Text(ModeName(loaded.quizMode))
                 .Int(loaded.questionCount)
                 .Int(loaded.answersPerQuestion)
                 .Int(static_cast<int>(loaded.questionType)));
  return true;
}

Judgement Judge(QuizSession& session, int field, const char* typed, const char* otherTyped) {
  const Judgement j = session.Judge(field, typed, otherTyped);
  const int count = session.quiz->questionCount;
  RecordCase("judge", JsonList().Int(field).Text(typed).Text(otherTyped),
             JsonList()
                 .Bool(j.changed)
                 .Text(field >= 1 && field <= kMaxAnswerFields ? session.verdicts[field] : kVerdictEmpty)
                 .Int(j.question)
                 .Bool(j.hideReveal)
                 .Text(RevealName(j.reveal))
                 .Bool(j.revealAll)
                 .Ints(session.solved, count < kMaxQuestions ? count : kMaxQuestions)
                 .Int(session.allSolved));
  return j;
}

int Score(const QuizSession& session) {
  const int score = session.Score();
  RecordCase("score", JsonList(), JsonList().Int(score));
  return score;
}

const char* RewardCode(const QuizSession& session, int score) {
  const char* code = session.RewardCode(score);
  RecordCase("reward", JsonList().Int(score), JsonList().Text(code));
  return code;
}

FillPlan PlanFill(const QuizSession& session, int field, const char* text) {
  const FillPlan plan = session.PlanFill(field, text);
  RecordCase("fill", JsonList().Int(field).Text(text),
             JsonList().Bool(plan.focusMoves).Ints(plan.fields, plan.count).Ints(plan.walk, plan.walkLength));
  return plan;
}

void Measure(QuizSession& session, const int32_t* rowHeights, int rows, int32_t pageHeight) {
  for (int row = 0; row < rows && row < kMaxPictureRows; ++row)
    session.pictureRowHeights[row] = rowHeights[row];
  session.pageHeight = pageHeight;
  RecordCase("measure", JsonList().Ints(rowHeights, rows).Int(pageHeight), JsonList());
}

namespace {

// Passes each step on, and keeps it as [kind, question, distance].
class StepTee : public RowMoves {
 public:
  explicit StepTee(RowMoves& moves) : moves_(moves) {}
  JsonList steps;
  void SetRowPicture(int k, bool show, int distance) override {
    steps.List(JsonList().Text(show ? "showPicture" : "hidePicture").Int(k).Int(distance));
    moves_.SetRowPicture(k, show, distance);
  }
  void ShiftRow(int k, int distance) override {
    steps.List(JsonList().Text("shift").Int(k).Int(distance));
    moves_.ShiftRow(k, distance);
  }

 private:
  RowMoves& moves_;
};

}  // namespace

void ApplyHiding(QuizSession& session, RowMoves& moves, bool hide) {
  StepTee tee(moves);
  if (hide) {
    RunHidePass(session, tee);
  } else {
    RunShowPass(session, tee);
  }
  const int count = session.quiz->questionCount;
  RecordCase("hide", JsonList().Bool(hide),
             JsonList()
                 .List(tee.steps)
                 .Int(session.pageHeight)
                 .Ints(session.rowHideState, count < kMaxQuestions ? count : kMaxQuestions));
}

SavedAnswerLines StartLines(const uint8_t* data, size_t size) {
  RecordCase("restore_begin", JsonList().Text(std::string(reinterpret_cast<const char*>(data), size)),
             JsonList());
  return SavedAnswerLines(data, size);
}

size_t NextLine(SavedAnswerLines& lines, char* line) {
  const size_t copied = lines.Next(line);
  RecordCase("restore_next", JsonList(), JsonList().Text(std::string(line, copied)));
  return copied;
}

}  // namespace recorded

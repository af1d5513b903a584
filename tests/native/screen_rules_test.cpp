// The rules every screen follows and none decides: F1's whole turn, the
// start of a game, one clip at a time, which parts a quiz's mode and type
// make, and when answers are saved.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "checking/quiz_session.h"
#include "package/hidden_form.h"
#include "support/hidden_text.h"

namespace {

// A text-layout quiz of the given answers, one per question.
struct TextQuiz {
  Quiz quiz;
  explicit TextQuiz(const std::vector<const char*>& answers) {
    quiz.questionCount = static_cast<int>(answers.size());
    for (const char* answer : answers) AppendAnswer(quiz.answers, Hidden(answer).c_str(), "", "");
  }
};

std::vector<int> FieldsJudged(const FillTurn& turn) {
  return std::vector<int>(turn.judgedFields, turn.judgedFields + turn.judgedCount);
}

}  // namespace

// F1: the F1 field is judged first, then the other filled fields in the
// plan's order; every filled field holds the text; the turn says once
// whether any verdict changed.
TEST(ScreenRules, FillJudgesTheF1FieldFirstThenTheOthers) {
  const struct {
    const char* name;
    std::vector<int> right;  // fields typed right and judged before F1
    int field;               // F1 pressed here
    const char* text;        // what it holds
    bool judgedBefore;       // and was judged with it already
    std::vector<int> judged;
    std::vector<Verdict> verdicts;  // of the judged fields, in order
    bool changed;
    int score;
  } cases[] = {
      {"nothing to fill: the focus never moves", {2, 3, 4}, 1, "un", false, {}, {}, false, 3},
      {"F1 field in the middle, judged before those above it",
       {2, 3},
       4,
       "quatre",
       false,
       {4, 1},
       {Verdict::kRight, Verdict::kWrong},
       true,
       3},
      {"a wrong text everywhere",
       {},
       2,
       "zzz",
       false,
       {2, 1, 3, 4},
       std::vector<Verdict>(4, Verdict::kWrong),
       true,
       0},
      {"the F1 field already judged with its text",
       {1},
       3,
       "zzz",
       true,
       {3, 2, 4},
       {Verdict::kEmpty, Verdict::kWrong, Verdict::kWrong},
       true,
       1},
  };
  const char* answers[] = {"", "un", "deux", "trois", "quatre"};
  for (const auto& c : cases) {
    TextQuiz made({"un", "deux", "trois", "quatre"});
    QuizSession session(made.quiz);
    for (int f = 1; f <= session.FieldCount(); ++f) session.MakeField(f);
    for (int f : c.right) {
      session.SetTyped(f, answers[f]);
      session.Judge(f);
    }
    session.SetTyped(c.field, c.text);
    if (c.judgedBefore) session.Judge(c.field);
    const FillTurn turn = session.Fill(c.field);
    EXPECT_EQ(FieldsJudged(turn), c.judged) << c.name;
    for (int i = 0; i < turn.judgedCount && i < static_cast<int>(c.verdicts.size()); ++i) {
      EXPECT_EQ(turn.judgements[i].verdict, c.verdicts[i]) << c.name << " judgement " << i;
    }
    EXPECT_EQ(turn.changed, c.changed) << c.name;
    EXPECT_EQ(session.Score(), c.score) << c.name;
    for (int i = 0; i < turn.plan.count; ++i) {
      EXPECT_STREQ(session.Typed(turn.plan.fields[i]), c.text) << c.name << " field " << turn.plan.fields[i];
    }
    if (!turn.plan.focusMoves) {
      for (int f = 1; f <= session.FieldCount(); ++f) {
        EXPECT_STREQ(session.Typed(f), f == c.field ? c.text : answers[f]) << c.name << " untouched " << f;
      }
    }
  }
}

// The start: the saved line, then what was typed before the game was
// ready (when not empty), then each field made and judged in order.
TEST(ScreenRules, StartTakesTheSavedLineThenTextTypedBeforeReady) {
  const struct {
    const char* name;
    const char* saved;
    std::vector<const char*> typedBefore;  // by field from 1; "" for nothing typed
    std::vector<const char*> typed;        // what each field holds once made
    std::vector<Verdict> verdicts;
    bool anyJudged;
  } cases[] = {
      {"nothing saved, nothing typed", "", {"", ""}, {"", ""}, {Verdict::kEmpty, Verdict::kEmpty}, false},
      {"the saved lines", "un\r\nzzz\r\n", {"", ""}, {"un", "zzz"}, {Verdict::kRight, Verdict::kWrong}, true},
      {"typed before ready beats the saved line",
       "un\r\nzzz\r\n",
       {"", "deux"},
       {"un", "deux"},
       {Verdict::kRight, Verdict::kRight},
       true},
      {"typed before ready with nothing saved",
       "",
       {"zzz", ""},
       {"zzz", ""},
       {Verdict::kWrong, Verdict::kEmpty},
       true},
  };
  for (const auto& c : cases) {
    TextQuiz made({"un", "deux"});
    QuizSession session(made.quiz);
    // What an earlier game left must not survive the start.
    session.MakeField(1);
    session.SetTyped(2, "reste");
    session.Begin(reinterpret_cast<const uint8_t*>(c.saved), std::strlen(c.saved));
    for (int f = 1; f <= static_cast<int>(c.typedBefore.size()); ++f) {
      session.TypedBeforeReady(f, c.typedBefore[f - 1]);
    }
    for (int f = 1; f <= session.FieldCount(); ++f) session.MakeField(f);
    for (int f = 1; f <= session.FieldCount(); ++f) {
      EXPECT_STREQ(session.Typed(f), c.typed[f - 1]) << c.name << " field " << f;
      EXPECT_EQ(session.VerdictOf(f), c.verdicts[f - 1]) << c.name << " field " << f;
    }
    EXPECT_EQ(session.AnyJudged(), c.anyJudged) << c.name;
  }
}

// One clip at a time, over a run of presses: Play stops every player and
// plays its own; Stop stops the last played, whether or not it played.
TEST(ScreenRules, OneClipAtATime) {
  const struct {
    bool play;  // else Stop
    int question;
    bool stopAll;
    int stop, plays;
  } presses[] = {
      {false, 0, false, -1, -1},  // Stop before any Play: nothing
      {true, 2, true, -1, 2},    {true, 0, true, -1, 0}, {false, 2, false, 0, -1},  // Stop of another cell
      {false, 0, false, 0, -1},  {true, 0, true, -1, 0},
  };
  ClipTurns clips;
  int i = 0;
  for (const auto& p : presses) {
    const ClipPress press = p.play ? clips.Play(p.question) : clips.Stop();
    EXPECT_EQ(press.stopAll, p.stopAll) << "press " << i;
    EXPECT_EQ(press.stop, p.stop) << "press " << i;
    EXPECT_EQ(press.play, p.plays) << "press " << i;
    ++i;
  }
  clips.Forget();
  EXPECT_EQ(clips.Stop().stop, -1) << "players made again: none to stop";
}

// The reveal field comes with the question types above 1 in the layouts of
// rows of three; "Cacher" with the picture layout only.
TEST(ScreenRules, WhichModesGetARevealFieldAndAHideBox) {
  const struct {
    QuizMode mode;
    int type;
    bool reveal, hideBox;
  } cases[] = {
      {QuizMode::kText, 2, false, false},   {QuizMode::kText, 0, false, false},
      {QuizMode::kPicture, 1, false, true}, {QuizMode::kPicture, 2, true, true},
      {QuizMode::kAudio, 5, true, false},   {QuizMode::kVideo, 8, true, false},
      {QuizMode::kVideo, 0, false, false},  {static_cast<QuizMode>(9), 2, false, false},
  };
  for (const auto& c : cases) {
    Quiz quiz;
    quiz.quizMode = c.mode;
    quiz.questionType = static_cast<QuestionType>(c.type);
    EXPECT_EQ(ShowsRevealField(quiz), c.reveal) << static_cast<int>(c.mode) << " type " << c.type;
    EXPECT_EQ(ShowsHideBox(quiz), c.hideBox) << static_cast<int>(c.mode) << " type " << c.type;
  }
}

// The executable saves when asked and when it closes; the page at every
// moment, after each judgement too.
TEST(ScreenRules, WhenEachScreenSaves) {
  const struct {
    Screen screen;
    SaveMoment moment;
    bool saves;
  } cases[] = {
      {Screen::kExecutable, SaveMoment::kSaveAsked, true}, {Screen::kExecutable, SaveMoment::kSaveKey, true},
      {Screen::kExecutable, SaveMoment::kClosing, true},   {Screen::kExecutable, SaveMoment::kJudged, false},
      {Screen::kPage, SaveMoment::kSaveAsked, true},       {Screen::kPage, SaveMoment::kSaveKey, true},
      {Screen::kPage, SaveMoment::kClosing, true},         {Screen::kPage, SaveMoment::kJudged, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SavesAt(c.screen, c.moment), c.saves)
        << static_cast<int>(c.screen) << " at " << static_cast<int>(c.moment);
  }
}

// The rules of a game in progress, without any window: verdicts, what a
// solved question reveals, the score and reward code, and what F1 fills.
#include "checking/quiz_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checking/grading.h"
#include "package/hidden_form.h"
#include "support/recorded_core.h"

namespace {

std::string Hidden(const char* plain) {
  std::string hidden;
  for (const char* p = plain; *p != '\0'; ++p)
    hidden += static_cast<char>(HideByte(static_cast<uint8_t>(*p)));
  return hidden;
}

// A quiz of the given answers ("first" or "first/second"), type and
// answers per question, with reward codes "code 1", "code 2", ...
struct Game {
  Quiz quiz;
  QuizSession session{quiz};
  Game(std::vector<std::string> answers, int type = 0, int perQuestion = 1) {
    quiz.questionCount = static_cast<int>(answers.size());
    quiz.answersPerQuestion = perQuestion;
    quiz.questionType = static_cast<QuestionType>(type);
    for (size_t i = 0; i < answers.size(); ++i) {
      const std::string& a = answers[i];
      const size_t slash = a.find('/');
      const std::string first = a.substr(0, slash);
      const std::string second = slash == std::string::npos ? "" : a.substr(slash + 1);
      AppendAnswer(quiz.answers, Hidden(first.c_str()).c_str(), Hidden(second.c_str()).c_str(), "");
      snprintf(quiz.rewardCodes[i], kTextSize, "code %zu", i + 1);
    }
    std::string error;
    EXPECT_TRUE(recorded::StartGame(session, &error)) << error;
  }
  Judgement Judge(int field, const char* typed, const char* other = nullptr) {
    return recorded::Judge(session, field, typed, other);
  }
  int Score() const { return recorded::Score(session); }
  const char* RewardCode(int score) const { return recorded::RewardCode(session, score); }
  FillPlan PlanFill(int field, const char* text) const { return recorded::PlanFill(session, field, text); }
};

}  // namespace

TEST(OwnerOfField, FieldsToQuestions) {
  const struct {
    int field, n, q, question, answer;
  } cases[] = {
      {1, 1, 5, 0, 1}, {5, 1, 5, 4, 1}, {6, 1, 5, -1, 1}, {0, 1, 5, -1, 1}, {1, 2, 3, 0, 1},
      {2, 2, 3, 0, 2}, {3, 2, 3, 1, 1}, {6, 2, 3, 2, 2},  {7, 2, 3, -1, 1}, {1, 3, 3, -1, 1},
  };
  for (const auto& c : cases) {
    const FieldOwner owner = recorded::OwnerOfField(c.field, c.n, c.q);
    EXPECT_EQ(owner.question, c.question) << c.field << " n=" << c.n;
    if (owner.question >= 0) {
      EXPECT_EQ(owner.answer, c.answer) << c.field;
    }
  }
}

TEST(QuizSession, JudgesTypedTextsAndChangesOnlyOnANewVerdict) {
  Game game({"Roi", "paris"});
  const struct {
    int field;
    const char* typed;
    const char* verdict;  // null: unchanged
  } steps[] = {
      {1, "", nullptr},  // "?" stays "?"
      {1, "  roi ", kVerdictRight},
      {1, "ROI", nullptr},         // right again: nothing new
      {1, "rois", kVerdictWrong},  // three bytes: no hints
      {1, "   ", kVerdictEmpty},
      {2, "pari", kVerdictAlmost},
      {2, "apris", kVerdictAnagram},
  };
  for (const auto& step : steps) {
    const Judgement j = game.Judge(step.field, step.typed);
    EXPECT_EQ(j.changed, step.verdict != nullptr) << step.typed;
    if (step.verdict != nullptr) {
      EXPECT_STREQ(j.verdict, step.verdict) << step.typed;
    }
    EXPECT_EQ(j.question, step.field - 1);
  }
  EXPECT_STREQ(game.session.verdicts[2], kVerdictAnagram);
}

TEST(QuizSession, WhatASolvedQuestionRevealsByType) {
  const struct {
    int type;
    Reveal reveal;
    bool wrongHidesReveal;
  } cases[] = {
      {0, Reveal::kNone, true},  {1, Reveal::kPicture, true},
      {2, Reveal::kField, true}, {3, Reveal::kFieldAndPicture, true},
      {4, Reveal::kNone, true},  {5, Reveal::kNone, false},
      {6, Reveal::kNone, true},  {7, Reveal::kExtraText, false},
      {8, Reveal::kNone, true},  {9, Reveal::kNone, true},
  };
  for (const auto& c : cases) {
    Game game({"chat", "chien"}, c.type);
    const Judgement right = game.Judge(1, "chat");
    EXPECT_EQ(right.reveal, c.reveal) << "type " << c.type;
    EXPECT_FALSE(right.hideReveal);
    EXPECT_EQ(game.session.solved[0], 1);
    const Judgement wrong = game.Judge(1, "chut");
    EXPECT_EQ(wrong.hideReveal, c.wrongHidesReveal) << "type " << c.type;
    EXPECT_EQ(wrong.reveal, Reveal::kNone);
    EXPECT_EQ(game.session.solved[0], 1) << "a solved mark is never cleared";
  }
}

TEST(QuizSession, TwoAnswersSolveTheQuestionOnlyTogether) {
  Game game({"napoleon/1769", "cesar/100"}, 2, 2);
  Judgement j = game.Judge(1, "napoleon", "");
  EXPECT_STREQ(j.verdict, kVerdictRight);
  EXPECT_EQ(j.reveal, Reveal::kNone) << "the second answer is still missing";
  EXPECT_EQ(game.session.solved[0], 0);
  j = game.Judge(2, "1769", "napoleon");
  EXPECT_EQ(j.reveal, Reveal::kField);
  EXPECT_EQ(game.session.solved[0], 1);

  // Right in its own field, but the other field now holds something else.
  j = game.Judge(4, "100", "brutus");
  EXPECT_STREQ(j.verdict, kVerdictRight);
  EXPECT_EQ(j.reveal, Reveal::kNone);
  EXPECT_EQ(game.session.solved[1], 0);
  EXPECT_EQ(game.Score(), 1) << "a question counts when all of its verdicts are right";
}

TEST(QuizSession, TheFinalRevealComesOnceAndAgainAfterAWrongAnswer) {
  for (int type : {4, 8}) {
    Game game({"chat", "chien"}, type);
    EXPECT_FALSE(game.Judge(1, "chat").revealAll);
    EXPECT_TRUE(game.Judge(2, "chien").revealAll) << type;
    EXPECT_EQ(game.session.allSolved, 1);
    EXPECT_FALSE(game.Judge(2, "CHIEN").changed);
    game.Judge(1, "chut");
    EXPECT_EQ(game.session.allSolved, 0);
    EXPECT_TRUE(game.Judge(1, "chat").revealAll) << "turning back to right repeats it";
  }
  Game plain({"chat"}, 1);
  EXPECT_FALSE(plain.Judge(1, "chat").revealAll);
}

TEST(QuizSession, ScoreAndRewardCode) {
  Game game({"un", "deux", "trois"});
  EXPECT_EQ(game.Score(), 0);
  EXPECT_STREQ(game.RewardCode(0), "      ");
  game.Judge(3, "trois");
  EXPECT_EQ(game.Score(), 1);
  EXPECT_STREQ(game.RewardCode(1), "code 1");
  game.Judge(1, "un");
  game.Judge(2, "deux");
  EXPECT_EQ(game.Score(), 3);
  EXPECT_STREQ(game.RewardCode(3), "code 3");
  game.Judge(2, "douze");
  EXPECT_EQ(game.Score(), 2) << "the score counts verdicts as they stand, not solved marks";
}

TEST(QuizSession, PlanFillWalksTheFieldsThatAreNotRight) {
  const struct {
    const char* name;
    std::vector<int> right;  // fields right before F1
    int field;               // F1 released here
    const char* text;
    std::vector<int> fields, walk;
    bool moves;
  } cases[] = {
      {"every other field right, own text unjudged", {2, 3, 4, 5}, 1, "paris", {1}, {}, false},
      {"two others to fill", {1, 3, 4}, 1, "paris", {2, 5}, {2, 5}, true},
      {"own field first: the focus stays until the next", {2, 4, 5}, 1, "xxx", {1, 3}, {3}, true},
      // The walk left field 4 before reaching it, judging it with its own
      // text: right for it, so it is not visited again.
      {"own field right with its text", {2, 3}, 4, "quatre", {1, 5}, {1, 5}, true},
      {"own field wrong with its text", {2, 3}, 4, "xxx", {1, 4, 5}, {1, 4, 5}, true},
  };
  for (const auto& c : cases) {
    Game game({"un", "deux", "trois", "quatre", "cinq"});
    const char* answers[] = {"", "un", "deux", "trois", "quatre", "cinq"};
    for (int f : c.right) game.Judge(f, answers[f]);
    const FillPlan plan = game.PlanFill(c.field, c.text);
    EXPECT_EQ(std::vector<int>(plan.fields, plan.fields + plan.count), c.fields) << c.name;
    EXPECT_EQ(std::vector<int>(plan.walk, plan.walk + plan.walkLength), c.walk) << c.name;
    EXPECT_EQ(plan.focusMoves, c.moves) << c.name;
  }
}

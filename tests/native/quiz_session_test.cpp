// The rules of a game in progress, without any window: verdicts, what a
// solved question reveals, the score and reward code, and what F1 fills.
#include "checking/quiz_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "checking/grading.h"
#include "package/hidden_form.h"
#include "support/hidden_text.h"
#include "support/recorded_core.h"

namespace {

// A quiz of the given answers ("first" or "first/second"), type and
// answers per question, with reward codes "code 1", "code 2", ...; in the
// text layout, or the picture layout for two answers per question. Every
// call of its session is asked again of the page's core.
struct Game {
  Quiz quiz;
  recorded::Session session{quiz};
  Game(std::vector<std::string> answers, int type = 0, int perQuestion = 1) {
    quiz.quizMode = perQuestion == 2 ? QuizMode::kPicture : QuizMode::kText;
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
    session.Reset();
  }
  // Every field made, as a screen does once it shows them.
  void MakeAll() {
    for (int f = 1; f <= session.FieldCount(); ++f) session.MakeField(f);
  }
  Judgement Judge(int field, const char* typed) {
    if (field > session.FieldsMade()) MakeAll();
    session.SetTyped(field, typed);
    return session.Judge(field);
  }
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
  constexpr Verdict kSame = static_cast<Verdict>(255);
  const struct {
    int field;
    const char* typed;
    Verdict verdict;  // kSame: unchanged
  } steps[] = {
      {1, "", kSame},  // "?" stays "?"
      {1, "  roi ", Verdict::kRight},
      {1, "ROI", kSame},             // right again: nothing new
      {1, "rois", Verdict::kWrong},  // three bytes: no hints
      {1, "   ", Verdict::kEmpty},
      {2, "pari", Verdict::kAlmost},
      {2, "apris", Verdict::kAnagram},
  };
  for (const auto& step : steps) {
    const Judgement j = game.Judge(step.field, step.typed);
    EXPECT_EQ(j.changed, step.verdict != kSame) << step.typed;
    if (step.verdict != kSame) {
      EXPECT_EQ(j.verdict, step.verdict) << step.typed;
    }
    EXPECT_EQ(j.question, step.field - 1);
  }
  EXPECT_EQ(game.session.VerdictOf(2), Verdict::kAnagram);
  EXPECT_STREQ(game.session.Typed(2), "apris");
  EXPECT_STREQ(VerdictText(game.session.VerdictOf(2)), "Anagramme");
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
    EXPECT_EQ(game.session.StateOf(0).solved, 1);
    const Judgement wrong = game.Judge(1, "chut");
    EXPECT_EQ(wrong.hideReveal, c.wrongHidesReveal) << "type " << c.type;
    EXPECT_EQ(wrong.reveal, Reveal::kNone);
    EXPECT_EQ(game.session.StateOf(0).solved, 1) << "a solved mark is never cleared";
  }
}

TEST(QuizSession, TwoAnswersSolveTheQuestionOnlyTogether) {
  Game game({"napoleon/1769", "cesar/100"}, 2, 2);
  Judgement j = game.Judge(1, "napoleon");
  EXPECT_EQ(j.verdict, Verdict::kRight);
  EXPECT_EQ(j.reveal, Reveal::kNone) << "the second answer is still missing";
  EXPECT_EQ(game.session.StateOf(0).solved, 0);
  j = game.Judge(2, "1769");
  EXPECT_EQ(j.reveal, Reveal::kField);
  EXPECT_EQ(game.session.StateOf(0).solved, 1);

  // Right in its own field, but the other field now holds something else.
  game.session.SetTyped(3, "brutus");
  j = game.Judge(4, "100");
  EXPECT_EQ(j.verdict, Verdict::kRight);
  EXPECT_EQ(j.reveal, Reveal::kNone);
  EXPECT_EQ(game.session.StateOf(1).solved, 0);
  EXPECT_EQ(game.session.Score(), 1) << "a question counts when all of its verdicts are right";
}

TEST(QuizSession, TheFinalRevealComesOnceAndAgainAfterAWrongAnswer) {
  for (int type : {4, 8}) {
    Game game({"chat", "chien"}, type);
    EXPECT_FALSE(game.Judge(1, "chat").revealAll);
    EXPECT_TRUE(game.Judge(2, "chien").revealAll) << type;
    EXPECT_EQ(game.session.AllSolved(), 1 != 0);
    EXPECT_FALSE(game.Judge(2, "CHIEN").changed);
    game.Judge(1, "chut");
    EXPECT_EQ(game.session.AllSolved(), 0 != 0);
    EXPECT_TRUE(game.Judge(1, "chat").revealAll) << "turning back to right repeats it";
  }
  Game plain({"chat"}, 1);
  EXPECT_FALSE(plain.Judge(1, "chat").revealAll);
}

TEST(QuizSession, ScoreAndRewardCode) {
  Game game({"un", "deux", "trois"});
  EXPECT_EQ(game.session.Score(), 0);
  EXPECT_STREQ(game.session.RewardCode(0), "      ");
  game.Judge(3, "trois");
  EXPECT_EQ(game.session.Score(), 1);
  EXPECT_STREQ(game.session.RewardCode(1), "code 1");
  game.Judge(1, "un");
  game.Judge(2, "deux");
  EXPECT_EQ(game.session.Score(), 3);
  EXPECT_STREQ(game.session.RewardCode(3), "code 3");
  game.Judge(2, "douze");
  EXPECT_EQ(game.session.Score(), 2) << "the score counts verdicts as they stand, not solved marks";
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
    game.MakeAll();
    for (int f : c.right) game.Judge(f, answers[f]);
    const FillPlan plan = game.session.PlanFill(c.field, c.text);
    EXPECT_EQ(std::vector<int>(plan.fields, plan.fields + plan.count), c.fields) << c.name;
    EXPECT_EQ(std::vector<int>(plan.walk, plan.walk + plan.walkLength), c.walk) << c.name;
    EXPECT_EQ(plan.focusMoves, c.moves) << c.name;
  }
}

// What the reveal field of each question type shows before anything is
// solved, and once its question is solved.
TEST(QuizSession, RevealFieldsByTypeAtStartAndWhenSolved) {
  const struct {
    int type;
    bool shownAtStart;
    const char* textAtStart;
    bool shownSolved;
    const char* textSolved;
    bool picture;
  } cases[] = {
      {2, false, "extra", true, "extra", false},  {3, false, "extra", true, "extra", true},
      {4, false, "extra", false, "extra", false}, {5, true, "en 2 mots", true, "en 2 mots", false},
      {6, false, "extra", false, "extra", false}, {7, true, "en 2 mots", true, "extra", false},
      {8, true, "extra", true, "extra", false},
  };
  for (const auto& c : cases) {
    Game game({"le chat", "chien"}, c.type);
    AnswerAt(game.quiz.answers, 0)->extraText[0] = '\0';
    std::snprintf(AnswerAt(game.quiz.answers, 0)->extraText, kTextSize, "extra");
    game.session.Reset();
    EXPECT_EQ(game.session.RevealShown(0), c.shownAtStart) << "type " << c.type;
    EXPECT_STREQ(game.session.RevealText(0), c.textAtStart) << "type " << c.type;
    game.Judge(1, "le chat");
    EXPECT_EQ(game.session.RevealShown(0), c.shownSolved) << "type " << c.type;
    EXPECT_STREQ(game.session.RevealText(0), c.textSolved) << "type " << c.type;
    EXPECT_EQ(game.session.ShowsRevealPicture(0), c.picture) << "type " << c.type;
  }
  Game none({"chat"}, 1);
  EXPECT_FALSE(none.session.RevealShown(0)) << "no reveal field below type 2";
  none.Judge(1, "chat");
  EXPECT_TRUE(none.session.ShowsRevealPicture(0));
  EXPECT_FALSE(none.session.RevealShown(0));
}

TEST(QuizSession, AWrongAnswerHidesTheRevealFieldButTheWordCount) {
  for (int type : {2, 5, 7, 8}) {
    Game game({"chat"}, type);
    game.Judge(1, "chat");
    game.Judge(1, "chut");
    EXPECT_EQ(game.session.RevealShown(0), type == 5 || type == 7) << type;
    EXPECT_EQ(game.session.StateOf(0).solved, 1);
  }
}

// A second answer of "-": the question has one visible field; the second
// holds "-" whatever is typed or restored, and is right once made.
TEST(QuizSession, DashSecondAnswerIsAbsentAndRight) {
  Game game({"victor/-", "jean/paul"}, 0, 2);
  const struct {
    int field;
    bool shown;
  } fields[] = {{1, true}, {2, false}, {3, true}, {4, true}};
  for (const auto& f : fields) EXPECT_EQ(game.session.FieldShown(f.field), f.shown) << f.field;
  game.session.SetTyped(2, "hugo");
  EXPECT_STREQ(game.session.Typed(2), "-");
  game.session.MakeField(1);
  EXPECT_EQ(game.session.MakeField(2).verdict, Verdict::kRight);
  EXPECT_EQ(game.session.StateOf(0).solved, 0);
  game.Judge(1, "Victor");
  EXPECT_EQ(game.session.StateOf(0).solved, 1);
  EXPECT_EQ(game.session.Score(), 1);
}

// Restored answers judged while the screen makes the fields in order: when
// the first field is judged its second does not exist yet and holds
// nothing, so an empty second accepted answer completes the question at
// once, as judging the same text later would.
TEST(QuizSession, RestoredAnswersJudgedAsTheFieldsAreMade) {
  const struct {
    const char* name;
    const char* answers;
    const char* saved;
    bool solvedAfterFirst;
    Reveal revealAfterFirst;
    bool solvedAtEnd, revealShownAtEnd;
  } cases[] = {
      {"empty second answer, nothing restored in it", "napoleon/", "napoleon\r\n\r\n", true, Reveal::kField,
       true, true},
      {"empty second answer, text restored in it", "napoleon/", "napoleon\r\nbonaparte\r\n", true,
       Reveal::kField, true, false},
      {"empty second answer, first wrong", "napoleon/", "louis\r\n\r\n", false, Reveal::kNone, false, false},
      {"both answers restored right", "napoleon/1769", "napoleon\r\n1769\r\n", false, Reveal::kNone, true,
       true},
      {"second answer missing", "napoleon/1769", "napoleon\r\n\r\n", false, Reveal::kNone, false, false},
      {"no second answer (dash)", "napoleon/-", "napoleon\r\n", false, Reveal::kNone, true, true},
  };
  for (const auto& c : cases) {
    Game game({c.answers}, 2, 2);
    game.session.RestoreSavedAnswers(reinterpret_cast<const uint8_t*>(c.saved), std::strlen(c.saved));
    const Judgement first = game.session.MakeField(1);
    EXPECT_EQ(game.session.StateOf(0).solved != 0, c.solvedAfterFirst) << c.name;
    EXPECT_EQ(first.reveal, c.revealAfterFirst) << c.name;
    EXPECT_EQ(game.session.RevealShown(0), c.revealAfterFirst == Reveal::kField) << c.name;
    game.session.MakeField(2);
    EXPECT_EQ(game.session.StateOf(0).solved != 0, c.solvedAtEnd) << c.name;
    EXPECT_EQ(game.session.RevealShown(0), c.revealShownAtEnd) << c.name;
  }
}

TEST(QuizSession, ScoreText) {
  Game game({"un", "deux", "trois"});
  char text[32];
  game.session.ScoreText(text);
  EXPECT_STREQ(text, " 0 / 3");
  game.Judge(2, "deux");
  game.session.ScoreText(text);
  EXPECT_STREQ(text, " 1 / 3");
}

// The saved answers: restored into every field, written back from what the
// fields hold; the lines of fields the screen never made (a page that
// stopped early) are written back as they were read.
TEST(QuizSession, SavedAnswersRestoredAndWrittenBack) {
  Game game({"un", "deux", "trois", "quatre"});
  const std::string saved = "un\r\nDEUX\r\n" + std::string(100, 'x') + "\r\nfin";
  game.session.RestoreSavedAnswers(reinterpret_cast<const uint8_t*>(saved.data()), saved.size());
  EXPECT_STREQ(game.session.Typed(1), "un");
  EXPECT_EQ(std::string(game.session.Typed(3)), std::string(85, 'x'));
  EXPECT_STREQ(game.session.Typed(4), "fin");
  char text[kSavedAnswersRoom];
  EXPECT_EQ(game.session.SavedAnswersText(text), 0u) << "nothing made: nothing written";

  EXPECT_EQ(game.session.MakeField(1).verdict, Verdict::kRight);
  game.session.MakeField(2);
  EXPECT_EQ(game.session.Score(), 2);
  game.Judge(2, "deu");
  const size_t size = game.session.SavedAnswersText(text);
  EXPECT_EQ(std::string(text, size), "un\r\ndeu\r\n" + std::string(85, 'x') + "\r\nfin\r\n");
  EXPECT_EQ(game.session.VerdictOf(3), Verdict::kEmpty) << "a field never made is never judged";

  // F1 fills only the fields that were made.
  const FillPlan plan = game.session.PlanFill(1, "zzz");
  EXPECT_EQ(std::vector<int>(plan.fields, plan.fields + plan.count), std::vector<int>{2});
}

TEST(QuizSession, LongTypedTextsAreCutTo259Bytes) {
  Game game({"un"});
  game.session.SetTyped(1, std::string(300, 'z').c_str());
  EXPECT_EQ(std::string(game.session.Typed(1)), std::string(259, 'z'));
}

/*
 * Tests the hide-box pass by carrying it out on a page's geometry. A Page builds a picture quiz
 * whose answered fields it can Solve one by one. Pass sets the box, runs ApplyHideBox through
 * RowMovesOnPage and collects the calls into a Recorder as text steps. The geometry lives in the
 * Page, so the page height carries over from one pass to the next.
 */
#include "checking/hiding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "package/hidden_form.h"
#include "page/page_layout.h"
#include "support/recorded_core.h"

namespace {

// Records the steps as text: "hide 1 -260", "show 4 +100", "shift 5 -325".
class Recorder : public RowMoves {
 public:
  // Holds the steps in the order the pass calls the two overrides.
  std::vector<std::string> steps;
  void SetRowPicture(int k, bool show, int distance) override {
    steps.push_back(std::string(show ? "show " : "hide ") + std::to_string(k) + " " + Signed(distance));
  }
  void ShiftRow(int k, int distance) override {
    steps.push_back("shift " + std::to_string(k) + " " + Signed(distance));
  }

 private:
  // Prefixes "+" for zero and positive distances, so steps read "+260", while to_string already
  // writes the minus of negative ones.
  static std::string Signed(int d) { return (d >= 0 ? "+" : "") + std::to_string(d); }
};

// The session's passes carried out on a page's geometry: a picture quiz
// of count questions, each answered "A".
struct Page {
  ::Quiz quiz;
  // Declared after quiz so that, by member order, the session is built on an already constructed
  // quiz.
  recorded::Session state{quiz};
  PageGeometry geometry;
  explicit Page(int count, int type = 0) {
    quiz.quizMode = QuizMode::kPicture;
    quiz.questionCount = count;
    quiz.questionType = static_cast<QuestionType>(type);
    // Stores the answer through HideByte as a one-character string; Solve types a lowercase "a"
    // and still expects the field solved.
    const char answer[] = {static_cast<char>(HideByte('A')), '\0'};
    for (int q = 0; q < count; ++q) AppendAnswer(quiz.answers, answer, "", "");
    state.Reset();
    // Fields are numbered from 1, while StateOf takes a 0-based index.
    for (int f = 1; f <= count; ++f) state.MakeField(f);
    // Per the tests, questions 1 to 3 sit in the 260 row, 4 to 6 in the 100 row, and 7 alone in
    // the 50 row.
    geometry.pictureRowHeights[0] = 260;
    geometry.pictureRowHeights[1] = 100;
    geometry.pictureRowHeights[2] = 50;
    geometry.pageHeight = 1000;
  }
  void Solve(int k) {
    state.SetTyped(k, "a");
    state.Judge(k);
    ASSERT_EQ(state.StateOf(k - 1).solved, 1);
  }
  // A fresh Recorder on each call keeps only this pass's steps, while geometry.pageHeight keeps
  // what earlier passes changed.
  std::vector<std::string> Pass(bool hide) {
    Recorder recorder;
    RowMovesOnPage moves(quiz, geometry, recorder);
    state.SetHideBox(hide);
    recorded::ApplyHideBox(state, moves);
    return recorder.steps;
  }
  std::vector<std::string> Hide() { return Pass(true); }
  std::vector<std::string> Show() { return Pass(false); }
};

using Steps = std::vector<std::string>;

}  // namespace

TEST(Hiding, SolvedRowsHideAndAFullRowCollapses) {
  Page quiz(7);
  quiz.Solve(1);
  quiz.Solve(2);
  // Two of the three questions in the row are solved, so they are hidden, but the row does not
  // collapse and the page keeps its height.
  EXPECT_EQ(quiz.Hide(), (Steps{"hide 1 -260", "hide 2 -260"}));
  EXPECT_EQ(quiz.geometry.pageHeight, 1000);
  EXPECT_EQ(quiz.Hide(), Steps{}) << "nothing new to hide";

  quiz.Solve(3);
  // The third solve fills the row, so it collapses: each later question shifts up by 260 and the
  // page goes from 1000 to 740.
  EXPECT_EQ(quiz.Hide(),
            (Steps{"hide 3 -260", "shift 4 -260", "shift 5 -260", "shift 6 -260", "shift 7 -260"}));
  EXPECT_EQ(quiz.geometry.pageHeight, 740);
  EXPECT_EQ(quiz.state.StateOf(2).rowHideState, kRowCollapsed);
  EXPECT_EQ(quiz.Hide(), Steps{}) << "a row never collapses twice";
  EXPECT_EQ(quiz.geometry.pageHeight, 740);

  EXPECT_EQ(quiz.Show(), (Steps{"show 1 +260", "show 2 +260", "show 3 +260", "shift 4 +260", "shift 5 +260",
                                "shift 6 +260", "shift 7 +260"}));
  EXPECT_EQ(quiz.geometry.pageHeight, 1000);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(quiz.state.StateOf(k).rowHideState, kRowShown);

  // Checking the box again hides and collapses the same rows again.
  EXPECT_EQ(quiz.Hide().size(), 7u);
  EXPECT_EQ(quiz.geometry.pageHeight, 740);
}

TEST(Hiding, RevealBandCollapsesWithTheRowAboveType1) {
  Page quiz(6, 2);
  for (int k = 4; k <= 6; ++k) quiz.Solve(k);
  // The page shrinks by 165 even though the hidden row is only 100 high.
  EXPECT_EQ(quiz.Hide(), (Steps{"hide 4 -100", "hide 5 -100", "hide 6 -100"}))
      << "row 1 is the last complete row: nothing after it to move";
  EXPECT_EQ(quiz.geometry.pageHeight, 1000 - 165);
}

TEST(Hiding, IncompleteLastRowNeverCollapses) {
  Page quiz(7);
  quiz.Solve(7);
  // Question 7 is alone in the incomplete last row, so it is hidden by its height of 50 but never
  // collapses.
  EXPECT_EQ(quiz.Hide(), (Steps{"hide 7 -50"}));
  EXPECT_EQ(quiz.geometry.pageHeight, 1000);
  EXPECT_EQ(quiz.state.StateOf(6).rowHideState, kRowHidden);
}

TEST(Hiding, ShowPassWithNothingHiddenDoesNothing) {
  Page quiz(5);
  quiz.Solve(2);
  EXPECT_EQ(quiz.Show(), Steps{});
}

// What the screens read: rows hidden, and reveal fields hidden with their
// row and shown again with it, whatever they showed before.
TEST(Hiding, HiddenRowsAndTheirRevealFields) {
  Page quiz(4, 2);
  quiz.Solve(1);
  // With type 2, the reveal field of the solved question 0 shows and that of the unsolved question
  // 1 does not.
  ASSERT_TRUE(quiz.state.RevealShown(0));
  ASSERT_FALSE(quiz.state.RevealShown(1));
  quiz.Hide();
  EXPECT_TRUE(quiz.state.RowHidden(0));
  EXPECT_FALSE(quiz.state.RowHidden(1));
  EXPECT_FALSE(quiz.state.RevealShown(0));
  quiz.Solve(2);
  quiz.Hide();
  quiz.Show();
  for (int q = 0; q < 2; ++q) {
    EXPECT_FALSE(quiz.state.RowHidden(q)) << q;
    EXPECT_TRUE(quiz.state.RevealShown(q)) << q;
  }
  EXPECT_FALSE(quiz.state.RevealShown(2)) << "a row never hidden keeps its reveal field as it was";

  // A screen without pixels asks for the pass alone.
  quiz.state.SetHideBox(true);
  // Runs the pass without row moves, so only the row states change.
  recorded::ApplyHideBox(quiz.state);
  EXPECT_TRUE(quiz.state.RowHidden(0));
  EXPECT_TRUE(quiz.state.RowHidden(1));
  EXPECT_FALSE(quiz.state.RowHidden(2));
}

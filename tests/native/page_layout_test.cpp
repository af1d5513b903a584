#include "page/page_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checking/grading.h"

TEST(PageColours, StaticsByIdAndVerdict) {
  const struct {
    int id;
    StaticLook look;
  } cases[] = {
      {2000, StaticLook::kOnPage},   {2003, StaticLook::kOnPage},  {2246, StaticLook::kOnPage},
      {2247, StaticLook::kDefault},  {156, StaticLook::kOnPage},   {8001, StaticLook::kOnPage},
      {8006, StaticLook::kOnPage},   {8007, StaticLook::kDefault}, {8000, StaticLook::kDefault},
      {5001, StaticLook::kVerdict},  {5006, StaticLook::kVerdict}, {5007, StaticLook::kDefault},
      {3000, StaticLook::kQuestion}, {9901, StaticLook::kDefault}, {4001, StaticLook::kDefault},
  };
  for (const auto& c : cases) EXPECT_EQ(LookOfStatic(c.id, 2, 3), c.look) << c.id;

  EXPECT_EQ(TextColourOnPage(60, 60), 0x00FFFFFFu);
  EXPECT_EQ(TextColourOnPage(69, 69), 0x00FFFFFFu);
  EXPECT_EQ(TextColourOnPage(70, 60), 0x00000000u);
  EXPECT_EQ(TextColourOnPage(60, 70), 0x00000000u);

  const struct {
    Verdict verdict;
    VerdictColour colour;
    uint32_t background;
  } verdicts[] = {
      {Verdict::kAnagram, VerdictColour::kAnagram, 0x000000FF},
      {Verdict::kRight, VerdictColour::kRight, 0x0000FF00},
      {Verdict::kWrong, VerdictColour::kWrong, 0x000000FF},
      {Verdict::kEmpty, VerdictColour::kNone, 0},
      {Verdict::kNearly, VerdictColour::kHint, 0x000000FF},
      {Verdict::kSomeIdea, VerdictColour::kHint, 0x000000FF},
      {Verdict::kTooShort, VerdictColour::kHint, 0x000000FF},
  };
  for (const auto& v : verdicts) {
    const VerdictColour colour = ColourOfVerdict(v.verdict);
    EXPECT_EQ(colour, v.colour) << VerdictText(v.verdict);
    if (colour != VerdictColour::kNone) {
      EXPECT_EQ(VerdictBackground(colour), v.background) << VerdictText(v.verdict);
    }
  }
}

// Every place of the page, as the page makes its rows: text rows 25 pixels
// apart; picture rows of three, their pictures centred in the row's
// height; the media layouts with their buttons; the content's size.
TEST(PageLayout, TextRows) {
  Quiz quiz;
  PageGeometry geometry;
  PageLayout layout(quiz, geometry);
  for (int q = 1; q <= 3; ++q) {
    const TextRowPlaces row = layout.NextTextRow();
    const int y = 5 + 25 * (q - 1);
    EXPECT_EQ((std::vector<int>{row.number.x, row.number.y, row.number.width, row.number.height}),
              (std::vector<int>{26, y + 2, 19, 17}));
    EXPECT_EQ((std::vector<int>{row.question.x, row.question.y, row.question.width}),
              (std::vector<int>{50, y, 550}));
    EXPECT_EQ((std::vector<int>{row.answer.x, row.answer.y, row.answer.width}),
              (std::vector<int>{610, y, 170}));
    EXPECT_EQ((std::vector<int>{row.verdict.x, row.verdict.y, row.verdict.width}),
              (std::vector<int>{790, y, 100}));
  }
  layout.Finish();
  EXPECT_EQ(geometry.pageWidth, 900);
  EXPECT_EQ(geometry.pageHeight, 80);
}

namespace {
std::vector<int> Of(const Box& b) { return {b.x, b.y, b.width, b.height}; }
}  // namespace

TEST(PageLayout, PictureRowsOfThree) {
  Quiz quiz;
  quiz.quizMode = QuizMode::kPicture;
  quiz.questionCount = 4;
  PageGeometry geometry;
  PageLayout layout(quiz, geometry);
  const int sizes[4][2] = {{260, 195}, {200, 260}, {260, 100}, {260, 0}};
  CellPlaces cells[4];
  for (int q = 1; q <= 4; ++q) {
    cells[q - 1] = layout.Cell(q, q <= 3 ? 260 : 50, sizes[q - 1][0], sizes[q - 1][1]);
    layout.CellMade(q);
  }
  layout.Finish();
  EXPECT_EQ(Of(cells[0].picture), (std::vector<int>{46, 37, 260, 195}));
  EXPECT_EQ(Of(cells[1].picture), (std::vector<int>{366, 5, 200, 260}));
  EXPECT_EQ(Of(cells[2].picture), (std::vector<int>{626, 85, 260, 100}));
  EXPECT_EQ(Of(cells[2].answers[0]), (std::vector<int>{626, 275, 260, 20}));
  EXPECT_EQ(Of(cells[2].verdicts[0]), (std::vector<int>{626, 294, 260, 20}));
  EXPECT_EQ(Of(cells[2].number), (std::vector<int>{598, 277, 27, 17}));
  EXPECT_FALSE(cells[0].captions);
  EXPECT_EQ(Of(cells[3].picture), (std::vector<int>{46, 335 + 25, 260, 0})) << "a missing picture";
  EXPECT_EQ(geometry.pictureRowHeights[0], 260);
  EXPECT_EQ(geometry.pictureRowHeights[1], 50);
  EXPECT_EQ(geometry.pageWidth, 910);
  EXPECT_EQ(geometry.pageHeight, 335 + 60 + 60);
}

TEST(PageLayout, VideoRowsWithTwoAnswersAndRevealFields) {
  Quiz quiz;
  quiz.quizMode = QuizMode::kVideo;
  quiz.answersPerQuestion = 2;
  quiz.questionType = QuestionType::kWordCount;
  PageGeometry geometry;
  PageLayout layout(quiz, geometry);
  const CellPlaces first = layout.Cell(1, 0, 0, 0);
  layout.CellMade(1);
  const int rowY = 5 + 210;
  EXPECT_EQ(Of(first.picture), (std::vector<int>{106, 5, 260, 200}));
  EXPECT_EQ(Of(first.answers[0]), (std::vector<int>{126, rowY, 181, 20}));
  EXPECT_EQ(Of(first.answers[1]), (std::vector<int>{126, rowY + 19, 181, 20}));
  EXPECT_EQ(Of(first.verdicts[1]), (std::vector<int>{306, rowY + 19, 60, 20}));
  EXPECT_EQ(Of(first.play), (std::vector<int>{106, rowY, 20, 20}));
  EXPECT_EQ(Of(first.stop), (std::vector<int>{106, rowY + 20, 20, 19}));
  EXPECT_EQ(Of(first.reveal), (std::vector<int>{106, rowY + 46, 260, 65}));
  EXPECT_TRUE(first.captions);
  EXPECT_EQ(Of(first.firstCaption), (std::vector<int>{4, rowY + 2, 95, 20}));
  EXPECT_EQ(Of(first.secondCaption), (std::vector<int>{3, rowY + 22, 95, 20}));
  EXPECT_FALSE(layout.Cell(2, 0, 0, 0).captions);
  layout.CellMade(2);
  layout.CellMade(3);
  EXPECT_EQ(Of(layout.Cell(4, 0, 0, 0).picture), (std::vector<int>{106, rowY + 140, 260, 200}));
  layout.CellMade(4);
  layout.Finish();
  EXPECT_EQ(geometry.pageWidth, 890 + 80);
  EXPECT_EQ(geometry.pageHeight, rowY + 140 + 210 + 140);

  Quiz audio;
  audio.quizMode = QuizMode::kAudio;
  PageGeometry audioGeometry;
  PageLayout audioLayout(audio, audioGeometry);
  const CellPlaces cell = audioLayout.Cell(1, 0, 0, 0);
  EXPECT_EQ(Of(cell.picture), (std::vector<int>{46, 5, 0, 0}));
  EXPECT_EQ(Of(cell.answers[0]), (std::vector<int>{66, 5, 240, 20}));
}

TEST(PageLayout, ARevealPictureIsCentredOnTheOldOne) {
  EXPECT_EQ(Of(CentredOn({46, 37, 260, 195}, 260, 130)), (std::vector<int>{46, 69, 260, 130}));
  EXPECT_EQ(Of(CentredOn({46, 5, 0, 0}, 100, 50)), (std::vector<int>{-4, -20, 100, 50}));
}

TEST(ScrollTargets, VerticalAndHorizontalCodes) {
  // Content 1000 high in a client 400 high: range 0..998, page 399.
  const ScrollState vertical{0, 998, 399, 0, 123};
  const struct {
    int code, position, target;
  } cases[] = {
      {1, 0, 310}, {1, 310, 620}, {0, 310, 0},  {0, 100, 0}, {3, 0, 399},     {2, 500, 101}, {5, 0, 123},
      {6, 500, 0}, {7, 0, 998},   {500, 0, 50}, {501, 0, 0}, {501, 300, 250}, {4, 77, 77},   {8, 77, 77},
  };
  for (const auto& c : cases) {
    ScrollState bar = vertical;
    bar.position = c.position;
    EXPECT_EQ(VerticalScrollTarget(c.code, bar), c.target) << c.code << " from " << c.position;
  }
  const ScrollState horizontal{0, 898, 699, 10, 40};
  EXPECT_EQ(HorizontalScrollTarget(0, horizontal), 9);
  EXPECT_EQ(HorizontalScrollTarget(1, horizontal), 11);
  EXPECT_EQ(HorizontalScrollTarget(3, horizontal), 709);
  EXPECT_EQ(HorizontalScrollTarget(2, horizontal), 0);
  EXPECT_EQ(HorizontalScrollTarget(5, horizontal), 40);
  EXPECT_EQ(HorizontalScrollTarget(6, horizontal), 10) << "SB_LEFT does nothing";
  EXPECT_EQ(HorizontalScrollTarget(500, horizontal), 10);
}

TEST(BringIntoView, OnlyFieldsOutsideThePageMoveIt) {
  // Page 700 x 400; field reference point = left + 18.
  EXPECT_FALSE(BringIntoView(610, 5, 0, 0, 900, 400, 0).scroll);
  EXPECT_TRUE(BringIntoView(610, 5, 0, 0, 700, 400, 0).scroll) << "reference point + 130 past the right edge";
  EXPECT_FALSE(BringIntoView(0, 385, 0, 0, 700, 400, 0).scroll) << "top at the limit";
  const ViewTarget below = BringIntoView(610, 386, 0, 0, 700, 400, 0);
  EXPECT_TRUE(below.scroll);
  EXPECT_EQ(below.vertical, 386 - 15);
  EXPECT_EQ(below.horizontal, 610 + 18 - 130);
  const ViewTarget above = BringIntoView(46, 100, 0, 300, 700, 400, 270);
  EXPECT_TRUE(above.scroll);
  EXPECT_EQ(above.vertical, 100 - 270 - 15);
  EXPECT_TRUE(BringIntoView(600, 10, 0, 0, 700, 400, 0).scroll)
      << "reference point + 130 past the right edge";
}

TEST(FocusAllowance, PictureRowAndItsBand) {
  int32_t heights[32] = {260, 0, 100};
  EXPECT_EQ(FocusAllowance(heights, 0), 270);
  EXPECT_EQ(FocusAllowance(heights, 2), 270);
  EXPECT_EQ(FocusAllowance(heights, 3), 0);
  EXPECT_EQ(FocusAllowance(heights, 6), 110);
  EXPECT_EQ(FocusAllowance(heights, -1), 0);
}

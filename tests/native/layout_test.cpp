/*
 * Checks the window geometry functions against fixed pixel numbers: a window centred on a desktop
 * rectangle, the main window's page, header bar and credits for a 900 x 540 client area, the
 * header controls' moves for a width of 900, and the table that says where each header control is
 * first created and whether it is moved.
 */
#include "app/layout.h"

#include <gtest/gtest.h>

#include "common/control_ids.h"

namespace {
// Uses EXPECT, not ASSERT, so one call reports every wrong field.
void ExpectPlace(const Place& p, int x, int y, int w, int h) {
  EXPECT_EQ(p.x, x);
  EXPECT_EQ(p.y, y);
  EXPECT_EQ(p.width, w);
  EXPECT_EQ(p.height, h);
}
}  // namespace

TEST(Layout, CentredOnTheDesktop) {
  // Each difference is halved: (1280 - 930) / 2 = 175 and (1024 - 600) / 2 = 212.
  ExpectPlace(CentredOnDesktop(0, 0, 1280, 1024, 930, 600), 175, 212, 930, 600);
  // Odd differences truncate toward zero, also when the window is larger.
  ExpectPlace(CentredOnDesktop(0, 0, 1025, 769, 930, 600), 47, 84, 930, 600);
  // A desktop one row shorter than the window gives -1 / 2, which truncates to 0 rather than -1.
  ExpectPlace(CentredOnDesktop(0, 0, 800, 599, 930, 600), -65, 0, 930, 600);
  // The desktop is given by its edges, so this one is 0 - (-1280) = 1280 wide and x is -1280 +
  // 175.
  ExpectPlace(CentredOnDesktop(-1280, 0, 0, 1024, 930, 600), -1105, 212, 930, 600);
}

TEST(Layout, MainWindowFor900x540) {
  const MainLayout layout = LayOutMainWindow(900, 540);
  ExpectPlace(layout.page, 5, 50, 889, 472);
  ExpectPlace(layout.headerBar, 5, 2, 889, 49);
  ExpectPlace(layout.credits, 755, 524, 150, 15);
}

TEST(Layout, HeaderBarFor900) {
  HeaderMove moves[kHeaderMoveCount];
  HeaderBarMoves(900, moves);
  // Moves come in this fixed order, which is not the order the controls are created in.
  const int order[kHeaderMoveCount] = {kTitleId,      kLinkId,        kById,       kAuthorId,
                                       kSaveButtonId, kDescriptionId, kLinkRuleId, kHideBoxId};
  for (int i = 0; i < kHeaderMoveCount; ++i) EXPECT_EQ(moves[i].id, order[i]);
  ExpectPlace(moves[0].place, 110, 3, 550, 18);
  ExpectPlace(moves[1].place, 766, 0, 115, 18);
  ExpectPlace(moves[2].place, 766, 25, 26, 18);
  ExpectPlace(moves[3].place, 793, 25, 105, 18);
  ExpectPlace(moves[4].place, 696, 25, 55, 18);
  ExpectPlace(moves[5].place, 110, 19, 576, 28);
  ExpectPlace(moves[6].place, 755, 0, 1, 50);
  ExpectPlace(moves[7].place, 696, 0, 85, 18);
}

// Where the header's controls are made, in creation order, each once; the
// hide box is made narrower than it is moved.
TEST(Layout, HeaderControlsMadeOnceEachInCreationOrder) {
  const struct {
    int id;
    int x, y, width, height;
  } made[] = {
      {kLinkId, 736, 5, 115, 18},     {kById, 736, 25, 27, 18},         {kAuthorId, 763, 25, 85, 18},
      {kHideBoxId, 666, 5, 65, 18},   {kSaveButtonId, 666, 25, 55, 18}, {kDescriptionId, 110, 19, 490, 27},
      {kTitleId, 110, 3, 190, 18},    {kCodeLabelId, 7, 29, 36, 15},    {kScoreFieldId, 10, 1, 80, 20},
      {kCodeFieldId, 44, 29, 53, 16}, {kScoreRuleId, 0, 26, 100, 1},    {kBlockRuleId, 100, 0, 1, 50},
      {kLinkRuleId, 730, 0, 1, 50},
  };
  // The expected table has to list exactly the controls the real table holds.
  ASSERT_EQ(kHeaderPlaceCount, static_cast<int>(sizeof made / sizeof made[0]));
  int moved = 0;
  for (int i = 0; i < kHeaderPlaceCount; ++i) {
    EXPECT_EQ(kHeaderPlaces[i].id, made[i].id) << i;
    ExpectPlace(kHeaderPlaces[i].made, made[i].x, made[i].y, made[i].width, made[i].height);
    // A negative moveOrder marks a control that is created but never moved.
    if (kHeaderPlaces[i].moveOrder >= 0) ++moved;
  }
  EXPECT_EQ(moved, kHeaderMoveCount) << "every move comes from the table, once";
}

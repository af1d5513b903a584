#include "app/layout.h"

#include "common/control_ids.h"

Place CentredOnDesktop(int left, int top, int right, int bottom, int width, int height) {
  return {left + ((right - left) - width) / 2, top + ((bottom - top) - height) / 2, width, height};
}

MainLayout LayOutMainWindow(int w, int h) {
  return {
      {5, 50, w - 11, h - 68},
      {5, 2, w - 11, 49},
      {w - 145, h - 16, 150, 15},
  };
}

constexpr int kNotMoved = -1;
constexpr bool kLeft = false, kRight = true, kFixed = false, kStretched = true;

const HeaderPlace kHeaderPlaces[] = {
    {kLinkId, {736, 5, 115, 18}, 1, {134, 0, 115, 18}, kRight, kFixed},
    {kById, {736, 25, 27, 18}, 2, {134, 25, 26, 18}, kRight, kFixed},
    {kAuthorId, {763, 25, 85, 18}, 3, {107, 25, 105, 18}, kRight, kFixed},
    {kHideBoxId, {666, 5, 65, 18}, 7, {204, 0, 85, 18}, kRight, kFixed},
    {kSaveButtonId, {666, 25, 55, 18}, 4, {204, 25, 55, 18}, kRight, kFixed},
    {kDescriptionId, {110, 19, 490, 27}, 5, {110, 19, 324, 28}, kLeft, kStretched},
    {kTitleId, {110, 3, 190, 18}, 0, {110, 3, 350, 18}, kLeft, kStretched},
    {kCodeLabelId, {7, 29, 36, 15}, kNotMoved, {}, kLeft, kFixed},
    {kScoreFieldId, {10, 1, 80, 20}, kNotMoved, {}, kLeft, kFixed},
    {kCodeFieldId, {44, 29, 53, 16}, kNotMoved, {}, kLeft, kFixed},
    {kScoreRuleId, {0, 26, 100, 1}, kNotMoved, {}, kLeft, kFixed},
    {kBlockRuleId, {100, 0, 1, 50}, kNotMoved, {}, kLeft, kFixed},
    {kLinkRuleId, {730, 0, 1, 50}, 6, {145, 0, 1, 50}, kRight, kFixed},
};
const int kHeaderPlaceCount = sizeof kHeaderPlaces / sizeof kHeaderPlaces[0];

void HeaderBarMoves(int w, HeaderMove (&moves)[kHeaderMoveCount]) {
  for (const HeaderPlace& control : kHeaderPlaces) {
    if (control.moveOrder < 0 || control.moveOrder >= kHeaderMoveCount) continue;
    const Place& to = control.moved;
    moves[control.moveOrder] = {control.id,
                                {control.fromRight ? w - to.x : to.x, to.y,
                                 control.widthFromRight ? w - to.width : to.width, to.height}};
  }
}

#include "page/page_layout.h"

#include "common/colours.h"
#include "common/control_ids.h"
#include "images/picture_bytes.h"
#include "page/page_names.h"

StaticLook LookOfStatic(int id, int answersPerQuestion, int questionCount) {
  const int fields = answersPerQuestion * questionCount;
  if ((id >= kNumberIdBase && id <= kNumberIdLast + fields) || id == kCaptionId ||
      (id >= kRevealIdBase + 1 && id <= kRevealIdBase + fields)) {
    return StaticLook::kOnPage;
  }
  if (id >= kVerdictIdBase + 1 && id <= kVerdictIdBase + fields) return StaticLook::kVerdict;
  if (id == kQuestionId) return StaticLook::kQuestion;
  return StaticLook::kDefault;
}

uint32_t TextColourOnPage(int red, int green) { return red <= 69 && green <= 69 ? kWhite : kBlack; }

uint32_t VerdictBackground(VerdictColour colour) {
  switch (colour) {
    case VerdictColour::kNone: return 0;
    case VerdictColour::kRight: return kGreen;
    default: return kRed;  // the anagram's brush is orange, its text background red
  }
}

uint32_t VerdictFill(VerdictColour colour) {
  switch (colour) {
    case VerdictColour::kNone: return 0;
    case VerdictColour::kRight: return kGreen;
    case VerdictColour::kWrong: return kRed;
    case VerdictColour::kAnagram: return kAnagramColour;
    case VerdictColour::kHint: return kHintColour;
  }
  return 0;
}

TextRowPlaces PageLayout::NextTextRow() {
  const int y = y_;
  y_ += 25;
  geometry.pageWidth = 880;
  geometry.pageHeight = y_;
  return {{26, y + 2, 19, 17}, {50, y, 550, 20}, {610, y, 170, 20}, {790, y, 100, 20}};
}

CellPlaces PageLayout::Cell(int q, int rowHeight, int pictureWidth, int pictureHeight) {
  const QuizMode mode = quiz_.quizMode;
  const bool pictures = mode == QuizMode::kPicture;
  const bool video = mode == QuizMode::kVideo;
  const int n = quiz_.answersPerQuestion;
  const int col = (q - 1) % kPictureRowSize;
  // Two-answer rows leave room on the left for the answer labels.
  const int x0 = (n == 2 ? 106 : 46) + 290 * col;
  const int width = pictures ? kPictureBox : 240;
  const int dx = pictures ? 0 : 20;  // right of the Play and Stop buttons
  if (pictures && col == 0) {
    // Known before the row's answers are judged: a restored right answer
    // fits its reveal picture to it.
    rowHeight_ = rowHeight;
    const int row = (q - 1) / kPictureRowSize;
    if (row < kMaxPictureRows) geometry.pictureRowHeights[row] = rowHeight;
  }
  const int y = y_;

  CellPlaces cell = {};
  int dy;
  if (pictures) {
    cell.picture = {x0 + (kPictureBox - pictureWidth) / 2, y + (rowHeight_ - pictureHeight) / 2, pictureWidth,
                    pictureHeight};
    dy = rowHeight_ + 10;
  } else {
    // Nothing to see of an audio player.
    cell.picture = {x0, y, video ? kVideoBoxWidth : 0, video ? kVideoBoxHeight : 0};
    dy = video ? 210 : 0;
  }
  const int rowY = y + dy;
  rowY_ = rowY;
  cell.captions = n == 2 && col == 0;
  cell.firstCaption = {4, rowY + 2, 95, 20};
  cell.secondCaption = {3, rowY + 22, 95, 20};
  cell.number = {x0 - 28, rowY + 2, 27, 17};
  cell.reveal = {x0, rowY + 46, kPictureBox, kRevealBand};
  if (n == 2) {
    for (int k = 0; k < 2; ++k) {
      cell.answers[k] = {x0 + dx, rowY + 19 * k, width - 59, 20};
      cell.verdicts[k] = {x0 + dx + width - 60, rowY + 19 * k, 60, 20};
    }
  } else {
    cell.answers[0] = {x0 + dx, rowY, width, 20};
    cell.verdicts[0] = {x0 + dx, rowY + 19, width, 20};
  }
  cell.play = {x0, rowY, 20, 20};
  cell.stop = {x0, rowY + 20, 20, 19};
  return cell;
}

void PageLayout::CellMade(int q) {
  const int col = (q - 1) % kPictureRowSize;
  const int rowBottom = rowY_ + (ShowsRevealField(quiz_) ? 140 : 60);
  if (col == 0) {
    geometry.pageWidth = 890;
    geometry.pageHeight = rowBottom;
  } else if (col == kPictureRowSize - 1) {
    y_ = rowBottom;  // the next picture row starts there
  }
}

void PageLayout::Finish() { geometry.pageWidth += quiz_.answersPerQuestion == 2 ? 80 : 20; }

Box CentredOn(const Box& old, int width, int height) {
  return {old.x + (old.width - width) / 2, old.y + (old.height - height) / 2, width, height};
}

namespace {

int PictureRowOf(int k) { return (k - 1) / kPictureRowSize; }

}  // namespace

void RowMovesOnPage::RowHidden(int k, bool hidden) {
  const int height = geometry_.pictureRowHeights[PictureRowOf(k)];
  moves_.SetRowPicture(k, !hidden, hidden ? -height : height);
}

void RowMovesOnPage::RowCollapsed(int k, bool collapsed) {
  const int room = geometry_.pictureRowHeights[PictureRowOf(k)] + (ShowsRevealField(quiz_) ? kRevealBand : 0);
  const int d = collapsed ? -room : room;
  geometry_.pageHeight += d;
  for (int j = k + 1; j <= quiz_.questionCount; ++j) moves_.ShiftRow(j, d);
}

namespace {

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

int VerticalScrollTarget(int code, const ScrollState& bar) {
  int target;
  switch (code) {
    case 0: target = bar.position - 310; break;       // SB_LINEUP
    case 1: target = bar.position + 310; break;       // SB_LINEDOWN
    case 2: target = bar.position - bar.page; break;  // SB_PAGEUP
    case 3: target = bar.position + bar.page; break;  // SB_PAGEDOWN
    case 5: target = bar.trackPosition; break;        // SB_THUMBTRACK
    case 6: target = 0; break;                        // SB_TOP
    case 7: target = bar.max; break;                  // SB_BOTTOM
    case kScrollWheelDown: target = bar.position + 50; break;
    case kScrollWheelUp: target = bar.position - 50; break;
    default: target = bar.position; break;
  }
  return Clamp(target, bar.min, bar.max);
}

int HorizontalScrollTarget(int code, const ScrollState& bar) {
  int target;
  switch (code) {
    case 0: target = bar.position - 1; break;         // SB_LINELEFT
    case 1: target = bar.position + 1; break;         // SB_LINERIGHT
    case 2: target = bar.position - bar.page; break;  // SB_PAGELEFT
    case 3: target = bar.position + bar.page; break;  // SB_PAGERIGHT
    case 5: target = bar.trackPosition; break;        // SB_THUMBTRACK
    default: target = bar.position; break;
  }
  return Clamp(target, bar.min, bar.max);
}

ViewTarget BringIntoView(int x, int y, int hpos, int vpos, int pageW, int pageH, int allowance) {
  const int px = x + 18, py = y;
  const bool inView =
      hpos <= px + 130 && px + 130 <= hpos + pageW - 15 && vpos <= py && py <= vpos + pageH - 15;
  if (inView) return {false, hpos, vpos};
  return {true, px - 130, py - allowance - 15};
}

int FocusAllowance(const int32_t* pictureRowHeights, int question) {
  if (question < 0) return 0;
  const int height = pictureRowHeights[question / kPictureRowSize];
  return height > 0 ? height + 10 : 0;
}

ScrollPosition ScrollAfterFocusWalk(const FocusStop* stops, int count, ScrollPosition start, int pageW,
                                    int pageH, int maxH, int maxV) {
  ScrollPosition at = start;
  for (int i = 0; i < count; ++i) {
    const ViewTarget target =
        BringIntoView(stops[i].x, stops[i].y, at.horizontal, at.vertical, pageW, pageH, stops[i].allowance);
    if (!target.scroll) continue;
    at = {Clamp(target.horizontal, 0, maxH < 0 ? 0 : maxH), Clamp(target.vertical, 0, maxV < 0 ? 0 : maxV)};
  }
  return at;
}

// The question page's arithmetic: where each control of a row goes, the
// size of the content, how hiding rows moves them, colours by id and
// verdict, scroll positions, and what a focused field scrolls to. Every
// pixel of the page is here; pure code, which the Win32 page applies.
#pragma once
#include <cstdint>

#include "checking/grading.h"
#include "checking/hiding.h"
#include "package/quiz.h"

// A control's place in the page's content, in pixels.
struct Box {
  int x, y, width, height;
};

constexpr int kRevealBand = 65;  // a reveal field's band under the answers

// The content of the page: its size (the scroll extents) and the height of
// each picture row's tallest picture (0 in the media layouts).
struct PageGeometry {
  int32_t pictureRowHeights[kMaxPictureRows] = {};
  int32_t pageWidth = 0;
  int32_t pageHeight = 0;
};

// One row of the text layout.
struct TextRowPlaces {
  Box number, question, answer, verdict;
};

// One question of the picture, audio and video layouts: three to a picture
// row. answers and verdicts hold one place per answer field.
struct CellPlaces {
  Box picture;  // the picture field (centred in its row) or the player field
  bool captions;
  Box firstCaption, secondCaption;  // the answer labels, left of the first column
  Box number;
  Box reveal;
  Box answers[kMaxAnswersPerQuestion];
  Box verdicts[kMaxAnswersPerQuestion];
  Box play, stop;
};

// Lays out the page row by row, as it is made, into its geometry.
class PageLayout {
 public:
  PageLayout(const Quiz& quiz, PageGeometry& geometry) : geometry(geometry), quiz_(quiz) {}

  // The next text row, below the one before it.
  TextRowPlaces NextTextRow();

  // Question q's cell. In the picture layout the first question of a
  // picture row starts it: rowHeight is the height of its tallest picture,
  // and pictureWidth x pictureHeight the size of q's own (a picture that is
  // missing counts kPictureBox x 0); the media layouts pass 0s.
  CellPlaces Cell(int q, int rowHeight, int pictureWidth, int pictureHeight);
  // Question q's cell is made: the content grows to hold it.
  void CellMade(int q);

  // Every row is made (or the page stopped early): room on the right.
  void Finish();

  PageGeometry& geometry;

 private:
  const Quiz& quiz_;
  int y_ = 5;          // top of the next text row, or of the current picture row
  int rowHeight_ = 0;  // tallest picture of the current picture row
  int rowY_ = 0;       // where the current cell's answers begin
};

// Where a picture of width x height goes when it replaces the one of the
// field at old: centred on it.
Box CentredOn(const Box& old, int width, int height);

// Moves of the page's controls, in pixels (negative is up).
class RowMoves {
 public:
  virtual ~RowMoves() = default;
  // Shows or hides the picture and reveal field of question k (from 1) and
  // moves its text controls by distance.
  virtual void SetRowPicture(int k, bool show, int distance) = 0;
  // Moves every control of question k by distance.
  virtual void ShiftRow(int k, int distance) = 0;
};

// Carries the hide and show passes' steps out on the page's geometry: a
// hidden row's text moves by its picture row's height; a collapsed picture
// row gives that height, and the reveal band when the question type has
// reveal fields, to every later row and takes it off the page's height.
class RowMovesOnPage : public RowChanges {
 public:
  RowMovesOnPage(const Quiz& quiz, PageGeometry& geometry, RowMoves& moves)
      : quiz_(quiz), geometry_(geometry), moves_(moves) {}
  void RowHidden(int k, bool hidden) override;
  void RowCollapsed(int k, bool collapsed) override;

 private:
  const Quiz& quiz_;
  PageGeometry& geometry_;
  RowMoves& moves_;
};

// How the page colours one of its statics.
enum class StaticLook {
  kOnPage,    // numbers, captions, reveal fields: page brush, white or black text
  kVerdict,   // verdict fields: by their text
  kQuestion,  // question texts: pale yellow
  kDefault,   // anything else: the dialog's own colours
};
StaticLook LookOfStatic(int id, int answersPerQuestion, int questionCount);

// Text on the page brush is white on dark pages (red and green both 69 or
// less), else black.
uint32_t TextColourOnPage(int red, int green);

// A verdict field's text background colour, and the colour the rest of
// the field is filled with (both unused for VerdictColour::kNone).
uint32_t VerdictBackground(VerdictColour colour);
uint32_t VerdictFill(VerdictColour colour);

// The page's own WM_VSCROLL codes for the mouse wheel: 50 pixels down
// (towards the user) and 50 pixels up.
constexpr int kScrollWheelDown = 500;
constexpr int kScrollWheelUp = 501;

// Where a scroll request moves the position (before the system's own limit
// to the largest reachable position). Codes are the SB_ codes and the
// page's wheel codes (vertical only).
struct ScrollState {
  int min, max, page, position, trackPosition;
};
int VerticalScrollTarget(int code, const ScrollState& bar);
int HorizontalScrollTarget(int code, const ScrollState& bar);

// A focused answer field is brought into view unless its reference point
// (18 pixels right of its left edge) and top lie inside the page minus a
// 15-pixel margin. x, y: the field's top-left in content coordinates; pageW,
// pageH: the page's outer size; allowance: room kept above the field.
struct ViewTarget {
  bool scroll;
  int horizontal, vertical;
};
ViewTarget BringIntoView(int x, int y, int hpos, int vpos, int pageW, int pageH, int allowance);

// The allowance above a field brought into view: its picture row's height
// and the 10-pixel band under the pictures, so the picture it answers comes
// into view with it; nothing in layouts without pictures (heights 0).
int FocusAllowance(const int32_t* pictureRowHeights, int question);

// Where the scroll positions end when the focus visits fields one after
// the other, each brought into view as it gains the focus: from (hpos,
// vpos), fields[i] at content position (x[i], y[i]) with its allowance,
// positions clamped to 0 .. maxH and 0 .. maxV as the system clamps them.
struct FocusStop {
  int x, y, allowance;
};
struct ScrollPosition {
  int horizontal, vertical;
};
ScrollPosition ScrollAfterFocusWalk(const FocusStop* stops, int count, ScrollPosition start, int pageW,
                                    int pageH, int maxH, int maxV);

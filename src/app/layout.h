// Where the main window and its parts go: plain arithmetic on client sizes.
#pragma once

struct Place {
  int x, y, width, height;
};

constexpr int kMainWindowWidth = 930;
constexpr int kMainWindowHeight = 600;

// Top-left corner that centres a window of the given outer size on the
// desktop rectangle (left, top, right, bottom); divisions truncate toward 0.
Place CentredOnDesktop(int left, int top, int right, int bottom, int width, int height);

// The main window's layout for a client area of w x h.
struct MainLayout {
  Place page;
  Place headerBar;
  Place credits;
};
MainLayout LayOutMainWindow(int w, int h);

// The header bar's controls, every place of each: where it is made (for
// the bar's first width), and, for those WM_SIZE moves, where a client
// width w puts it: x from the left, or w - x (fromRight); the width as
// given, or w - width (widthFromRight). The two places of a control may
// differ on purpose (the hide box is made 65 wide and moved 85 wide).
// moveOrder is the control's turn among the moves, -1 for one never moved.
struct HeaderPlace {
  int id;
  Place made;
  int moveOrder;
  Place moved;
  bool fromRight, widthFromRight;
};
// In creation order.
extern const HeaderPlace kHeaderPlaces[];
extern const int kHeaderPlaceCount;

// Where WM_SIZE moves a header bar control for a client width w, in the
// order it moves them (kHeaderPlaces); the hide box is moved only in the
// picture layout.
struct HeaderMove {
  int id;
  Place place;
};
constexpr int kHeaderMoveCount = 8;
void HeaderBarMoves(int w, HeaderMove (&moves)[kHeaderMoveCount]);

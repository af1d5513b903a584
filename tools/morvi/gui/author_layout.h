// Where the author window's controls lie, from its font's measures: in
// lines of the font and widths of its average character, so the window
// grows with the system's text size and DPI.
#pragma once
#include <functional>

struct FontMeasures {
  int line = 16;        // a line's height, in pixels
  int character = 7;    // the average character's width
  int buttonWidth = 0;  // the widest button label's, in either language, with room around it
  int scrollBar = 16;   // a vertical scroll bar's width
};

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};

struct AuthorLayout {
  Box intro;
  Box chooseFile, chooseFolder, again;  // under the intro
  Box list, detail, status;
  Box play, openFolder, language;  // at the bottom
  int columns[4] = {};             // the list's: file, line, column, message
};

// The layout of a client area of width x height; introHeight gives the
// intro's height wrapped to a width.
AuthorLayout LayOutAuthorWindow(const FontMeasures& font, int width, int height,
                                const std::function<int(int)>& introHeight);

struct Size {
  int width = 0, height = 0;
};
// The least client area: the three buttons of a row side by side, and room
// for the intro and a few messages.
Size LeastAuthorWindow(const FontMeasures& font);
// Its size when it opens.
Size FirstAuthorWindow(const FontMeasures& font);

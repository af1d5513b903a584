// The question page's arithmetic: where each control of a row
// goes, colours by id and verdict, scroll positions, and what a focused
// field scrolls to. Pure code; the Win32 page applies it.
#pragma once
#include <cstdint>

// The word-count hint of an accepted answer held in hidden form: "en N mot"
// or "en N mots". Blanks, apostrophes and hyphens separate words; a "!"
// protects the character after it (so "!-" joins), and a final "!" ends the
// count.
int CountAnswerWords(const char* hiddenAnswer);
void WordCountHint(const char* hiddenAnswer, char* hint /* 32 bytes */);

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

// A verdict field's colours: the text background colour and which brush.
enum class VerdictBrush { kNone, kRight, kWrong, kAnagram, kHint };
struct VerdictLook {
  uint32_t background;  // unused for kNone
  VerdictBrush brush;
};
VerdictLook LookOfVerdict(const char* verdict);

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

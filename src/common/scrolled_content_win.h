// A window whose content may be larger than its client area, scrolled by
// its own scroll bars: the ranges follow the content's size, and the child
// controls move with the scroll positions.
#pragma once
#include <windows.h>

// Sets both scroll ranges for content of width x height: a content that
// fits the client area gets a range of its own size and its position 0.
void SetContentExtent(HWND window, int width, int height);

// The same, then moves the children by whatever the new ranges clamped the
// positions by, so they never part from them.
void FollowContentExtent(HWND window, int width, int height);

// Moves every child by (dx, dy). A visible window is scrolled; before it is
// shown the system may leave the children where they are, so they are
// moved one by one.
void MoveContents(HWND window, int dx, int dy);

// Sets both positions (the system clamps them) and moves the children.
void ScrollContentTo(HWND window, int horizontal, int vertical);

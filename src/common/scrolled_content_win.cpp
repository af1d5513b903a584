/*
 * Keeps a window's scroll ranges in step with its content's size and moves the child controls to
 * match. FollowContentExtent and ScrollContentTo read the positions before and after a change and
 * pass the difference to MoveContents. MoveContents scrolls a visible window, or repositions each
 * child of a hidden one.
 */
#include "common/scrolled_content_win.h"

namespace {

void SetRange(HWND window, int bar, int content, int visible) {
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
  info.nMin = 0;
  // The highest position, nMax - nPage + 1, comes to content - visible. Content 500 shown in 300
  // scrolls from 0 to 200, and content that fits gets position 0 only.
  info.nMax = content - 2;
  info.nPage = static_cast<UINT>(visible - 1);
  SetScrollInfo(window, bar, &info, TRUE);
}

}  // namespace

void SetContentExtent(HWND window, int width, int height) {
  RECT client;
  GetClientRect(window, &client);
  int visibleWidth = client.right, visibleHeight = client.bottom;
  if (width <= visibleWidth) {
    visibleWidth = width;
    SetScrollPos(window, SB_HORZ, 0, FALSE);
  }
  if (height <= visibleHeight) {
    visibleHeight = height;
    SetScrollPos(window, SB_VERT, 0, FALSE);
  }
  SetRange(window, SB_HORZ, width, visibleWidth);
  SetRange(window, SB_VERT, height, visibleHeight);
}

void FollowContentExtent(HWND window, int width, int height) {
  const int oldV = GetScrollPos(window, SB_VERT), oldH = GetScrollPos(window, SB_HORZ);
  SetContentExtent(window, width, height);
  // Old minus new position: a range that shrinks so position 200 clamps to 150 moves the children
  // 50 towards the bottom right.
  MoveContents(window, oldH - GetScrollPos(window, SB_HORZ), oldV - GetScrollPos(window, SB_VERT));
}

void MoveContents(HWND window, int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  if (IsWindowVisible(window)) {
    ScrollWindow(window, dx, dy, nullptr, nullptr);
    return;
  }
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT rect;
    GetWindowRect(child, &rect);
    POINT topLeft = {rect.left, rect.top};
    ScreenToClient(window, &topLeft);
    SetWindowPos(child, nullptr, topLeft.x + dx, topLeft.y + dy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void ScrollContentTo(HWND window, int horizontal, int vertical) {
  const int oldH = GetScrollPos(window, SB_HORZ), oldV = GetScrollPos(window, SB_VERT);
  SetScrollPos(window, SB_VERT, vertical, TRUE);
  SetScrollPos(window, SB_HORZ, horizontal, TRUE);
  MoveContents(window, oldH - GetScrollPos(window, SB_HORZ), oldV - GetScrollPos(window, SB_VERT));
}

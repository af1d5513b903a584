#include "page/page_scroll_win.h"

#include "common/scrolled_content_win.h"
#include "page/page_layout.h"

namespace {

ScrollState ReadBar(HWND page, int bar) {
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
  GetScrollInfo(page, bar, &info);
  return {info.nMin, info.nMax, static_cast<int>(info.nPage), info.nPos, info.nTrackPos};
}

}  // namespace

void UpdatePageScrollRanges(const PageGeometry& geometry, HWND page) {
  SetContentExtent(page, geometry.pageWidth, geometry.pageHeight);
}

// A target where the bar already is changes nothing: the bar is not set
// again, which would redraw it (a themed bar takes milliseconds), as at
// start-up, where the page is sent SB_TOP at the top.
void OnPageVScroll(HWND page, WPARAM wParam) {
  const ScrollState bar = ReadBar(page, SB_VERT);
  const int target = VerticalScrollTarget(LOWORD(wParam), bar);
  if (target == bar.position) return;
  SetScrollPos(page, SB_VERT, target, TRUE);
  MoveContents(page, 0, bar.position - GetScrollPos(page, SB_VERT));
}

void OnPageHScroll(HWND page, WPARAM wParam) {
  const ScrollState bar = ReadBar(page, SB_HORZ);
  const int target = HorizontalScrollTarget(LOWORD(wParam), bar);
  if (target == bar.position) return;
  SetScrollPos(page, SB_HORZ, target, TRUE);
  MoveContents(page, bar.position - GetScrollPos(page, SB_HORZ), 0);
}

// Scrolling the question page: its scroll bars, the keys and the wheel.
#pragma once
#include <windows.h>

#include "page/page_layout.h"

// Sets the page's scroll ranges from the content's size.
void UpdatePageScrollRanges(const PageGeometry& geometry, HWND page);

// WM_VSCROLL and WM_HSCROLL of the page: moves the position by the request
// and the contents with it.
void OnPageVScroll(HWND page, WPARAM wParam);
void OnPageHScroll(HWND page, WPARAM wParam);

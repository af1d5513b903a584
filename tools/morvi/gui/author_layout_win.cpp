// The window's controls placed where author_layout puts them, measured in
// the window's font.
#include <algorithm>

#include "gui/author_layout.h"
#include "gui/author_window_parts_win.h"

namespace {

constexpr int kButtonPadding = 4;  // average characters beside a button's text

// The width text takes in the window's font: on one line, or wrapped to
// width (its height then).
RECT Measure(const Window& state, const std::wstring& text, int width, UINT format) {
  HDC dc = GetDC(state.window);
  HGDIOBJ old = SelectObject(dc, state.font);
  RECT box = {0, 0, width, 0};
  DrawTextW(dc, text.c_str(), -1, &box, DT_CALCRECT | format);
  SelectObject(dc, old);
  ReleaseDC(state.window, dc);
  return box;
}

FontMeasures MeasuresOf(const Window& state) {
  FontMeasures font;
  font.line = state.line;
  font.character = state.character;
  font.scrollBar = GetSystemMetrics(SM_CXVSCROLL);
  // Both languages' labels: the layout stays when the language is switched.
  int widest = 0;
  for (const Msg label : kAuthorButtons) {
    for (const Language language : {Language::kFrench, Language::kEnglish})
      widest = std::max<int>(widest, Measure(state, Wide(SayIn(language, label)), 0, DT_SINGLELINE).right);
  }
  font.buttonWidth = widest + 2 * kButtonPadding * state.character;
  return font;
}

void Place(const Window& state, int id, const Box& box) {
  MoveWindow(GetDlgItem(state.window, id), box.x, box.y, box.width, box.height, TRUE);
}

// The window's size for a client area of size.
SIZE FrameOf(Size size) {
  RECT frame = {0, 0, size.width, size.height};
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_ACCEPTFILES);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace

void MeasureFont(Window& state) {
  HDC dc = GetDC(state.window);
  HGDIOBJ old = SelectObject(dc, state.font);
  TEXTMETRICW text = {};
  if (GetTextMetricsW(dc, &text)) {
    state.line = text.tmHeight + text.tmExternalLeading;
    state.character = text.tmAveCharWidth;
  }
  SelectObject(dc, old);
  ReleaseDC(state.window, dc);
}

void OnSize(Window& state, int width, int height) {
  const std::wstring intro = Text(Msg::kAuthorIntro);
  const AuthorLayout layout = LayOutAuthorWindow(MeasuresOf(state), width, height, [&](int wrapped) {
    return static_cast<int>(Measure(state, intro, wrapped, DT_WORDBREAK | DT_NOPREFIX).bottom);
  });
  Place(state, kIntroId, layout.intro);
  // The intro wraps anew at each width: redrawn whole, with no line left
  // from the last.
  InvalidateRect(GetDlgItem(state.window, kIntroId), nullptr, TRUE);
  const std::pair<int, const Box*> placed[] = {{kChooseFileId, &layout.chooseFile},
                                               {kChooseFolderId, &layout.chooseFolder},
                                               {kAgainId, &layout.again},
                                               {kMessageListId, &layout.list},
                                               {kDetailId, &layout.detail},
                                               {kStatusId, &layout.status},
                                               {kPlayId, &layout.play},
                                               {kOpenFolderId, &layout.openFolder},
                                               {kLanguageId, &layout.language}};
  for (const auto& [id, box] : placed) Place(state, id, *box);
  for (int c = 0; c < 4; ++c) ListView_SetColumnWidth(state.list, c, layout.columns[c]);
}

void OnMinMaxInfo(const Window& state, MINMAXINFO& info) {
  if (state.font == nullptr) return;  // not made yet
  const SIZE least = FrameOf(LeastAuthorWindow(MeasuresOf(state)));
  info.ptMinTrackSize = {least.cx, least.cy};
}

void SizeFirst(const Window& state) {
  // Sized from the font, which follows the system's DPI; within the screen.
  RECT area = {0, 0, 800, 600};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  const Size first = FirstAuthorWindow(MeasuresOf(state));
  SetWindowPos(state.window, nullptr, 0, 0, std::min<int>(first.width, area.right - area.left),
               std::min<int>(first.height, area.bottom - area.top), SWP_NOMOVE | SWP_NOZORDER);
}

#include "app/header_bar_win.h"

#include "app/app_state_win.h"
#include "app/layout.h"
#include "app/saved_answers_win.h"
#include "checking/quiz_session.h"
#include "common/control_ids.h"
#include "common/interface_texts.h"
#include "common/resource_ids.h"
#include "common/system_libraries_win.h"
#include "page/score_win.h"

namespace {

enum class Font { kGui, kLink, kTitle, kScore, kNone };

struct HeaderControl {
  int id;
  const char* className;
  DWORD style;
  Place place;
  Font font;
};

// In creation order; the hide box only in the picture layout.
constexpr HeaderControl kControls[] = {
    {kLinkId, "Static", WS_CHILD | WS_VISIBLE | SS_NOTIFY, {736, 5, 115, 18}, Font::kLink},
    {kById, "Static", WS_CHILD | WS_VISIBLE, {736, 25, 27, 18}, Font::kGui},
    {kAuthorId, "Static", WS_CHILD | WS_VISIBLE, {763, 25, 85, 18}, Font::kGui},
    {kHideBoxId, "button", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, {666, 5, 65, 18}, Font::kGui},
    {kSaveButtonId, "button", WS_CHILD | WS_VISIBLE, {666, 25, 55, 18}, Font::kGui},
    {kDescriptionId, "Static", WS_CHILD | WS_VISIBLE, {110, 19, 490, 27}, Font::kGui},
    {kTitleId, "Static", WS_CHILD | WS_VISIBLE, {110, 3, 190, 18}, Font::kTitle},
    {kCodeLabelId, "Static", WS_CHILD | WS_VISIBLE, {7, 29, 36, 15}, Font::kGui},
    {kScoreFieldId, "Static", WS_CHILD | WS_VISIBLE | SS_CENTER, {10, 1, 80, 20}, Font::kScore},
    {kCodeFieldId, "edit", WS_CHILD | WS_VISIBLE | ES_READONLY, {44, 29, 53, 16}, Font::kGui},
    {kScoreRuleId, "Static", WS_CHILD | WS_VISIBLE | WS_BORDER, {0, 26, 100, 1}, Font::kNone},
    {kBlockRuleId, "Static", WS_CHILD | WS_VISIBLE | WS_BORDER, {100, 0, 1, 50}, Font::kNone},
    {kLinkRuleId, "Static", WS_CHILD | WS_VISIBLE | WS_BORDER, {730, 0, 1, 50}, Font::kNone},
};

const char* InitialText(const AppState& state, int id, char* score) {
  switch (id) {
    case kLinkId: return state.quiz.linkTarget;
    case kById: return kByText;
    case kAuthorId: return state.quiz.author;
    case kHideBoxId: return kHideBoxText;
    case kSaveButtonId: return kSaveText;
    case kDescriptionId: return state.quiz.description;
    case kTitleId: return state.quiz.title;
    case kCodeLabelId: return kCodeLabelText;
    case kScoreFieldId: wsprintfA(score, " 0 / %d", state.quiz.questionCount); return score;
    default: return "";
  }
}

AppState* StateOf(HWND bar) { return reinterpret_cast<AppState*>(GetWindowLongPtrA(bar, DWLP_USER)); }

BOOL OnInitDialog(HWND bar, AppState* found) {
  if (found == nullptr) return TRUE;
  SetWindowLongPtrA(bar, DWLP_USER, reinterpret_cast<LONG_PTR>(found));
  AppState& state = *found;
  char score[kTextSize];
  for (const HeaderControl& control : kControls) {
    if (control.id == kHideBoxId && !ShowsHideBox(state.quiz)) continue;
    HWND child = CreateWindowExA(0, control.className, InitialText(state, control.id, score), control.style,
                                 control.place.x, control.place.y, control.place.width, control.place.height,
                                 bar, reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)),
                                 GetModuleHandleA(nullptr), nullptr);
    switch (control.font) {
      case Font::kGui:
        // Redrawn only if it shows (the bar is made hidden).
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                     IsWindowVisible(child));
        break;
      case Font::kLink: SetLinkStyle(child); break;
      case Font::kTitle:
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(state.titleFont), FALSE);
        break;
      case Font::kScore:
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(state.scoreFont), FALSE);
        break;
      case Font::kNone: break;
    }
  }
  state.headerBrush = CreateSolidBrush(kHeaderColour);
  return TRUE;
}

void OnSize(const AppState& state, HWND bar) {
  RECT client;
  GetClientRect(bar, &client);
  HeaderMove moves[kHeaderMoveCount];
  HeaderBarMoves(client.right, moves);
  for (const HeaderMove& move : moves) {
    if (move.id == kHideBoxId && !ShowsHideBox(state.quiz)) continue;
    HWND control = GetDlgItem(bar, move.id);
    SetWindowPos(control, nullptr, move.place.x, move.place.y, move.place.width, move.place.height,
                 SWP_NOOWNERZORDER | SWP_NOACTIVATE);
    const bool repaint = move.id != kTitleId && move.id != kLinkId && move.id != kById;
    if (repaint) InvalidateRect(control, nullptr, FALSE);
  }
}

void OnCommand(AppState& state, HWND bar, WPARAM command) {
  switch (command) {
    case kSaveButtonId:
      if (SavesAt(Screen::kExecutable, SaveMoment::kSaveAsked)) SaveAnswers(state.session);
      break;
    case kHideBoxId:
      // A click: the box has toggled itself, and the session follows it.
      state.session.SetHideBox(!state.session.HideBox());
      CheckDlgButton(bar, kHideBoxId, state.session.HideBox() ? BST_CHECKED : BST_UNCHECKED);
      ApplyHiding(state.page);
      break;
    case kLinkId:
      delayed::ShellExecuteA(nullptr, "open", state.quiz.linkTarget, nullptr, nullptr, SW_SHOWNORMAL);
      break;
    default: break;
  }
}

INT_PTR OnCtlColorStatic(HBRUSH headerBrush, HDC dc, HWND control) {
  const LONG_PTR id = GetWindowLongPtrA(control, GWLP_ID);
  if (id == kLinkId) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kLinkColour);
    return reinterpret_cast<INT_PTR>(headerBrush);
  }
  if (id >= kHeaderIdFirst && id <= kHeaderIdLast) {
    SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<INT_PTR>(headerBrush);
  }
  return 0;  // the rules keep the dialog's colours
}

}  // namespace

void SetLinkStyle(HWND link) {
  RECT client;
  GetClientRect(link, &client);
  LOGFONTA font = {};
  font.lfHeight = -(3 * client.bottom / 4);
  font.lfWeight = 400;
  font.lfUnderline = 1;
  SendMessageA(link, WM_SETFONT, reinterpret_cast<WPARAM>(CreateFontIndirectA(&font)), FALSE);
  HCURSOR hand = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(MORVI_HAND_CURSOR));
  SetClassLongPtrA(link, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(hand));
}

INT_PTR CALLBACK HeaderBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog(bar, reinterpret_cast<AppState*>(lParam));
  AppState* state = StateOf(bar);
  if (state == nullptr) return 0;
  switch (message) {
    case WM_SIZE: OnSize(*state, bar); return 0;
    case WM_COMMAND: OnCommand(*state, bar, wParam); return 0;
    case WM_CTLCOLORDLG: return reinterpret_cast<INT_PTR>(state->headerBrush);
    case WM_CTLCOLORSTATIC:
      return OnCtlColorStatic(state->headerBrush, reinterpret_cast<HDC>(wParam),
                              reinterpret_cast<HWND>(lParam));
    case WM_DESTROY:
      DeleteObject(state->headerBrush);
      state->headerBrush = nullptr;
      return 0;
    default: return 0;
  }
}

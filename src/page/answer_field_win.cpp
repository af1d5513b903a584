#include "page/answer_field_win.h"

#include "common/control_ids.h"
#include "common/scrolled_content_win.h"
#include "common/text.h"
#include "page/evaluation_win.h"
#include "page/page_layout.h"
#include "page/question_page_win.h"
#include "page/score_win.h"

namespace {

// The field's top-left corner in the page's content coordinates, and the
// room kept above it when it is brought into view.
FocusStop StopOf(const QuestionPage& state, HWND page, HWND field) {
  RECT rect;
  GetWindowRect(field, &rect);
  POINT topLeft = {rect.left, rect.top};
  ScreenToClient(page, &topLeft);
  const FieldOwner owner = OwnerOfField(FieldOfAnswerId(GetDlgCtrlID(field)), state.quiz->answersPerQuestion,
                                        state.quiz->questionCount);
  return {topLeft.x + GetScrollPos(page, SB_HORZ), topLeft.y + GetScrollPos(page, SB_VERT),
          FocusAllowance(state.geometry.pictureRowHeights, owner.question)};
}

int PageWidth(HWND page) {
  RECT rect;
  GetWindowRect(page, &rect);
  return rect.right - rect.left;
}

int PageHeight(HWND page) {
  RECT rect;
  GetWindowRect(page, &rect);
  return rect.bottom - rect.top;
}

// A page not shown yet (the first field takes the focus while the page is
// being made, before it is laid out) has no view to bring anything into.
void BringIntoView(HWND field) {
  HWND page = GetParent(field);
  const QuestionPage* state = PageOf(page);
  if (state == nullptr || !IsWindowVisible(page)) return;
  const FocusStop stop = StopOf(*state, page, field);
  const int hpos = GetScrollPos(page, SB_HORZ), vpos = GetScrollPos(page, SB_VERT);
  const ViewTarget target =
      ::BringIntoView(stop.x, stop.y, hpos, vpos, PageWidth(page), PageHeight(page), stop.allowance);
  if (target.scroll) ScrollContentTo(page, target.horizontal, target.vertical);
}

// The largest position the system lets a scroll bar reach.
int LastPosition(HWND page, int bar) {
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE;
  GetScrollInfo(page, bar, &info);
  const int page1 = info.nPage > 0 ? static_cast<int>(info.nPage) - 1 : 0;
  return info.nMax - page1;
}

// The key table, on a key's release (or its press with Alt held). True
// when the key was Enter, which the edit control must not see.
bool OnKey(QuestionPage& state, HWND field, WPARAM key) {
  HWND page = state.window;
  switch (key) {
    case VK_RETURN: EvaluateAnswer(state, GetDlgCtrlID(field)); return true;
    case VK_UP:
    case VK_PRIOR: SendMessageA(page, WM_VSCROLL, SB_PAGEUP, 0); break;
    case VK_DOWN:
    case VK_NEXT: SendMessageA(page, WM_VSCROLL, SB_PAGEDOWN, 0); break;
    case VK_F1: FillUnsolvedFields(field); break;
    case VK_F2:
      // What "Sauver" does: the header bar saves every answer.
      if (SavesAt(Screen::kExecutable, SaveMoment::kSaveKey)) {
        SendMessageA(state.headerBar, WM_COMMAND, kSaveButtonId, 0);
      }
      break;
    default: break;
  }
  return false;
}

}  // namespace

void SubclassAnswerField(HWND field) {
  const LONG_PTR own = SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AnswerFieldProc));
  SetWindowLongPtrA(field, GWLP_USERDATA, own);
}

LRESULT CALLBACK AnswerFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      SendMessageA(field, EM_SETSEL, 0, kTextSize);
      BringIntoView(field);
      break;
    case WM_KILLFOCUS:
      if (QuestionPage* state = PageOf(GetParent(field))) EvaluateAnswer(*state, GetDlgCtrlID(field));
      break;
    case WM_KEYUP:
    case WM_SYSKEYDOWN: {
      QuestionPage* state = PageOf(GetParent(field));
      if (state != nullptr && OnKey(*state, field, wParam)) return 1;
      break;
    }
    case WM_CHAR:
      if (wParam == '\r' || wParam == '\t' || wParam == 0) return 0;
      break;
    default: break;
  }
  return CallWindowProcA(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(field, GWLP_USERDATA)), field, message,
                         wParam, lParam);
}

// The player sees what walking the focus through every unsolved field
// would leave: each filled and judged in turn (judging a field only ever
// changes its own verdict), the F1 field judged when the focus first
// leaves it, the page scrolled as each field brought into view would
// scroll it, and the F1 field focused again, selected and brought into
// view. Without the walk's focus moves (each makes and destroys a caret)
// and with the page redrawn and the score counted once. When no other
// field needs the text the focus would never move: nothing changes.
void FillUnsolvedFields(HWND field) {
  HWND page = GetParent(field);
  QuestionPage* found = PageOf(page);
  if (found == nullptr) return;
  QuestionPage& context = *found;
  QuizSession& session = *context.session;
  const int own = FieldOfAnswerId(GetDlgCtrlID(field));
  const FillTurn turn = session.Fill(own);
  const FillPlan& plan = turn.plan;
  if (!plan.focusMoves) return;

  SendMessageA(page, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < plan.count; ++i) {
    if (plan.fields[i] == own) continue;
    // Its change notification finds the session holding the text already.
    SetWindowTextA(context.Control(AnswerFieldId(plan.fields[i])), session.Typed(plan.fields[i]));
  }
  for (int i = 0; i < turn.judgedCount; ++i) {
    if (turn.judgements[i].changed) ShowJudgement(context, turn.judgedFields[i], turn.judgements[i]);
  }
  if (turn.changed) UpdateScore(context);

  // The walk's scroll, up to its last stop before coming back; the F1
  // field then takes the focus and is brought into view from there.
  int stops = plan.walkLength;
  if (stops > 0 && plan.walk[stops - 1] == own) --stops;
  FocusStop walk[kMaxAnswerFields];
  int visited = 0;
  for (int i = 0; i < stops; ++i) {
    HWND stop = context.Control(AnswerFieldId(plan.walk[i]));
    if (stop != nullptr) walk[visited++] = StopOf(context, page, stop);
  }
  const ScrollPosition start = {GetScrollPos(page, SB_HORZ), GetScrollPos(page, SB_VERT)};
  const ScrollPosition end = ScrollAfterFocusWalk(walk, visited, start, PageWidth(page), PageHeight(page),
                                                  LastPosition(page, SB_HORZ), LastPosition(page, SB_VERT));
  // Redrawing off also hides the page from IsWindowVisible: scroll after.
  SendMessageA(page, WM_SETREDRAW, TRUE, 0);
  ScrollContentTo(page, end.horizontal, end.vertical);
  RedrawWindow(page, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
  SetFocus(nullptr);
  SetFocus(field);
}

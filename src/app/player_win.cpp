#include "app/player_win.h"

#include "app/header_bar_win.h"
#include "app/layout.h"
#include "app/main_window_win.h"
#include "app/saved_answers_win.h"
#include "common/colours.h"
#include "common/resource_ids.h"
#include "page/media_win.h"
#include "page/question_page_win.h"

namespace {

void CentreOnDesktop(HWND window) {
  RECT desktop, own;
  GetWindowRect(GetDesktopWindow(), &desktop);
  GetWindowRect(window, &own);
  const Place place = CentredOnDesktop(desktop.left, desktop.top, desktop.right, desktop.bottom,
                                       own.right - own.left, own.bottom - own.top);
  SetWindowPos(window, nullptr, place.x, place.y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

}  // namespace

AppState* StartPlayer(HINSTANCE instance, const PlayerOptions& options) {
  if (!RegisterMainWindowClass(instance)) {
    MessageBoxA(nullptr, "Erreur dans la création de la fenêtre principale", "Morvi", MB_ICONINFORMATION);
    return nullptr;
  }
  AppState* state = CreateAppState();
  state->creditsBrush = CreateSolidBrush(kCreditsColour);
  // A failure is reported there; start-up goes on.
  LoadQuizAndColour(*state);
  state->media.libraryName = options.atlLibraryName;
  state->media.attachEntryName = options.atlAttachEntryName;
  state->media.createInstance = options.createInstance;
  StartMedia(state->media, state->quiz.quizMode);

  // Made where the system puts a new window, then centred: Wine leaves a
  // window made at a place of its own inactive when it is first shown.
  state->mainWindow =
      CreateWindowExA(0, kMainWindowClass, state->quiz.title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, kMainWindowWidth, kMainWindowHeight, nullptr, nullptr, instance, state);
  CentreOnDesktop(state->mainWindow);
  // The header bar comes first: building the page judges the restored
  // answers, which writes the score into it.
  state->headerBarWindow =
      CreateDialogParamA(instance, MAKEINTRESOURCEA(MORVI_HEADER_BAR_DIALOG), state->mainWindow,
                         HeaderBarProc, reinterpret_cast<LPARAM>(state));
  ShowWindow(state->headerBarWindow, SW_SHOWNORMAL);
  RestoreSavedAnswers(state->session);
  state->page.headerBar = state->headerBarWindow;
  state->pageWindow = CreateDialogParamA(instance, MAKEINTRESOURCEA(MORVI_PAGE_DIALOG), state->mainWindow,
                                         QuestionPageProc, reinterpret_cast<LPARAM>(&state->page));
  ShowWindow(state->mainWindow, SW_SHOWNORMAL);
  ShowWindow(state->pageWindow, SW_SHOWNORMAL);
  SendMessageA(state->pageWindow, WM_VSCROLL, SB_TOP, 0);
  return state;
}

namespace {

// The next message, as GetMessageA gives it (false at WM_QUIT). While
// pictures wait to be decoded, one is decoded each time no message is
// there, so a key or a click waits for one picture at most.
bool NextMessage(AppState& state, MSG* message) {
  while (state.page.pictures.count > 0) {
    if (PeekMessageA(message, nullptr, 0, 0, PM_REMOVE)) return message->message != WM_QUIT;
    // The thread is idle between pictures. Windows knows it from the peek
    // that found nothing (WaitForInputIdle); Wine only from a wait on the
    // queue, here one of no time.
    MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
    ShowNextWaitingPicture(state.page);
  }
  return GetMessageA(message, nullptr, 0, 0) > 0;
}

}  // namespace

int RunMessageLoop(AppState& state) {
  MSG message;
  while (NextMessage(state, &message)) {
    if (IsDialogMessageA(state.pageWindow, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

void StopPlayer(AppState* state) {
  DestroyWindow(state->headerBarWindow);
  if (IsMediaMode(state->quiz.quizMode)) {
    // The page releases its players as it goes, and the players' host
    // windows the control host's references.
    DestroyWindow(state->mainWindow);
    ReleaseMediaPlayers(state->page.players);
    StopMedia(state->media, state->quiz.quizMode);
  }
  // In the other modes the main window stays until the process ends: it
  // lets go of the record, which goes now.
  if (IsWindow(state->mainWindow)) SetWindowLongPtrA(state->mainWindow, GWLP_USERDATA, 0);
  DeleteObject(state->creditsBrush);
  state->creditsBrush = nullptr;
  DestroyAppState(state);
}

int RunPlayer(HINSTANCE instance) {
  AppState* state = StartPlayer(instance);
  if (state == nullptr) return 0;
  const int exitCode = RunMessageLoop(*state);
  StopPlayer(state);
  return exitCode;
}

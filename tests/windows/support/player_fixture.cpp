#include "support/player_fixture.h"

AppState* PlayerTest::running_ = nullptr;

void PlayerTest::SetUp() {
  player_ = StartPlayer(GetModuleHandleA(nullptr), options_);
  ASSERT_NE(player_, nullptr);
  running_ = player_;
  Pump();
}

void PlayerTest::TearDown() {
  if (player_ == nullptr) return;
  if (stopped_) {
    Shutdown();
  } else {
    Close();
  }
}

void PlayerTest::Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (!Dispatch(message)) return;
  }
}

bool PlayerTest::Dispatch(const MSG& message) {
  if (message.message == WM_QUIT) {
    PostQuitMessage(static_cast<int>(message.wParam));
    return false;
  }
  MSG copy = message;
  if (running_ != nullptr && IsDialogMessageA(running_->pageWindow, &copy)) return true;
  TranslateMessage(&copy);
  DispatchMessageA(&copy);
  return true;
}

int PlayerTest::Close(bool shutdown) {
  SendMessageA(player_->mainWindow, WM_CLOSE, 0, 0);
  const int exitCode = RunMessageLoop(*player_);
  stopped_ = true;
  if (shutdown) Shutdown();
  return exitCode;
}

void PlayerTest::Shutdown() {
  running_ = nullptr;
  StopPlayer(player_);
  player_ = nullptr;
}

RECT PlaceInParent(HWND child) {
  RECT rect;
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

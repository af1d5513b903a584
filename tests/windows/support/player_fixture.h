// Runs the player's start-up inside a test, on the test's thread, so tests
// can look at and talk to its real windows; closing runs the message loop to
// its end and the shutdown.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include "app/app_state_win.h"
#include "app/player_win.h"
#include "support/test_dialog.h"

// A child's place in its parent's client coordinates.
RECT PlaceInParent(HWND child);

class PlayerTest : public ::testing::Test {
 public:
  // Dispatches what is waiting, through the page's dialog handling as the
  // player's own loop does.
  static void Pump();
  // Dispatches one message as Pump does; false for WM_QUIT, which is
  // posted again for the loop that ends the player.
  static bool Dispatch(const MSG& message);

 protected:
  void SetUp() override;
  void TearDown() override;

  // Closes the main window as a user does and runs the loop to WM_QUIT;
  // returns the loop's exit code. Shutdown follows, unless asked to wait
  // for Shutdown().
  int Close(bool shutdown = true);
  void Shutdown();

  // What start-up is given.
  PlayerOptions options_;

  AppState& player() const { return *player_; }
  HWND header() const { return player_->headerBarWindow; }
  HWND page() const { return player_->pageWindow; }
  HWND mainWindow() const { return player_->mainWindow; }

  // The player starts in a fresh current folder: no saved answers from
  // another test, and its own saves land there.
  ScratchFolder folder_;
  AppState* player_ = nullptr;
  bool stopped_ = false;

 private:
  static AppState* running_;  // the player Pump dispatches for
};

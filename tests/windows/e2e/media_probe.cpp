// Measures Play in a video quiz whose first clip is a WAVE sound of a few
// megabytes, inside the real player with the system's media player:
//   - Play itself (the click's command: stopping the players, writing the
//     clip to the temporary folder, handing it to the player and starting
//     it), which the window waits for;
//   - from the click to the player reporting "playing" (wmppsPlaying),
//     which happens on the player's own threads while the window runs.
// Prints the medians; used by scripts/measure.sh, not a test.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/app_state_win.h"
#include "app/player_win.h"
#include "common/control_ids.h"
#include "page/media_player_win.h"
#include "probe_clock.h"
#include "support/play_state_events.h"

namespace {

constexpr int kRuns = 11;

}  // namespace

int main() {
  AppState* player = StartPlayer(GetModuleHandleA(nullptr));
  if (player == nullptr) return 1;
  Pump(player->pageWindow);
  HWND page = player->pageWindow;
  MediaPage& players = player->page.players;
  auto SlotOfQuestion = [&players](int q) -> MediaSlot& { return players.SlotOfQuestion(q); };
  PlayStateEvents events;
  if (!events.Connect(SlotOfQuestion(1).player)) {
    std::printf("no player events\n");
    return 1;
  }
  std::vector<double> plays, toPlaying;
  WIN32_FILE_ATTRIBUTE_DATA clip = {};
  for (int run = 0; run < kRuns; ++run) {
    const double start = Now();
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(kPlayIdBase + 1, BN_CLICKED), 0);
    plays.push_back(Now() - start);
    while (ReportedState(SlotOfQuestion(1).player, events) != WmpPlayState::kPlaying &&
           Now() - start < 10000) {
      Pump(player->pageWindow);
      Sleep(1);
    }
    if (ReportedState(SlotOfQuestion(1).player, events) != WmpPlayState::kPlaying) {
      std::printf("the player never reported playing\n");
      return 1;
    }
    toPlaying.push_back(Now() - start);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(kStopIdBase + 1, BN_CLICKED), 0);
    Pump(player->pageWindow);
    GetFileAttributesExA(players.lastClipPath, GetFileExInfoStandard, &clip);
    // A Play of the clip it wrote before plays the file as it is: gone,
    // the next Play writes it again, which is what is measured.
    DeleteFileA(players.lastClipPath);
  }
  std::printf("Play of a %.1f MB clip (writing it and starting it): %.1f ms\n", clip.nFileSizeLow / 1048576.0,
              Median(plays));
  std::printf("click on Play to the player playing: %.1f ms\n", Median(toPlaying));
  events.Disconnect();
  SendMessageA(player->mainWindow, WM_CLOSE, 0, 0);
  RunMessageLoop(*player);
  StopPlayer(player);
  return 0;
}

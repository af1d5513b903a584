// The clips of the audio and video quiz modes: one system media player per
// question, hosted in the question's player field, and the Play and Stop
// buttons that drive them. A clip is played from a file: Play writes the
// question's clip (resource "IMG" 400 + q, scrambled) into the temporary
// folder and hands the player its path.
#pragma once
#include <windows.h>

#include "checking/quiz_session.h"
#include "package/quiz.h"
#include "page/media_win.h"
#include "page/wmp_interfaces_win.h"

constexpr int kClipPathSize = 512;

// What WriteClipToTempFile's kind names: the quiz mode less one.
constexpr int kAudioClip = 1;
constexpr int kVideoClip = 2;

// What the page last asked of a question's player (the control itself
// reports its state through its events, which the page does not follow:
// a clip that ends by itself stays kPlaying here).
enum class SlotState { kNone, kStopped, kPlaying };

// Question q's player. The interfaces are the page's own references,
// released when the page goes (ReleaseMediaPlayers); the control host
// (container) holds the player for the host window, which holds the
// container until it is destroyed.
struct MediaSlot {
  HWND host = nullptr;
  IWMPPlayer* player = nullptr;
  IWMPControls* controls = nullptr;
  IUnknown* container = nullptr;  // the control host AtlAxAttachControl made
  SlotState playState = SlotState::kNone;
  // The page wrote the row's clip file whole: a second Play plays it as it
  // is, without writing it again.
  bool clipWritten = false;
};

// The players of one page and the clip file Play last wrote.
struct MediaPage {
  MediaSlot slots[kMaxQuestions];  // slot q - 1 for question q
  // Which clip Play and Stop act on (questions from 0).
  ClipTurns clips;
  // The file Play last wrote a clip to (or tried to); empty before any.
  char lastClipPath[kClipPathSize] = "";
  // This page made that file (it is the page's to delete), and it holds
  // the whole clip.
  bool clipFileOwned = false;
  bool clipFileWhole = false;

  MediaSlot& SlotOfQuestion(int q) { return slots[q - 1]; }
};

// Makes question q's player in host and keeps it in its slot. False, after
// the message "Erreur WindowsMediaPlater" owned by the page, when the
// control cannot be made or the control host is missing: no atl.dll, or
// an atl.dll without AtlAxAttachControl (nothing is called through the
// missing entry, nothing crashes; the page ends at that row, which with
// the entry missing is the first); the slot then has no player.
bool AttachPlayer(const MediaHost& media, MediaPage& players, HWND page, int q, HWND host);

// The page's WM_COMMAND in the audio and video modes: a click on Play
// (6000 + q) or Stop (7000 + q). Anything else, and any command in the
// other modes, is ignored.
void OnMediaCommand(MediaPage& players, QuizMode mode, const char* folder, WPARAM wParam);

// Play of question q. Stops every player that is there, then writes the
// clip and starts it from its beginning: a second press on the clip that
// is playing starts it again, never pauses it. The button shows Play and
// the row has its Stop beside it, but nothing could show a paused state;
// and in a dictation or a short film, a player who presses Play again
// wants to hear or see it again from the start, which a pause would make
// them press twice for. So a slot knows no paused state.
void PlayClip(MediaPage& players, QuizMode mode, const char* folder, int q);

// Any Stop button: stops the clip last started, whichever row it is in.
// Nothing before the first Play.
void StopClip(MediaPage& players);

// Writes the clip of resource id (type "IMG", scrambled) into the folder
// (ending in a backslash) as "morvi<id>.<extension>" and notes its path in
// lastClipPath. kind is 1 for audio, 2 for video: it names the clip in the
// message shown when the resource cannot be loaded. Returns 1 when the
// clip file holds the whole clip, 0 when there is nothing to play: no such
// resource, an empty one, one that cannot be loaded or locked or is cut
// short (ClipIsCutShort; these two with the message of its kind), or a
// file that cannot be written (not reported; lastClipPath names it all the
// same). A row's file this page already wrote whole is not written again:
// the row's player may still hold it open (the system's player keeps its
// file until it is closed), which would make a new write fail.
int WriteClipToTempFile(MediaPage& players, const char* folder, int id, int kind);

// Stops, closes and releases every player and clears the slots; nothing
// after it refers to the control, so COM can be uninitialised. Safe to
// call again.
void ReleaseMediaPlayers(MediaPage& players);

// Page destruction in the media modes: releases the players, then deletes
// the file the last clip was written to when this page made it (another
// quiz running beside it may own a file of that name). Files of clips
// played before it stay.
void EndMediaPage(MediaPage& players);

// Resource ids and types of a quiz executable, shared by the player, its
// resource scripts and the authoring tool. Plain macros, so the resource
// compiler reads them as well.
#pragma once

#define MORVI_PROGRAM_ICON 1
#define MORVI_QUIZ_BLOCK1 104  // "PATCH": block 1 of the quiz package
#define MORVI_QUIZ_BLOCK2 105  // "PATCH": block 2
#define MORVI_PAGE_DIALOG 1001
#define MORVI_HEADER_BAR_DIALOG 1002
#define MORVI_HAND_CURSOR 1003
#define MORVI_PLAY_ICON 1004
#define MORVI_STOP_ICON 1005
#define MORVI_PICTURE_BASE 400           // + q: picture (or clip) of question q
#define MORVI_REVEAL_PICTURE_BASE 10400  // + q: its reveal picture

#ifndef RC_INVOKED
constexpr const char* kQuizBlockType = "PATCH";
constexpr const char* kScrambledType = "IMG";  // pictures and clips, every byte's halves exchanged

// Block 0 of the quiz package lies in an executable section of its own, so
// the authoring tool finds the one place to write it.
#define MORVI_QUIZ_BLOCK0_SECTION ".morvi"

constexpr int PictureResourceId(int question) { return MORVI_PICTURE_BASE + question; }
constexpr int ClipResourceId(int question) { return MORVI_PICTURE_BASE + question; }
constexpr int RevealPictureResourceId(int question) { return MORVI_REVEAL_PICTURE_BASE + question; }
#endif

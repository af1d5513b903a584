// The audio and video modes with the system's own media player control (under
// Wine, Wine's wmp.dll playing through GStreamer into a null sound device):
// the clip files Play writes, what Play and Stop do to the players, what is
// left behind when the window closes, and the page without the control host.
// The media-clips program carries one clip of every kind (see
// tests/fixtures/media-clips.toml), a clip cut short as IMG 408 and an empty
// IMG 490; the text and picture page programs check that their modes ignore
// the media commands.
#include "page/media_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/saved_answers_win.h"
#include "common/control_ids.h"
#include "common/resource_ids.h"
#include "page/media_player_win.h"
#include "page/question_page_win.h"
#include "support/message_box_watcher.h"
#include "support/play_state_events.h"
#include "support/player_fixture.h"

namespace {

[[maybe_unused]] std::string ReadWhole(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes(GetFileSize(file, nullptr), '\0');
  DWORD read = 0;
  if (!bytes.empty()) ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  bytes.resize(read);
  return bytes;
}

[[maybe_unused]] std::string Text(HWND parent, int id) {
  char text[300] = "";
  GetDlgItemTextA(parent, id, text, sizeof text);
  return text;
}

[[maybe_unused]] bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

[[maybe_unused]] std::string TempFolder() {
  char folder[MAX_PATH] = "";
  GetTempPathA(sizeof folder, folder);
  return folder;
}

constexpr const char* kExtensions[] = {"WAV", "AVI", "MP3", "MPG", "WMV", "MID"};

// Every file a Play of question 1 ... 12 could write, by any extension.
[[maybe_unused]] void DeleteClipFiles() {
  for (int q = 1; q <= 12; ++q) {
    for (const char* extension : kExtensions) {
      DeleteFileA((TempFolder() + "morvi" + std::to_string(ClipResourceId(q)) + "." + extension).c_str());
    }
  }
}

[[maybe_unused]] int ClipFilesPresent() {
  int count = 0;
  for (int q = 1; q <= 12; ++q) {
    for (const char* extension : kExtensions) {
      count += Exists(TempFolder() + "morvi" + std::to_string(ClipResourceId(q)) + "." + extension);
    }
  }
  return count;
}

[[maybe_unused]] void Click(HWND page, int id) {
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
  PlayerTest::Pump();
}

}  // namespace

#if MORVI_FIXTURE_MEDIA_CLIPS

namespace {

// A source file of the repository, through Wine's Z: drive.
std::string SourceFile(const std::string& relative) { return std::string(MORVI_SOURCE_DIR) + "/" + relative; }

constexpr int kClipQuestions = 10;       // of the fixture
PlayStateEvents events[kClipQuestions];  // questions 1 ... 10
AppState* running = nullptr;             // the player of the test

MediaSlot& SlotOfQuestion(int q) { return running->page.players.SlotOfQuestion(q); }

// What question q's player reports (see ReportedState).
WmpPlayState StateOf(int q) { return ReportedState(SlotOfQuestion(q).player, events[q - 1]); }

// Runs the loop until question q's player reports state, for at most 10 s
// (the player opens and runs a clip on threads of its own and reports
// through the page's loop); the state last reported.
WmpPlayState WaitForState(int q, WmpPlayState wanted) {
  for (int waited = 0; waited < 10000 && StateOf(q) != wanted; waited += 10) {
    PlayerTest::Pump();
    Sleep(10);
  }
  return StateOf(q);
}

std::wstring UrlOf(int q) {
  BSTR url = nullptr;
  if (SlotOfQuestion(q).player->get_URL(&url) != S_OK || url == nullptr) return L"<none>";
  std::wstring text(url);
  SysFreeString(url);
  return text;
}

class MediaTest : public PlayerTest {
 protected:
  void SetUp() override {
    DeleteClipFiles();
    PlayerTest::SetUp();
    running = player_;
    for (int q = 1; q <= kClipQuestions; ++q) {
      events[q - 1].states.clear();
      EXPECT_TRUE(events[q - 1].Connect(SlotOfQuestion(q).player)) << q;
    }
  }
  void TearDown() override {
    Disconnect();
    PlayerTest::TearDown();
    DeleteClipFiles();
  }
  void Disconnect() {
    for (PlayStateEvents& player : events) player.Disconnect();
  }
  size_t Mark(int q) const { return events[q - 1].states.size(); }
  std::string ClipFile(int q, const char* extension) {
    return TempFolder() + "morvi" + std::to_string(ClipResourceId(q)) + "." + extension;
  }
  const char* LastClip() const { return player().page.players.lastClipPath; }
  MessageBoxWatcher watcher_;
};

}  // namespace

// Each question got its player, with its controls, in a 260 x 200 field.
TEST_F(MediaTest, EveryQuestionHasItsPlayer) {
  for (int q = 1; q <= kClipQuestions; ++q) {
    EXPECT_NE(SlotOfQuestion(q).player, nullptr) << q;
    EXPECT_NE(SlotOfQuestion(q).controls, nullptr) << q;
    const RECT field = PlaceInParent(GetDlgItem(page(), kPictureIdBase + q));
    EXPECT_EQ(field.right - field.left, 260) << q;
    EXPECT_EQ(field.bottom - field.top, 200) << q;
    for (int button : {kPlayIdBase + q, kStopIdBase + q}) {
      EXPECT_NE(SendDlgItemMessageA(page(), button, BM_GETIMAGE, IMAGE_ICON, 0), 0) << button << ": no icon";
    }
  }
  EXPECT_TRUE(watcher_.shown().empty());
}

// Play writes the clip unscrambled, byte for byte, under the extension its
// first bytes call for, and hands the player that path.
TEST_F(MediaTest, PlayWritesTheClipUnderItsExtension) {
  const struct {
    int q;
    const char* source;
    const char* extension;
  } cases[] = {
      {1, "quizzes/audio/bonjour.wav", "WAV"},        // RIFF WAVE
      {2, "tests/fixtures/media/sept.avi", "AVI"},    // RIFF AVI
      {3, "tests/fixtures/media/cinq.wmv", "WMV"},    // ASF
      {4, "tests/fixtures/media/la.mid", "MID"},      // Standard MIDI
      {5, "tests/fixtures/media/la-44k.mp3", "MP3"},  // frame sync FF FB
      {6, "quizzes/audio/au-revoir.mp3", "MP3"},      // ID3 tag
      {7, "tests/fixtures/media/trois.mpg", "MPG"},   // MPEG program stream
      {10, "quizzes/video/sept.mp4", "MPG"},          // MP4: the table's row of a first byte 0x00
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    Click(page(), kPlayIdBase + c.q);
    const std::string path = ClipFile(c.q, c.extension);
    EXPECT_EQ(LastClip(), path);
    const std::string expected = ReadWhole(SourceFile(c.source));
    ASSERT_NE(expected, "<missing>");
    EXPECT_TRUE(ReadWhole(path) == expected) << "the clip file differs from " << c.source;
    EXPECT_EQ(UrlOf(c.q), std::wstring(path.begin(), path.end()));
    EXPECT_EQ(player().page.players.clips.LastPlayed() + 1, c.q);
  }
  EXPECT_TRUE(watcher_.shown().empty());
  EXPECT_TRUE(IsWindow(mainWindow()));
}

// Play of one clip, then Play of another: the first stops (before its end),
// the second plays. Any Stop button then stops the second, the clip last
// started. Clips of 2 s, which run well past the next press.
TEST_F(MediaTest, PlayAndStopDriveThePlayers) {
  Click(page(), kPlayIdBase + 2);
  EXPECT_EQ(WaitForState(2, WmpPlayState::kPlaying), WmpPlayState::kPlaying);
  EXPECT_EQ(SlotOfQuestion(2).playState, SlotState::kPlaying);

  size_t mark = Mark(2);
  Click(page(), kPlayIdBase + 3);
  EXPECT_EQ(WaitForState(3, WmpPlayState::kPlaying), WmpPlayState::kPlaying);
  EXPECT_TRUE(events[1].StoppedSince(mark)) << "clip 2 was not stopped by Play of 3";
  EXPECT_EQ(SlotOfQuestion(2).playState, SlotState::kStopped);
  EXPECT_EQ(SlotOfQuestion(3).playState, SlotState::kPlaying);

  mark = Mark(3);
  Click(page(), kStopIdBase + 2);  // the Stop button of the other row
  EXPECT_EQ(WaitForState(3, WmpPlayState::kStopped), WmpPlayState::kStopped);
  EXPECT_TRUE(events[2].StoppedSince(mark));
  EXPECT_EQ(SlotOfQuestion(3).playState, SlotState::kStopped);
  EXPECT_EQ(player().page.players.clips.LastPlayed() + 1, 3);

  // A second press starts the clip again from its beginning.
  Click(page(), kPlayIdBase + 3);
  EXPECT_EQ(WaitForState(3, WmpPlayState::kPlaying), WmpPlayState::kPlaying);
  EXPECT_TRUE(IsWindow(mainWindow()));
}

// Every kind of clip plays: WAV, AVI, ASF, MP3 (both openings), MPEG
// program stream, and MP4 with H.264 written as .MPG (the system's media
// player reads it by its content). Not MIDI: Wine has no software
// synthesizer here (no MIDI port), so its player cannot play one; the MIDI
// clip's file is checked above.
TEST_F(MediaTest, EveryKindOfClipPlays) {
  for (int q : {1, 2, 3, 5, 6, 7, 10}) {
    SCOPED_TRACE(q);
    Click(page(), kPlayIdBase + q);
    EXPECT_EQ(WaitForState(q, WmpPlayState::kPlaying), WmpPlayState::kPlaying);
  }
}

// Stop before any Play does nothing: no player is asked anything, no file
// is written.
TEST_F(MediaTest, StopBeforeAnyPlayDoesNothing) {
  WmpPlayState before[kClipQuestions];
  for (int q = 1; q <= kClipQuestions; ++q) before[q - 1] = StateOf(q);
  for (int q = 1; q <= kClipQuestions; ++q) Click(page(), kStopIdBase + q);
  for (int q = 1; q <= kClipQuestions; ++q) {
    EXPECT_EQ(StateOf(q), before[q - 1]) << q;
    EXPECT_EQ(SlotOfQuestion(q).playState, SlotState::kNone) << q;
  }
  EXPECT_EQ(player().page.players.clips.LastPlayed() + 1, 0);
  EXPECT_STREQ(LastClip(), "");
  EXPECT_EQ(ClipFilesPresent(), 0);
}

// Bad clips: one cut short is not loaded (its message, no file: Wine's
// player crashes on a WAVE file cut short); a question without a clip
// stops the others and does nothing else; an empty clip writes nothing; a
// clip that cannot be written to the temporary folder is not handed to the
// player (Wine's crashes on a missing file). Nothing crashes, and a good
// clip plays afterwards.
TEST_F(MediaTest, BadClipsNeverCrash) {
  Click(page(), kPlayIdBase + 8);
  ASSERT_EQ(watcher_.shown().size(), 1u);
  EXPECT_EQ(watcher_.shown()[0].text, "Impossible de charger le fichier vidéo.");
  EXPECT_EQ(watcher_.shown()[0].caption, "Morvi");
  EXPECT_FALSE(Exists(ClipFile(8, "WAV")));
  EXPECT_STREQ(LastClip(), "");
  EXPECT_EQ(player().page.players.clips.LastPlayed() + 1, 8);

  Click(page(), kPlayIdBase + 1);
  ASSERT_EQ(WaitForState(1, WmpPlayState::kPlaying), WmpPlayState::kPlaying);
  Click(page(), kPlayIdBase + 9);
  EXPECT_EQ(WaitForState(1, WmpPlayState::kStopped), WmpPlayState::kStopped);
  EXPECT_EQ(player().page.players.clips.LastPlayed() + 1, 9);
  EXPECT_EQ(LastClip(), ClipFile(1, "WAV")) << "no clip, no file";

  EXPECT_EQ(WriteClipToTempFile(player().page.players, player().page.tempFolder, 490, kAudioClip), 0);
  EXPECT_EQ(LastClip(), ClipFile(1, "WAV"));

  QuestionPage& context = player().page;
  const std::string unwritable = "Z:\\no-such-folder-for-morvi\\";
  lstrcpynA(context.tempFolder, unwritable.c_str(), kTempFolderSize);
  Click(page(), kPlayIdBase + 2);
  EXPECT_EQ(LastClip(), unwritable + "morvi402.AVI");
  EXPECT_FALSE(Exists(LastClip()));
  EXPECT_NE(UrlOf(2), L"Z:\\no-such-folder-for-morvi\\morvi402.AVI") << "the player got a missing file";
  EXPECT_NE(StateOf(2), WmpPlayState::kPlaying);
  lstrcpynA(context.tempFolder, TempFolder().c_str(), kTempFolderSize);

  Click(page(), kPlayIdBase + 3);
  EXPECT_EQ(WaitForState(3, WmpPlayState::kPlaying), WmpPlayState::kPlaying);
  EXPECT_EQ(watcher_.shown().size(), 1u);
  EXPECT_TRUE(IsWindow(mainWindow()));
}

// Two clips played, then the window closed: the file of the second is
// deleted, the first one's stays; no player outlives the shutdown.
TEST_F(MediaTest, ClosingDeletesOnlyTheLastClip) {
  Click(page(), kPlayIdBase + 1);
  WaitForState(1, WmpPlayState::kPlaying);
  Click(page(), kPlayIdBase + 2);
  WaitForState(2, WmpPlayState::kPlaying);
  ASSERT_TRUE(Exists(ClipFile(1, "WAV")));
  ASSERT_TRUE(Exists(ClipFile(2, "AVI")));
  Disconnect();
  EXPECT_EQ(Close(false), 0);
  EXPECT_TRUE(Exists(ClipFile(1, "WAV")));
  EXPECT_FALSE(Exists(ClipFile(2, "AVI")));
  for (const MediaSlot& slot : player().page.players.slots) {
    EXPECT_EQ(slot.player, nullptr);
    EXPECT_EQ(slot.controls, nullptr);
  }
  Shutdown();
  EXPECT_EQ(GetModuleHandleA("atl.dll"), nullptr);
}

// Another quiz running beside this one may own a clip file of the same
// name: a Play that cannot write it leaves it to its owner, and closing
// deletes only a file this page made.
TEST_F(MediaTest, ClosingLeavesAClipFileItDidNotWrite) {
  const std::string path = ClipFile(2, "AVI");
  HANDLE other = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(other, "theirs", 6, &written, nullptr);
  Click(page(), kPlayIdBase + 2);
  EXPECT_EQ(LastClip(), path);
  CloseHandle(other);
  Disconnect();
  EXPECT_EQ(Close(), 0);
  EXPECT_EQ(ReadWhole(path), "theirs");
  DeleteFileA(path.c_str());
}

// The system's player may keep its clip file open until it is closed (as
// Windows' does; Wine's lets it go, so the test holds the file itself): a
// second Play of the row plays the file it wrote before, without writing
// it again, also after another row played in between.
TEST_F(MediaTest, SecondPlayOfARowPlaysTheFileItHolds) {
  Click(page(), kPlayIdBase + 1);
  ASSERT_EQ(WaitForState(1, WmpPlayState::kPlaying), WmpPlayState::kPlaying);
  HANDLE held = CreateFileA(ClipFile(1, "WAV").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Click(page(), kPlayIdBase + 2);
  ASSERT_EQ(WaitForState(2, WmpPlayState::kPlaying), WmpPlayState::kPlaying);
  const size_t mark = Mark(1);
  Click(page(), kPlayIdBase + 1);
  EXPECT_EQ(SlotOfQuestion(1).playState, SlotState::kPlaying);
  EXPECT_EQ(LastClip(), ClipFile(1, "WAV"));
  for (int waited = 0; waited < 10000 && Mark(1) == mark; waited += 10) {
    PlayerTest::Pump();
    Sleep(10);
  }
  EXPECT_EQ(WaitForState(1, WmpPlayState::kPlaying), WmpPlayState::kPlaying);
  EXPECT_GT(Mark(1), mark) << "the player was not started again";
  CloseHandle(held);
  EXPECT_TRUE(ReadWhole(ClipFile(1, "WAV")) == ReadWhole(SourceFile("quizzes/audio/bonjour.wav")));
}

namespace {

// Makes the first player and refuses every other, as a system short of
// resources may.
int playersAsked = 0;
HRESULT WINAPI FirstPlayerOnly(REFCLSID type, IUnknown* outer, DWORD context, REFIID iid, void** object) {
  if (++playersAsked > 1) {
    *object = nullptr;
    return E_OUTOFMEMORY;
  }
  return CoCreateInstance(type, outer, context, iid, object);
}

std::string SavedPath() {
  char path[MAX_PATH];
  SavedAnswersPath(path);
  return path;
}

// The page stops at the second question; the saved answers of the run
// before hold a line for every question.
class PageStoppedEarly : public PlayerTest {
 protected:
  void SetUp() override {
    HANDLE file = CreateFileA(SavedPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, kSaved, static_cast<DWORD>(strlen(kSaved)), &written, nullptr);
    CloseHandle(file);
    playersAsked = 0;
    options_.createInstance = FirstPlayerOnly;
    PlayerTest::SetUp();
  }
  static constexpr const char* kSaved =
      "un\r\ndeux\r\ntrois\r\nquatre\r\ncinq\r\nsix\r\nsept\r\nhuit\r\nneuf\r\ndix\r\n";
  MessageBoxWatcher watcher_;
};

}  // namespace

// Closing, F2 and "Sauver" write back the lines of the fields the page
// never made as they were read.
TEST_F(PageStoppedEarly, KeepsTheSavedLinesOfTheFieldsItNeverMade) {
  ASSERT_EQ(watcher_.shown().size(), 1u);
  EXPECT_EQ(watcher_.shown()[0].text, "Erreur WindowsMediaPlater");
  EXPECT_EQ(Text(page(), AnswerFieldId(1)), "un");
  EXPECT_EQ(GetDlgItem(page(), AnswerFieldId(2)), nullptr);
  SetDlgItemTextA(page(), AnswerFieldId(1), "wave");
  SendMessageA(header(), WM_COMMAND, kSaveButtonId, 0);
  const std::string kept = "deux\r\ntrois\r\nquatre\r\ncinq\r\nsix\r\nsept\r\nhuit\r\nneuf\r\ndix\r\n";
  EXPECT_EQ(ReadWhole(SavedPath()), "wave\r\n" + kept);
  SetDlgItemTextA(page(), AnswerFieldId(1), "avi");
  EXPECT_EQ(Close(), 0);
  EXPECT_EQ(ReadWhole(SavedPath()), "avi\r\n" + kept);
}

// Without the control host (no atl.dll, or an atl.dll without
// AtlAxAttachControl) the first player cannot be made: its message, and a
// page without rows; the program runs and closes as usual.
struct MissingHost {
  const char* name;
  const char* library;
  const char* entry;
};
constexpr MissingHost kMissingHosts[] = {
    {"NoAtl", "no-such-atl.dll", "AtlAxAttachControl"},
    {"NoAttachEntry", "atl.dll", "NoSuchAttachEntry"},
};

class WithoutControlHost : public PlayerTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    options_.atlLibraryName = kMissingHosts[GetParam()].library;
    options_.atlAttachEntryName = kMissingHosts[GetParam()].entry;
    PlayerTest::SetUp();
  }
  MessageBoxWatcher watcher_;
};

TEST_P(WithoutControlHost, MessageAndNoRows) {
  ASSERT_EQ(watcher_.shown().size(), 1u);
  EXPECT_EQ(watcher_.shown()[0].text, "Erreur WindowsMediaPlater");
  EXPECT_EQ(watcher_.shown()[0].caption, "MORVI");
  EXPECT_EQ(GetDlgItem(page(), AnswerFieldId(1)), nullptr);
  EXPECT_EQ(GetDlgItem(page(), kPlayIdBase + 1), nullptr);
  EXPECT_EQ(player().page.players.SlotOfQuestion(1).player, nullptr);
  Click(page(), kPlayIdBase + 1);  // nothing there to press; nothing happens
  Click(page(), kStopIdBase + 1);
  EXPECT_EQ(Close(), 0);
  EXPECT_EQ(watcher_.shown().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Media, WithoutControlHost, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kMissingHosts[info.param].name);
                         });

#endif

#if MORVI_FIXTURE_PAGE_TEXT || MORVI_FIXTURE_PAGE_PICTURE
// The text and picture modes ignore Play and Stop (in the picture mode IMG
// 401 is question 1's picture, which a Play would write out).
TEST_F(PlayerTest, OtherModesIgnoreTheMediaCommands) {
  DeleteClipFiles();
  for (int q = 1; q <= 3; ++q) {
    Click(page(), kPlayIdBase + q);
    Click(page(), kStopIdBase + q);
  }
  EXPECT_EQ(player().page.players.clips.LastPlayed() + 1, 0);
  EXPECT_STREQ(player().page.players.lastClipPath, "");
  EXPECT_EQ(ClipFilesPresent(), 0);
  EXPECT_EQ(Close(), 0);
}
#endif

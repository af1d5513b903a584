#include "page/media_player_win.h"

#include <oleauto.h>

#include "common/control_ids.h"
#include "common/interface_texts.h"
#include "common/resource_ids.h"
#include "common/system_libraries_win.h"
#include "images/picture_bytes.h"
#include "page/clip_format.h"

namespace {

// CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER.
constexpr DWORD kPlayerClassContext = 7;

// text, in the ANSI code page, as a new BSTR (at most kClipPathSize wide
// characters with the end); null when there is no memory for it. The
// caller frees it with SysFreeString right after the call it is given to:
// a string passed into a COM method stays its caller's, and the player
// keeps its own copy of a URL or mode. (A BSTR, not a plain wide string:
// the player may read its length prefix, and a player out of process
// needs it to marshal the string.)
BSTR AnsiBstr(const char* text) {
  WCHAR wide[kClipPathSize];
  if (MultiByteToWideChar(CP_ACP, 0, text, -1, wide, kClipPathSize) == 0) wide[0] = L'\0';
  return delayed::SysAllocString(wide);
}

bool IsQuestion(int q) { return q >= 1 && q <= kMaxQuestions; }

// Writes the file anew; notes whether it could be made (the page made it)
// and whether every byte went in.
void WriteWholeFile(MediaPage& players, const uint8_t* bytes, DWORD size) {
  players.clipFileOwned = false;
  players.clipFileWhole = false;
  HANDLE file = CreateFileA(players.lastClipPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  players.clipFileOwned = true;
  DWORD written = 0;
  players.clipFileWhole = WriteFile(file, bytes, size, &written, nullptr) != 0 && written == size;
  CloseHandle(file);
}

// Whether the file at path is the row's clip file this page wrote whole,
// still of the clip's size.
bool HoldsWrittenClip(const MediaSlot* slot, const char* path, DWORD size) {
  if (slot == nullptr || !slot->clipWritten) return false;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return false;
  return data.nFileSizeHigh == 0 && data.nFileSizeLow == size;
}

// The message of a clip that cannot be loaded, by its kind (none for
// another kind).
void ShowClipNotLoaded(int kind) {
  if (kind == kAudioClip) MessageBoxA(nullptr, kAudioNotLoadedText, "Morvi", MB_OK);
  if (kind == kVideoClip) MessageBoxA(nullptr, kVideoNotLoadedText, "Morvi", MB_OK);
}

}  // namespace

bool AttachPlayer(const MediaHost& media, MediaPage& players, HWND page, int q, HWND host) {
  MediaSlot& slot = players.SlotOfQuestion(q);
  slot = MediaSlot{};
  slot.host = host;
  // Without the control host the player could be made but never shown or
  // kept alive by a window: the same failure as no player at all.
  IWMPPlayer* player = nullptr;
  if (media.atlAxAttachControl == nullptr ||
      media.createInstance(kMediaPlayerClass, nullptr, kPlayerClassContext, kMediaPlayerInterface,
                           reinterpret_cast<void**>(&player)) != S_OK ||
      player == nullptr) {
    MessageBoxA(page, "Erreur WindowsMediaPlater", "MORVI", MB_OK);
    return false;
  }
  slot.player = player;
  // The container is asked for and kept with the player: the system's host
  // keeps one of its own all the same, and the page lets go of its one
  // when it releases the player. (Wine's atl.dll attaches nothing at all
  // when no container pointer is given: the video then opened in a window
  // of its own instead of the field.) Its result is not examined: a player
  // that could not be attached plays all the same, unseen.
  media.atlAxAttachControl(player, host, &slot.container);
  if (player->get_controls(&slot.controls) != S_OK) slot.controls = nullptr;
  if (BSTR mode = AnsiBstr("none")) {
    player->put_uiMode(mode);
    delayed::SysFreeString(mode);
  }
  return true;
}

void OnMediaCommand(MediaPage& players, QuizMode mode, const char* folder, WPARAM wParam) {
  if (!IsMediaMode(mode) || HIWORD(wParam) != BN_CLICKED) return;
  const int id = LOWORD(wParam);
  if (IsQuestion(id - kPlayIdBase)) {
    PlayClip(players, mode, folder, id - kPlayIdBase);
  } else if (IsQuestion(id - kStopIdBase)) {
    StopClip(players);
  }
}

void PlayClip(MediaPage& players, QuizMode mode, const char* folder, int q) {
  // Slots of questions the quiz does not have, or whose player was never
  // made, hold no controls.
  const ClipPress press = players.clips.Play(q - 1);
  for (MediaSlot& slot : players.slots) {
    if (slot.controls == nullptr || !press.stopAll) continue;
    slot.playState = SlotState::kStopped;
    slot.controls->stop();
  }
  if (WriteClipToTempFile(players, folder, ClipResourceId(q), static_cast<int>(mode) - 1) == 0) return;
  MediaSlot& slot = players.SlotOfQuestion(q);
  if (slot.player == nullptr || slot.controls == nullptr) return;  // released, or never made
  BSTR url = AnsiBstr(players.lastClipPath);
  if (url == nullptr) return;
  // Setting the URL opens the clip from its beginning, whatever the player
  // held before (the same clip again, on a second press). The player keeps
  // its own autoStart: given the URL it starts already, and play makes sure
  // of it. (Wine's player needs both for a clip without sound, whose first
  // start fails for want of an audio renderer; it crashes when a clip it
  // cannot open at all is started twice, which is why a clip cut short or
  // a file not written is never handed to it.)
  slot.player->put_URL(url);
  delayed::SysFreeString(url);
  slot.controls->play();
  slot.playState = SlotState::kPlaying;
}

void StopClip(MediaPage& players) {
  const ClipPress press = players.clips.Stop();
  if (press.stop < 0) return;
  MediaSlot& slot = players.SlotOfQuestion(press.stop + 1);
  slot.playState = SlotState::kStopped;
  if (slot.controls != nullptr) slot.controls->stop();
}

int WriteClipToTempFile(MediaPage& players, const char* folder, int id, int kind) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), kScrambledType);
  if (found == nullptr) return 0;
  const DWORD size = SizeofResource(module, found);
  HGLOBAL loaded = LoadResource(module, found);
  if (loaded == nullptr) {
    ShowClipNotLoaded(kind);
    return 0;
  }
  const auto* stored = static_cast<const uint8_t*>(LockResource(loaded));
  if (stored == nullptr) {
    FreeResource(loaded);
    return 0;
  }
  // An empty clip holds nothing to play: treated as no clip, and no empty
  // file is left behind. A working copy that cannot be had likewise.
  uint8_t* plain = size == 0 ? nullptr : static_cast<uint8_t*>(HeapAlloc(GetProcessHeap(), 0, size));
  if (plain == nullptr) {
    FreeResource(loaded);
    return 0;
  }
  RotateNibbles(stored, plain, size);  // the resource itself stays as stored
  // A clip cut short (a damaged executable: morvi build refuses such clips)
  // is not handed to the player, whose decoders may crash on it: it cannot
  // be loaded, as a resource that does not load.
  if (ClipIsCutShort(plain, size)) {
    HeapFree(GetProcessHeap(), 0, plain);
    FreeResource(loaded);
    ShowClipNotLoaded(kind);
    return 0;
  }
  // The folder holds at most kClipPathSize - 1 bytes, the rest at most 20.
  char path[kClipPathSize + 32];
  wsprintfA(path, "%smorvi%d.%s", folder, id, ClipExtension(FormatOfClip(plain, size)));
  // A file that cannot be written (a temporary folder that is full, gone
  // or read-only, or a file of that name another quiz holds) is not
  // reported, but neither is its path handed to the player: nothing plays.
  // A player given the path of a missing or partial file may fail badly
  // (Wine's crashes on a missing one).
  const int q = id - MORVI_PICTURE_BASE;
  MediaSlot* slot = IsQuestion(q) ? &players.SlotOfQuestion(q) : nullptr;
  lstrcpynA(players.lastClipPath, path, kClipPathSize);
  if (HoldsWrittenClip(slot, path, size)) {
    players.clipFileOwned = true;
    players.clipFileWhole = true;
  } else {
    WriteWholeFile(players, plain, size);
    if (slot != nullptr) slot->clipWritten = players.clipFileWhole;
  }
  HeapFree(GetProcessHeap(), 0, plain);
  FreeResource(loaded);
  return players.clipFileWhole ? 1 : 0;
}

void ReleaseMediaPlayers(MediaPage& players) {
  for (MediaSlot& slot : players.slots) {
    if (slot.controls != nullptr) {
      slot.controls->stop();
      slot.controls->Release();
    }
    // close lets go of the clip's file, so that it can be deleted.
    if (slot.player != nullptr) {
      slot.player->close();
      slot.player->Release();
    }
    // Last: the container's own reference to the player goes with it.
    if (slot.container != nullptr) slot.container->Release();
    slot = MediaSlot{};
  }
}

void EndMediaPage(MediaPage& players) {
  ReleaseMediaPlayers(players);
  if (players.clipFileOwned) DeleteFileA(players.lastClipPath);
  players.lastClipPath[0] = '\0';
  players.clipFileOwned = false;
  players.clipFileWhole = false;
  players.clips.Forget();
}

// The work done beside the window, on threads of its own, so that the
// window answers while a quiz is made or played. Each notes the messages
// it says (MessageRecorder), so the window can say them again in the
// other language.
#include <memory>
#include <vector>

#include "base/files.h"
#include "cli/authoring.h"
#include "gui/author_window_parts_win.h"

namespace {

// A made quiz to play, and the window told when it is closed.
struct PlayJob {
  HWND window;
  std::wstring program;
};

DWORD WINAPI Make(LPVOID parameter) {
  std::unique_ptr<Made> made(static_cast<Made*>(parameter));
  {
    const MessageRecorder recorder;
    const std::string given = Utf8(made->given);
    made->view = ViewOfMade(given, CheckAndMakeBeside(given), recorder);
  }
  if (PostMessageW(made->window, kMadeMessage, 0, reinterpret_cast<LPARAM>(made.get()))) made.release();
  return 0;
}

DWORD WINAPI Play(LPVOID parameter) {
  std::unique_ptr<PlayJob> job(static_cast<PlayJob*>(parameter));
  auto* why = new Said;
  {
    const MessageRecorder recorder;
    std::string error;
    std::vector<uint8_t> exe;
    const std::string program = Utf8(job->program);
    if (ReadWholeFile(program, &exe, &error)) PlayInTemporaryFolder(exe, FileNameOf(program), &error);
    *why = recorder.Recall(error);
  }
  if (!PostMessageW(job->window, kPlayedMessage, 0, reinterpret_cast<LPARAM>(why))) delete why;
  return 0;
}

bool RunInBackground(LPTHREAD_START_ROUTINE routine, void* parameter) {
  HANDLE thread = CreateThread(nullptr, 0, routine, parameter, 0, nullptr);
  if (thread == nullptr) return false;
  CloseHandle(thread);
  return true;
}

}  // namespace

bool MakeInBackground(HWND window, const std::wstring& given) {
  auto* job = new Made{window, given, {}};
  if (RunInBackground(Make, job)) return true;
  delete job;
  return false;
}

bool PlayInBackground(HWND window, const std::wstring& program) {
  auto* job = new PlayJob{window, program};
  if (RunInBackground(Play, job)) return true;
  delete job;
  return false;
}

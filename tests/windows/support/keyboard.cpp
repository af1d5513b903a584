#include "support/keyboard.h"

#include <vector>

#include "support/player_fixture.h"

namespace {

INPUT Key(WORD key, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// A key the player does not handle, pressed after the test's keys and
// never dispatched: input leaves the queue in order, so once its release
// comes out every key before it has been dispatched, however slow the
// machine. The limit only bounds a run whose input never arrives.
constexpr WORD kMarkerKey = VK_F24;
constexpr DWORD kInputLimitMilliseconds = 30000;
constexpr DWORD kWaitMilliseconds = 50;

void Send(std::vector<INPUT> inputs) {
  inputs.push_back(Key(kMarkerKey, false));
  inputs.push_back(Key(kMarkerKey, true));
  const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  ASSERT_EQ(sent, inputs.size()) << "SendInput refused the keys";
  const DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (GetTickCount() - start > kInputLimitMilliseconds) {
        ADD_FAILURE() << "the keys were not dispatched within " << kInputLimitMilliseconds << " ms";
        return;
      }
      MsgWaitForMultipleObjects(0, nullptr, FALSE, kWaitMilliseconds, QS_ALLINPUT);
      continue;
    }
    const bool key = message.message == WM_KEYDOWN || message.message == WM_KEYUP;
    if (key && message.wParam == kMarkerKey) {
      if (message.message == WM_KEYUP) break;
      continue;
    }
    if (!PlayerTest::Dispatch(message)) return;
  }
  // What the last key's handling posted.
  PlayerTest::Pump();
}

}  // namespace

void PressKey(WORD key, bool alt) {
  std::vector<INPUT> inputs;
  if (alt) inputs.push_back(Key(VK_MENU, false));
  inputs.push_back(Key(key, false));
  inputs.push_back(Key(key, true));
  if (alt) inputs.push_back(Key(VK_MENU, true));
  Send(inputs);
}

void TypeText(const char* text) {
  std::vector<INPUT> inputs;
  for (const char* p = text; *p != '\0'; ++p) {
    wchar_t wide = 0;
    MultiByteToWideChar(1252, 0, p, 1, &wide, 1);
    INPUT down = {};
    down.type = INPUT_KEYBOARD;
    down.ki.wScan = wide;
    down.ki.dwFlags = KEYEVENTF_UNICODE;
    INPUT up = down;
    up.ki.dwFlags |= KEYEVENTF_KEYUP;
    inputs.push_back(down);
    inputs.push_back(up);
  }
  Send(inputs);
}

#include <windows.h>

#include "base/files.h"
#include "exe/launch.h"
#include "messages/messages.h"

int RunQuizProgram(const std::string& exe, const std::string& folder, std::string* error) {
  const std::wstring program = PathOf(exe).wstring();
  const std::wstring current = PathOf(folder).wstring();
  std::wstring commandLine = L"\"" + program + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, current.c_str(),
                      &startup, &process)) {
    *error = Say(Msg::kCannotBeStarted, {{"file", exe}, {"value", GetLastError()}});
    return -1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}

#include <windows.h>

#include <shellapi.h>

#include "base/files.h"
#include "messages/messages.h"
#include "web/page_output.h"

int OpenQuizPage(const std::string& path, std::string* error) {
  // The name is UTF-8: the wide call opens a page named in any script.
  const std::wstring name = PathOf(path).wstring();
  const HINSTANCE opened = ShellExecuteW(nullptr, L"open", name.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  if (reinterpret_cast<INT_PTR>(opened) <= 32) {
    *error = Say(Msg::kNoBrowserOpens, {{"file", path}, {"value", reinterpret_cast<INT_PTR>(opened)}});
    return -1;
  }
  return 0;
}

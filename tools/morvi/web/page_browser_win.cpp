#include <windows.h>

#include <shellapi.h>

#include "web/page_output.h"

int OpenQuizPage(const std::string& path, std::string* error) {
  const HINSTANCE opened = ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  if (reinterpret_cast<INT_PTR>(opened) <= 32) {
    *error = path + ": no browser opens it (error " + std::to_string(reinterpret_cast<INT_PTR>(opened)) + ")";
    return -1;
  }
  return 0;
}

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "messages/messages.h"
#include "web/page_output.h"

namespace {

// The program's path when name is one on PATH (or a path itself), else "".
std::string FindProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

}  // namespace

int OpenQuizPage(const std::string& path, std::string* error) {
  const char* named = std::getenv("MORVI_BROWSER");
  const std::string wanted = named != nullptr && *named != '\0' ? named : "xdg-open";
  const std::string browser = FindProgram(wanted);
  if (browser.empty()) {
    *error = Say(Msg::kBrowserNeeded, {{"value", wanted}, {"file", path}});
    return -1;
  }
  // Started by a child that ends at once, so morvi neither waits for the
  // browser nor leaves a process behind it unreaped.
  const pid_t child = fork();
  if (child < 0) {
    *error = Say(Msg::kCannotStart, {{"file", browser}});
    return -1;
  }
  if (child == 0) {
    if (fork() == 0) {
      execl(browser.c_str(), browser.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return 0;
}

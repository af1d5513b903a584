#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "exe/launch.h"
#include "messages/messages.h"

namespace {

// The Wine command: MORVI_WINE when set, else "wine" found on PATH.
std::string FindWine() {
  if (const char* named = std::getenv("MORVI_WINE"); named != nullptr && *named != '\0') return named;
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = (folder.empty() ? "." : folder) + "/wine";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

}  // namespace

int RunQuizProgram(const std::string& exe, const std::string& folder, std::string* error) {
  const std::string wine = FindWine();
  if (wine.empty()) {
    *error = Say(Msg::kNeedsWine);
    return -1;
  }
  const pid_t child = fork();
  if (child < 0) {
    *error = Say(Msg::kCannotStart, {{"file", wine}});
    return -1;
  }
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    execlp(wine.c_str(), wine.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) < 0) {
    *error = Say(Msg::kLostTrack, {{"file", wine}});
    return -1;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    *error = Say(Msg::kCouldNotStart, {{"file", wine}});
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

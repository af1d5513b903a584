#include <windows.h>

#include "base/files.h"

// rename() of the C runtime refuses to replace an existing file.
bool RenameReplacing(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

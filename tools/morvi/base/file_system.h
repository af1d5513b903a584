// The system's own file calls behind files.h (files_posix.cpp,
// files_win.cpp), each telling what went wrong in the system's terms
// brought to a few kinds an author can act on. Names are UTF-8.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class FileProblem {
  kNone,
  kNoSuchFile,
  kNoSuchFolder,  // a folder of the name does not exist
  kFolder,        // the name is a folder's
  kDenied,        // the system refuses access
  kReadOnly,
  kInUse,  // another program holds it open, or runs from it
  kDiskFull,
  kNameTooLong,
  kOther,
};

struct FileOutcome {
  FileProblem problem = FileProblem::kNone;
  unsigned long code = 0;  // the system's error number, for kOther
};

// At most limit bytes from the start of the file.
FileOutcome SystemRead(const std::string& path, size_t limit, std::vector<uint8_t>* bytes);
// Creates the file, or empties it, and writes size bytes into it.
FileOutcome SystemWrite(const std::string& path, const uint8_t* bytes, size_t size);
// Renames from to to, replacing a file there.
FileOutcome SystemReplace(const std::string& from, const std::string& to);
void SystemRemove(const std::string& path);

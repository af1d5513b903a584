#include "base/files.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "base/file_system.h"

namespace {

std::string Why(FileOutcome outcome, bool writing) {
  switch (outcome.problem) {
    case FileProblem::kNone: break;
    // Reading, a missing folder means the file is not there either.
    case FileProblem::kNoSuchFile: return "there is no such file";
    case FileProblem::kNoSuchFolder: return writing ? "its folder does not exist" : "there is no such file";
    case FileProblem::kFolder: return "it is a folder, not a file";
    case FileProblem::kDenied:
      return writing ? "access is denied (a read-only folder, or one you may not write in)"
                     : "access is denied";
    case FileProblem::kReadOnly: return "it is read-only";
    case FileProblem::kInUse:
      return "another program has it open (is the quiz still running? close it and try again)";
    case FileProblem::kDiskFull: return "the disk is full";
    case FileProblem::kNameTooLong: return "the name is too long for the system";
    case FileProblem::kOther: break;
  }
  return "the system refused (error " + std::to_string(outcome.code) + ")";
}

std::string ReadFailure(const std::string& path, FileOutcome outcome) {
  return path + ": cannot be read: " + Why(outcome, false);
}

}  // namespace

std::filesystem::path PathOf(std::string_view utf8) { return std::filesystem::u8path(utf8); }

std::string Utf8Of(const std::filesystem::path& path) { return path.u8string(); }

std::string GenericUtf8Of(const std::filesystem::path& path) { return path.generic_u8string(); }

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
  const FileOutcome outcome = SystemRead(path, std::numeric_limits<size_t>::max(), bytes);
  if (outcome.problem == FileProblem::kNone) return true;
  *error = ReadFailure(path, outcome);
  return false;
}

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error) {
  std::vector<uint8_t> read;
  if (!ReadWholeFile(path, &read, error)) return false;
  bytes->assign(read.begin(), read.end());
  return true;
}

bool ReadFileHead(const std::string& path, size_t limit, std::vector<uint8_t>* bytes, std::string* error) {
  const FileOutcome outcome = SystemRead(path, limit, bytes);
  if (outcome.problem == FileProblem::kNone) return true;
  if (error != nullptr) *error = ReadFailure(path, outcome);
  return false;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  std::error_code failed;
  FileOutcome outcome;
  if (std::filesystem::is_directory(PathOf(path), failed)) {
    outcome.problem = FileProblem::kFolder;
  } else {
    const std::string temporary = path + ".morvi-tmp";
    outcome = SystemWrite(temporary, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (outcome.problem == FileProblem::kNone) outcome = SystemReplace(temporary, path);
    if (outcome.problem != FileProblem::kNone) SystemRemove(temporary);
  }
  if (outcome.problem == FileProblem::kNone) return true;
  *error = path + ": cannot be written: " + Why(outcome, true);
  return false;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  return WriteFileAtomically(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

std::string LowerCaseExtension(const std::string& path) {
  std::string extension = Utf8Of(PathOf(path).extension());
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

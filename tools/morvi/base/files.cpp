#include "base/files.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>

#include "base/file_system.h"
#include "messages/messages.h"

namespace {

std::string Why(FileOutcome outcome, bool writing) {
  switch (outcome.problem) {
    case FileProblem::kNone: break;
    // Reading, a missing folder means the file is not there either.
    case FileProblem::kNoSuchFile: return Say(Msg::kNoSuchFile);
    case FileProblem::kNoSuchFolder: return Say(writing ? Msg::kNoSuchFolder : Msg::kNoSuchFile);
    case FileProblem::kFolder: return Say(Msg::kIsFolder);
    case FileProblem::kDenied: return Say(writing ? Msg::kDeniedWriting : Msg::kDenied);
    case FileProblem::kReadOnly: return Say(Msg::kReadOnly);
    case FileProblem::kInUse: return Say(Msg::kInUse);
    case FileProblem::kDiskFull: return Say(Msg::kDiskFull);
    case FileProblem::kNameTooLong: return Say(Msg::kNameTooLong);
    case FileProblem::kOther: break;
  }
  return Say(Msg::kSystemRefused, {{"value", outcome.code}});
}

std::string ReadFailure(const std::string& path, FileOutcome outcome) {
  return Say(Msg::kFileSays,
             {{"file", path}, {"message", Say(Msg::kCannotBeReadWhy, {{"value", Why(outcome, false)}})}});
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

bool ReadFileEnds(const std::string& path, size_t headLimit, size_t tailLimit, std::vector<uint8_t>* head,
                  std::vector<uint8_t>* tail) {
  // Opened by its path object: wide on Windows, so any name is found; its
  // buffer holds the head, read in one go (a file read piece by piece can
  // cost a call each, as in the studio, where it is the browser's File).
  std::vector<char> buffer(headLimit + 1);
  std::ifstream file;
  file.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  file.open(PathOf(path), std::ios::binary);
  if (!file) return false;
  head->resize(headLimit);
  file.read(reinterpret_cast<char*>(head->data()), static_cast<std::streamsize>(headLimit));
  head->resize(static_cast<size_t>(file.gcount()));
  tail->clear();
  if (file.bad()) return false;
  if (head->size() < headLimit) return true;  // the whole file
  // The last bytes, which may overlap the head's when the file is short.
  tail->resize(tailLimit);
  if (!file.seekg(-static_cast<std::streamoff>(tailLimit), std::ios::end)) return false;
  file.read(reinterpret_cast<char*>(tail->data()), static_cast<std::streamsize>(tailLimit));
  return static_cast<size_t>(file.gcount()) == tailLimit;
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
  *error = Say(Msg::kFileSays,
               {{"file", path}, {"message", Say(Msg::kCannotBeWrittenWhy, {{"value", Why(outcome, true)}})}});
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

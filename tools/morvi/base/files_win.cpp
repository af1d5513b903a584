#include <windows.h>

#include <algorithm>

#include "base/file_system.h"
#include "base/files.h"

namespace {

constexpr size_t kReadChunk = 64 * 1024;

std::wstring Wide(const std::string& path) { return PathOf(path).wstring(); }

// What the error of a call on the file at path means; access denied is
// told apart by what is there.
FileOutcome Problem(DWORD error, const std::wstring& path) {
  FileOutcome outcome;
  outcome.code = error;
  switch (error) {
    case ERROR_FILE_NOT_FOUND: outcome.problem = FileProblem::kNoSuchFile; break;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: outcome.problem = FileProblem::kNoSuchFolder; break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: outcome.problem = FileProblem::kInUse; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: outcome.problem = FileProblem::kDiskFull; break;
    case ERROR_WRITE_PROTECT: outcome.problem = FileProblem::kReadOnly; break;
    case ERROR_FILENAME_EXCED_RANGE: outcome.problem = FileProblem::kNameTooLong; break;
    case ERROR_ACCESS_DENIED: {
      const DWORD attributes = GetFileAttributesW(path.c_str());
      outcome.problem = attributes == INVALID_FILE_ATTRIBUTES          ? FileProblem::kDenied
                        : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileProblem::kFolder
                        : (attributes & FILE_ATTRIBUTE_READONLY) != 0  ? FileProblem::kReadOnly
                                                                       : FileProblem::kDenied;
      break;
    }
    default: outcome.problem = FileProblem::kOther; break;
  }
  return outcome;
}

}  // namespace

FileOutcome SystemRead(const std::string& path, size_t limit, std::vector<uint8_t>* bytes) {
  bytes->clear();
  const std::wstring name = Wide(path);
  HANDLE file =
      CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Problem(GetLastError(), name);
  // Read straight into the bytes, sized for the whole file (and the one
  // read more that finds its end); a file that grows meanwhile is read on.
  FileOutcome outcome;
  LARGE_INTEGER size;
  const size_t known = GetFileSizeEx(file, &size) ? static_cast<size_t>(size.QuadPart) : 0;
  bytes->resize(std::min(limit, known + 1));
  size_t filled = 0;
  while (filled < limit) {
    if (filled == bytes->size()) bytes->resize(std::min(limit, filled + std::max(filled, kReadChunk)));
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes->size() - filled, 1u << 30));
    if (!ReadFile(file, bytes->data() + filled, want, &got, nullptr)) {
      outcome = Problem(GetLastError(), name);
      break;
    }
    if (got == 0) break;
    filled += got;
  }
  bytes->resize(filled);
  CloseHandle(file);
  return outcome;
}

FileOutcome SystemWrite(const std::string& path, const uint8_t* bytes, size_t size) {
  const std::wstring name = Wide(path);
  HANDLE file =
      CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Problem(GetLastError(), name);
  FileOutcome outcome;
  size_t done = 0;
  while (done < size) {
    DWORD put = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(size - done, 1u << 30));
    if (!WriteFile(file, bytes + done, want, &put, nullptr)) {
      outcome = Problem(GetLastError(), name);
      break;
    }
    done += put;
  }
  if (!CloseHandle(file) && outcome.problem == FileProblem::kNone) outcome = Problem(GetLastError(), name);
  return outcome;
}

// MoveFileExW replaces a file that is there; rename() of the C runtime
// refuses to.
FileOutcome SystemReplace(const std::string& from, const std::string& to) {
  if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return {};
  const DWORD error = GetLastError();
  FileOutcome outcome = Problem(error, Wide(to));
  // The folder took the temporary file: a refusal to replace the file there
  // is the file's own, and a program running from it is the usual cause.
  if (error == ERROR_ACCESS_DENIED && outcome.problem == FileProblem::kDenied) {
    outcome.problem = FileProblem::kInUse;
  }
  return outcome;
}

void SystemRemove(const std::string& path) { DeleteFileW(Wide(path).c_str()); }

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "base/file_system.h"

namespace {

constexpr size_t kReadChunk = 64 * 1024;

FileOutcome Problem(int error) {
  FileOutcome outcome;
  outcome.code = static_cast<unsigned long>(error);
  switch (error) {
    case ENOENT: outcome.problem = FileProblem::kNoSuchFolder; break;
    case ENOTDIR: outcome.problem = FileProblem::kNoSuchFolder; break;
    case EISDIR: outcome.problem = FileProblem::kFolder; break;
    case EACCES:
    case EPERM: outcome.problem = FileProblem::kDenied; break;
    case EROFS: outcome.problem = FileProblem::kReadOnly; break;
    case ETXTBSY:
    case EBUSY: outcome.problem = FileProblem::kInUse; break;
    case ENOSPC:
    case EDQUOT: outcome.problem = FileProblem::kDiskFull; break;
    case ENAMETOOLONG: outcome.problem = FileProblem::kNameTooLong; break;
    default: outcome.problem = FileProblem::kOther; break;
  }
  return outcome;
}

}  // namespace

FileOutcome SystemRead(const std::string& path, size_t limit, std::vector<uint8_t>* bytes) {
  bytes->clear();
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    FileOutcome outcome = Problem(errno);
    if (errno == ENOENT) outcome.problem = FileProblem::kNoSuchFile;
    return outcome;
  }
  FileOutcome outcome;
  struct stat status;
  if (fstat(file, &status) != 0) {
    outcome = Problem(errno);
  } else if (S_ISDIR(status.st_mode)) {
    outcome.problem = FileProblem::kFolder;
  } else {
    // Read straight into the bytes, sized for the whole file (and the one
    // read more that finds its end); a file that grows meanwhile is read on.
    const size_t known = S_ISREG(status.st_mode) ? static_cast<size_t>(status.st_size) : 0;
    bytes->resize(std::min(limit, known + 1));
    size_t filled = 0;
    while (filled < limit) {
      if (filled == bytes->size()) bytes->resize(std::min(limit, filled + std::max(filled, kReadChunk)));
      const ssize_t got = read(file, bytes->data() + filled, bytes->size() - filled);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) outcome = Problem(errno);
      if (got <= 0) break;
      filled += static_cast<size_t>(got);
    }
    bytes->resize(filled);
  }
  close(file);
  return outcome;
}

FileOutcome SystemWrite(const std::string& path, const uint8_t* bytes, size_t size) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (file < 0) return Problem(errno);
  FileOutcome outcome;
  size_t done = 0;
  while (done < size) {
    const ssize_t put = write(file, bytes + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      outcome = Problem(errno);
      break;
    }
    done += static_cast<size_t>(put);
  }
  if (close(file) != 0 && outcome.problem == FileProblem::kNone) outcome = Problem(errno);
  return outcome;
}

FileOutcome SystemReplace(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return {};
  return Problem(errno);
}

void SystemRemove(const std::string& path) { unlink(path.c_str()); }

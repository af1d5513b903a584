#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "base/file_system.h"

namespace {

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
    if (S_ISREG(status.st_mode)) bytes->reserve(std::min(limit, static_cast<size_t>(status.st_size)));
    uint8_t chunk[64 * 1024];
    while (bytes->size() < limit) {
      const ssize_t got = read(file, chunk, std::min(sizeof chunk, limit - bytes->size()));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) outcome = Problem(errno);
      if (got <= 0) break;
      bytes->insert(bytes->end(), chunk, chunk + got);
    }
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

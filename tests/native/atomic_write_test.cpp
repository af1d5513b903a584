// Outputs are written whole or not at all: a write that fails part way
// through, over an existing output, leaves that output as it was and no
// temporary file beside it. The failure is made by a file size limit
// (RLIMIT_FSIZE), which stops a write once the file would pass it; no
// privilege or special file system is needed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/files.h"
#include "cli/commands.h"
#include "tool_test_support.h"

namespace {

// Writes within its scope stop at `bytes` bytes per file (the signal the
// system sends then is ignored, so the write itself fails with EFBIG).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, previous_);
  }

 private:
  rlimit old_{};
  sighandler_t previous_ = SIG_DFL;
};

constexpr rlim_t kLimit = 16 * 1024;  // above every old output here, below every new one

class AtomicWrite : public TestFolder {};

}  // namespace

TEST_F(AtomicWrite, AWriteThatFailsHalfWayKeepsTheOldOutputAndLeavesNoTemporaryFile) {
  const std::string big(4 * kLimit, 'x');
  const std::string quiz = Write("quiz.toml", "[[question]]\nanswer = \"Paris\"\n");
  // Each output first exists, smaller than the limit, then is rewritten
  // with more than the limit: directly, and by the command that writes a
  // quiz executable, a page or a package.
  const struct {
    const char* output;
    std::function<bool(const std::string& path)> rewrite;  // true when it reported success
  } cases[] = {
      {"direct.bin",
       [&](const std::string& path) {
         std::string error;
         const bool written = WriteFileAtomically(path, big, &error);
         EXPECT_NE(error.find(path + ": cannot be written"), std::string::npos) << error;
         return written;
       }},
      {"quiz.exe",
       [&](const std::string& path) {
         return RunBuild({quiz, "-o", path}) == 0;
       }},
      {"quiz.html",
       [&](const std::string& path) {
         return RunBuild({quiz, "-o", path}) == 0;
       }},
      {"quiz.zip",
       [&](const std::string& path) {
         return RunBuild({quiz, "-o", path, "--scorm", "2004"}) == 0;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    const std::string old = "the old output, whole\n";
    const std::string path = Write(c.output, old);
    bool reported;
    {
      FileSizeLimit limit(kLimit);
      testing::internal::CaptureStderr();
      reported = c.rewrite(path);
      testing::internal::GetCapturedStderr();
    }
    EXPECT_FALSE(reported) << "a failed write reported success";
    EXPECT_EQ(ReadText(dir_ / c.output), old);
    EXPECT_FALSE(std::filesystem::exists(path + ".morvi-tmp")) << "temporary file left";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      names.push_back(entry.path().filename());
    EXPECT_EQ(names.size(), 2u + (&c - cases)) << "only the source and the outputs so far";
  }
  // Without the limit the same writes succeed: the limit was what failed them.
  for (const char* output : {"quiz.exe", "quiz.html", "quiz.zip"}) {
    EXPECT_EQ(RunBuild({quiz, "-o", (dir_ / output).string()}), 0) << output;
    EXPECT_GT(std::filesystem::file_size(dir_ / output), kLimit) << output;
  }
}

#include "web/scorm_package.h"

#include "messages/messages.h"
#include "pack/zip_writer.h"
#include "web/page_output.h"
#include "web/scorm_manifest.h"

namespace {

bool PackagePage(const QuizSource& quiz, const BuildOptions& options, std::vector<uint8_t> page,
                 std::vector<uint8_t>* package, std::string* error) {
  ScormVersion version = ScormVersion::k12;
  if (!ScormVersionOfName(options.scorm, &version)) {
    *error = Say(Msg::kScormChoices);
    return false;
  }
  const std::string manifest = ScormManifest(quiz, version);
  const std::vector<ZipMember> members = {
      {kScormManifestName, {manifest.begin(), manifest.end()}},
      {kScormPageName, std::move(page)},
  };
  return WriteZipArchive(members, package, error);
}

}  // namespace

bool BuildScormPackage(const QuizSource& quiz, const BuildOptions& options, std::vector<uint8_t>* package,
                       std::string* error) {
  std::vector<uint8_t> page;
  return BuildQuizPage(quiz, options, &page, error) &&
         PackagePage(quiz, options, std::move(page), package, error);
}

bool RemakeScormPackage(const MadeQuiz& quiz, const BuildOptions& options, std::vector<uint8_t>* package,
                        std::string* error) {
  std::vector<uint8_t> page;
  return RemakeQuizPage(quiz, options, &page, error) &&
         PackagePage(quiz.source, options, std::move(page), package, error);
}

bool ReadScormPackage(const std::vector<uint8_t>&, MadeQuiz*, std::string* error) {
  // Reading a package back is the zip reader's part: find kScormPageName
  // in the archive and give its bytes to ReadQuizPage.
  *error = Say(Msg::kPackageNotReadYet);
  return false;
}

/*
 * Builds a SCORM zip from a quiz page and reads one back. BuildScormPackage and RemakeScormPackage
 * first make the page bytes, each in its own way, then both hand them to ScormPackageOfPage. That
 * function picks the version from options.scorm, writes the manifest and zips the manifest and the
 * page together. ReadScormPackage goes the other way: it opens the zip, reads the page under a
 * size limit, parses it with ReadQuizPage, and then lets the manifest set the pass mark.
 */
#include "web/scorm_package.h"

#include "base/zip_reader.h"
#include "messages/messages.h"
#include "pack/zip_writer.h"
#include "web/page_output.h"
#include "web/scorm_manifest.h"

namespace {

// What the package's page may inflate to: a platform that packs the
// package again deflates the page's base64 to about three quarters, so
// sixteen times the archive is far above any real page and still bounds
// what a forged size makes us allocate.
size_t PageLimit(size_t packageSize) { return 16 * packageSize + 1024 * 1024; }

}  // namespace

bool ScormPackageOfPage(const QuizSource& quiz, const BuildOptions& options, std::vector<uint8_t> page,
                        std::vector<uint8_t>* package, std::string* error) {
  // The initial value is never used: a name missing from kScormVersionNames returns false before
  // version is read.
  ScormVersion version = ScormVersion::k12;
  if (!ScormVersionOfName(options.scorm, &version)) {
    *error = Say(Msg::kScormChoices);
    return false;
  }
  const std::string manifest = ScormManifest(quiz, version);
  // The page vector came in by value and is moved into the member list, so the caller's copy is
  // given up here.
  const std::vector<ZipFileToWrite> members = {
      {kScormManifestName, {manifest.begin(), manifest.end()}},
      {kScormPageName, std::move(page)},
  };
  return WriteZipArchive(members, package, error);
}

bool BuildScormPackage(const QuizSource& quiz, const BuildOptions& options, std::vector<uint8_t>* package,
                       std::string* error) {
  std::vector<uint8_t> page;
  // The && stops at the first failure, so no zip is written for a page that failed, and error
  // keeps the page's own reason.
  return BuildQuizPage(quiz, options, &page, error) &&
         ScormPackageOfPage(quiz, options, std::move(page), package, error);
}

bool RemakeScormPackage(const MadeQuiz& quiz, const BuildOptions& options, std::vector<uint8_t>* package,
                        std::string* error) {
  std::vector<uint8_t> page;
  return RemakeQuizPage(quiz, options, &page, error) &&
         ScormPackageOfPage(quiz.source, options, std::move(page), package, error);
}

bool ReadScormPackage(const std::vector<uint8_t>& package, MadeQuiz* quiz, std::string* error) {
  const std::string_view bytes(reinterpret_cast<const char*>(package.data()), package.size());
  ZipReader zip;
  ZipError failure = zip.Open(bytes);
  if (failure != ZipError::kNone) {
    *error = ZipErrorText(failure);
    return false;
  }
  // Checked on its own so that a package without the page gets its own message rather than a
  // generic read error.
  if (zip.Find(kScormPageName) == nullptr) {
    *error = Say(Msg::kPackageNoPage);
    return false;
  }
  std::string page;
  // The limit grows with the archive. For a 100 KiB package it is 16 × 102400 + 1048576 = 2686976
  // bytes.
  failure = zip.Read(kScormPageName, PageLimit(package.size()), &page);
  if (failure != ZipError::kNone) {
    *error = ZipErrorText(failure, kScormPageName, PageLimit(package.size()));
    return false;
  }
  if (!ReadQuizPage({page.begin(), page.end()}, quiz, error)) return false;
  std::string manifest;
  // A missing or unreadable manifest is not an error; the pass mark then stays as the page gave
  // it. A manifest that is read but gives no valid mark sets kNoPassMark.
  if (zip.Read(kScormManifestName, PageLimit(package.size()), &manifest) == ZipError::kNone)
    quiz->source.passMark = ScormPassMark(manifest);
  return true;
}

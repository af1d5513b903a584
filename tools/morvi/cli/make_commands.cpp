// The commands that make: new, check, build, play, and pack for the build
// of this project.
#include <filesystem>
#include <iostream>

#include "base/files.h"
#include "check/source_check.h"
#include "cli/arguments.h"
#include "cli/authoring.h"
#include "cli/commands.h"
#include "cli/quiz_outputs.h"
#include "exe/quiz_builder.h"
#include "media/quiz_media.h"
#include "pack/package_files.h"
#include "pack/packer.h"
#include "source/quiz_keys.h"
#include "source/quiz_source.h"

namespace {

// Reads and checks the source, every problem printed to stderr; false when
// one is an error.
bool ReadCheckedSource(const std::string& path, QuizSource* quiz) {
  const std::vector<Diagnostic> found = ReadAndCheckQuizSource(path, quiz);
  for (const Diagnostic& diagnostic : found) std::cerr << diagnostic.Text() << '\n';
  return !HasError(found);
}

}  // namespace

int RunNew(const Arguments& given) {
  Arguments args = given;
  std::string modeName, from;
  const bool modeGiven = TakeOption(&args, "--mode", &modeName);
  const bool haveFrom = TakeOption(&args, "--from", &from);
  QuizMode mode = QuizMode::kText;
  if (args.size() != 1 || HasStrayOption(args) || (modeGiven && !ModeOfName(modeName, &mode)) ||
      (haveFrom && from.empty())) {
    return UsageError("new");
  }
  std::string source, error;
  size_t questions = 0;
  if (!WriteNewQuiz(args[0], mode, modeGiven, from, &source, &questions, &error)) return Fail(error);
  std::cout << source << ": " << questions << " questions to edit; then: morvi check " << source << "\n";
  return 0;
}

int RunCheck(const Arguments& args) {
  if (args.size() != 1 || HasStrayOption(args)) return UsageError("check");
  QuizSource quiz;
  const std::vector<Diagnostic> found = ReadAndCheckQuizSource(args[0], &quiz);
  for (const Diagnostic& diagnostic : found) std::cout << diagnostic.Text() << '\n';
  return HasError(found) ? 1 : 0;
}

int RunBuild(const Arguments& given) {
  Arguments args = given;
  std::string output;
  BuildOptions options;
  const bool haveOutput = TakeOption(&args, "-o", &output);
  TakeOption(&args, "--arch", &options.arch);
  options.keepPictures = TakeFlag(&args, "--keep-pictures");
  if (!haveOutput || args.size() != 1 || output.empty() || HasStrayOption(args)) return UsageError("build");
  if (options.arch != "i686" && options.arch != "x86_64") return Fail("--arch is i686 or x86_64");
  QuizSource quiz;
  if (!ReadCheckedSource(args[0], &quiz)) return 1;
  std::string error;
  std::vector<uint8_t> made;
  if (!QuizOutputFor(output).make(quiz, options, &made, &error)) return Fail(args[0] + ": " + error);
  if (!WriteFileAtomically(output, made, &error)) return Fail(error);
  return 0;
}

int RunPlay(const Arguments& args) {
  if (args.size() != 1 || HasStrayOption(args)) return UsageError("play");
  const std::string& given = args[0];
  std::vector<uint8_t> exe;
  std::string error;
  if (IsMadeQuizName(given)) {
    if (!ReadWholeFile(given, &exe, &error)) return Fail(error);
  } else {
    QuizSource quiz;
    if (!ReadCheckedSource(given, &quiz)) return 1;
    if (!BuildQuizExecutable(quiz, BuildOptions{}, &exe, &error)) return Fail(given + ": " + error);
  }
  const std::string name = std::filesystem::path(given).stem().string() + ".exe";
  if (!PlayInTemporaryFolder(exe, name, &error)) return Fail(error);
  return 0;
}

int RunPack(const Arguments& given) {
  Arguments args = given;
  std::string dir;
  const bool haveDir = TakeOption(&args, "--blocks", &dir);
  const bool plain = TakeFlag(&args, "--plain");
  if (!haveDir || args.size() != 1 || HasStrayOption(args)) return UsageError("pack");
  // The build's own step: the source as read, its pictures as given (the
  // checks of "morvi check" are for authors, through "morvi build").
  QuizSource quiz;
  std::string error;
  if (!ReadQuizSource(args[0], &quiz, &error)) return Fail(error);
  PackedQuiz packed;
  if (!PackQuiz(quiz, plain, &packed, &error)) return Fail(args[0] + ": " + error);
  std::vector<MediaResource> media;
  if (!PrepareMedia(quiz, PictureHandling::kAsGiven, &media, &error)) return Fail(error);
  if (!WriteBlockFiles(dir, packed, &error) || !WriteMediaFiles(media, quiz.mode, dir, &error)) {
    return Fail(error);
  }
  return 0;
}

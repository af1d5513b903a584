// The commands that make: new, check, build, play, and pack for the build
// of this project.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>

#include "base/files.h"
#include "check/source_check.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/quiz_outputs.h"
#include "exe/launch.h"
#include "exe/quiz_builder.h"
#include "media/media_files.h"
#include "media/quiz_media.h"
#include "pack/package_files.h"
#include "pack/packer.h"
#include "source/new_quiz.h"
#include "source/quiz_keys.h"
#include "source/quiz_source.h"
#include "source/source_formats.h"

namespace {

// Reads and checks the source, every problem printed to stderr; false when
// one is an error.
bool ReadCheckedSource(const std::string& path, QuizSource* quiz) {
  const std::vector<Diagnostic> found = ReadAndCheckQuizSource(path, quiz);
  for (const Diagnostic& diagnostic : found) std::cerr << diagnostic.Text() << '\n';
  return !HasError(found);
}

// A new folder of its own under the system's temporary folder.
bool MakeTemporaryFolder(std::filesystem::path* folder, std::string* error) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "morvi-play-%08x", static_cast<unsigned>(random()));
    std::error_code failed;
    *folder = std::filesystem::temp_directory_path(failed) / name;
    if (!failed && std::filesystem::create_directory(*folder, failed) && !failed) return true;
  }
  *error = "cannot make a temporary folder";
  return false;
}

}  // namespace

int RunNew(const Arguments& given) {
  Arguments args = given;
  std::string modeName, from, sideName;
  const bool modeGiven = TakeOption(&args, "--mode", &modeName);
  const bool haveFrom = TakeOption(&args, "--from", &from);
  const bool sideGiven = TakeOption(&args, "--answer-side", &sideName);
  QuizMode mode = QuizMode::kText;
  CardSide side = CardSide::kTerm;
  if (args.size() != 1 || HasStrayOption(args) || (modeGiven && !ModeOfName(modeName, &mode)) ||
      (sideGiven && (!CardSideOfName(sideName, &side) || !haveFrom))) {
    return UsageError("new");
  }
  const std::filesystem::path dir = args[0];
  const std::filesystem::path source = dir / "quiz.toml";
  if (std::filesystem::exists(source)) return Fail(source.string() + ": already there; it is left as it is");
  std::string toml, error;
  size_t count = 0;
  if (haveFrom && std::filesystem::is_regular_file(from)) {
    QuizSource quiz;
    quiz.mode = mode;
    AnswerSideChoice answerSide;
    if (sideGiven) answerSide = {side, {from, 0, 0}};
    std::vector<Diagnostic> failures;
    const bool read = ReadQuestionsOf(from, answerSide, &quiz, &failures);
    for (const Diagnostic& diagnostic : failures) std::cerr << diagnostic.Text() << '\n';
    for (const Diagnostic& warning : quiz.readingWarnings) std::cerr << warning.Text() << '\n';
    if (!read) return 1;
    if (quiz.questions.empty()) return Fail(from + ": no question to make a quiz of");
    for (const QuizQuestion& question : quiz.questions) {
      if (!question.secondAnswer.empty() && mode != QuizMode::kText) quiz.answersPerQuestion = 2;
    }
    toml = NewQuizTomlFrom(quiz, dir);
    count = quiz.questions.size();
  } else {
    std::vector<NewQuestion> questions;
    if (sideGiven) return Fail("--answer-side: " + from + " is no file of flash cards");
    if (haveFrom && !QuestionsFromFolder(from, dir, modeGiven, &mode, &questions, &error)) return Fail(error);
    toml = NewQuizToml(mode, questions);
    count = questions.empty() ? 2 : questions.size();
  }
  std::error_code failed;
  std::filesystem::create_directories(dir, failed);
  if (!WriteFileAtomically(source.string(), toml, &error)) return Fail(error);
  std::cout << source.string() << ": " << count << " questions to edit; then: morvi check " << source.string()
            << "\n";
  return 0;
}

int RunCheck(const Arguments& args) {
  if (args.size() != 1 || HasStrayOption(args)) return UsageError("check");
  QuizSource quiz;
  const std::vector<Diagnostic> found = ReadAndCheckQuizSource(args[0], &quiz);
  for (const Diagnostic& diagnostic : found) std::cout << diagnostic.Text() << '\n';
  return HasError(found) ? 1 : 0;
}

int RunBuild(const Arguments& arguments) {
  Arguments args = arguments;
  std::string output;
  BuildOptions options;
  const bool haveOutput = TakeOption(&args, "-o", &output);
  TakeOption(&args, "--arch", &options.arch);
  options.keepPictures = TakeFlag(&args, "--keep-pictures");
  if (!haveOutput || args.size() != 1 || output.empty() || HasStrayOption(args)) return UsageError("build");
  if (options.arch != "i686" && options.arch != "x86_64") return Fail("--arch is i686 or x86_64");
  const std::string& given = args[0];
  const QuizOutput& kind = QuizOutputFor(output);
  std::string error;
  std::vector<uint8_t> made;
  if (IsMadeQuizName(given)) {
    // What morvi made, made into another kind.
    if (kind.remake == nullptr) {
      return Fail(given + ": a quiz executable is made from a quiz source: morvi extract " + given +
                  " -o DIR, then morvi build DIR/quiz.toml -o " + output);
    }
    std::vector<uint8_t> bytes;
    MadeQuiz quiz;
    if (!ReadWholeFile(given, &bytes, &error)) return Fail(error);
    if (!QuizOutputFor(given).read(bytes, &quiz, &error) || !kind.remake(quiz, options, &made, &error)) {
      return Fail(given + ": " + error);
    }
  } else {
    QuizSource quiz;
    if (!ReadCheckedSource(given, &quiz)) return 1;
    if (!kind.make(quiz, options, &made, &error)) return Fail(given + ": " + error);
  }
  if (!WriteFileAtomically(output, made, &error)) return Fail(error);
  return 0;
}

int RunPlay(const Arguments& args) {
  if (args.size() != 1 || HasStrayOption(args)) return UsageError("play");
  const std::string& given = args[0];
  std::vector<uint8_t> exe;
  std::string error;
  if (IsMadeQuizName(given) && QuizOutputFor(given).open != nullptr) {
    // A page opens where it is: the browser keeps its answers, not a file.
    const QuizOutput& kind = QuizOutputFor(given);
    std::vector<uint8_t> bytes;
    MadeQuiz quiz;
    if (!ReadWholeFile(given, &bytes, &error)) return Fail(error);
    if (!kind.read(bytes, &quiz, &error)) return Fail(given + ": " + error);
    if (kind.open(given, &error) < 0) return Fail(error);
    return 0;
  }
  if (IsMadeQuizName(given)) {
    if (!ReadWholeFile(given, &exe, &error)) return Fail(error);
  } else {
    QuizSource quiz;
    if (!ReadCheckedSource(given, &quiz)) return 1;
    if (!BuildQuizExecutable(quiz, BuildOptions{}, &exe, &error)) return Fail(given + ": " + error);
  }
  // The quiz runs from a folder of its own, its current folder, so the
  // answers it saves there never land beside the author's files.
  std::filesystem::path folder;
  if (!MakeTemporaryFolder(&folder, &error)) return Fail(error);
  const std::filesystem::path program = folder / (std::filesystem::path(given).stem().string() + ".exe");
  int status = -1;
  if (WriteFileAtomically(program.string(), exe, &error))
    status = RunQuizProgram(program.string(), folder.string(), &error);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (status < 0) return Fail(error);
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

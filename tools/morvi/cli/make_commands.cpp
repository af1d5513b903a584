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

// A program larger than this, with its pictures kept as given, is worth a
// warning (quizzes are shared by e-mail and on USB sticks); each kept
// picture larger than kLargePicture is named.
constexpr uintmax_t kLargeProgram = 4 * 1024 * 1024;
constexpr uintmax_t kLargePicture = 1024 * 1024;

// "3.2 MB"
std::string Megabytes(uintmax_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024 * 1024));
  return text;
}

void Warn(const SourceSpot& spot, const std::string& message) {
  Diagnostic warning;
  warning.spot = spot;
  warning.severity = Severity::kWarning;
  warning.message = message;
  std::cerr << warning.Text() << '\n';
}

// The pictures --keep-pictures stored as given, when they make the program
// large: its size, and each large picture's.
void WarnOfKeptPictures(const QuizSource& quiz, uintmax_t programSize) {
  if (programSize <= kLargeProgram) return;
  Warn(quiz.spot,
       "the program is " + Megabytes(programSize) +
           ": its pictures are kept as given (--keep-pictures); without the option each is fitted to "
           "its box, a few tens of KB");
  for (size_t i = 0; i < quiz.questions.size(); ++i) {
    const QuizQuestion& question = quiz.questions[i];
    for (const auto& [key, file] : {std::pair<const char*, const std::string*>{"picture", &question.picture},
                                    {"reveal_picture", &question.revealPicture}}) {
      std::error_code failed;
      const uintmax_t size = file->empty() ? 0 : std::filesystem::file_size(PathOf(*file), failed);
      if (failed || size <= kLargePicture) continue;
      Warn(question.SpotOf(key), "question " + std::to_string(i + 1) + ": " + key + ": " + *file + " is " +
                                     Megabytes(size) + ", kept as given");
    }
  }
}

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

// "new --from FILE": the source for the questions of a GIFT file, flash
// cards or a spreadsheet, every message printed; false when something was
// refused or no question was read.
bool SourceFromFile(const std::string& from, QuizMode mode, const AnswerSideChoice& answerSide,
                    const std::filesystem::path& dir, std::string* toml, size_t* count) {
  QuizSource quiz;
  quiz.mode = mode;
  std::vector<Diagnostic> found;
  const bool read = ReadQuestionsOf(from, answerSide, &quiz, &found);
  for (const Diagnostic& diagnostic : found) std::cerr << diagnostic.Text() << '\n';
  if (!read) return false;
  if (quiz.questions.empty()) {
    Fail(from + ": no question to make a quiz of");
    return false;
  }
  for (const QuizQuestion& question : quiz.questions) {
    if (!question.secondAnswer.empty() && mode != QuizMode::kText) quiz.answersPerQuestion = 2;
  }
  *toml = NewQuizTomlFrom(quiz, dir);
  *count = quiz.questions.size();
  return true;
}

// "new [--from FOLDER]": the source of one question per picture or clip
// of the folder, every other file listed; two examples without a folder.
bool SourceFromFolder(const std::string* from, bool modeGiven, QuizMode mode,
                      const std::filesystem::path& dir, std::string* toml, size_t* count) {
  std::vector<NewQuestion> questions;
  std::vector<SkippedFile> skipped;
  std::string error;
  const bool read =
      from == nullptr || QuestionsFromFolder(*from, dir, modeGiven, &mode, &questions, &error, &skipped);
  for (const SkippedFile& file : skipped) std::cout << file.path << ": skipped: " << file.why << "\n";
  if (!read) {
    Fail(error);
    return false;
  }
  *toml = NewQuizToml(mode, questions);
  *count = questions.empty() ? 2 : questions.size();
  return true;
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
  if (modeGiven && !ModeOfName(modeName, &mode)) {
    std::cerr << "morvi: --mode " << modeName << ": the modes are " << QuizModeChoices() << "\n";
    return UsageError("new");
  }
  if (sideGiven && !CardSideOfName(sideName, &side)) {
    std::cerr << "morvi: --answer-side " << sideName << ": the sides are " << CardSideChoices() << "\n";
    return UsageError("new");
  }
  if (args.size() != 1 || HasStrayOption(args) || (sideGiven && !haveFrom)) return UsageError("new");
  const std::filesystem::path dir = PathOf(args[0]);
  const std::string source = Utf8Of(dir / "quiz.toml");
  std::error_code failed;
  if (std::filesystem::exists(PathOf(source), failed))
    return Fail(source + ": already there; it is left as it is");
  if (std::filesystem::exists(dir, failed) && !std::filesystem::is_directory(dir, failed)) {
    return Fail(args[0] + ": a file, not a folder: name the folder the quiz is to be made in");
  }
  std::string toml;
  size_t count = 0;
  const bool fromFolder = !haveFrom || std::filesystem::is_directory(PathOf(from), failed);
  if (haveFrom && !fromFolder && !std::filesystem::exists(PathOf(from), failed)) {
    return Fail(from + ": there is no such file or folder");
  }
  if (fromFolder && sideGiven) return Fail("--answer-side: " + from + " is a folder, not flash cards");
  AnswerSideChoice answerSide;
  if (sideGiven) answerSide = {side, {from, 0, 0}};
  if (fromFolder ? !SourceFromFolder(haveFrom ? &from : nullptr, modeGiven, mode, dir, &toml, &count)
                 : !SourceFromFile(from, mode, answerSide, dir, &toml, &count)) {
    return 1;
  }
  // The folders made for the source go again when it cannot be written.
  std::filesystem::path made = dir;
  while (!made.parent_path().empty() && made.parent_path() != made &&
         !std::filesystem::exists(made.parent_path(), failed)) {
    made = made.parent_path();
  }
  const bool fresh = !std::filesystem::exists(made, failed);
  std::filesystem::create_directories(dir, failed);
  std::string error;
  if (!WriteFileAtomically(source, toml, &error)) {
    if (fresh) std::filesystem::remove_all(made, failed);
    return Fail(error);
  }
  std::cout << source << ": " << count << " questions to edit; then: morvi check " << source << "\n";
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
    std::vector<uint8_t> bytes;
    if (!ReadGivenFile(given, &bytes)) return 1;
    if (kind.remake == nullptr) {
      return Fail(given + ": a quiz executable is made from a quiz source: morvi extract " + given +
                  " -o DIR, then morvi build DIR/quiz.toml -o " + output);
    }
    MadeQuiz quiz;
    if (!QuizOutputFor(given).read(bytes, &quiz, &error) || !kind.remake(quiz, options, &made, &error)) {
      return Fail(given + ": " + error);
    }
  } else {
    QuizSource quiz;
    if (!ReadCheckedSource(given, &quiz)) return 1;
    if (!kind.make(quiz, options, &made, &error)) return Fail(given + ": " + error);
    if (options.keepPictures) WarnOfKeptPictures(quiz, made.size());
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
    MadeQuiz made;
    if (!ReadGivenFile(given, &exe)) return 1;
    if (!QuizOutputFor(given).read(exe, &made, &error)) return Fail(given + ": " + error);
  } else {
    QuizSource quiz;
    if (!ReadCheckedSource(given, &quiz)) return 1;
    if (!BuildQuizExecutable(quiz, BuildOptions{}, &exe, &error)) return Fail(given + ": " + error);
  }
  // The quiz runs from a folder of its own, its current folder, so the
  // answers it saves there never land beside the author's files.
  std::filesystem::path folder;
  if (!MakeTemporaryFolder(&folder, &error)) return Fail(error);
  std::filesystem::path program = folder / PathOf(given).stem();
  program += ".exe";
  int status = -1;
  if (WriteFileAtomically(Utf8Of(program), exe, &error))
    status = RunQuizProgram(Utf8Of(program), Utf8Of(folder), &error);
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

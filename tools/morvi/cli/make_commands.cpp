// The commands that make: new, check, build, play, and pack for the build
// of this project.
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "base/files.h"
#include "check/source_check.h"
#include "cli/arguments.h"
#include "cli/authoring.h"
#include "cli/commands.h"
#include "cli/quiz_outputs.h"
#include "cli/source_archive.h"
#include "exe/quiz_builder.h"
#include "media/quiz_media.h"
#include "messages/messages.h"
#include "pack/package_files.h"
#include "pack/packer.h"
#include "source/quiz_keys.h"
#include "source/quiz_source.h"
#include "source/source_formats.h"
#include "source/source_reading.h"
#include "web/scorm_manifest.h"
#include "web/scorm_package.h"

namespace {

// A program larger than this, with its pictures kept as given, is worth a
// warning (quizzes are shared by e-mail and on USB sticks); each kept
// picture larger than kLargePicture is named.
constexpr uintmax_t kLargeProgram = 4 * 1024 * 1024;
constexpr uintmax_t kLargePicture = 1024 * 1024;

// "3.2 MB"
std::string Megabytes(uintmax_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / (1024 * 1024));
  return Say(Msg::kMegabytes, {{"value", text}});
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
void WarnOfKeptPictures(const GivenSource& given, const QuizSource& quiz, uintmax_t programSize) {
  if (programSize <= kLargeProgram) return;
  const auto warn = [&](SourceSpot spot, const std::string& message) {
    spot.file = given.Named(spot.file);
    Warn(spot, given.Named(message));
  };
  warn(quiz.spot, Say(Msg::kKeptPicturesProgram, {{"value", Megabytes(programSize)}}));
  for (size_t i = 0; i < quiz.questions.size(); ++i) {
    const QuizQuestion& question = quiz.questions[i];
    for (const auto& [key, file] : {std::pair<const char*, const std::string*>{"picture", &question.picture},
                                    {"reveal_picture", &question.revealPicture}}) {
      std::error_code failed;
      const uintmax_t size = file->empty() ? 0 : std::filesystem::file_size(PathOf(*file), failed);
      if (failed || size <= kLargePicture) continue;
      warn(question.SpotOf(key),
           Say(Msg::kAbout,
               {{"what", SourceRefusals::Where(key, static_cast<int>(i) + 1)},
                {"message", Say(Msg::kKeptPicture, {{"file", *file}, {"value", Megabytes(size)}})}}));
    }
  }
}

// "morvi new DIR --from NAME-source.zip": the archive's files unpacked
// into DIR as they are, its quiz.toml at DIR's top.
int NewFromArchive(const std::string& dir, const std::string& from) {
  GivenSource source;
  if (!OpenGivenSource(from, &source)) return 1;
  if (!source.IsArchive()) return Fail(source.WhyNoSource());
  const std::string written = Utf8Of(PathOf(dir) / PathOf(kSourceName));
  std::error_code failed;
  if (std::filesystem::exists(PathOf(written), failed))
    return Fail(Say(Msg::kAlreadyThere, {{"file", written}}));
  if (std::filesystem::exists(PathOf(dir), failed) && !std::filesystem::is_directory(PathOf(dir), failed)) {
    return Fail(Say(Msg::kDirIsFile, {{"file", dir}}));
  }
  std::string error;
  if (!source.CopyInto(PathOf(dir), &error)) return Fail(error);
  QuizSource quiz;
  std::vector<Diagnostic> unused;  // "morvi check" tells them
  ReadQuizSource(written, &quiz, &unused);
  std::cout << Say(Msg::kNewWritten, {{"file", written}, {"value", quiz.questions.size()}}) << "\n";
  return 0;
}

// The folder --picture-cache names, made when missing; false, the reason
// told, when it cannot be.
bool MakeCacheFolder(const std::string& dir) {
  std::error_code failed;
  std::filesystem::create_directories(PathOf(dir), failed);
  if (!std::filesystem::is_directory(PathOf(dir))) {
    Fail(Say(Msg::kCacheIsFile, {{"file", dir}}));
    return false;
  }
  return true;
}

// "--part K/N": part K - 1 of N.
bool PartOf(const std::string& text, int* part, int* parts) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 == text.size()) return false;
  const std::string k = text.substr(0, slash), n = text.substr(slash + 1);
  constexpr size_t kMostDigits = 4;
  for (const std::string& number : {k, n}) {
    if (number.size() > kMostDigits || number.find_first_not_of("0123456789") != std::string::npos)
      return false;
  }
  *part = std::stoi(k) - 1;
  *parts = std::stoi(n);
  return *part >= 0 && *part < *parts;
}

}  // namespace

int RunNew(const Arguments& given) {
  if (given.size() == 1 && given[0] == "--describe") return DescribeNewQuiz();
  Arguments args = given;
  std::string modeName, from, sideName;
  const bool modeGiven = TakeOption(&args, "--mode", &modeName);
  const bool haveFrom = TakeOption(&args, "--from", &from);
  const bool sideGiven = TakeOption(&args, "--answer-side", &sideName);
  QuizMode mode = QuizMode::kText;
  CardSide side = CardSide::kTerm;
  if (modeGiven && !ModeOfName(modeName, &mode)) {
    std::cerr << Say(Msg::kFailLine, {{"message", Say(Msg::kModeChoices,
                                                      {{"value", modeName}, {"limit", QuizModeChoices()}})}})
              << "\n";
    return UsageError("new");
  }
  if (sideGiven && !CardSideOfName(sideName, &side)) {
    std::cerr << Say(Msg::kFailLine, {{"message", Say(Msg::kSideChoices,
                                                      {{"value", sideName}, {"limit", CardSideChoices()}})}})
              << "\n";
    return UsageError("new");
  }
  if (args.size() != 1 || HasStrayOption(args) || (sideGiven && !haveFrom) || (haveFrom && from.empty())) {
    return UsageError("new");
  }
  if (haveFrom && IsArchiveName(from)) {
    return modeGiven || sideGiven ? UsageError("new") : NewFromArchive(args[0], from);
  }
  NewQuizRequest request;
  request.dir = args[0];
  request.mode = mode;
  request.modeGiven = modeGiven;
  request.from = from;
  if (sideGiven) request.answerSide = {side, {from, 0, 0}};
  NewQuizWritten written;
  std::string error;
  const bool wrote = WriteNewQuiz(request, &written, &error);
  for (const Diagnostic& diagnostic : written.found) std::cerr << diagnostic.Text() << '\n';
  for (const SkippedFile& file : written.skipped) {
    std::cout << Say(Msg::kSkippedFile, {{"file", file.path}, {"message", file.why}}) << "\n";
  }
  if (!wrote) return error.empty() ? 1 : Fail(error);
  std::cout << Say(Msg::kNewWritten, {{"file", written.source}, {"value", written.questions}}) << "\n";
  return 0;
}

int RunCheck(const Arguments& args) {
  if (args.size() != 1 || HasStrayOption(args)) return UsageError("check");
  GivenSource given;
  if (!OpenGivenSource(args[0], &given)) return 1;
  if (!given.WhyNoSource().empty()) return Fail(given.WhyNoSource());
  QuizSource quiz;
  std::vector<Diagnostic> found = ReadAndCheckQuizSource(given.Path(), &quiz);
  given.Name(&found);
  for (const Diagnostic& diagnostic : found) std::cout << diagnostic.Text() << '\n';
  // Everything else check judges as build does; a picture's body is the
  // one thing only build reads, decoding it whole. Said apart from the
  // findings, so that a quiz without problems lists none.
  bool pictures = false;
  for (const QuizQuestion& question : quiz.questions) {
    pictures = pictures || !question.picture.empty() || !question.revealPicture.empty();
  }
  if (pictures) {
    Diagnostic note;
    note.spot = quiz.spot;
    note.spot.file = given.Named(note.spot.file);
    note.severity = Severity::kNote;
    note.message = Say(Msg::kPicturesCheckedBySize);
    std::cerr << note.Text() << '\n';
  }
  return HasError(found) ? 1 : 0;
}

int RunBuild(const Arguments& arguments) {
  Arguments args = arguments;
  std::string output;
  BuildOptions options;
  const bool haveOutput = TakeOption(&args, "-o", &output);
  TakeOption(&args, "--arch", &options.arch);
  options.keepPictures = TakeFlag(&args, "--keep-pictures");
  const bool withSource = TakeFlag(&args, "--with-source");
  const bool scormGiven = TakeOption(&args, "--scorm", &options.scorm);
  const bool cacheGiven = TakeOption(&args, "--picture-cache", &options.pictureCache);
  if (!haveOutput || args.size() != 1 || output.empty() || HasStrayOption(args) ||
      (cacheGiven && options.pictureCache.empty())) {
    return UsageError("build");
  }
  if (options.arch != "i686" && options.arch != "x86_64") return Fail(Say(Msg::kArchChoices));
  ScormVersion version = ScormVersion::k12;
  if (!ScormVersionOfName(options.scorm, &version)) return Fail(Say(Msg::kScormChoices));
  const std::string& given = args[0];
  const QuizOutput& kind = QuizOutputFor(output);
  if (scormGiven && kind.make != BuildScormPackage)
    return Fail(Say(Msg::kScormNeedsZip, {{"output", output}}));
  if (cacheGiven && !MakeCacheFolder(options.pictureCache)) return 1;
  std::string error;
  std::vector<uint8_t> made;
  GivenSource source;
  if (!OpenGivenSource(given, &source)) return 1;
  if (!source.IsArchive() && IsMadeQuizName(given)) {
    // What morvi made, made into another kind.
    std::vector<uint8_t> bytes;
    if (!ReadGivenFile(given, &bytes)) return 1;
    // Read first, so that a file that is none (a zip of neither a source
    // nor a package) is told as such.
    MadeQuiz quiz;
    if (!QuizOutputFor(given).read(bytes, &quiz, &error)) return Fail(given + ": " + error);
    if (kind.remake == nullptr) {
      return Fail(Say(
          Msg::kFileSays,
          {{"file", given}, {"message", Say(Msg::kExeFromSource, {{"file", given}, {"output", output}})}}));
    }
    if (!kind.remake(quiz, options, &made, &error)) return Fail(given + ": " + error);
  } else {
    QuizSource quiz;
    if (!ReadCheckedSource(source, &quiz)) return 1;
    if (!kind.make(quiz, options, &made, &error)) return Fail(given + ": " + source.Named(error));
    if (options.keepPictures) WarnOfKeptPictures(source, quiz, made.size());
  }
  std::vector<uint8_t> archive;
  if (withSource && !SourceArchiveOfMade(output, made, &archive, &error)) return Fail(output + ": " + error);
  if (!WriteFileAtomically(output, made, &error)) return Fail(error);
  if (withSource && !WriteFileAtomically(SourceArchiveBeside(output), archive, &error)) return Fail(error);
  return 0;
}

int RunFit(const Arguments& arguments) {
  Arguments args = arguments;
  std::string cache, partText = "1/1";
  const bool haveCache = TakeOption(&args, "--picture-cache", &cache);
  TakeOption(&args, "--part", &partText);
  if (!haveCache || cache.empty() || args.size() != 1 || HasStrayOption(args)) return UsageError("fit");
  int part = 0, parts = 1;
  if (!PartOf(partText, &part, &parts)) return Fail(Say(Msg::kPartChoices, {{"value", partText}}));
  if (!MakeCacheFolder(cache)) return 1;
  GivenSource source;
  if (!OpenGivenSource(args[0], &source)) return 1;
  if (!source.WhyNoSource().empty()) return Fail(source.WhyNoSource());
  // Read, not checked: the build that takes the pictures checks the
  // source, and says what is wrong with it.
  QuizSource quiz;
  std::string error;
  if (!ReadQuizSource(source.Path(), &quiz, &error)) return Fail(source.Named(error));
  const bool fitted = FitPicturesInto(
      quiz, cache, part, parts,
      [](int done, int count) {
        // Flushed line by line: whoever shows the count reads it as it comes.
        std::cout << Say(Msg::kPicturesFitted, {{"value", done}, {"limit", count}}) << std::endl;
      },
      &error);
  return fitted ? 0 : Fail(args[0] + ": " + source.Named(error));
}

int RunPlay(const Arguments& args) {
  if (args.size() != 1 || HasStrayOption(args)) return UsageError("play");
  const std::string& given = args[0];
  std::vector<uint8_t> exe;
  std::string error;
  GivenSource source;
  if (!OpenGivenSource(given, &source)) return 1;
  if (source.IsArchive()) {
    QuizSource quiz;
    if (!ReadCheckedSource(source, &quiz)) return 1;
    if (!BuildQuizExecutable(quiz, BuildOptions{}, &exe, &error))
      return Fail(given + ": " + source.Named(error));
    const std::string name = Utf8Of(ArchiveStem(PathOf(given))) + ".exe";
    return PlayInTemporaryFolder(exe, name, &error) ? 0 : Fail(error);
  }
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
    if (!ReadCheckedSource(source, &quiz)) return 1;
    if (!BuildQuizExecutable(quiz, BuildOptions{}, &exe, &error)) return Fail(given + ": " + error);
  }
  if (!PlayInTemporaryFolder(exe, Utf8Of(PathOf(given).stem()) + ".exe", &error)) return Fail(error);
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

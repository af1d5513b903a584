#include "cli/commands.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>

#include "base/cp1252.h"
#include "base/files.h"
#include "check/source_check.h"
#include "checking/grading.h"
#include "cli/json_writer.h"
#include "common/resource_ids.h"
#include "exe/launch.h"
#include "exe/quiz_builder.h"
#include "exe/quiz_executable.h"
#include "images/picture_bytes.h"
#include "media/media_files.h"
#include "media/picture_fitting.h"
#include "media/quiz_media.h"
#include "pack/package_files.h"
#include "pack/packer.h"
#include "package/hidden_form.h"
#include "package/quiz_package.h"
#include "source/new_quiz.h"
#include "source/quiz_keys.h"
#include "source/quiz_source.h"
#include "source/source_writer.h"

namespace {

int Fail(const std::string& reason) {
  std::cerr << "morvi: " << reason << '\n';
  return 1;
}

// A command given wrongly: its usage line, and status 2.
int UsageError(const std::string& usage) {
  std::cerr << "usage: " << usage << "\n(morvi help for every command)\n";
  return 2;
}

// Whether an argument left after the known options looks like an option.
bool HasStrayOption(const Arguments& args) {
  for (const std::string& arg : args) {
    if (arg.size() > 1 && arg[0] == '-') return true;
  }
  return false;
}

// Value of --name VALUE in args, removed from them; empty when absent.
bool TakeOption(Arguments* args, const std::string& name, std::string* value) {
  for (size_t i = 0; i < args->size(); ++i) {
    if ((*args)[i] == name && i + 1 < args->size()) {
      *value = (*args)[i + 1];
      args->erase(args->begin() + static_cast<long>(i), args->begin() + static_cast<long>(i) + 2);
      return true;
    }
  }
  return false;
}

bool TakeFlag(Arguments* args, const std::string& name) {
  for (size_t i = 0; i < args->size(); ++i) {
    if ((*args)[i] == name) {
      args->erase(args->begin() + static_cast<long>(i));
      return true;
    }
  }
  return false;
}

std::string Readable(const char* hidden) {
  std::string text;
  for (const char* p = hidden; *p != '\0'; ++p) {
    text.push_back(static_cast<char>(UnswapNibbles(static_cast<uint8_t>(*p))));
  }
  return Cp1252ToUtf8(text);
}

// Reads and checks the source, every problem printed to stderr; false when
// one is an error.
bool ReadCheckedSource(const std::string& path, QuizSource* quiz) {
  const std::vector<Diagnostic> found = ReadAndCheckQuizSource(path, quiz);
  for (const Diagnostic& diagnostic : found) std::cerr << diagnostic.Text() << '\n';
  return !HasError(found);
}

}  // namespace

int RunCheck(const Arguments& args) {
  if (args.size() != 1 || HasStrayOption(args)) return UsageError("morvi check QUIZ.toml");
  QuizSource quiz;
  const std::vector<Diagnostic> found = ReadAndCheckQuizSource(args[0], &quiz);
  for (const Diagnostic& diagnostic : found) std::cout << diagnostic.Text() << '\n';
  return HasError(found) ? 1 : 0;
}

int RunPack(const Arguments& given) {
  Arguments args = given;
  std::string dir;
  const bool haveDir = TakeOption(&args, "--blocks", &dir);
  const bool plain = TakeFlag(&args, "--plain");
  if (!haveDir || args.size() != 1 || HasStrayOption(args)) {
    return UsageError("morvi pack QUIZ.toml --blocks DIR [--plain]");
  }
  // The build's own step: the source as read, its pictures as given (the
  // checks of "morvi check" are for authors, through "morvi build").
  QuizSource quiz;
  std::string error;
  if (!ReadQuizSource(args[0], &quiz, &error)) return Fail(error);
  PackedQuiz packed;
  if (!PackQuiz(quiz, plain, &packed, &error)) return Fail(args[0] + ": " + error);
  std::vector<MediaResource> media;
  if (!PrepareMedia(quiz, PictureHandling::kAsGiven, &media, &error)) return Fail(error);
  if (!WriteBlockFiles(dir, packed, &error) || !WriteMediaFiles(media, quiz.mode, dir, &error))
    return Fail(error);
  return 0;
}

namespace {

// The quiz's keys, inside an object the caller opened.
void WriteQuizKeys(JsonWriter& json, const Quiz& state) {
  json.Key("link").String(Cp1252ToUtf8(state.linkTarget));
  json.Key("credits").String(Cp1252ToUtf8(state.creditsText));
  json.Key("mode").Number(static_cast<uint32_t>(state.quizMode));
  json.Key("title").String(Cp1252ToUtf8(state.title));
  json.Key("author").String(Cp1252ToUtf8(state.author));
  json.Key("description").String(Cp1252ToUtf8(state.description));
  json.Key("labels").BeginArray();
  json.String(Cp1252ToUtf8(state.firstAnswerLabel)).String(Cp1252ToUtf8(state.secondAnswerLabel));
  json.EndArray();
  json.Key("answers_per_question").Number(state.answersPerQuestion);
  json.Key("question_type").Number(static_cast<int32_t>(state.questionType));
  json.Key("page_colour").BeginArray();
  json.Number(state.pageRed).Number(state.pageGreen).Number(state.pageBlue).EndArray();
  json.Key("questions").BeginArray();
  int index = 0;
  for (const AnswerNode* node = state.answers.first; node != nullptr && index < state.questionCount;
       node = node->next, ++index) {
    json.BeginObject();
    json.Key("answer").String(Readable(node->answer));
    json.Key("second_answer").String(Readable(node->secondAnswer));
    json.Key("text").String(Cp1252ToUtf8(node->questionText));
    json.Key("extra").String(Cp1252ToUtf8(node->extraText));
    json.EndObject();
  }
  json.EndArray();
  json.Key("rewards").BeginArray();
  for (int i = 0; i < state.questionCount; ++i) json.String(Cp1252ToUtf8(state.rewardCodes[i]));
  json.EndArray();
}

const char* MediaKind(QuizMode mode, const MediaResource& media) {
  if (media.reveal) return "reveal_picture";
  return IsMediaMode(mode) ? "clip" : "picture";
}

// "morvi show QUIZ.exe": the quiz as the player loads it, and its media.
int ShowExecutable(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(path, &bytes, &error)) return Fail(error);
  QuizExecutable quiz;
  if (!ReadQuizExecutable(bytes, &quiz, &error)) return Fail(path + ": " + error);
  JsonWriter json;
  json.BeginObject();
  WriteQuizKeys(json, quiz.quiz);
  json.Key("media").BeginArray();
  for (const MediaResource& media : quiz.media) {
    json.BeginObject();
    json.Key("question").Number(media.question);
    json.Key("kind").String(MediaKind(quiz.quiz.quizMode, media));
    json.Key("resource")
        .String(std::string(media.scrambled ? "IMG " : "RCDATA ") + std::to_string(MediaResourceId(media)));
    json.Key("format").String(MediaFormat(media));
    int width = 0, height = 0;
    if (SniffPictureFormat(media.bytes) != PictureFormat::kUnknown &&
        PictureSize(media.bytes, &width, &height)) {
      json.Key("width").Number(width);
      json.Key("height").Number(height);
    }
    json.Key("bytes").Number(static_cast<long long>(media.bytes.size()));
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  std::cout << json.Text();
  return 0;
}

}  // namespace

std::string QuizJson(const Quiz& state) {
  JsonWriter json;
  json.BeginObject();
  WriteQuizKeys(json, state);
  json.EndObject();
  return json.Text();
}

int RunShow(const Arguments& given) {
  Arguments args = given;
  std::string dir;
  if (args.size() == 1 && args[0].rfind("--", 0) != 0) return ShowExecutable(args[0]);
  if (!TakeOption(&args, "--blocks", &dir) || !args.empty()) {
    return UsageError("morvi show QUIZ.exe | morvi show --blocks DIR");
  }
  PackedQuiz packed;
  std::string error;
  if (!ReadBlockFiles(dir, &packed, &error)) return Fail(error);
  Quiz state;
  PackedQuizBlocks blocks(packed);
  const QuizLoadResult result = LoadQuizBlocks(state, blocks);
  if (!result.ok) {
    return Fail(BlockFilePath(dir, result.failedBlock) +
                ": does not unpack, plain or deciphered, or does not hold what its block must");
  }
  std::cout << QuizJson(state);
  return 0;
}

int RunGrade(const Arguments& args) {
  if (args.size() != 2) return UsageError("morvi grade ACCEPTED TYPED");
  std::string accepted, typed;
  char32_t bad = 0;
  if (!Utf8ToCp1252(args[0], &accepted, &bad) || !Utf8ToCp1252(args[1], &typed, &bad)) {
    return Fail("the character " + CodePointName(bad) + " has no Windows-1252 form");
  }
  if (accepted.size() > kSourceTextMax) return Fail("an accepted answer holds at most 259 bytes");
  if (typed.size() > kTypableAnswerMax) return Fail("an answer field takes at most 85 characters");
  // The accepted answer as the loader holds it (hidden, never trimmed), the
  // typed one as an answer field hands it over.
  std::string hiddenAccepted;
  for (char c : accepted) hiddenAccepted.push_back(static_cast<char>(HideByte(static_cast<uint8_t>(c))));
  char hiddenTyped[kTextSize];
  NormaliseAnswer(typed.c_str(), hiddenTyped, sizeof hiddenTyped);
  std::cout << Cp1252ToUtf8(JudgeAnswer(hiddenAccepted.c_str(), hiddenTyped)) << '\n';
  return 0;
}

int RunScramble(const Arguments& args) {
  if (args.size() != 2 || HasStrayOption(args)) return UsageError("morvi scramble IN OUT");
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(args[0], &bytes, &error)) return Fail(error);
  RotateNibbles(bytes.data(), bytes.data(), bytes.size());
  if (!WriteFileAtomically(args[1], bytes, &error)) return Fail(error);
  return 0;
}

int RunBuild(const Arguments& given) {
  Arguments args = given;
  std::string output;
  BuildOptions options;
  const bool haveOutput = TakeOption(&args, "-o", &output);
  TakeOption(&args, "--arch", &options.arch);
  options.keepPictures = TakeFlag(&args, "--keep-pictures");
  if (!haveOutput || args.size() != 1 || output.empty() || HasStrayOption(args)) {
    return UsageError("morvi build QUIZ.toml -o QUIZ.exe [--arch i686|x86_64] [--keep-pictures]");
  }
  if (options.arch != "i686" && options.arch != "x86_64") return Fail("--arch is i686 or x86_64");
  QuizSource quiz;
  if (!ReadCheckedSource(args[0], &quiz)) return 1;
  std::string error;
  std::vector<uint8_t> exe;
  if (!BuildQuizExecutable(quiz, options, &exe, &error)) return Fail(args[0] + ": " + error);
  if (!WriteFileAtomically(output, exe, &error)) return Fail(error);
  return 0;
}

int RunExtract(const Arguments& given) {
  Arguments args = given;
  std::string dir;
  if (!TakeOption(&args, "-o", &dir) || args.size() != 1 || dir.empty() || HasStrayOption(args)) {
    return UsageError("morvi extract QUIZ.exe -o DIR");
  }
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(args[0], &bytes, &error)) return Fail(error);
  QuizExecutable quiz;
  if (!ReadQuizExecutable(bytes, &quiz, &error)) return Fail(args[0] + ": " + error);
  std::error_code made;
  std::filesystem::create_directories(dir, made);
  const std::filesystem::path folder(dir);
  QuizSource& source = quiz.source;
  // Every file first, the source last: a source is only there once what it
  // names is.
  for (const MediaResource& media : quiz.media) {
    char name[64];
    std::snprintf(name, sizeof name, "q%02d-%s.%s", media.question,
                  media.reveal               ? "reveal"
                  : IsMediaMode(source.mode) ? "clip"
                                             : "picture",
                  MediaExtension(media).c_str());
    if (!WriteFileAtomically((folder / name).string(), media.bytes, &error)) return Fail(error);
    QuizQuestion& question = source.questions[media.question - 1];
    (media.reveal               ? question.revealPicture
     : IsMediaMode(source.mode) ? question.clip
                                : question.picture) = name;
  }
  if (!quiz.icon.empty()) {
    if (!WriteFileAtomically((folder / "icon.ico").string(), quiz.icon, &error)) return Fail(error);
    source.icon = "icon.ico";
  }
  const std::string toml = QuizSourceToml(source);
  if (!WriteFileAtomically((folder / "quiz.toml").string(), toml, &error)) return Fail(error);
  return 0;
}

namespace {

constexpr const char kNewUsage[] = "morvi new DIR [--mode text|picture|audio|video] [--from FOLDER]";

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
  std::string modeName, from;
  const bool modeGiven = TakeOption(&args, "--mode", &modeName);
  const bool haveFrom = TakeOption(&args, "--from", &from);
  QuizMode mode = QuizMode::kText;
  if (args.size() != 1 || HasStrayOption(args) || (modeGiven && !ModeOfName(modeName, &mode))) {
    return UsageError(kNewUsage);
  }
  const std::filesystem::path dir = args[0];
  const std::filesystem::path source = dir / "quiz.toml";
  if (std::filesystem::exists(source)) return Fail(source.string() + ": already there; it is left as it is");
  std::vector<NewQuestion> questions;
  std::string error;
  if (haveFrom && !QuestionsFromFolder(from, dir, modeGiven, &mode, &questions, &error)) return Fail(error);
  std::error_code failed;
  std::filesystem::create_directories(dir, failed);
  const std::string toml = NewQuizToml(mode, questions);
  if (!WriteFileAtomically(source.string(), toml, &error)) return Fail(error);
  std::cout << source.string() << ": " << (questions.empty() ? 2 : questions.size())
            << " questions to edit; then: morvi check " << source.string() << "\n";
  return 0;
}

int RunPlay(const Arguments& args) {
  if (args.size() != 1 || HasStrayOption(args)) return UsageError("morvi play QUIZ.toml | QUIZ.exe");
  const std::string& given = args[0];
  std::string extension = std::filesystem::path(given).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::vector<uint8_t> exe;
  std::string error;
  if (extension == ".exe") {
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

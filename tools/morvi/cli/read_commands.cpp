// The commands that read what morvi made: extract, show, export, and the
// player's own judging and scrambling (grade, scramble).
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "base/cp1252.h"
#include "base/files.h"
#include "checking/grading.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "cli/quiz_outputs.h"
#include "cli/source_archive.h"
#include "exe/quiz_builder.h"
#include "exe/quiz_executable.h"
#include "images/picture_bytes.h"
#include "media/picture_fitting.h"
#include "messages/messages.h"
#include "pack/package_files.h"
#include "package/hidden_form.h"
#include "package/quiz_package.h"
#include "source/gift_writer.h"
#include "source/quiz_keys.h"
#include "source/source_writer.h"

namespace {

// Turns a hidden answer back into text: each byte up to the terminating NUL goes through
// UnswapNibbles, then the whole is converted from Windows-1252 to UTF-8.
std::string Readable(const char* hidden) {
  std::string text;
  for (const char* p = hidden; *p != '\0'; ++p) {
    text.push_back(static_cast<char>(UnswapNibbles(static_cast<uint8_t>(*p))));
  }
  return Cp1252ToUtf8(text);
}

// The quiz's keys, inside an object the caller opened.
void WriteQuizKeys(JsonWriter& json, const Quiz& state) {
  // Every text field is held as Windows-1252 and converted to UTF-8 for the JSON; mode and
  // question type are written as their numbers.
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
  // Walks the answer list but stops after questionCount nodes or at the list's end, whichever
  // comes first.
  for (const AnswerNode* node = state.answers.first; node != nullptr && index < state.questionCount;
       node = node->next, ++index) {
    json.BeginObject();
    // Both answers are held hidden, so they go through Readable rather than a plain conversion.
    json.Key("answer").String(Readable(node->answer));
    json.Key("second_answer").String(Readable(node->secondAnswer));
    json.Key("text").String(Cp1252ToUtf8(node->questionText));
    json.Key("extra").String(Cp1252ToUtf8(node->extraText));
    json.EndObject();
  }
  json.EndArray();
  json.Key("rewards").BeginArray();
  // One reward code per question, taken by index from 0 to questionCount - 1.
  for (int i = 0; i < state.questionCount; ++i) json.String(Cp1252ToUtf8(state.rewardCodes[i]));
  json.EndArray();
}

// A made quiz read back; false when it is none, the reason printed.
bool ReadMadeQuiz(const std::string& path, MadeQuiz* quiz) {
  std::vector<uint8_t> bytes;
  if (!ReadGivenFile(path, &bytes)) return false;
  std::string error;
  // The reader is picked by extension, so a name with no known extension is read as a program.
  if (!QuizOutputFor(path).read(bytes, quiz, &error)) {
    Fail(path + ": " + error);
    return false;
  }
  return true;
}

// "morvi show QUIZ.exe": the quiz as the player loads it, and its media.
void ShowMadeQuiz(const MadeQuiz& quiz) {
  JsonWriter json;
  json.BeginObject();
  WriteQuizKeys(json, quiz.quiz);
  json.Key("media").BeginArray();
  for (const MediaResource& media : quiz.media) {
    json.BeginObject();
    json.Key("question").Number(media.question);
    json.Key("kind").String(MediaKey(quiz.quiz.quizMode, media).name);
    json.Key("resource")
        .String(std::string(media.scrambled ? "IMG " : "RCDATA ") + std::to_string(MediaResourceId(media)));
    json.Key("format").String(MediaFormat(media));
    int width = 0, height = 0;
    // Width and height are written only for a recognised picture whose size can be read; other
    // media get neither.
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
}

// "morvi show" of a made quiz, or of a source (a source archive among
// them): the program "morvi build" makes of it, as the player loads it.
int ShowQuiz(const std::string& path) {
  GivenSource source;
  if (!OpenGivenSource(path, &source)) return 1;
  MadeQuiz quiz;
  // A source archive is read as a source even when its name ends like a made quiz, for example in
  // .zip.
  if (!source.IsArchive() && IsMadeQuizName(path)) {
    if (!ReadMadeQuiz(path, &quiz)) return 1;
  } else {
    QuizSource read;
    std::vector<uint8_t> exe;
    std::string error;
    if (!ReadCheckedSource(source, &read)) return 1;
    // A source is built into a program with default options and read back, so show prints just
    // what the player would load from that program.
    if (!BuildQuizExecutable(read, BuildOptions{}, &exe, &error) || !ReadQuizExecutable(exe, &quiz, &error)) {
      return Fail(path + ": " + source.Named(error));
    }
  }
  ShowMadeQuiz(quiz);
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

// The arguments are copied because TakeOption removes what it takes from the list it is given.
int RunShow(const Arguments& given) {
  Arguments args = given;
  std::string dir;
  // A single argument not starting with -- is a file to show; anything else must be exactly
  // --blocks DIR.
  if (args.size() == 1 && args[0].rfind("--", 0) != 0) return ShowQuiz(args[0]);
  if (!TakeOption(&args, "--blocks", &dir) || !args.empty()) return UsageError("show");
  PackedQuiz packed;
  std::string error;
  if (!ReadBlockFiles(dir, &packed, &error)) return Fail(error);
  Quiz state;
  PackedQuizBlocks blocks(packed);
  // The block files are loaded into a fresh Quiz; on failure the message names the file of the
  // block that failed to load.
  const QuizLoadResult result = LoadQuizBlocks(state, blocks);
  if (!result.ok) {
    return Fail(Say(Msg::kFileSays, {{"file", BlockFilePath(dir, result.failedBlock)},
                                     {"message", Say(Msg::kBlockDoesNotLoad)}}));
  }
  std::cout << QuizJson(state);
  return 0;
}

int RunExtract(const Arguments& given) {
  Arguments args = given;
  std::string dir;
  // Needs -o with a non-empty target, exactly one input and no other options.
  if (!TakeOption(&args, "-o", &dir) || args.size() != 1 || dir.empty() || HasStrayOption(args)) {
    return UsageError("extract");
  }
  GivenSource source;
  if (!OpenGivenSource(args[0], &source)) return 1;
  std::string error;
  if (source.IsArchive()) {
    // Already a source: unpacked as it is.
    if (IsArchiveName(dir)) return Fail(Say(Msg::kArchiveOfArchive, {{"file", args[0]}}));
    return source.CopyInto(PathOf(dir), &error) ? 0 : Fail(error);
  }
  MadeQuiz quiz;
  if (!ReadMadeQuiz(args[0], &quiz)) return 1;
  // ExtractedSourceFiles lists the source and its media in writing order; RunExport also calls it
  // for the names it gives the media.
  const std::vector<ZipFileToWrite> files = ExtractedSourceFiles(&quiz);
  // A target named like an archive gets one archive written atomically; any other target is
  // treated as a folder.
  if (IsArchiveName(dir)) {
    std::vector<uint8_t> archive;
    if (!WriteSourceArchive(files, &archive, &error) || !WriteFileAtomically(dir, archive, &error)) {
      return Fail(error);
    }
    return 0;
  }
  const std::filesystem::path folder = PathOf(dir);
  std::error_code made;
  // The error_code form does not throw; a folder that cannot be made shows up as the first failed
  // write below.
  std::filesystem::create_directories(folder, made);
  // In their order: the source last, only there once what it names is.
  for (const ZipFileToWrite& file : files) {
    if (!WriteFileAtomically(Utf8Of(folder / PathOf(file.name)), file.bytes, &error)) return Fail(error);
  }
  return 0;
}

int RunExport(const Arguments& given) {
  Arguments args = given;
  std::string output;
  if (!TakeOption(&args, "-o", &output) || args.size() != 1 || output.empty() || HasStrayOption(args)) {
    return UsageError("export");
  }
  // Accepted names end in .gift or .txt in any case, since the extension is lowered first.
  static constexpr const char* kGiftExtensions[] = {".gift", ".txt"};
  const std::string extension = LowerCaseExtension(output);
  if (extension != kGiftExtensions[0] && extension != kGiftExtensions[1]) {
    return Fail(Say(Msg::kFileSays, {{"file", output}, {"message", Say(Msg::kExportName)}}));
  }
  const std::string& path = args[0];
  GivenSource source;
  if (!OpenGivenSource(path, &source)) return 1;
  QuizSource quiz;
  // As in show: a made quiz is read back, and anything else, source archives included, is read as
  // a source.
  if (!source.IsArchive() && IsMadeQuizName(path)) {
    MadeQuiz made;
    if (!ReadMadeQuiz(path, &made)) return 1;
    ExtractedSourceFiles(&made);  // its pictures and clips named as extract writes them
    quiz = std::move(made.source);
  } else {
    std::vector<Diagnostic> found;
    const bool read = ReadQuizSource(source.Path(), &quiz, &found);
    source.Name(&found);
    // Diagnostics are printed before the read result is checked, so warnings appear even when the
    // source reads.
    for (const Diagnostic& diagnostic : found) std::cerr << diagnostic.Text() << '\n';
    if (!read) return 1;
    // Named from the source's folder, as its author wrote them.
    const std::filesystem::path folder = PathOf(source.Path()).parent_path();
    for (QuizQuestion& question : quiz.questions) {
      for (const QuestionKey& key : kQuestionKeys) {
        // Only file names are UTF-8: the texts are Windows-1252.
        std::string& file = question.*key.field;
        if (!key.file || file.empty() || folder.empty()) continue;
        // File fields are rewritten relative to the source's folder in generic form; a path with
        // no relative form is left as it was.
        const std::filesystem::path relative = PathOf(file).lexically_relative(folder);
        if (!relative.empty()) file = GenericUtf8Of(relative);
      }
    }
  }
  std::vector<std::string> warnings;
  // Each warning QuizGift collects is printed to standard error as a diagnostic that names the
  // input path.
  const std::string gift = QuizGift(quiz, &warnings);
  for (const std::string& warning : warnings) {
    // Filled member by member: mingw's g++ takes a braced temporary for one
    // that may be used uninitialised.
    Diagnostic said;
    said.spot.file = path;
    said.severity = Severity::kWarning;
    said.message = warning;
    std::cerr << said.Text() << '\n';
  }
  std::string error;
  if (!WriteFileAtomically(output, gift, &error)) return Fail(error);
  // The count is of questions; a quiz with two answers per question gets its own message.
  const Msg written = quiz.answersPerQuestion == 2 ? Msg::kExportedTwoAnswers : Msg::kExported;
  std::cout << Say(Msg::kFileSays,
                   {{"file", output}, {"message", Say(written, {{"value", quiz.questions.size()}})}})
            << '\n';
  return 0;
}

int RunGrade(const Arguments& args) {
  // Takes the accepted answer, then the typed one; both must convert to Windows-1252, and bad
  // holds the code point that did not, the second conversion running only if the first succeeds.
  if (args.size() != 2) return UsageError("grade");
  std::string accepted, typed;
  char32_t bad = 0;
  if (!Utf8ToCp1252(args[0], &accepted, &bad) || !Utf8ToCp1252(args[1], &typed, &bad)) {
    return Fail(Say(Msg::kNoCp1252, {{"value", CodePointName(bad)}}));
  }
  // The limits count Windows-1252 bytes after conversion, not UTF-8 bytes.
  if (accepted.size() > kSourceTextMax) {
    return Fail(Say(Msg::kAcceptedTooLong, {{"limit", kSourceTextMax}}));
  }
  if (typed.size() > kTypableAnswerMax) {
    return Fail(Say(Msg::kTypedTooLong, {{"limit", kTypableAnswerMax}}));
  }
  // The accepted answer as the loader holds it (hidden, never trimmed), the
  // typed one as an answer field hands it over.
  std::string hiddenAccepted;
  // HideByte turns each accepted byte into one hidden byte, so the hidden text is as long as the
  // accepted one.
  for (char c : accepted) hiddenAccepted.push_back(static_cast<char>(HideByte(static_cast<uint8_t>(c))));
  char hiddenTyped[kTextSize];
  // The typed answer is normalised into a fixed buffer of kTextSize bytes, whose size
  // NormaliseAnswer is given.
  NormaliseAnswer(typed.c_str(), hiddenTyped, sizeof hiddenTyped);
  // JudgeAnswer's verdict is Windows-1252 and is printed as UTF-8 on its own line.
  std::cout << Cp1252ToUtf8(JudgeAnswer(hiddenAccepted.c_str(), hiddenTyped)) << '\n';
  return 0;
}

// Rotates the nibbles of every byte of the first file in memory and writes the result atomically
// to the second; the first file is left unchanged unless both names are the same.
int RunScramble(const Arguments& args) {
  if (args.size() != 2 || HasStrayOption(args)) return UsageError("scramble");
  std::vector<uint8_t> bytes;
  if (!ReadGivenFile(args[0], &bytes)) return 1;
  std::string error;
  RotateNibbles(bytes.data(), bytes.data(), bytes.size());
  if (!WriteFileAtomically(args[1], bytes, &error)) return Fail(error);
  return 0;
}

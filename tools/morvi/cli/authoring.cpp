/*
 * Carries out the steps from a given file or folder to a played quiz. WriteNewQuiz writes
 * DIR/quiz.toml from a file of questions, a folder of media or nothing. SourceFor maps what was
 * given to its source, writing one when none exists, and MakeQuizBeside writes each kind of output
 * next to the source. CheckAndMakeBeside chains SourceFor, ReadAndCheckQuizSource and
 * MakeQuizBeside, making nothing once a finding is an error. PlayInTemporaryFolder runs a made
 * program from a fresh temporary folder and removes the folder afterwards.
 */
#include "cli/authoring.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <random>

#include "base/cp1252.h"
#include "base/files.h"
#include "check/source_check.h"
#include "cli/quiz_outputs.h"
#include "exe/launch.h"
#include "media/media_files.h"
#include "messages/messages.h"
#include "source/csv_reader.h"
#include "source/new_quiz.h"
#include "source/office_files.h"
#include "source/quiz_keys.h"
#include "source/source_formats.h"
#include "source/source_writer.h"

namespace {

constexpr const char kSourceName[] = "quiz.toml";

// The mode a spreadsheet's columns call for: pictures, or clips (films when
// the first clip is one, sounds otherwise), or texts.
QuizMode ModeOfSheet(const CsvTable& sheet, bool* twoAnswers) {
  QuizMode mode = QuizMode::kText;
  *twoAnswers = false;
  // An empty sheet gives text mode with one answer.
  if (sheet.rows.empty()) return mode;
  for (const CsvCell& heading : sheet.rows[0]) {
    std::string name = heading.text;  // as the reader takes it: trimmed, in small letters
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const QuestionKey* key = FindQuestionColumn(name);
    if (key == nullptr) continue;
    // A picture column wins over a clip column in either order, because it overwrites the mode
    // while a clip column acts only when the mode is still text.
    if (key->field == &QuizQuestion::picture || key->field == &QuizQuestion::revealPicture) {
      mode = QuizMode::kPicture;
    } else if (key->field == &QuizQuestion::secondAnswer) {
      *twoAnswers = true;
    } else if (key->field == &QuizQuestion::clip && mode == QuizMode::kText) {
      // Audio unless the first non-empty cell below the clip heading names a video file; the
      // search stops at that first cell either way.
      mode = QuizMode::kAudio;
      for (size_t row = 1; row < sheet.rows.size(); ++row) {
        const auto& cells = sheet.rows[row];
        // heading.column counts from 1; rows too short to reach the column are passed over as
        // empty.
        const size_t column = static_cast<size_t>(heading.column) - 1;
        bool video = false;
        if (column < cells.size() && !cells[column].text.empty()) {
          if (IsClipFileName(cells[column].text, &video) && video) mode = QuizMode::kVideo;
          break;
        }
      }
    }
  }
  return mode;
}

// NAME.toml beside the file of questions NAME.csv (or .gift, ...), which
// names it; its mode from a spreadsheet's columns, texts otherwise.
bool WriteSheetQuiz(const std::filesystem::path& sheet, const std::filesystem::path& source,
                    std::string* error) {
  std::string bytes;
  if (!ReadWholeFile(Utf8Of(sheet), &bytes, error)) return false;
  // No quiz source is left beside a file morvi cannot read.
  const std::string office = OfficeDocumentAdvice(RecogniseOfficeDocument(Utf8Of(sheet), bytes));
  if (!office.empty()) {
    *error = Say(Msg::kFileSays, {{"file", Utf8Of(sheet)}, {"message", office}});
    return false;
  }
  std::string utf8;
  // A UTF-16 file is turned into UTF-8 first; any other file is parsed as it is.
  if (Utf16FileToUtf8(bytes, &utf8)) bytes = std::move(utf8);
  CsvTable table;
  CsvError unused;
  bool twoAnswers = false;
  // A file that does not parse as CSV still gets a source, in text mode.
  const QuizMode mode = ParseCsv(bytes, &table, &unused) ? ModeOfSheet(table, &twoAnswers) : QuizMode::kText;
  const std::string name = Utf8Of(sheet.filename());
  std::string toml = "# Le quiz des questions de " + name +
                     ", écrit par morvi : modifiez-le à votre guise\n"
                     "# (morvi new écrit un quiz.toml où chaque réglage est expliqué).\n"
                     "title = " +
                     TomlString(Utf8Of(sheet.stem())) + "\nmode = \"" + std::string(NameOfMode(mode)) +
                     "\"\n";
  // A second-answer column asks for two answers only outside text mode.
  if (twoAnswers && mode != QuizMode::kText) toml += "answers_per_question = 2\n";
  toml += "questions = " + TomlString(name) + "\n";
  return WriteFileAtomically(Utf8Of(source), toml, error);
}

}  // namespace

namespace {

// The source for the questions of a file of questions; false when the
// reader refused something or found no question.
bool NewQuizFromFile(const NewQuizRequest& request, NewQuizWritten* written, std::string* toml,
                     std::string* error) {
  QuizSource quiz;
  quiz.mode = request.mode;
  // A reader refusal returns false with *error still empty, since WriteNewQuiz cleared it, and the
  // reasons are in written->found.
  if (!ReadQuestionsOf(request.from, request.answerSide, &quiz, &written->found)) return false;
  if (quiz.questions.empty()) {
    *error = Say(Msg::kNoQuestionToMake, {{"file", request.from}});
    return false;
  }
  for (const QuizQuestion& question : quiz.questions) {
    // One question with a second answer is enough to make the whole quiz two-answer, except in
    // text mode.
    if (!question.secondAnswer.empty() && request.mode != QuizMode::kText) quiz.answersPerQuestion = 2;
  }
  *toml = NewQuizTomlFrom(quiz, PathOf(request.dir));
  written->questions = quiz.questions.size();
  return true;
}

}  // namespace

bool WriteNewQuiz(const NewQuizRequest& request, NewQuizWritten* written, std::string* error) {
  error->clear();
  const std::filesystem::path dir = PathOf(request.dir);
  written->source = Utf8Of(dir / kSourceName);
  std::error_code failed;
  // An existing quiz.toml is never overwritten.
  if (std::filesystem::exists(PathOf(written->source), failed)) {
    *error = Say(Msg::kAlreadyThere, {{"file", written->source}});
    return false;
  }
  if (std::filesystem::exists(dir, failed) && !std::filesystem::is_directory(dir, failed)) {
    *error = Say(Msg::kDirIsFile, {{"file", request.dir}});
    return false;
  }
  // An empty from, or one naming a directory, takes the folder path below; anything else is read
  // as a file of questions.
  const bool fromFile = !request.from.empty() && !std::filesystem::is_directory(PathOf(request.from), failed);
  if (fromFile && !std::filesystem::exists(PathOf(request.from), failed)) {
    *error = Say(Msg::kNoSuchFileOrFolder, {{"file", request.from}});
    return false;
  }
  // An answer side applies only to a file of questions.
  if (!fromFile && request.answerSide.side) {
    *error = Say(Msg::kSideOfFolder, {{"file", request.from}});
    return false;
  }
  std::string toml;
  if (fromFile) {
    if (!NewQuizFromFile(request, written, &toml, error)) return false;
  } else {
    std::vector<NewQuestion> questions;
    QuizMode mode = request.mode;
    if (!request.from.empty() && !QuestionsFromFolder(request.from, dir, request.modeGiven, &mode, &questions,
                                                      error, &written->skipped)) {
      return false;
    }
    toml = NewQuizToml(mode, questions);
    // An empty list gives the example source, which is counted as its 2 questions.
    written->questions = questions.empty() ? 2 : questions.size();
  }
  // The folders made for the source go again when it cannot be written.
  std::filesystem::path made = dir;
  // Climbs to the topmost ancestor of dir that does not exist yet: for a/b/c where only a exists,
  // made becomes a/b, the part this call creates.
  while (!made.parent_path().empty() && made.parent_path() != made &&
         !std::filesystem::exists(made.parent_path(), failed)) {
    made = made.parent_path();
  }
  // fresh is false when dir already existed, so a failed write then removes nothing.
  const bool fresh = !std::filesystem::exists(made, failed);
  std::filesystem::create_directories(dir, failed);
  if (!WriteFileAtomically(written->source, toml, error)) {
    // Removes the folders created above so that a failed write leaves nothing behind.
    if (fresh) std::filesystem::remove_all(made, failed);
    return false;
  }
  return true;
}

bool SourceFor(const std::string& given, std::string* source, std::string* written, std::string* error) {
  written->clear();
  std::error_code failed;
  // A folder stands for its quiz.toml, written from the folder's own files when it is missing.
  if (std::filesystem::is_directory(PathOf(given), failed)) {
    *source = Utf8Of(PathOf(given) / kSourceName);
    if (std::filesystem::exists(PathOf(*source), failed)) return true;
    NewQuizRequest request;
    request.dir = given;
    request.from = given;
    NewQuizWritten made;
    if (!WriteNewQuiz(request, &made, error)) return false;
    *written = *source;
    return true;
  }
  // Any name that is not a question file name is taken as a source as it stands.
  if (!IsQuestionFileName(given)) {
    *source = given;  // a quiz source, read by its format or as TOML
    return true;
  }
  const std::filesystem::path sheet = PathOf(given);
  std::filesystem::path path = sheet;
  // questions.csv maps to questions.toml beside it, and an existing one is used untouched.
  path.replace_extension(".toml");
  *source = Utf8Of(path);
  if (std::filesystem::exists(path, failed)) return true;
  if (!WriteSheetQuiz(sheet, path, error)) return false;
  *written = *source;
  return true;
}

bool MakeQuizBeside(const QuizSource& quiz, const std::string& source, std::vector<std::string>* made,
                    std::vector<std::string>* failures) {
  made->clear();
  for (const std::string& extension : MadeQuizExtensions()) {
    std::filesystem::path output = PathOf(source);
    output.replace_extension(extension);
    const std::string name = Utf8Of(output);
    std::vector<uint8_t> bytes;
    std::string error;
    // Each output kind is tried on its own with default build options; a failure is recorded and
    // the loop goes on. The result is true when at least one file was written.
    if (!QuizOutputFor(name).make(quiz, BuildOptions{}, &bytes, &error)) {
      failures->push_back(Say(Msg::kNotMade, {{"file", name}, {"message", error}}));
    } else if (!WriteFileAtomically(name, bytes, &error)) {
      failures->push_back(error);
    } else {
      made->push_back(name);
    }
  }
  return !made->empty();
}

MadeBeside CheckAndMakeBeside(const std::string& given) {
  MadeBeside outcome;
  // Records a diagnostic that has only a file and a message, so it carries no line or column.
  auto failed = [&](const std::string& where, const std::string& why) {
    Diagnostic failure;  // about the whole file, an error
    failure.spot.file = where;
    failure.message = why;
    outcome.found.push_back(std::move(failure));
  };
  std::string error;
  if (!SourceFor(given, &outcome.source, &outcome.written, &error)) {
    failed(given, error);
    return outcome;
  }
  QuizSource quiz;
  outcome.found = ReadAndCheckQuizSource(outcome.source, &quiz);
  // Any error, whether from the reader or the checks, leaves made empty.
  if (HasError(outcome.found)) return outcome;
  std::vector<std::string> failures;
  MakeQuizBeside(quiz, outcome.source, &outcome.made, &failures);
  for (const std::string& why : failures) failed(outcome.source, why);
  return outcome;
}

bool PlayInTemporaryFolder(const std::vector<uint8_t>& exe, const std::string& name, std::string* error) {
  std::filesystem::path folder;
  std::random_device random;
  bool madeFolder = false;
  // Up to 100 random names are tried; create_directory returns false for a name already taken, so
  // a collision retries rather than sharing a folder.
  for (int attempt = 0; attempt < 100 && !madeFolder; ++attempt) {
    char unique[32];
    // %08x pads to eight hex digits, giving morvi-play-0000002a for 42.
    std::snprintf(unique, sizeof unique, "morvi-play-%08x", static_cast<unsigned>(random()));
    std::error_code failed;
    folder = std::filesystem::temp_directory_path(failed) / unique;
    madeFolder = !failed && std::filesystem::create_directory(folder, failed) && !failed;
  }
  if (!madeFolder) {
    *error = Say(Msg::kNoTemporaryFolder);
    return false;
  }
  const std::string program = Utf8Of(folder / PathOf(name));
  int status = -1;
  // status stays -1 when the program cannot be written, and a negative RunQuizProgram result also
  // counts as failure.
  if (WriteFileAtomically(program, exe, error)) status = RunQuizProgram(program, Utf8Of(folder), error);
  std::error_code ignored;
  // The folder is removed whatever happened, and removal errors are ignored.
  std::filesystem::remove_all(folder, ignored);
  return status >= 0;
}

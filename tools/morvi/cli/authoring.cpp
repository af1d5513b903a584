#include "cli/authoring.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <random>

#include "base/files.h"
#include "check/source_check.h"
#include "cli/quiz_outputs.h"
#include "exe/launch.h"
#include "media/media_files.h"
#include "source/csv_reader.h"
#include "source/new_quiz.h"
#include "source/quiz_keys.h"
#include "source/source_formats.h"
#include "source/source_writer.h"

namespace {

constexpr const char kSourceName[] = "quiz.toml";

bool Holds(const std::vector<std::string>& extensions, const std::string& extension) {
  return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

// The mode a spreadsheet's columns call for: pictures, or clips (films when
// the first clip is one, sounds otherwise), or texts.
QuizMode ModeOfSheet(const CsvTable& sheet, bool* twoAnswers) {
  QuizMode mode = QuizMode::kText;
  *twoAnswers = false;
  if (sheet.rows.empty()) return mode;
  for (const CsvCell& heading : sheet.rows[0]) {
    std::string name = heading.text;  // as the reader takes it: trimmed, in small letters
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const QuestionKey* key = FindQuestionColumn(name);
    if (key == nullptr) continue;
    if (key->field == &QuizQuestion::picture || key->field == &QuizQuestion::revealPicture) {
      mode = QuizMode::kPicture;
    } else if (key->field == &QuizQuestion::secondAnswer) {
      *twoAnswers = true;
    } else if (key->field == &QuizQuestion::clip && mode == QuizMode::kText) {
      mode = QuizMode::kAudio;
      for (size_t row = 1; row < sheet.rows.size(); ++row) {
        const auto& cells = sheet.rows[row];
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

// NAME.toml beside the spreadsheet NAME.csv, which names it.
bool WriteSheetQuiz(const std::filesystem::path& sheet, const std::filesystem::path& source,
                    std::string* error) {
  std::string bytes;
  if (!ReadWholeFile(sheet.string(), &bytes, error)) return false;
  CsvTable table;
  CsvError unused;
  bool twoAnswers = false;
  const QuizMode mode = ParseCsv(bytes, &table, &unused) ? ModeOfSheet(table, &twoAnswers) : QuizMode::kText;
  const std::string name = sheet.filename().string();
  std::string toml = "# Le quiz du tableur " + name +
                     ", écrit par morvi : modifiez-le à votre guise\n"
                     "# (morvi new écrit un quiz.toml où chaque réglage est expliqué).\n"
                     "title = " +
                     TomlString(sheet.stem().string()) + "\nmode = \"" + std::string(NameOfMode(mode)) +
                     "\"\n";
  if (twoAnswers && mode != QuizMode::kText) toml += "answers_per_question = 2\n";
  toml += "questions = " + TomlString(name) + "\n";
  return WriteFileAtomically(source.string(), toml, error);
}

}  // namespace

bool WriteNewQuiz(const std::string& dir, QuizMode mode, bool modeGiven, const std::string& from,
                  std::string* source, size_t* questions, std::string* error) {
  const std::filesystem::path path = std::filesystem::path(dir) / kSourceName;
  *source = path.string();
  if (std::filesystem::exists(path)) {
    *error = *source + ": already there; it is left as it is";
    return false;
  }
  std::vector<NewQuestion> made;
  if (!from.empty() && !QuestionsFromFolder(from, dir, modeGiven, &mode, &made, error)) return false;
  std::error_code failed;
  std::filesystem::create_directories(dir, failed);
  if (!WriteFileAtomically(*source, NewQuizToml(mode, made), error)) return false;
  *questions = made.empty() ? 2 : made.size();
  return true;
}

bool SourceFor(const std::string& given, std::string* source, std::string* written, std::string* error) {
  written->clear();
  std::error_code failed;
  if (std::filesystem::is_directory(given, failed)) {
    *source = (std::filesystem::path(given) / kSourceName).string();
    if (std::filesystem::exists(*source)) return true;
    size_t questions = 0;
    if (!WriteNewQuiz(given, QuizMode::kText, false, given, source, &questions, error)) return false;
    *written = *source;
    return true;
  }
  const std::string extension = LowerCaseExtension(given);
  const SourceFormat& questionFile = QuestionFileFormat(given);
  if (questionFile.readQuiz != nullptr || !Holds(questionFile.extensions, extension)) {
    *source = given;  // a quiz source, read by its format or as TOML
    return true;
  }
  const std::filesystem::path sheet = given;
  std::filesystem::path path = sheet;
  path.replace_extension(".toml");
  *source = path.string();
  if (std::filesystem::exists(path)) return true;
  if (!WriteSheetQuiz(sheet, path, error)) return false;
  *written = *source;
  return true;
}

bool MakeQuizBeside(const QuizSource& quiz, const std::string& source, std::vector<std::string>* made,
                    std::string* error) {
  made->clear();
  for (const std::string& extension : MadeQuizExtensions()) {
    std::filesystem::path output = source;
    output.replace_extension(extension);
    std::vector<uint8_t> bytes;
    if (!QuizOutputFor(output.string()).make(quiz, BuildOptions{}, &bytes, error)) {
      *error = source + ": " + *error;
      return false;
    }
    if (!WriteFileAtomically(output.string(), bytes, error)) return false;
    made->push_back(output.string());
  }
  return true;
}

MadeBeside CheckAndMakeBeside(const std::string& given) {
  MadeBeside outcome;
  std::string error;
  auto failed = [&](const std::string& where) {
    Diagnostic failure;  // about the whole file, an error
    failure.spot.file = where;
    failure.message = error;
    outcome.found.push_back(std::move(failure));
    return outcome;
  };
  if (!SourceFor(given, &outcome.source, &outcome.written, &error)) return failed(given);
  QuizSource quiz;
  outcome.found = ReadAndCheckQuizSource(outcome.source, &quiz);
  if (HasError(outcome.found)) return outcome;
  if (!MakeQuizBeside(quiz, outcome.source, &outcome.made, &error)) return failed(outcome.source);
  return outcome;
}

bool PlayInTemporaryFolder(const std::vector<uint8_t>& exe, const std::string& name, std::string* error) {
  std::filesystem::path folder;
  std::random_device random;
  bool madeFolder = false;
  for (int attempt = 0; attempt < 100 && !madeFolder; ++attempt) {
    char unique[32];
    std::snprintf(unique, sizeof unique, "morvi-play-%08x", static_cast<unsigned>(random()));
    std::error_code failed;
    folder = std::filesystem::temp_directory_path(failed) / unique;
    madeFolder = !failed && std::filesystem::create_directory(folder, failed) && !failed;
  }
  if (!madeFolder) {
    *error = "cannot make a temporary folder";
    return false;
  }
  const std::filesystem::path program = folder / name;
  int status = -1;
  if (WriteFileAtomically(program.string(), exe, error))
    status = RunQuizProgram(program.string(), folder.string(), error);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return status >= 0;
}

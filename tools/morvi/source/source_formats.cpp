#include "source/source_formats.h"

#include <algorithm>

#include "base/files.h"
#include "source/quiz_keys.h"
#include "source/sheet_questions.h"
#include "source/toml_source.h"

namespace {

// The first row of each kind is what a file of an unknown extension is
// read as.
const SourceFormat kFormats[] = {
    {{".toml"}, ParseQuizSource, nullptr},
    {{".csv"}, nullptr, ReadSheetQuestions},
};

// The format for path among those that have what the caller reads.
template <typename Reader>
const SourceFormat& FormatFor(const std::string& path, Reader SourceFormat::*reader) {
  const std::string extension = LowerCaseExtension(path);
  const SourceFormat* first = nullptr;
  for (const SourceFormat& format : kFormats) {
    if (format.*reader == nullptr) continue;
    if (first == nullptr) first = &format;
    const auto& known = format.extensions;
    if (std::find(known.begin(), known.end(), extension) != known.end()) return format;
  }
  return *first;
}

}  // namespace

const SourceFormat& QuizSourceFormat(const std::string& path) {
  return FormatFor(path, &SourceFormat::readQuiz);
}

const SourceFormat& QuestionFileFormat(const std::string& path) {
  return FormatFor(path, &SourceFormat::readQuestions);
}

bool ReadQuestionFile(const std::string& name, const std::string& quizPath, const SourceSpot& keySpot,
                      SourceRefusals& refusals, QuizSource* quiz) {
  QuestionFile file;
  file.path = (std::filesystem::path(quizPath).parent_path() / name).string();
  file.mediaFolder = std::filesystem::path(name).parent_path();
  std::string unused;
  if (!ReadWholeFile(file.path, &file.bytes, &unused)) {
    return refusals.Fail(keySpot, "questions", file.path + " cannot be read");
  }
  QuestionFileFormat(file.path).readQuestions(file, refusals, quiz);
  return !refusals.Refused();
}

bool ReadQuizSource(const std::string& path, QuizSource* quiz, std::vector<Diagnostic>* failures) {
  std::string text, unused;
  if (!ReadWholeFile(path, &text, &unused)) {
    AddRefusal(failures, {path, 0, 0}, "cannot be read");
    return false;
  }
  if (!QuizSourceFormat(path).readQuiz(text, path, quiz, failures)) return false;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!quiz->icon.empty() && std::filesystem::path(quiz->icon).is_relative()) {
    quiz->icon = (folder / quiz->icon).string();
  }
  for (QuizQuestion& question : quiz->questions) {
    for (const QuestionKey& key : kQuestionKeys) {
      std::string& file = question.*key.field;
      if (key.file && !file.empty() && std::filesystem::path(file).is_relative()) {
        file = (folder / file).string();
      }
    }
  }
  return true;
}

bool ReadQuizSource(const std::string& path, QuizSource* quiz, std::string* error) {
  std::vector<Diagnostic> failures;
  if (ReadQuizSource(path, quiz, &failures)) return true;
  *error = DiagnosticLines(failures);
  return false;
}

#include "source/source_formats.h"

#include <algorithm>
#include <tuple>

#include "base/files.h"
#include "source/card_questions.h"
#include "source/gift_questions.h"
#include "source/sheet_questions.h"
#include "source/toml_source.h"

namespace {

// The first row of each kind is what a file no row knows is read as. A
// .txt file is GIFT when it looks like it, a spreadsheet when its first row
// names columns, flash cards otherwise; a .csv file is a spreadsheet unless
// it opens with Anki's header lines.
const SourceFormat kFormats[] = {
    {{{".toml", nullptr}}, ParseQuizSource, nullptr, false},
    {{{".csv", nullptr}, {".txt", SheetNamesColumns}}, nullptr, ReadSheetQuestions, false},
    {{{".gift", nullptr}, {".txt", LooksLikeGift}}, nullptr, ReadGiftQuestions, false},
    {{{".tsv", nullptr}, {".txt", nullptr}, {".csv", HasCardHeaders}}, nullptr, ReadCardQuestions, true},
};

// The format for a file of path's name and of those bytes, among those
// that have what the caller reads.
template <typename Reader>
const SourceFormat& FormatFor(const std::string& path, std::string_view bytes, Reader SourceFormat::*reader) {
  const std::string extension = LowerCaseExtension(path);
  const SourceFormat* first = nullptr;
  const SourceFormat* unclaimed = nullptr;
  for (const SourceFormat& format : kFormats) {
    if (format.*reader == nullptr) continue;
    if (first == nullptr) first = &format;
    for (const FormatExtension& known : format.extensions) {
      if (known.extension != extension) continue;
      if (known.claims == nullptr) {
        if (unclaimed == nullptr) unclaimed = &format;
      } else if (known.claims(bytes)) {
        return format;
      }
    }
  }
  if (unclaimed != nullptr) return *unclaimed;
  for (const SourceFormat& format : kFormats) {
    if (format.*reader == nullptr) continue;
    for (const FormatExtension& known : format.extensions) {
      if (known.claims != nullptr && known.claims(bytes)) return format;
    }
  }
  return *first;
}

// Reads file by its format into quiz.
void ReadByFormat(const QuestionFile& file, SourceRefusals& refusals, QuizSource* quiz) {
  const SourceFormat& format = QuestionFileFormat(file.path, file.bytes);
  if (file.answerSide.side && !format.sided) {
    refusals.Fail(
        file.answerSide.spot, "answer_side",
        file.path + " holds no flash cards: a side to answer is chosen for Quizlet and Anki exports");
    return;
  }
  const size_t before = quiz->readingWarnings.size();
  format.readQuestions(file, refusals, quiz);
  // In the order of the file, as an author reads it.
  std::stable_sort(quiz->readingWarnings.begin() + static_cast<long>(before), quiz->readingWarnings.end(),
                   [](const Diagnostic& a, const Diagnostic& b) {
                     return std::tie(a.spot.line, a.spot.column) < std::tie(b.spot.line, b.spot.column);
                   });
}

}  // namespace

const SourceFormat& QuizSourceFormat(const std::string& path) {
  return FormatFor(path, {}, &SourceFormat::readQuiz);
}

const SourceFormat& QuestionFileFormat(const std::string& path, std::string_view bytes) {
  return FormatFor(path, bytes, &SourceFormat::readQuestions);
}

bool ReadQuestionFile(const std::string& name, const std::string& quizPath, const SourceSpot& keySpot,
                      const AnswerSideChoice& answerSide, SourceRefusals& refusals, QuizSource* quiz) {
  QuestionFile file;
  file.path = (std::filesystem::path(quizPath).parent_path() / name).string();
  file.mediaFolder = std::filesystem::path(name).parent_path();
  file.answerSide = answerSide;
  std::string unused;
  if (!ReadWholeFile(file.path, &file.bytes, &unused)) {
    return refusals.Fail(keySpot, "questions", file.path + " cannot be read");
  }
  ReadByFormat(file, refusals, quiz);
  return !refusals.Refused();
}

bool ReadQuestionsOf(const std::string& path, const AnswerSideChoice& answerSide, QuizSource* quiz,
                     std::vector<Diagnostic>* failures) {
  QuestionFile file;
  file.path = path;
  file.mediaFolder = std::filesystem::path(path).parent_path();
  file.answerSide = answerSide;
  std::string unused;
  if (!ReadWholeFile(file.path, &file.bytes, &unused)) {
    AddRefusal(failures, {path, 0, 0}, "cannot be read");
    return false;
  }
  SourceRefusals refusals(failures);
  ReadByFormat(file, refusals, quiz);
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

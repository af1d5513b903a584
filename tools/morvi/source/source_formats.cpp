#include "source/source_formats.h"

#include "base/cp1252.h"
#include "base/files.h"
#include "messages/messages.h"
#include "source/card_questions.h"
#include "source/gift_questions.h"
#include "source/heic_photos.h"
#include "source/office_files.h"
#include "source/sheet_questions.h"
#include "source/toml_source.h"

namespace {

// The first row of each kind is what a file no row knows is read as. A
// .txt file is GIFT when it looks like it, a spreadsheet when its first row
// names columns, flash cards otherwise; a .csv file is a spreadsheet unless
// it opens with Anki's header lines.
const SourceFormat kFormats[] = {
    {{{".toml", nullptr}}, ParseQuizSource, nullptr, false},
    {{{".csv", nullptr},
      {".xlsx", nullptr},
      {".xlsm", nullptr},
      {".ods", nullptr},
      {".txt", SheetNamesColumns}},
     nullptr,
     ReadSheetQuestions,
     false},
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

// The text of the quiz source at path, UTF-8: a file that is not valid
// UTF-8 is read as Windows-1252 (what Notepad saves as "ANSI"), with a
// warning where the first byte that is not UTF-8 stands. False (refused)
// when the file cannot be read or is empty.
bool ReadSourceText(const std::string& path, std::vector<Diagnostic>* diagnostics, std::string* text) {
  const SourceSpot whole{path, 0, 0};
  std::string error;
  if (!ReadWholeFile(path, text, &error)) {
    // "PATH: cannot be read: WHY", said of the file itself.
    std::string why = error.substr(path.size() + 2);
    std::error_code failed;
    const std::filesystem::path inside = PathOf(path) / "quiz.toml";
    if (std::filesystem::is_directory(PathOf(path), failed)) {
      why = Say(Msg::kAbout, {{"what", why},
                              {"message", std::filesystem::exists(inside, failed)
                                              ? Say(Msg::kSourceInFolder, {{"file", Utf8Of(inside)}})
                                              : Say(Msg::kSourceNotFolder)}});
    }
    AddRefusal(diagnostics, whole, why);
    return false;
  }
  const OfficeDocument kind = RecogniseOfficeDocument(path, *text);
  if (kind != OfficeDocument::kNone) {
    AddRefusal(diagnostics, whole,
               IsReadWorkbook(kind)
                   ? Say(Msg::kWorkbookNotSource,
                         {{"what", OfficeDocumentName(kind)}, {"file", Utf8Of(PathOf(path).filename())}})
                   : OfficeDocumentAdvice(kind));
    return false;
  }
  // Notepad's "Unicode": UTF-16 with its mark, read as the UTF-8 of its text.
  std::string utf8;
  if (Utf16FileToUtf8(*text, &utf8)) *text = std::move(utf8);
  if (text->empty()) {
    AddRefusal(diagnostics, whole, Say(Msg::kSourceEmpty));
    return false;
  }
  const size_t bad = InvalidUtf8At(*text);
  if (bad == text->size()) return true;
  SourceSpot spot{path, 1, 1};
  for (size_t i = 0; i < bad; ++i) {
    const unsigned char c = static_cast<unsigned char>((*text)[i]);
    if (c == '\n') {
      ++spot.line;
      spot.column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++spot.column;
    }
  }
  AddRefusal(diagnostics, spot, Say(Msg::kNotUtf8), Severity::kWarning);
  *text = Cp1252ToUtf8(*text);
  return true;
}

// Typed answers lose their outer blanks, so an answer with blanks at either
// end (what a spreadsheet's cell often keeps) could never be matched: it is
// built without them, with a warning.
void TrimAnswers(SourceRefusals& refusals, QuizSource* quiz) {
  constexpr char kBlanks[] = " \xA0";  // a blank, and a no-break space
  for (size_t i = 0; i < quiz->questions.size(); ++i) {
    QuizQuestion& question = quiz->questions[i];
    for (const QuestionKey& key : kQuestionKeys) {
      std::string& answer = question.*key.field;
      if (!IsAnswerKey(key)) continue;
      const size_t first = answer.find_first_not_of(kBlanks);
      const std::string trimmed = first == std::string::npos
                                      ? ""
                                      : answer.substr(first, answer.find_last_not_of(kBlanks) - first + 1);
      if (trimmed == answer) continue;
      refusals.Warn(question.SpotOf(key.name), SourceRefusals::Where(key.name, static_cast<int>(i) + 1),
                    Say(Msg::kAnswerTrimmed, {{"value", Cp1252ToUtf8(trimmed)}}));
      answer = trimmed;
    }
  }
}

// Reads file by its format into quiz.
void ReadByFormat(const QuestionFile& file, SourceRefusals& refusals, QuizSource* quiz) {
  const SourceFormat& format = QuestionFileFormat(file.path, file.bytes);
  if (file.answerSide.side && !format.sided) {
    refusals.Fail(file.answerSide.spot, "answer_side", Say(Msg::kNoFlashCards, {{"file", file.path}}));
    return;
  }
  format.readQuestions(file, refusals, quiz);
}

// Why the file of questions at file->path cannot be read into file->bytes
// ("cannot be read: there is no such file", "the file is empty"); empty
// when it can. A file saved as UTF-16 is read as the UTF-8 of its text,
// so every format reads it as it reads UTF-8.
std::string ReadQuestionBytes(QuestionFile* file) {
  std::string error;
  // "PATH: cannot be read: WHY", said of the file itself.
  if (!ReadWholeFile(file->path, &file->bytes, &error)) return error.substr(file->path.size() + 2);
  const OfficeDocument office = RecogniseOfficeDocument(file->path, file->bytes);
  if (office != OfficeDocument::kNone && !IsReadWorkbook(office)) return OfficeDocumentAdvice(office);
  // A photo given as the questions: how to make it one morvi reads.
  if (IsHeicPhoto(file->bytes)) return Say(Msg::kSkipHeic);
  std::string utf8;
  if (Utf16FileToUtf8(file->bytes, &utf8)) file->bytes = std::move(utf8);
  if (file->bytes.empty()) return Say(Msg::kFileEmptyPlain);
  return {};
}

}  // namespace

const SourceFormat& QuizSourceFormat(const std::string& path) {
  return FormatFor(path, {}, &SourceFormat::readQuiz);
}

bool IsQuestionFileName(const std::string& path) {
  const std::string extension = LowerCaseExtension(path);
  bool questions = false;
  for (const SourceFormat& format : kFormats) {
    for (const FormatExtension& known : format.extensions) {
      if (known.extension != extension) continue;
      if (format.readQuiz != nullptr) return false;
      questions = questions || format.readQuestions != nullptr;
    }
  }
  return questions;
}

const SourceFormat& QuestionFileFormat(const std::string& path, std::string_view bytes) {
  return FormatFor(path, bytes, &SourceFormat::readQuestions);
}

bool ReadQuestionFile(const std::string& name, const std::string& quizPath, const SourceSpot& keySpot,
                      const AnswerSideChoice& answerSide, SourceRefusals& refusals, QuizSource* quiz) {
  QuestionFile file;
  file.path = Utf8Of(PathOf(quizPath).parent_path() / PathOf(name));
  file.mediaFolder = PathOf(name).parent_path();
  file.answerSide = answerSide;
  const std::string why = ReadQuestionBytes(&file);
  if (!why.empty())
    return refusals.Fail(keySpot, "questions", Say(Msg::kFileSays, {{"file", file.path}, {"message", why}}));
  ReadByFormat(file, refusals, quiz);
  return !refusals.Refused();
}

bool ReadQuestionsOf(const std::string& path, const AnswerSideChoice& answerSide, QuizSource* quiz,
                     std::vector<Diagnostic>* diagnostics) {
  const size_t before = diagnostics->size();
  SourceRefusals refusals(diagnostics);
  const size_t refusedBefore = refusals.Refusals();
  QuestionFile file;
  file.path = path;
  file.mediaFolder = PathOf(path).parent_path();
  file.answerSide = answerSide;
  const std::string why = ReadQuestionBytes(&file);
  if (!why.empty()) {
    AddRefusal(diagnostics, {path, 0, 0}, why);
    return false;
  }
  ReadByFormat(file, refusals, quiz);
  TrimAnswers(refusals, quiz);
  InFileOrder(diagnostics, before);
  return refusals.Refusals() == refusedBefore;
}

bool ReadQuizSource(const std::string& path, QuizSource* quiz, std::vector<Diagnostic>* diagnostics) {
  *quiz = QuizSource{};
  quiz->spot = {path, 0, 0};
  const size_t before = diagnostics->size();
  SourceRefusals refusals(diagnostics);
  const size_t refusedBefore = refusals.Refusals();
  std::string text;
  if (!ReadSourceText(path, diagnostics, &text)) return false;
  // What was read is made whole even when some of it was refused: the
  // checks of the rest see the files where the source names them.
  QuizSourceFormat(path).readQuiz(text, path, quiz, diagnostics);
  const std::filesystem::path folder = PathOf(path).parent_path();
  if (!quiz->icon.empty() && PathOf(quiz->icon).is_relative())
    quiz->icon = Utf8Of(folder / PathOf(quiz->icon));
  for (QuizQuestion& question : quiz->questions) {
    for (const QuestionKey& key : kQuestionKeys) {
      std::string& file = question.*key.field;
      if (key.file && !file.empty() && PathOf(file).is_relative()) file = Utf8Of(folder / PathOf(file));
    }
  }
  TrimAnswers(refusals, quiz);
  InFileOrder(diagnostics, before);
  return refusals.Refusals() == refusedBefore;
}

bool ReadQuizSource(const std::string& path, QuizSource* quiz, std::string* error) {
  std::vector<Diagnostic> diagnostics;
  if (ReadQuizSource(path, quiz, &diagnostics)) return true;
  std::vector<Diagnostic> refusals;
  for (const Diagnostic& diagnostic : diagnostics) {
    if (diagnostic.severity == Severity::kError) refusals.push_back(diagnostic);
  }
  *error = DiagnosticLines(refusals);
  return false;
}

// The one place where a source of questions is read: each format, the
// extensions its files are known by, and its reader. A quiz source is read
// by the format its file's name ends with; the file of questions it names
// (questions = "FILE") likewise, and by its content where formats share an
// extension (a .txt file may be GIFT, flash cards or a spreadsheet). A new
// format is a reader in a file of its own and a row of the table in
// source_formats.cpp.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "source/quiz_keys.h"
#include "source/quiz_source.h"
#include "source/source_reading.h"

// Which side of a flash card the player types, when the author said it.
struct AnswerSideChoice {
  std::optional<CardSide> side;
  SourceSpot spot;  // where it was said
};

// A file of questions as its reader gets it.
struct QuestionFile {
  std::string path;                   // as found from the quiz's folder: where messages point
  std::filesystem::path mediaFolder;  // its folder as the quiz names it: the files it names are
                                      // written from there
  std::string bytes;                  // the whole file
  AnswerSideChoice answerSide;        // for flash cards
};

// Reads a whole quiz source from its text; name is where messages point,
// and files it names are found from name's folder.
using QuizSourceReader = bool (*)(std::string_view text, const std::string& name, QuizSource* quiz,
                                  std::vector<Diagnostic>* failures);
// Appends the questions of a file to quiz->questions, each checked against
// the quiz's layout (CheckQuestion); refusals are noted, reading goes on.
// What it leaves out or changes is noted as a warning (SourceRefusals::Warn).
using QuestionReader = void (*)(const QuestionFile& file, SourceRefusals& refusals, QuizSource* quiz);

// An extension of a format's files. Where formats share one, claims tells
// by a file's content whether it is this format's; the format whose claim
// is null takes the files no other claims.
struct FormatExtension {
  std::string extension;                   // lower case, with the dot
  bool (*claims)(std::string_view bytes);  // null: every file no other format claims
};

struct SourceFormat {
  std::vector<FormatExtension> extensions;
  QuizSourceReader readQuiz;     // null: it holds no quiz of its own
  QuestionReader readQuestions;  // null: it holds no questions for a quiz source
  bool sided;                    // its questions are flash cards: answer_side applies
};

// The format of a quiz source file: by its extension; TOML for any other.
const SourceFormat& QuizSourceFormat(const std::string& path);
// The format of a file of questions: by its extension and content; a file
// of an extension no format knows goes to the format that claims its
// content, else it is read as a spreadsheet saved as CSV.
const SourceFormat& QuestionFileFormat(const std::string& path, std::string_view bytes);

// Reads the file of questions that name (as written in the quiz source at
// quizPath, from its folder) stands for into quiz->questions; keySpot is
// where the source names it.
bool ReadQuestionFile(const std::string& name, const std::string& quizPath, const SourceSpot& keySpot,
                      const AnswerSideChoice& answerSide, SourceRefusals& refusals, QuizSource* quiz);

// Reads the file of questions at path on its own (for "morvi new --from")
// into quiz->questions, judged against quiz's layout, answers without
// outer blanks as ReadQuizSource has them; the files it names are kept as
// found from the current folder. Refusals (a missing, unreadable or empty
// file among them) and warnings go to diagnostics, in file order; false
// when something was refused.
bool ReadQuestionsOf(const std::string& path, const AnswerSideChoice& answerSide, QuizSource* quiz,
                     std::vector<Diagnostic>* diagnostics);

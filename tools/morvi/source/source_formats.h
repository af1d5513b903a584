// The one place where a source of questions is read: each format, the
// extensions its files are known by, and its reader. A quiz source is read
// by the format its file's name ends with; the file of questions it names
// (questions = "FILE") likewise. A new format is a reader in a file of its
// own and a row of the table in source_formats.cpp.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "source/quiz_source.h"
#include "source/source_reading.h"

// A file of questions as its reader gets it.
struct QuestionFile {
  std::string path;                   // as found from the quiz's folder: where messages point
  std::filesystem::path mediaFolder;  // its folder as the quiz names it: the files it names are
                                      // written from there
  std::string bytes;                  // the whole file
};

// Reads a whole quiz source from its text; name is where messages point,
// and files it names are found from name's folder.
using QuizSourceReader = bool (*)(std::string_view text, const std::string& name, QuizSource* quiz,
                                  std::vector<Diagnostic>* failures);
// Appends the questions of a file to quiz->questions, each checked against
// the quiz's layout (CheckQuestion); refusals are noted, reading goes on.
using QuestionReader = void (*)(const QuestionFile& file, SourceRefusals& refusals, QuizSource* quiz);

struct SourceFormat {
  std::vector<std::string> extensions;  // lower case, with the dot
  QuizSourceReader readQuiz;            // null: it holds no quiz of its own
  QuestionReader readQuestions;         // null: it holds no questions for a quiz source
};

// The format of a quiz source file: by its extension; TOML for any other.
const SourceFormat& QuizSourceFormat(const std::string& path);
// The format of a file of questions: by its extension; a spreadsheet saved
// as CSV for any other.
const SourceFormat& QuestionFileFormat(const std::string& path);

// Reads the file of questions that name (as written in the quiz source at
// quizPath, from its folder) stands for into quiz->questions; keySpot is
// where the source names it.
bool ReadQuestionFile(const std::string& name, const std::string& quizPath, const SourceSpot& keySpot,
                      SourceRefusals& refusals, QuizSource* quiz);

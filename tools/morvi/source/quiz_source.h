// A quiz as its author writes it: a TOML file in UTF-8, read into
// Windows-1252 texts and checked against what the player can hold.
//
//   title, author, description, link, credits     texts
//   mode = "text" | "picture" | "audio" | "video"
//   answers_per_question = 1 | 2
//   labels = ["first answer label", "second answer label"]
//   question_type = 0 .. 8
//   page_colour = [red, green, blue]
//   rewards = ["code for 1 right", "code for 2 right", ...]
//   icon = "file.ico"   the program's icon (optional)
//   questions = "questions.csv"   the questions from a spreadsheet instead
//                 of [[question]] tables (csv_reader.h)
//   [[question]]  text, answer, second_answer, extra, extra2, and in the
//                 picture layout picture and reveal_picture (files: PNG
//                 files go to the program's own decoder, any other picture
//                 the system reads goes stored scrambled), in the audio and
//                 video layouts clip (a sound or video file, stored
//                 scrambled, played by the system's media player)
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "package/quiz.h"

// The most bytes each kind of text may hold, as the player's record does.
constexpr size_t kSourceLinkMax = kLinkSize - 1;
constexpr size_t kSourceCreditsMax = kCreditsSize - 1;
constexpr size_t kSourceTextMax = kTextSize - 1;
constexpr size_t kSourceMaxQuestions = kMaxQuestions;
constexpr size_t kTypableAnswerMax = kTypedAnswerMax;

// Where a key or a spreadsheet cell is: line and column from 1 (a
// spreadsheet's row and column); 0 when the whole file is meant.
struct SourceSpot {
  std::string file;
  int line = 0;
  int column = 0;
};

enum class Severity { kError, kWarning, kNote };

// One problem of a quiz source, printed as FILE:LINE:COLUMN: error: message.
struct Diagnostic {
  SourceSpot spot;
  Severity severity = Severity::kError;
  std::string message;

  std::string Text() const;
};

struct QuizQuestion {
  std::string text;
  std::string answer;
  std::string secondAnswer;
  std::string extra;
  std::string extra2;
  std::string picture;        // file path, relative ones resolved against the source's folder
  std::string revealPicture;  // likewise
  std::string clip;           // likewise
  SourceSpot spot;            // the question's table or spreadsheet row
  std::map<std::string, SourceSpot, std::less<>> spots;  // of each key given, by key name

  // The key's spot, or the question's when the key was not given.
  const SourceSpot& SpotOf(std::string_view key) const;
};

// Every text in Windows-1252.
struct QuizSource {
  std::string title;
  std::string author;
  std::string description;
  std::string link;
  std::string credits;
  QuizMode mode = QuizMode::kText;
  int answersPerQuestion = 1;
  std::string labels[2];
  QuestionType questionType = QuestionType::kPlain;
  uint8_t pageColour[3] = {90, 95, 150};  // red, green, blue
  std::vector<std::string> rewards;
  std::vector<QuizQuestion> questions;
  std::string icon;  // an .ico file for the program's icon; relative ones resolved like pictures
  SourceSpot spot;   // the source file itself
  std::map<std::string, SourceSpot, std::less<>> spots;  // of each top-level key given

  const SourceSpot& SpotOf(std::string_view key) const;
};

// Reads a quiz source. On failure returns false with every reason found, each
// at the key, value or spreadsheet cell it is about (reading goes on past a
// refusal wherever what follows does not depend on it). Texts are brought to their
// composed form (NFC) before they are converted to Windows-1252. A
// spreadsheet named by "questions" is read from the folder of sourceName.
bool ParseQuizSource(std::string_view text, const std::string& sourceName, QuizSource* quiz,
                     std::vector<Diagnostic>* failures);
bool ReadQuizSource(const std::string& path, QuizSource* quiz, std::vector<Diagnostic>* failures);

// The same, the reasons as text, one line each.
bool ParseQuizSource(std::string_view text, const std::string& sourceName, QuizSource* quiz,
                     std::string* error);
bool ReadQuizSource(const std::string& path, QuizSource* quiz, std::string* error);
